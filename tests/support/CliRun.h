#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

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

} // namespace lm::test
