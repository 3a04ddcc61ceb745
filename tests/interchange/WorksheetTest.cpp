/*
 * Tests the worksheet import and the Lotus worksheet export. It covers parsing the cell range a
 * user types, reading ranges from Lotus and Quattro Pro fixture files, and refusing damaged files
 * with a single message. It also checks Lotus records whose bytes are compared directly and then
 * read back through TWk1File. Label builds single Lotus text records, so a test can write a
 * worksheet byte by byte. Each source is opened and imported in one step through OpenAndImport.
 * The range, heading and separator choices come from TImportOptions.
 */
#include "interchange/ImportTestSupport.h"
#include "interchange/ScheduleExport.h"
#include "interchange/Wk1File.h"
#include "interchange/WorksheetSource.h"
#include "support/RecordingMessages.h"

#include <QTemporaryDir>
#include <cstring>

namespace lm {
namespace {

using test::InterchangeFixture;
using test::OpenAndImport;
using test::RowTexts;

class WorksheetTest : public ::testing::Test
{
protected:
    // Builds paths inside this test's temporary folder.
    QString Path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    QTemporaryDir m_dir;
    test::RecordingMessages m_msgs;
    TSchedule m_schedule;
};

TEST_F(WorksheetTest, CellRangesAreReadAsTheDialogTakesThem)
{
    struct TCase
    {
        const char *Text;
        TCellRange Range;
    };
    // Columns count from A = 1, so AA is 27 and IV is 256. Blanks, letter case and the separators
    // .., - and , are all accepted, and a single cell or a trailing .. gives a one-cell range. A
    // start cell that cannot be read, with digits before letters or a row of 0, gives -1 for both
    // start fields while the end is still read.
    const TCase cases[] = {
        {"B10..O9999", {2, 10, 15, 9999}},
        {" b10 - o9999 ", {2, 10, 15, 9999}},
        {"B10,O9999", {2, 10, 15, 9999}},
        {"AA1..IV8192", {27, 1, 256, 8192}},
        {"C5", {3, 5, 3, 5}},
        {"C5..", {3, 5, 3, 5}},
        {"5C..D9", {-1, -1, 4, 9}},
        {"B0..C3", {-1, -1, 3, 3}},
    };
    for (const TCase &c : cases) {
        const TCellRange range = TCellRange::Parse(QLatin1String(c.Text));
        EXPECT_EQ(range.StartCol, c.Range.StartCol) << c.Text;
        EXPECT_EQ(range.StartRow, c.Range.StartRow) << c.Text;
        EXPECT_EQ(range.EndCol, c.Range.EndCol) << c.Text;
        EXPECT_EQ(range.EndRow, c.Range.EndRow) << c.Text;
    }
}

// sales.wk1 holds a title in A1 and the table from B10, with a separator row of
// "\-" labels and a column of "|", and a label in code page 850; LibreOffice and
// gnumeric read it the same way.
TEST_F(WorksheetTest, LotusRangeWithHeadingsAndSeparators)
{
    TWorksheetSource source(TWorksheetKind::Lotus);
    TImportOptions options; // B10..O9999, headings, both separators ignored
    ASSERT_TRUE(OpenAndImport(source, InterchangeFixture("sales.wk1"), m_schedule, options));
    ASSERT_EQ(m_schedule.ColCount(), 5);
    EXPECT_EQ(m_schedule.ColumnHeading(1), u"Invoice"); // cell B10
    EXPECT_EQ(m_schedule.ColumnHeading(5), u"Where");
    // The row of separator labels is left out, so three data rows remain.
    ASSERT_EQ(m_schedule.RowCount(), 3);
    // D1 and D4 dates as mm/dd/yy; a number with 2 decimals in general format.
    EXPECT_EQ(RowTexts(m_schedule, 1), (QStringList{"A1001", "01/05/07", "1234.5", "3", "Main St"}));
    EXPECT_EQ(RowTexts(m_schedule, 2), (QStringList{"A1002", "02/14/07", "12", "-2", "Dock 4"}));
    EXPECT_EQ(RowTexts(m_schedule, 3), (QStringList{"A1003", "03/01/07", "0.125", "0", QStringLiteral("Caf\u00e9")}));
    // Date cells arrive as text, so the column stays text.
    EXPECT_EQ(m_schedule.ColumnType(2), ctText);
    // 7 is the longest entry in the column, with the heading Invoice included.
    EXPECT_EQ(m_schedule.Width(1), 7);
}

TEST_F(WorksheetTest, LotusKeepingSeparatorsAndWithoutHeadings)
{
    TWorksheetSource source(TWorksheetKind::Lotus);
    TImportOptions options;
    options.CellRange = QStringLiteral("B11..F12");
    options.FirstRowHeadings = false;
    options.IgnoreColumnSeparators = false;
    options.IgnoreRowSeparators = false;
    ASSERT_TRUE(OpenAndImport(source, InterchangeFixture("sales.wk1"), m_schedule, options));
    // Without headings, the first row of the range is data and the headings are empty.
    EXPECT_EQ(m_schedule.ColumnHeading(1), u"");
    ASSERT_EQ(m_schedule.RowCount(), 2);
    // The | in column F is kept as a cell.
    EXPECT_EQ(RowTexts(m_schedule, 1), (QStringList{"A1001", "01/05/07", "1234.5", "3", "|"}));
    // Row 12, the separator row, is kept now, and each of its cells reads as a single dash.
    EXPECT_EQ(RowTexts(m_schedule, 2), (QStringList{"-", "-", "-", "-", "-"}));
}

// A Lotus LABEL record: format, column, row, "'" + text + NUL.
QByteArray Label(int col, int row, const QByteArray &text)
{
    // The body starts with the byte 0xFF, then the column and the row as two bytes each, low byte
    // first.
    QByteArray body;
    for (const int value : {0xFF, col & 0xFF, col >> 8, row & 0xFF, row >> 8})
        body += char(value);
    body += '\'' + text + '\0';
    QByteArray record;
    // The header holds 15 and 0, then the body length, low byte first. For H1 at A1 the body is 5
    // + 1 + 2 + 1 = 9 bytes.
    for (const qsizetype value : {qsizetype(15), qsizetype(0), body.size() & 0xFF, body.size() >> 8})
        record += char(value);
    return record + body;
}

TEST_F(WorksheetTest, ColumnsTakeTheirLongestTextAndSeparatorRowsAreLeftOut)
{
    // These are the same six opening bytes the export test expects at the start of a written file.
    QByteArray bytes("\x00\x00\x02\x00\x04\x04", 6);
    // Thirty headings, H1 to H30, go on the first row, more than a schedule takes.
    for (int col = 0; col < 30; ++col)
        bytes += Label(col, 0, "H" + QByteArray::number(col + 1));
    // Column A holds a, a lone dash, abcdef and abc, and B4 holds 300 x's. The last four bytes are
    // the same closing record the export writes.
    bytes += Label(0, 1, "a") + Label(0, 2, "-") + Label(0, 3, "abcdef") + Label(1, 3, QByteArray(300, 'x'))
             + Label(0, 4, "abc") + QByteArray("\x01\x00\x00\x00", 4);
    const QString path = Path("widths.wk1");
    test::WriteFileBytes(path, bytes);

    TWorksheetSource source(TWorksheetKind::Lotus);
    TImportOptions options;
    options.CellRange = QStringLiteral("A1..IV100");
    ASSERT_TRUE(OpenAndImport(source, path, m_schedule, options));
    // Only the first 25 columns are kept.
    ASSERT_EQ(m_schedule.ColCount(), 25);
    EXPECT_EQ(m_schedule.ColumnHeading(25), u"H25");
    // Column 1 gets width 6 from abcdef, and column 2 is capped at 250 for the long text. Column 3
    // has only its heading H3, so its width is 2.
    EXPECT_EQ(m_schedule.Width(1), 6);
    EXPECT_EQ(m_schedule.Width(2), 250);
    EXPECT_EQ(m_schedule.Width(3), 2);
    // The row holding only a dash counts as a separator row and is left out, so abcdef moves up to
    // row 2.
    ASSERT_EQ(m_schedule.RowCount(), 3);
    EXPECT_EQ(m_schedule.GetCellText(1, 1), u"a");
    EXPECT_EQ(m_schedule.GetCellText(1, 2), u"abcdef");
    EXPECT_EQ(m_schedule.GetCellText(2, 2), QString(250, u'x'));
    EXPECT_EQ(m_schedule.GetCellText(1, 3), u"abc");
}

TEST_F(WorksheetTest, QuattroProNumbersAreNeverDates)
{
    TWorksheetSource source(TWorksheetKind::QuattroPro);
    TImportOptions options;
    options.CellRange = QStringLiteral("A1..C3");
    ASSERT_TRUE(OpenAndImport(source, InterchangeFixture("sales.wb1"), m_schedule, options));
    EXPECT_EQ(m_schedule.ColumnHeading(2), u"Amount");
    ASSERT_EQ(m_schedule.RowCount(), 2);
    // A cell value of 39087 is shown as a plain number, not a date.
    EXPECT_EQ(RowTexts(m_schedule, 1), (QStringList{"Q1", "39087", "7"}));
    EXPECT_EQ(RowTexts(m_schedule, 2), (QStringList{"Q2", "2.5", "-1"}));
}

TEST_F(WorksheetTest, DamagedWorksheetsAreRefusedWithAReason)
{
    const QByteArray good = test::ReadFileBytes(InterchangeFixture("sales.wk1"));
    QByteArray longLength = good;
    // Bytes 8 and 9 are the length of the second record, which follows a first record of 4 header
    // bytes and 2 body bytes. Setting them to 0xFFFF makes the record run past the end of the
    // file.
    longLength[4 + 2 + 2] = '\xFF'; // the RANGE record claims 65xxx bytes
    longLength[4 + 2 + 3] = '\xFF';
    // Cuts the file before the first record with this header, the one the export test below
    // searches for. It then adds a NUMBER record of only 3 bytes and the closing record.
    QByteArray shortCell = good.left(good.indexOf(QByteArray("\x0E\x00\x0D\x00", 4)));
    shortCell += QByteArray("\x0E\x00\x03\x00\x72\x02\x00", 7); // a NUMBER of 3 bytes
    shortCell += QByteArray("\x01\x00\x00\x00", 4);
    struct TCase
    {
        const char *Name;
        QByteArray Bytes;
        const char *Reason;
    };
    // Each kind of damage gives its own reason: no worksheet at all, a file cut short, a record
    // length beyond the end, or a cell record shorter than its kind needs.
    const TCase cases[] = {
        {"empty", QByteArray(), "not a Lotus"},
        {"text", QByteArray("Invoice,Amount\r\n"), "not a Lotus"},
        {"cut", good.left(good.size() - 9), "past the end"},
        {"length", longLength, "past the end"},
        {"cell", shortCell, "too short"},
    };
    for (const TCase &c : cases) {
        m_msgs.errors.clear();
        const QString path = Path(c.Name) + QStringLiteral(".wk1");
        test::WriteFileBytes(path, c.Bytes);
        TWorksheetSource source(TWorksheetKind::Lotus);
        TSchedule schedule;
        TImportOptions options;
        options.CellRange = QStringLiteral("A1..IV8192");
        EXPECT_FALSE(OpenAndImport(source, path, schedule, options)) << c.Name;
        // Each file gives exactly one error, and nothing is imported.
        ASSERT_EQ(m_msgs.errors.size(), 1) << c.Name;
        EXPECT_TRUE(m_msgs.errors[0].contains(QLatin1String(c.Reason))) << m_msgs.errors[0].toStdString();
        EXPECT_EQ(schedule.ColCount(), 0);
    }
}

TEST_F(WorksheetTest, DamagedQuattroProIsRefused)
{
    const QByteArray good = test::ReadFileBytes(InterchangeFixture("sales.wb1"));
    QByteArray shortLabel = good.left(6);
    shortLabel += QByteArray("\x0F\x00\x03\x00\x00\x00\x00", 7); // a LABEL of 3 bytes
    // One file is missing its last six bytes; the other has a 3-byte label as its first record
    // after the opening six bytes.
    for (const QByteArray &bytes : {good.left(good.size() - 6), shortLabel}) {
        m_msgs.errors.clear();
        test::WriteFileBytes(Path("bad.wb1"), bytes);
        TWorksheetSource source(TWorksheetKind::QuattroPro);
        TSchedule schedule;
        TImportOptions options;
        options.CellRange = QStringLiteral("A1..IV8192");
        EXPECT_FALSE(OpenAndImport(source, Path("bad.wb1"), schedule, options));
        EXPECT_EQ(m_msgs.errors.size(), 1);
        // value(0) gives an empty string instead of reading past the end of the list when no error
        // was reported.
        EXPECT_TRUE(m_msgs.errors.value(0).contains(u"damaged")) << m_msgs.errors.value(0).toStdString();
    }
}

TEST_F(WorksheetTest, ExportWritesTheRecordLayout)
{
    m_schedule.InsertColumnOfType(1, ctText, QStringLiteral("Invoice"), 8);
    m_schedule.InsertColumnOfType(2, ctDate, QStringLiteral("Date"), 10);
    m_schedule.InsertColumnOfType(3, ctNumeric, QStringLiteral("Amount"), 8);
    int row = 0;
    m_schedule.AppendRow(row);
    m_schedule.SetCellText(1, row, QStringLiteral("1001"));
    m_schedule.SetCellText(2, row, QStringLiteral("01/05/2007"));
    m_schedule.SetCellText(3, row, QStringLiteral("1234.5"));
    // Row 2 has text only, so its date and number cells stay blank.
    m_schedule.AppendRow(row); // blank date and number
    m_schedule.SetCellText(1, row, QStringLiteral("Caf\u00e9 \u20ac \u00fc"));
    const QString path = Path("out.wk1");
    ASSERT_TRUE(ExportWk1(m_schedule, path));

    const QByteArray bytes = test::ReadFileBytes(path);
    ASSERT_EQ(bytes.left(6), QByteArray("\x00\x00\x02\x00\x04\x04", 6));
    // The first heading: LABEL, length 7 + text, format 0, column 0, row 0, "'" + text + NUL.
    EXPECT_EQ(bytes.mid(6, 18), QByteArray("\x0F\x00\x0E\x00\x00\x00\x00\x00\x00'Invoice\x00", 18));
    // Finds the NUMBER record for column 1, row 1. The double stored in its last 8 bytes must
    // equal 39087.0 for 01/05/2007.
    const qsizetype date = bytes.indexOf(QByteArray("\x0E\x00\x0D\x00\x72\x01\x00\x01\x00", 9));
    ASSERT_GT(date, 0);
    double value = 0;
    std::memcpy(&value, bytes.constData() + date + 9, 8);
    EXPECT_EQ(value, 39087.0);
    // This is the amount cell at column 2, row 1, holding 1234.5.
    const qsizetype number = bytes.indexOf(QByteArray("\x0E\x00\x0D\x00\x02\x02\x00\x01\x00", 9));
    ASSERT_GT(number, 0);
    std::memcpy(&value, bytes.constData() + number + 9, 8);
    EXPECT_EQ(value, 1234.5);
    // The file ends with the four-byte closing record.
    EXPECT_EQ(bytes.right(4), QByteArray("\x01\x00\x00\x00", 4));
    // Labels in code page 850, where "\u00e9" is byte 82 and "\u00fc" 81; it has no euro sign.
    EXPECT_TRUE(bytes.contains(QByteArray("'Caf\x82 ? \x81\x00", 10)));

    TWk1File back;
    ASSERT_TRUE(back.Open(path));
    TWk1Cell cell;
    int cells = 0, dates = 0;
    QStringList labels;
    // Reads the file back through TWk1File: the labels come in the order they were written,
    // headings first, and the euro sign comes back as ?.
    while (back.ReadCell(cell)) {
        ++cells;
        if (cell.Kind == TWk1CellKind::Date)
            ++dates;
        if (cell.Kind == TWk1CellKind::Label)
            labels << cell.Text;
    }
    EXPECT_EQ(labels, (QStringList{"Invoice", "Date", "Amount", "1001", QStringLiteral("Caf\u00e9 ? \u00fc")}));
    EXPECT_TRUE(back.ErrorString().isEmpty());
    EXPECT_EQ(cells, 3 + 3 + 2); // the blank date of row 2 is left out, its number written as 0
    EXPECT_EQ(dates, 1);
}

TEST_F(WorksheetTest, ExportRefusesMoreRowsThanAWorksheetHolds)
{
    m_schedule.InsertColumnOfType(1, ctText, QStringLiteral("A"), 1);
    int row = 0;
    // Fills the schedule with exactly kMaxLotusRows blank rows.
    while (m_schedule.RowCount() < TWk1File::kMaxLotusRows)
        m_schedule.AppendRow(row);
    // That many rows is already too many: the export fails with one error and creates no file.
    EXPECT_FALSE(ExportWk1(m_schedule, Path("big.wk1")));
    EXPECT_EQ(m_msgs.errors.size(), 1);
    EXPECT_FALSE(QFile::exists(Path("big.wk1")));
}

} // namespace
} // namespace lm
