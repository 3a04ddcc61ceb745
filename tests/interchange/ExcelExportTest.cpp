/*
 * Checks ExportExcel by writing schedules to Excel 97-2003 files in a temporary folder and reading
 * them back through FreeXlBook. The tests cover cell types, the mark and note columns, and totals
 * that leave out redlined rows. They also cover dates before March 1900, long shared string tables
 * and schedules that go on into further sheets. Finally they check that an existing file is
 * replaced whole and that a failed export leaves nothing. MakeSales builds the four-column
 * schedule shared by the cell, totals and failure tests.
 */
#include "common/Dates.h"
#include "interchange/ScheduleExport.h"
#include "schedule/Schedule.h"
#include "support/FreeXlBook.h"
#include "support/QtPrinting.h"
#include "support/RecordingMessages.h"
#include "support/ScheduleRows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace lm;
using lm::test::FreeXlBook;
using lm::test::RecordingMessages;

namespace {

// A: Invoice (text 8), B: Date (mm/dd/yyyy), C: Amount (numeric 12.2, total),
// D: Exempt (check box, total)
void MakeSales(TSchedule &s)
{
    s.InsertColumnEx(1, ctText, "Invoice", 8, 0, "", false, false, jLeft);
    s.InsertColumnEx(2, ctDate, "Date", 10, 0, "mm/dd/yyyy", false, false, jCenter);
    s.InsertColumnEx(3, ctNumeric, "Amount", 12, 2, "", true, true, jRight);
    s.InsertColumnEx(4, ctCheckBox, "Exempt", 1, 0, "", false, true, jCenter);
}


class ExcelExportTest : public ::testing::Test
{
protected:
    // Every test needs a writable folder, so a folder that could not be made stops the test here.
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    QString Path(const QString &name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
};

} // namespace

TEST_F(ExcelExportTest, CellsMarksNotesAndTotalsReadBack)
{
    TSchedule s;
    MakeSales(s);
    // AppendCells returns the number of the row it added, which is then used to mark that row.
    const int paid = lm::test::AppendCells(s, {"1001", "3/15/24", "1,234.50", "X"});
    // The note's CR LF pair is read back as a single line feed.
    s.SetNote(paid, "Reviewed with the taxpayer\r\nCopy on file");
    const int struck = lm::test::AppendCells(s, {"1002", "", "", ""});
    s.ToggleRedline(struck);
    const int yellow = lm::test::AppendCells(s, {"1003", "1/2/23", "-20", ""});
    s.SetHighlight(yellow, 1);
    const int both = lm::test::AppendCells(s, {"Caf\u00e9 \u20ac", "12/31/99", "7", "X"});
    s.SetHighlight(both, 2);
    s.ToggleRedline(both);
    const int red = lm::test::AppendCells(s, {"1005", "", "0.005", ""});
    s.SetHighlight(red, 4);
    // The totals are recalculated after the rows, highlights and redlines are set, before the
    // export.
    s.RecalcTotals();

    const QString file = Path("Sales.xls");
    RecordingMessages messages;
    ASSERT_TRUE(ExportExcel(file, s));
    // A successful export reports no message.
    EXPECT_TRUE(messages.Empty());
    EXPECT_FALSE(QFile::exists(file + ".LM$"));

    FreeXlBook book(file);
    ASSERT_TRUE(book.IsOpen()) << book.OpenResult();
    ASSERT_EQ(book.SheetCount(), 1u);
    EXPECT_EQ(book.SheetName(0), "Data");
    ASSERT_TRUE(book.SelectSheet(0));
    EXPECT_EQ(book.Rows(), 7u);    // headings, 5 rows, totals
    EXPECT_EQ(book.Columns(), 6u); // 4 columns, the mark and the note

    const QStringList headings = {"Invoice", "Date", "Amount", "Exempt"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(book.Text(0, unsigned(c)), headings[c]);

    // Text cells go to the shared string table; dates become date cells, which the reader shows as
    // yyyy-mm-dd.
    EXPECT_EQ(book.Type(1, 0), FREEXL_CELL_SST_TEXT);
    EXPECT_EQ(book.Text(1, 0), "1001");
    EXPECT_EQ(book.Type(1, 1), FREEXL_CELL_DATE);
    EXPECT_EQ(book.Text(1, 1), "2024-03-15");
    EXPECT_DOUBLE_EQ(book.Number(1, 2), 1234.5);
    EXPECT_EQ(book.Text(1, 3), "X");
    // The mark column is empty for an unmarked row.
    EXPECT_EQ(book.Text(1, 4), "");
    EXPECT_EQ(book.Text(1, 5), "Reviewed with the taxpayer\nCopy on file");

    // Blank cells stay empty; an unchecked box is the schedule's text, a blank.
    EXPECT_EQ(book.Type(2, 1), FREEXL_CELL_NULL);
    EXPECT_EQ(book.Type(2, 2), FREEXL_CELL_NULL);
    EXPECT_EQ(book.Text(2, 3), " ");
    // A redlined row carries X in the mark column.
    EXPECT_EQ(book.Text(2, 4), "X");
    EXPECT_EQ(book.Type(2, 5), FREEXL_CELL_NULL);

    EXPECT_EQ(book.Text(3, 1), "2023-01-02");
    EXPECT_DOUBLE_EQ(book.Number(3, 2), -20);
    // Highlight 1 is marked Y.
    EXPECT_EQ(book.Text(3, 4), "Y");

    EXPECT_EQ(book.Text(4, 0), "Caf\u00e9 \u20ac");
    EXPECT_EQ(book.Text(4, 1), "1999-12-31");
    EXPECT_EQ(book.Text(4, 4), "X"); // the redline mark replaces the colour letter

    EXPECT_DOUBLE_EQ(book.Number(5, 2), 0.005); // the value, not the two decimals shown
    // Highlight 4 is marked R.
    EXPECT_EQ(book.Text(5, 4), "R");

    // Redlined rows are out of the totals: 1234.5 - 20 + 0.005, and one box checked.
    EXPECT_DOUBLE_EQ(book.Number(6, 2), double(s.ColumnTotal(3)));
    EXPECT_NEAR(book.Number(6, 2), 1214.505, 1e-9);
    EXPECT_DOUBLE_EQ(book.Number(6, 3), 1);
    // Only columns that show a total get a cell in the totals row.
    EXPECT_EQ(book.Type(6, 0), FREEXL_CELL_NULL);
    EXPECT_EQ(book.Type(6, 1), FREEXL_CELL_NULL);
}

// A schedule read from its file has its totals from its rows, redlined rows left out.
TEST_F(ExcelExportTest, ALoadedScheduleExportsTheTotalsOfItsRows)
{
    TSchedule made;
    MakeSales(made);
    lm::test::AppendCells(made, {"1001", "3/15/24", "1,234.50", "X"});
    made.ToggleRedline(lm::test::AppendCells(made, {"1002", "", "500", "X"}));
    lm::test::AppendCells(made, {"1003", "1/2/23", "-20.25", ""});
    // RecalcTotals is never called here, so the totals come from loading: 1234.50 - 20.25 =
    // 1214.25, with the redlined 500 left out.
    ASSERT_TRUE(made.SaveToFile(Path("Sales.SCD")));

    TSchedule loaded;
    ASSERT_TRUE(loaded.LoadFromFile(Path("Sales.SCD")));
    EXPECT_DOUBLE_EQ(double(loaded.ColumnTotal(3)), 1214.25);
    EXPECT_EQ(loaded.TotalText(3).trimmed(), u"1,214.25");
    const QString file = Path("Sales.xls");
    ASSERT_TRUE(ExportExcel(file, loaded));

    FreeXlBook book(file);
    ASSERT_TRUE(book.IsOpen()) << book.OpenResult();
    ASSERT_TRUE(book.SelectSheet(0));
    ASSERT_EQ(book.Rows(), 5u); // headings, 3 rows, totals
    EXPECT_DOUBLE_EQ(book.Number(4, 2), 1214.25);
    // Only the first row's box counts, because the second row's box is on a redlined row.
    EXPECT_DOUBLE_EQ(book.Number(4, 3), 1);
}

TEST_F(ExcelExportTest, ColumnsWithoutTotalsAndEmptySchedules)
{
    TSchedule s;
    s.InsertColumnEx(1, ctNumeric, "Count", 6, 0, "", false, false, jRight);
    s.InsertColumnEx(2, ctText, "Name", 20, 0, "", false, false, jLeft);
    const QString file = Path("Empty.xls");
    ASSERT_TRUE(ExportExcel(file, s));

    FreeXlBook book(file);
    ASSERT_TRUE(book.IsOpen()) << book.OpenResult();
    ASSERT_TRUE(book.SelectSheet(0));
    EXPECT_EQ(book.Text(0, 0), "Count");
    EXPECT_EQ(book.Text(0, 1), "Name");
    EXPECT_EQ(book.Rows(), 1u); // no row holds a total

    TSchedule none;
    // A schedule with no columns still writes a workbook with its Data sheet.
    ASSERT_TRUE(ExportExcel(Path("None.xls"), none));
    FreeXlBook noColumns(Path("None.xls"));
    ASSERT_TRUE(noColumns.IsOpen()) << noColumns.OpenResult();
    EXPECT_EQ(noColumns.SheetName(0), "Data");
}

// Dates the 1900 date system cannot show are written as the schedule shows them.
TEST_F(ExcelExportTest, DatesBeforeMarch1900AreText)
{
    TSchedule s;
    s.InsertColumnEx(1, ctDate, "Date", 10, 0, "mm/dd/yyyy", false, false, jLeft);
    int row = 0;
    // The three dates are one before 1900, the last day of February 1900, and March 1, 1900.
    for (const double date : {EncodeDate(1899, 6, 30), EncodeDate(1900, 2, 28), EncodeDate(1900, 3, 1)}) {
        s.AppendRow(row);
        s.SetDate(1, row, date);
    }
    const QString file = Path("Old.xls");
    ASSERT_TRUE(ExportExcel(file, s));

    FreeXlBook book(file);
    ASSERT_TRUE(book.SelectSheet(0));
    EXPECT_EQ(book.Type(1, 0), FREEXL_CELL_SST_TEXT);
    EXPECT_EQ(book.Text(1, 0), "06/30/1899");
    EXPECT_EQ(book.Text(2, 0), "02/28/1900");
    EXPECT_EQ(book.Type(3, 0), FREEXL_CELL_DATE);
    EXPECT_EQ(book.Text(3, 0), "1900-03-01");
}

// Distinct texts beyond one record's 8,224 bytes continue the shared string
// table in CONTINUE records, some split inside a string, both in one-byte and in
// two-byte characters.
TEST_F(ExcelExportTest, LongStringTableReadsBack)
{
    TSchedule s;
    s.InsertColumnEx(1, ctText, "Description", 250, 0, "", false, false, jLeft);
    QStringList texts;
    for (int i = 0; i < 300; ++i) {
        // Every third text uses the two-byte euro sign and the others a repeated letter, so both
        // character widths cross record boundaries.
        const QString filler = QString(i % 3 == 0 ? u'\u20ac' : QChar(u'a' + i % 26));
        // Each text is its number followed by 200 to 246 filler characters, so 300 distinct texts
        // go far beyond 8,224 bytes.
        texts << QStringLiteral("%1 ").arg(i) + filler.repeated(200 + i % 47);
        lm::test::AppendCells(s, {texts.last()});
    }
    const QString file = Path("Long.xls");
    ASSERT_TRUE(ExportExcel(file, s));

    FreeXlBook book(file);
    ASSERT_TRUE(book.IsOpen()) << book.OpenResult();
    ASSERT_TRUE(book.SelectSheet(0));
    for (int i = 0; i < texts.size(); ++i)
        ASSERT_EQ(book.Text(unsigned(i + 1), 0), texts[i]) << "row " << i + 1;
}

// A sheet holds 65,536 rows: a longer schedule goes on in further sheets, each
// with the headings, and the totals follow the last row on the last sheet.
TEST_F(ExcelExportTest, LongSchedulesContinueOnFurtherSheets)
{
    // The first sheet takes 65,534 rows below its heading, which leaves 3 rows for the second
    // sheet.
    constexpr int kRows = 65534 + 3;
    TSchedule s;
    s.InsertColumnEx(1, ctNumeric, "N", 8, 0, "", false, true, jRight);
    int row = 0;
    for (int i = 1; i <= kRows; ++i) {
        s.AppendRow(row);
        s.SetCellValue(1, row, i);
    }
    s.RecalcTotals();
    const QString file = Path("Big.xls");
    ASSERT_TRUE(ExportExcel(file, s));

    FreeXlBook book(file);
    ASSERT_TRUE(book.IsOpen()) << book.OpenResult();
    ASSERT_EQ(book.SheetCount(), 2u);
    EXPECT_EQ(book.SheetName(0), "Data");
    EXPECT_EQ(book.SheetName(1), "Data (2)");

    ASSERT_TRUE(book.SelectSheet(0));
    EXPECT_EQ(book.Rows(), 65535u); // no totals row on the first sheet
    EXPECT_EQ(book.Text(0, 0), "N");
    // Sheet row 65534 holds the last value on the first sheet.
    EXPECT_DOUBLE_EQ(book.Number(65534, 0), 65534);

    ASSERT_TRUE(book.SelectSheet(1));
    EXPECT_EQ(book.Rows(), 5u);
    EXPECT_EQ(book.Text(0, 0), "N");
    EXPECT_DOUBLE_EQ(book.Number(1, 0), 65535);
    EXPECT_DOUBLE_EQ(book.Number(3, 0), kRows);
    // The total, 65537 × 65538 / 2, sits on the second sheet's last row, row 4.
    EXPECT_DOUBLE_EQ(book.Number(4, 0), double(kRows) * (kRows + 1) / 2);
}

TEST_F(ExcelExportTest, UnwritableTargetIsReportedAndLeavesNothing)
{
    TSchedule s;
    MakeSales(s);
    // The subfolder missing does not exist, so the file cannot be created.
    const QString file = Path("missing/Sales.xls");
    RecordingMessages messages;
    EXPECT_FALSE(ExportExcel(file, s));
    EXPECT_EQ(messages.errors, QStringList{"Sales.xls could not be written: No such file or directory."});
    // The temporary folder stays empty, so no partial file and no side file remains.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

TEST_F(ExcelExportTest, ExistingTargetIsReplacedWhole)
{
    const QString file = Path("Sales.xls");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old file is 100,000 bytes, longer than the export, so any leftover bytes would show.
        old.write(QByteArray(100000, 'x'));
    }
    TSchedule s;
    MakeSales(s);
    lm::test::AppendCells(s, {"1001", "3/15/24", "5", ""});
    ASSERT_TRUE(ExportExcel(file, s));
    FreeXlBook book(file);
    ASSERT_TRUE(book.IsOpen()) << book.OpenResult();
    ASSERT_TRUE(book.SelectSheet(0));
    EXPECT_EQ(book.Text(1, 0), "1001");
    // Only the new file remains in the folder.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"Sales.xls"});
}
