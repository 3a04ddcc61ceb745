/*
 * Checks FinishImport, the step that turns a freshly filled schedule into a finished import. It
 * drops rows with nothing worth keeping, adds the markup columns asked for in TImportMarkup, makes
 * the imported columns read-only, assigns column significances and sets a title from the file
 * name. SetUp builds four imported columns and four rows. Each test calls FinishImport once and
 * inspects the result. m_msgs collects any warnings it reports.
 */
#include "interchange/FinishImport.h"
#include "interchange/ImportSource.h"
#include "schedule/Schedule.h"
#include "support/RecordingMessages.h"

#include <gtest/gtest.h>

namespace lm {
namespace {

class FinishImportTest : public ::testing::Test
{
protected:
    // Text, Date, Text, Date: rows 2 and 4 blank.
    void SetUp() override
    {
        m_schedule.InsertColumnOfType(1, ctText, QStringLiteral("Invoice"), 8);
        m_schedule.InsertColumnOfType(2, ctDate, QStringLiteral("Sold"), 10);
        m_schedule.InsertColumnOfType(3, ctNumeric, QStringLiteral("Amount"), 10);
        m_schedule.InsertColumnOfType(4, ctDate, QStringLiteral("Shipped"), 10);
        // Row 2 is all blank and row 4 holds only a zero amount; FinishImport drops both, so of
        // the four rows only 1001 and 1002 survive.
        const char *rows[][4] = {{"1001", "01/05/2007", "12", ""}, {"", "", "", ""}, {"1002", "", "3", "02/01/2007"},
                                 {"", "", "0", ""}};
        for (const auto &cells : rows) {
            int row = 0;
            // AppendRow reports the new row's number through row, which the SetCellText calls
            // below then use.
            m_schedule.AppendRow(row);
            for (int col = 1; col <= 4; ++col)
                m_schedule.SetCellText(col, row, QLatin1String(cells[col - 1]));
        }
    }

    test::RecordingMessages m_msgs;
    TSchedule m_schedule;
};

TEST_F(FinishImportTest, ReadyToMarkUpWithEveryMarkupColumn)
{
    TImportMarkup markup;
    // The chained assignment turns on all four markup columns: Seq# goes in front of the imported
    // columns, the other three go after them.
    markup.SequenceColumn = markup.TaxableCheckbox = markup.TaxablePercentage = markup.TaxableMeasure = true;
    ASSERT_TRUE(FinishImport(m_schedule, QStringLiteral("/audits/Q1 Sales From The Ledger Of The Year 2007 (corrected).csv"),
                             markup));
    // The blank row and the zero-only row are gone, so 1002 moves up to row 2 and sits in column
    // 2, behind the sequence column.
    EXPECT_EQ(m_schedule.RowCount(), 2);
    EXPECT_EQ(m_schedule.GetCellText(2, 2), u"1002");
    ASSERT_EQ(m_schedule.ColCount(), 8);
    const QStringList headings{"Seq#", "Invoice", "Sold", "Amount", "Shipped", "IsTax", "%Taxable", "Taxable Amount"};
    for (int col = 1; col <= 8; ++col)
        EXPECT_EQ(m_schedule.ColumnHeading(col), headings[col - 1]);
    for (int col = 1; col <= 5; ++col)
        EXPECT_TRUE(m_schedule.ColumnReadOnly(col)) << col;
    for (int col = 6; col <= 8; ++col)
        EXPECT_FALSE(m_schedule.ColumnReadOnly(col)) << col;
    // The sequence column numbers the kept rows, so the second one reads 2.
    EXPECT_EQ(m_schedule.GetCellText(1, 2), u"2");
    // Sold, the first date column, becomes the transaction date; Shipped, the second one, gets no
    // significance.
    EXPECT_EQ(m_schedule.Significance(3), csTransactionDate);
    EXPECT_EQ(m_schedule.Significance(5), csNone);
    EXPECT_EQ(m_schedule.ColumnType(6), ctCheckBox);
    EXPECT_EQ(m_schedule.Width(6), 1);
    EXPECT_EQ(m_schedule.ColumnType(7), ctNumeric);
    EXPECT_EQ(m_schedule.Width(7), 6);
    EXPECT_EQ(m_schedule.Width(8), 15);
    EXPECT_EQ(m_schedule.Significance(8), csTaxMeasure);
    EXPECT_EQ(m_schedule.ColumnBySignificance(csTaxMeasure), 8);
    // The folder is dropped and the long name is cut, which loses the extension too; a short name
    // keeps its extension, as the next test shows.
    EXPECT_EQ(m_schedule.Title(), u"Imported Data From Q1 Sales From The Ledger Of The Year");
    // Amount is now column 4, and its total is 12 + 3 = 15.
    EXPECT_EQ(m_schedule.ColumnTotal(4), 15);
    EXPECT_TRUE(m_msgs.Empty());
}

TEST_F(FinishImportTest, WithoutMarkupOnlyTheImportedColumns)
{
    ASSERT_TRUE(FinishImport(m_schedule, QStringLiteral("ledger.dbf"), TImportMarkup()));
    EXPECT_EQ(m_schedule.ColCount(), 4);
    EXPECT_EQ(m_schedule.Title(), u"Imported Data From ledger.dbf");
}

TEST_F(FinishImportTest, NothingToKeepIsNoImport)
{
    // Taking the arguments as first and last row, these remove 1001 and then 1002 (which has moved
    // up to row 2). That leaves only the blank row and the zero-only row.
    m_schedule.DeleteRows(1, 1);
    m_schedule.DeleteRows(2, 2);
    EXPECT_FALSE(FinishImport(m_schedule, QStringLiteral("blank.csv"), TImportMarkup()));
    EXPECT_EQ(m_msgs.warnings, QStringList{QStringLiteral("No data was imported.")});

    m_msgs.warnings.clear();
    // A schedule with no columns at all fails the same way, with the same single warning.
    TSchedule empty;
    EXPECT_FALSE(FinishImport(empty, QStringLiteral("empty.csv"), TImportMarkup()));
    EXPECT_EQ(m_msgs.warnings, QStringList{QStringLiteral("No data was imported.")});
}

} // namespace
} // namespace lm
