/*
 * Checks CheckEntry, which returns the message for a just-typed cell, or empty text when there is
 * nothing to report. The fixture points the state system folder at a fresh temporary folder, loads
 * the system tables after setting the default tables folder, turns on the ValidateData setting and
 * builds a schedule with a transaction date column, a tax code column and an amount column.
 * TearDown clears these global settings and reloads the tables, so later tests do not inherit
 * them.
 */
#include "common/ProgramFolders.h"
#include "editor/EntryCheck.h"
#include "schedule/Schedule.h"
#include "schedule/SystemTables.h"
#include "shell/Configuration.h"
#include "support/ScheduleRows.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lm {
namespace {

// The shipped Tax Rates (STATE from 01/01/2015) in a state folder of its own,
// and a schedule with a Transaction Date and a Tax Code column.
class EntryCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir(m_root.path()).mkdir("ST"));
        SetStateSystemFolder(m_root.filePath("ST"));
        SetDefaultTablesFolder(QStringLiteral(LM_DEFAULT_FOLDER));
        SystemTables().LoadSystemTables();
        Configuration().SetChecked("ValidateData", true);

        m_schedule.InsertColumnOfType(1, ctDate, "Date", 10);
        m_schedule.SetSignificance(1, csTransactionDate);
        m_schedule.InsertColumnOfType(2, ctText, "Code", 5);
        m_schedule.SetSignificance(2, csTaxCode);
        m_schedule.InsertColumnOfType(3, ctNumeric, "Amount", 12);
        // The file name ends in .SCD, and the checks only run for schedule files.
        m_schedule.SetFileName(m_root.filePath("Sales.SCD"));
    }

    void TearDown() override
    {
        SetStateSystemFolder(QString());
        SetDefaultTablesFolder(QString());
        SystemTables().LoadSystemTables();
        Configuration().Reset();
    }

    QTemporaryDir m_root;
    TSchedule m_schedule;
};

TEST_F(EntryCheckTest, ATypedCodeIsCheckedForItsTaxRatesRowAndItsRateOnTheDate)
{
    // A code matches regardless of case. A date before the rate starts gives a zero-rate message
    // with the date shown as mm/dd/yy, and an empty date skips the rate check.
    const struct
    {
        const char *date;
        const char *code;
        int col;
        const char *message;
    } cases[] = {
        {"03/15/2021", "state", 2, ""},
        {"03/15/2021", "XX", 2, "XX is not a valid tax code."},
        {"03/15/2010", "STATE", 2, "Zero rate in effect for STATE on 03/15/10."},
        {"", "STATE", 2, ""},
        {"", "", 2, ""},
        // A typed date checks every code of the row that has a Tax Rates row.
        {"03/15/2010", "STATE", 1, "Zero rate in effect for STATE on 03/15/10."},
        {"03/15/2010", "XX", 1, ""},
        {"03/15/2021", "STATE", 1, ""},
        // Other columns are not checked.
        {"03/15/2010", "XX", 3, ""},
    };
    for (const auto &c : cases) {
        // Each case goes into a new row holding its date, its code and an amount of 100.
        const int row = test::AppendCells(m_schedule, {c.date, c.code, "100"});
        EXPECT_EQ(CheckEntry(m_schedule, c.col, row), QString::fromLatin1(c.message))
            << c.date << " " << c.code << " " << c.col;
    }
}

TEST_F(EntryCheckTest, TheChecksRunOnlyWithValidationOnAndForScheduleFiles)
{
    const int row = test::AppendCells(m_schedule, {"03/15/2021", "XX", "100"});
    EXPECT_FALSE(CheckEntry(m_schedule, 2, row).isEmpty());
    // A .PER file gets no checks, while a lower-case .scd extension still does.
    m_schedule.SetFileName(m_root.filePath("Sales Tax.PER"));
    EXPECT_TRUE(CheckEntry(m_schedule, 2, row).isEmpty());
    m_schedule.SetFileName(m_root.filePath("Sales.scd"));
    Configuration().SetChecked("ValidateData", false);
    EXPECT_TRUE(CheckEntry(m_schedule, 2, row).isEmpty());
}

TEST_F(EntryCheckTest, AnImplicitCodeIsCheckedWhenTheDateIsTyped)
{
    TScheduleProperties props = m_schedule.Properties();
    // With the code cell empty, the schedule's first tax code property is checked as the row's
    // code when its date is typed.
    props.TaxCodes[0] = "STATE";
    m_schedule.SetProperties(props);
    const int row = test::AppendCells(m_schedule, {"03/15/2010", "", "100"});
    EXPECT_EQ(CheckEntry(m_schedule, 1, row), "Zero rate in effect for STATE on 03/15/10.");
}

} // namespace
} // namespace lm
