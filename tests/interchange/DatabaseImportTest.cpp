/*
 * Checks how database-like sources become schedules. A table given in code drives the import
 * through field kinds, row ranges and cancelling. An Excel 97-2003 fixture, and damaged copies of
 * it, check sheet selection, headings and how TXlsSource and TMdbSource refuse bad files. Each
 * damaged copy is made by patching bytes of the fixture and writing them into the temporary folder
 * m_dir. The copy is then opened, and the result is judged by the error messages collected in
 * m_msgs. The in-code table names its one table in Open and calls SelectFirstTable; OpenTable,
 * Rewind and NextRecord are the overrides through which its fields, record count and rows are
 * given.
 */
#include "common/LittleEndian.h"
#include "interchange/DatabaseSource.h"
#include "interchange/ImportTestSupport.h"
#include "interchange/MdbSource.h"
#include "interchange/XlsSource.h"
#include "support/RecordingMessages.h"

#include <QTemporaryDir>

namespace lm {
namespace {

using test::InterchangeFixture;
using test::OpenAndImport;
using test::RowTexts;

// A table given in code, to see each field kind become its column.
class TTableSource : public TDatabaseSource
{
public:
    // The field list is kept apart from m_fields, so every OpenTable call copies it afresh; the
    // records are moved in and handed out by index.
    TTableSource(std::vector<TImportField> fields, std::vector<std::vector<QString>> records)
        : m_records(std::move(records))
    {
        m_givenFields = std::move(fields);
    }

    bool Open(const QString &) override
    {
        // This replaces any earlier list, so opening again still shows one table.
        m_tables = {QStringLiteral("Sales")};
        return SelectFirstTable();
    }
    QString KindDescription() const override { return QStringLiteral("Table"); }

protected:
    bool OpenTable(const QString &) override
    {
        m_fields = m_givenFields;
        // Every given record is counted, including the all-blank second record of the first test.
        m_recordCount = qint64(m_records.size());
        return true;
    }
    bool Rewind() override
    {
        // Resetting the cursor lets a later import of the same source, as in RowRangeAndCancel,
        // start again at the first record.
        m_next = 0;
        return true;
    }
    bool NextRecord(std::vector<QString> &values) override
    {
        // Returns false once every record has been handed out, which ends the read; values is left
        // untouched then.
        if (m_next >= m_records.size())
            return false;
        values = m_records[m_next++];
        return true;
    }

private:
    std::vector<TImportField> m_givenFields;
    std::vector<std::vector<QString>> m_records;
    // Index of the next record to hand out; it is 0 after Rewind.
    size_t m_next = 0;
};

class DatabaseImportTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    // Collects the messages reported while a test runs, so a test can count the errors and check
    // their text.
    test::RecordingMessages m_msgs;
    TSchedule m_schedule;
};

TEST_F(DatabaseImportTest, FieldKindsBecomeTheirColumns)
{
    // There are seven fields, one for each kind and type name, and three records: a full one, an
    // all-blank one, and one with a negative integer, an unchecked box and a whole-number
    // currency.
    TTableSource source({{QStringLiteral("Name"), TFieldKind::Text, QStringLiteral("Text"), 60},
                         {QStringLiteral("Code"), TFieldKind::Text, QStringLiteral("Text"), 5},
                         {QStringLiteral("Qty"), TFieldKind::Integer, QStringLiteral("Long Integer"), 0},
                         {QStringLiteral("Paid"), TFieldKind::Boolean, QStringLiteral("Yes/No"), 0},
                         {QStringLiteral("Price"), TFieldKind::Number, QStringLiteral("Currency"), 0},
                         {QStringLiteral("Count"), TFieldKind::Number, QStringLiteral("Double"), 0},
                         {QStringLiteral("Sold"), TFieldKind::Date, QStringLiteral("Date/Time"), 0}},
                        {{"Lake Shore Inn", "ST", "3", "X", "12.5", "4", "01/05/2007"},
                         {"", "", "", "", "", "", ""},
                         {"Acme", "CTY", "-2", "", "1000", "7", "02/14/2007"}});
    ASSERT_TRUE(OpenAndImport(source, QString(), m_schedule));
    ASSERT_EQ(m_schedule.ColCount(), 7);
    // Columns are numbered from 1, so column 1 is the Name field.
    const TColumnDef &name = m_schedule.ColumnDef(1);
    EXPECT_EQ(name.DataType, ctText);
    EXPECT_EQ(name.Width, 14); // wider than 49: made 1 wide, then widened to the data
    EXPECT_EQ(m_schedule.Width(2), 5);
    EXPECT_EQ(m_schedule.ColumnType(3), ctText);
    EXPECT_EQ(m_schedule.Width(3), 8);
    EXPECT_EQ(m_schedule.ColumnType(4), ctCheckBox);
    // A currency of 12.5 has a fraction: 2 decimals, thousands separators and a total.
    const TColumnDef &price = m_schedule.ColumnDef(5);
    EXPECT_EQ(price.DataType, ctNumeric);
    EXPECT_EQ(price.Width, 15);
    EXPECT_EQ(price.Decimals, 2);
    EXPECT_TRUE(price.UseCommas);
    EXPECT_TRUE(price.ShowTotal);
    EXPECT_EQ(price.Justification, jRight);
    // The Double field, whose values 4 and 7 have no fraction, gets no decimals, no separators and
    // no total.
    const TColumnDef &count = m_schedule.ColumnDef(6);
    EXPECT_EQ(count.Decimals, 0);
    EXPECT_FALSE(count.UseCommas);
    EXPECT_FALSE(count.ShowTotal);
    const TColumnDef &sold = m_schedule.ColumnDef(7);
    EXPECT_EQ(sold.DataType, ctDate);
    EXPECT_EQ(sold.Width, 10);
    EXPECT_EQ(sold.DateFormat, u"mm/dd/yyyy");
    ASSERT_EQ(m_schedule.RowCount(), 3);
    // The blank second record still makes a row, and the price 12.5 is shown with the column's two
    // decimals.
    EXPECT_EQ(RowTexts(m_schedule, 1), (QStringList{"Lake Shore Inn", "ST", "3", "X", "12.50", "4", "01/05/2007"}));
    // The box is checked for the text X in row 1 and unchecked for the empty text in row 3.
    EXPECT_TRUE(m_schedule.GetChecked(4, 1));
    EXPECT_FALSE(m_schedule.GetChecked(4, 3));
    // The whole currency 1000 still shows separators and two decimals.
    EXPECT_EQ(m_schedule.GetCellText(5, 3), u"1,000.00");
}

TEST_F(DatabaseImportTest, RowRangeAndCancel)
{
    std::vector<std::vector<QString>> records;
    for (int i = 1; i <= 10; ++i)
        records.push_back({QString::number(i)});
    TTableSource source({{QStringLiteral("N"), TFieldKind::Integer, QString(), 0}}, records);
    TImportOptions options;
    // FirstRow and LastRow count records from 1 and are inclusive: 4 to 6 keeps records 4, 5 and
    // 6, so 3 rows.
    options.FirstRow = 4;
    options.LastRow = 6;
    ASSERT_TRUE(OpenAndImport(source, QString(), m_schedule, options));
    ASSERT_EQ(m_schedule.RowCount(), 3);
    EXPECT_EQ(m_schedule.GetCellText(1, 1), u"4");
    EXPECT_EQ(m_schedule.GetCellText(1, 3), u"6");

    TSchedule cancelled;
    test::AbortingProgress progress(5);
    // The same source is imported a second time, and this import is cancelled; it returns false,
    // leaves its schedule with no columns and reports no message.
    EXPECT_FALSE(source.Import(cancelled, TImportOptions(), progress));
    EXPECT_EQ(cancelled.ColCount(), 0);
    EXPECT_TRUE(m_msgs.Empty());
}

// sales.xls was written by LibreOffice from sales.fods.
TEST_F(DatabaseImportTest, ExcelSheetsAreTables)
{
    TXlsSource source(true);
    ASSERT_TRUE(source.Open(InterchangeFixture("sales.xls")));
    // Each worksheet is a table, in workbook order, and the first one is selected on Open.
    EXPECT_EQ(source.TableNames(), (QStringList{"Sales", "Notes"}));
    EXPECT_EQ(source.SelectedTable(), u"Sales");
    // With headings on, the first row names the fields, which leaves 4 records.
    EXPECT_EQ(source.RecordCount(), 4);
    const std::vector<TImportField> fields = source.Fields();
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[1].Kind, TFieldKind::Date);
    EXPECT_EQ(fields[2].Kind, TFieldKind::Text);
    EXPECT_EQ(fields[3].Kind, TFieldKind::Number);

    NullProgress progress;
    ASSERT_TRUE(source.Import(m_schedule, TImportOptions(), progress));
    EXPECT_EQ(m_schedule.ColumnType(2), ctDate);
    EXPECT_EQ(m_schedule.ColumnType(4), ctNumeric);
    EXPECT_EQ(m_schedule.ColumnDef(4).Decimals, 2);
    // Dates and amounts are read as typed cells and shown in the schedule's own formats.
    EXPECT_EQ(RowTexts(m_schedule, 1), (QStringList{"A1001", "01/05/2007", "Smith, John", "1,234.50", "0"}));
    EXPECT_EQ(m_schedule.GetCellText(3, 2), u"Lake Shore Inn Dock 4");
    EXPECT_EQ(m_schedule.GetCellText(4, 3), u"-7.25");

    // Selecting another sheet lets a second import read that sheet alone.
    ASSERT_TRUE(source.SelectTable(QStringLiteral("Notes")));
    TSchedule notes;
    ASSERT_TRUE(source.Import(notes, TImportOptions(), progress));
    EXPECT_EQ(notes.ColumnHeading(1), u"Note");
    EXPECT_EQ(notes.GetCellText(1, 1), u"Second sheet");
}

TEST_F(DatabaseImportTest, ExcelWithoutHeadingsNamesTheFields)
{
    TXlsSource source(false);
    ASSERT_TRUE(source.Open(InterchangeFixture("sales.xls")));
    // Without headings the first row is a record too, so there are 5 records, and the fields are
    // named F1, F2 and so on.
    EXPECT_EQ(source.RecordCount(), 5);
    EXPECT_EQ(source.Fields()[0].Name, u"F1");
    EXPECT_EQ(source.Fields()[3].Kind, TFieldKind::Text); // the heading is text among the numbers
}

TEST_F(DatabaseImportTest, FilesOfTheWrongKindAreRefused)
{
    const QString notAWorkbook = m_dir.filePath(QStringLiteral("fake.xls"));
    // Three bad files are made: 4096 bytes of the letter x, the fixture cut to its first 1500
    // bytes, and 8192 zero bytes named as an Access database.
    test::WriteFileBytes(notAWorkbook, QByteArray(4096, 'x'));
    const QString cut = m_dir.filePath(QStringLiteral("cut.xls"));
    test::WriteFileBytes(cut, test::ReadFileBytes(InterchangeFixture("sales.xls")).left(1500));
    const QString notADatabase = m_dir.filePath(QStringLiteral("fake.mdb"));
    test::WriteFileBytes(notADatabase, QByteArray(8192, '\0'));

    TXlsSource xls(true);
    EXPECT_FALSE(xls.Open(notAWorkbook));
    EXPECT_FALSE(xls.Open(cut));
    TMdbSource mdb;
    EXPECT_FALSE(mdb.Open(notADatabase));
    EXPECT_FALSE(mdb.Open(m_dir.filePath(QStringLiteral("missing.mdb"))));
    // A missing file is refused as well, so four refusals give four errors; the text for the cut
    // workbook is not checked.
    ASSERT_EQ(m_msgs.errors.size(), 4);
    EXPECT_TRUE(m_msgs.errors[0].contains(u"not an Excel 97-2003 workbook"));
    EXPECT_TRUE(m_msgs.errors[2].contains(u"not an Access database"));
    EXPECT_TRUE(m_msgs.errors[3].contains(u"does not exist"));
}

// The DIMENSION records of a small workbook made to claim whole sheets: refused
// before the cell tables are made.
TEST_F(DatabaseImportTest, ExcelSheetsClaimingMoreCellsThanTheFileHoldsAreRefused)
{
    QByteArray bytes = test::ReadFileBytes(InterchangeFixture("sales.xls"));
    // This is the BIFF record header of a DIMENSION record: type 0x0200 and then length 14, both
    // little-endian.
    const QByteArray dimensions("\x00\x02\x0E\x00", 4);
    int patched = 0;
    // The 14 data bytes after each header are overwritten to claim rows 0 to 65536 and columns 0
    // to 256, which is 65536 × 256 = 16,777,216 cells per sheet.
    for (qsizetype at = bytes.indexOf(dimensions); at >= 0; at = bytes.indexOf(dimensions, at + 1), ++patched)
        bytes.replace(at + 4, 14, QByteArray("\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x01\x00\x00", 14));
    // Both sheets are patched, so the claim is 2 × 16,777,216 = 33,554,432 cells, the number the
    // message names.
    ASSERT_EQ(patched, 2);
    const QString path = m_dir.filePath(QStringLiteral("claims.xls"));
    test::WriteFileBytes(path, bytes);

    TXlsSource source(true);
    EXPECT_FALSE(source.Open(path));
    ASSERT_EQ(m_msgs.errors.size(), 1);
    EXPECT_TRUE(m_msgs.errors[0].startsWith(u"claims.xls is damaged: its sheets claim 33554432 cells"))
        << m_msgs.errors[0].toStdString();
}

// A DIMENSION record cut to 3 bytes, which FreeXL would read as whole.
TEST_F(DatabaseImportTest, AnExcelSheetWithADimensionRecordCutShortIsRefused)
{
    QByteArray bytes = test::ReadFileBytes(InterchangeFixture("sales.xls"));
    const qsizetype at = bytes.indexOf(QByteArray("\x00\x02\x0E\x00", 4));
    ASSERT_GE(at, 0);
    // Byte 2 of the record header is the low byte of the record length, so the length 14 becomes
    // 3.
    bytes[at + 2] = '\x03';
    const QString path = m_dir.filePath(QStringLiteral("short.xls"));
    test::WriteFileBytes(path, bytes);

    TXlsSource source(true);
    EXPECT_FALSE(source.Open(path));
    ASSERT_EQ(m_msgs.errors.size(), 1);
    EXPECT_EQ(m_msgs.errors[0], u"short.xls is not an Excel 97-2003 workbook, or it is damaged.");
}

// The container's root entry made to claim a store of small streams of 3.6 GB
// in a file of 6 KB: refused before any reader asks for that memory.
TEST_F(DatabaseImportTest, AnExcelContainerClaimingMoreBytesThanTheFileHasIsRefused)
{
    QByteArray bytes = test::ReadFileBytes(InterchangeFixture("sales.xls"));
    ASSERT_GE(bytes.size(), 512);
    // In the compound file header, offset 0x30 holds the first directory sector and offset 0x1E
    // the sector-size shift; adding 1 skips the header sector, so with 512-byte sectors, sector 0
    // starts at byte 512.
    const qint64 directory = (qint64(U32(bytes.constData() + 0x30)) + 1) << U16(bytes.constData() + 0x1E);
    ASSERT_LT(directory + 0x7B, bytes.size());
    bytes[directory + 0x7B] = '\xD7'; // the top byte of the root entry's size
    const QString path = m_dir.filePath(QStringLiteral("store.xls"));
    test::WriteFileBytes(path, bytes);

    TXlsSource source(true);
    EXPECT_FALSE(source.Open(path));
    ASSERT_EQ(m_msgs.errors.size(), 1);
    // The oversized store gets the same general message as any unreadable workbook.
    EXPECT_EQ(m_msgs.errors[0], u"store.xls is not an Excel 97-2003 workbook, or it is damaged.");
}

} // namespace
} // namespace lm
