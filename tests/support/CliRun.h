#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace lm::test {

struct TRun
{
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// Runs the built levymarch-cli with an argument list; ExitCode stays -1 when it
// crashed or did not end within a minute.
inline TRun RunCli(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(LM_CLI_PATH), args);
    TRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.ExitCode = process.exitCode();
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// One command of the built program, run in a fresh program folder seeded with
// the sample audits (state AZ).
class SampleHomeCliTest : public ::testing::Test
{
protected:
    explicit SampleHomeCliTest(const QString &command) : m_command(command) {}
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }

    QString Home() const { return m_root.filePath(QStringLiteral("home")); }
    QString Folder(const QString &name) const
    {
        return QDir(Home()).filePath(QStringLiteral("Sample Audits/") + name + QStringLiteral(".AUD"));
    }

    TRun Run(const QStringList &args) const
    {
        return RunCli(QStringList{QStringLiteral("--home"), Home(), QStringLiteral("--state"), QStringLiteral("AZ"),
                                  m_command}
                      + args);
    }

    QTemporaryDir m_root;

private:
    QString m_command;
};

} // namespace lm::test
