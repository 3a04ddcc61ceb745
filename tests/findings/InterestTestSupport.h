/*
 * Test helpers for the interest tests. Day parses a date literal. InterestTablesTest points the
 * state system folder at a temporary folder of tables compiled from the interest test data, and
 * puts everything back afterwards.
 */
#pragma once

#include "common/Dates.h"
#include "common/ProgramFolders.h"
#include "schedule/SystemTables.h"
#include "schedule/TableSource.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lm::test {

inline double Day(const char *text)
{
    // Unparseable text gives -1, a date that no expectation uses, so a mistyped literal fails a
    // comparison.
    return ParseDateText(QString::fromLatin1(text)).value_or(-1);
}

// A state system folder holding the interest tables of data/interest, with the
// build's default tables behind it for the templates.
class InterestTablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        SetStateSystemFolder(m_folder.path());
        SetDefaultTablesFolder(QStringLiteral(LM_DEFAULT_FOLDER));
        const QDir sources(QStringLiteral(LM_TEST_DATA "/findings/data/interest"));
        for (const QString &source : sources.entryList({QStringLiteral("*.tab.txt")})) {
            QString error;
            // Drops ".txt", so a source named "X.tab.txt" compiles to "X.tab".
            const QString table = source.chopped(4);
            ASSERT_TRUE(CompileTableSource(sources.filePath(source), m_folder.filePath(table), error))
                << error.toStdString();
        }
        // The reload makes the compiled tables visible to the code under test.
        SystemTables().LoadSystemTables();
    }

    void TearDown() override
    {
        // The temporary folder goes away with the fixture, so the folders are cleared and the
        // tables reloaded for the tests that follow.
        SetStateSystemFolder(QString());
        SetDefaultTablesFolder(QString());
        SystemTables().LoadSystemTables();
    }

    QTemporaryDir m_folder;
};

} // namespace lm::test
