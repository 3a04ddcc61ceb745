#pragma once

#include "common/ProgramFolders.h"
#include "shell/BootLog.h"
#include "shell/Configuration.h"
#include "shell/RecentWorkList.h"
#include "shell/States.h"
#include "support/RecordingMessages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace lm::test {

// A chooser that records being asked and answers with a fixed state.
class TFixedChooser : public IStateChooser
{
public:
    explicit TFixedChooser(int answer = 0) : m_answer(answer) {}
    int ChooseState() override
    {
        ++asked;
        return m_answer;
    }
    int asked = 0;

private:
    int m_answer;
};

// A fresh program folder in a temporary root ("home") with an empty resources
// folder beside it ("resources"); the program's state, configuration and boot
// log are reset before and after each test.
class ProgramFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_oldHome = qgetenv("LEVYMARCH_HOME");
        m_oldResources = qgetenv("LEVYMARCH_RESOURCES");
        m_home = m_root.filePath(QStringLiteral("home"));
        m_resources = m_root.filePath(QStringLiteral("resources"));
        QDir().mkpath(m_home);
        QDir().mkpath(m_resources);
        qputenv("LEVYMARCH_HOME", QFile::encodeName(m_home));
        qputenv("LEVYMARCH_RESOURCES", QFile::encodeName(m_resources));
        ResetProgram();
    }

    void TearDown() override
    {
        ResetProgram();
        qputenv("LEVYMARCH_HOME", m_oldHome);
        if (m_oldResources.isNull())
            qunsetenv("LEVYMARCH_RESOURCES");
        else
            qputenv("LEVYMARCH_RESOURCES", m_oldResources);
    }

    static void ResetProgram()
    {
        SetState(kNoState);
        SetStateSystemFolder(QString());
        SetDefaultTablesFolder(QString());
        Configuration().Reset();
        RecentWork().Clear();
        StartBootLog(false);
        SetBootLogClock(nullptr);
    }

    QString HomePath(const QString &relative) const { return QDir(m_home).filePath(relative); }

    // Writes a file (and its folders); CR LF is the caller's to give.
    static void WriteFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    static QByteArray ReadFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A stand-in table folder: enough for SetState to copy, nothing the tables would read.
    void MakeTableFolder(const QString &name, const QByteArray &marker) const
    {
        WriteFile(QDir(HomePath(name)).filePath(QStringLiteral("Marker.txt")), marker);
    }

    QTemporaryDir m_root;
    QString m_home;
    QString m_resources;
    QByteArray m_oldHome;
    QByteArray m_oldResources;
    RecordingMessages m_messages;
};

} // namespace lm::test
