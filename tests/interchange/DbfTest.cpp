/*
 * Checks reading and writing dBase files. TDbfSource imports fixture files, some of them patched
 * byte by byte to damage them. ExportDbf writes a schedule, which shapelib, TDbfFile and the
 * import then read back. Each test works in its own temporary folder m_dir and checks the error
 * text recorded in m_msgs. ExportSample builds the four-column schedule, with a text, a date, a
 * number and a check box column, that both export-and-read tests write.
 */
#include "common/Dates.h"
#include "interchange/DbfFile.h"
#include "interchange/DbfSource.h"
#include "interchange/ImportTestSupport.h"
#include "interchange/ScheduleExport.h"
#include "support/RecordingMessages.h"
#include "support/ScheduleRows.h"

#include <QDir>
#include <QTemporaryDir>
#include <shapefil.h>

namespace lm {
namespace {

using test::InterchangeFixture;
using test::OpenAndImport;
using test::RowTexts;

class DbfTest : public ::testing::Test
{
protected:
    // Gives the path of a named file inside the test's temporary folder.
    QString Path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    QTemporaryDir m_dir;
    test::RecordingMessages m_msgs;
    TSchedule m_schedule;
};

// sales.dbf was written by LibreOffice (dBase III, no code page mark, text in Windows-1252).
TEST_F(DbfTest, ReadsTheFieldsAndRecordsOfAnotherProgram)
{
    TDbfSource source;
    ASSERT_TRUE(source.Open(InterchangeFixture("sales.dbf")));
    EXPECT_EQ(source.RecordCount(), 4);
    const std::vector<TImportField> fields = source.Fields();
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[0].Name, u"INVOICE");
    EXPECT_EQ(fields[1].TypeName, u"D");
    EXPECT_EQ(fields[2].Size, 21);
    EXPECT_EQ(fields[3].Kind, TFieldKind::Number);

    NullProgress progress;
    ASSERT_TRUE(source.Import(m_schedule, TImportOptions(), progress));
    ASSERT_EQ(m_schedule.ColCount(), 5);
    // Every field becomes a text column, the date and number fields included.
    for (int col = 1; col <= 5; ++col)
        EXPECT_EQ(m_schedule.ColumnType(col), ctText);
    EXPECT_EQ(m_schedule.Width(3), 21);
    ASSERT_EQ(m_schedule.RowCount(), 4);
    EXPECT_EQ(RowTexts(m_schedule, 1), (QStringList{"A1001", "01052007", "Smith, John", "1234.50", "0"}));
    EXPECT_EQ(m_schedule.GetCellText(3, 2), u"Lake Shore Inn Dock 4");
    // With no code page mark, the Windows-1252 byte for é is read as é.
    EXPECT_EQ(m_schedule.GetCellText(3, 3), QStringLiteral("Caf\u00e9 \"Le Monde\""));

    // The date text reads as a date once the auditor makes the column a Date column.
    TColumnDef def = m_schedule.ColumnDef(2);
    // Making the column a Date column after the import reads the stored text 01052007 as month 01,
    // day 05, year 2007.
    def.DataType = ctDate;
    def.Width = 10;
    def.DateFormat = QStringLiteral("mm/dd/yyyy");
    m_schedule.SetColumnDef(2, def);
    EXPECT_EQ(m_schedule.GetCellText(2, 1), u"01/05/2007");
}

TEST_F(DbfTest, DeletedRecordsLeaveNoRow)
{
    TDbfSource source;
    ASSERT_TRUE(OpenAndImport(source, InterchangeFixture("sales-deleted.dbf"), m_schedule));
    // The deleted record makes no row, so A1003 follows A1001.
    ASSERT_EQ(m_schedule.RowCount(), 3);
    EXPECT_EQ(m_schedule.GetCellText(1, 1), u"A1001");
    EXPECT_EQ(m_schedule.GetCellText(1, 2), u"A1003");

    TSchedule range;
    TImportOptions options;
    // The range counts the records of the file, the deleted one included: records 2 and 3 are the
    // deleted one and A1003, so only one row remains.
    options.FirstRow = 2;
    options.LastRow = 3;
    // Fields lists zero-based field indexes, so {0} keeps only the first field.
    options.Fields = {0};
    ASSERT_TRUE(OpenAndImport(source, InterchangeFixture("sales-deleted.dbf"), range, options));
    ASSERT_EQ(range.RowCount(), 1);
    EXPECT_EQ(range.GetCellText(1, 1), u"A1003");
}

TEST_F(DbfTest, AStartPastTheLastRecordReadsNothing)
{
    TDbfSource source;
    TImportOptions options;
    // The fixture has 4 records, so a range starting at 5 gives an empty schedule, yet the import
    // still succeeds.
    options.FirstRow = 5;
    options.LastRow = 9;
    ASSERT_TRUE(OpenAndImport(source, InterchangeFixture("sales.dbf"), m_schedule, options));
    EXPECT_EQ(m_schedule.RowCount(), 0);
}

TEST_F(DbfTest, TextFollowsTheCodePageMark)
{
    QByteArray bytes = test::ReadFileBytes(InterchangeFixture("sales.dbf"));
    // Byte 29 of the dBase header holds the code page mark.
    bytes[29] = 0x02; // code page 850, where byte E9 is "Ú"
    test::WriteFileBytes(Path("cp850.dbf"), bytes);
    TDbfSource source;
    ASSERT_TRUE(OpenAndImport(source, Path("cp850.dbf"), m_schedule));
    EXPECT_EQ(m_schedule.GetCellText(3, 3), QStringLiteral("Caf\u00da \"Le Monde\""));
}

TEST_F(DbfTest, DamagedFilesAreRefusedWithAReason)
{
    const QByteArray good = test::ReadFileBytes(InterchangeFixture("sales.dbf"));
    struct TCase
    {
        const char *Name;
        QByteArray Bytes;
        const char *Reason;
    };
    // Copies the good file and overwrites the bytes at offset, keeping the file's length.
    const auto patched = [&](int offset, QByteArray with) {
        QByteArray bytes = good;
        bytes.replace(offset, with.size(), with);
        return bytes;
    };
    // Each case breaks one header rule. Offset 4 is the 32-bit record count, offset 8 the header
    // length and offset 10 the record length. Offset 32 + 16 is the length byte of the first field
    // descriptor. Offset 0xC0 = 32 + 5 × 32 is the end mark after the five descriptors.
    const TCase cases[] = {
        {"short", good.left(20), "too short"},
        {"version", patched(0, QByteArray(1, '\x07')), "not a dBase file"},
        {"count", patched(4, QByteArray("\xFF\xFF\xFF\xFF", 4)), "fewer records"},
        {"cut", good.left(good.size() - 30), "fewer records"},
        {"header", patched(8, QByteArray("\xFF\xFF", 2)), "header length"},
        {"reclength", patched(10, QByteArray("\0\0", 2)), "record length"},
        {"field", patched(32 + 16, QByteArray(1, '\xC8')), "does not fit"},
        {"terminator", patched(0xC0, QByteArray(1, 'X')), "no end mark"},
        {"empty", QByteArray(), "too short"},
    };
    for (const TCase &c : cases) {
        // The errors are cleared for each case, so each case must report exactly one error.
        m_msgs.errors.clear();
        const QString path = Path(c.Name) + QStringLiteral(".dbf");
        test::WriteFileBytes(path, c.Bytes);
        TDbfSource source;
        TSchedule schedule;
        EXPECT_FALSE(OpenAndImport(source, path, schedule)) << c.Name;
        ASSERT_EQ(m_msgs.errors.size(), 1) << c.Name;
        EXPECT_TRUE(m_msgs.errors[0].contains(QLatin1String(c.Reason))) << m_msgs.errors[0].toStdString();
        // A refused file leaves the schedule with no rows.
        EXPECT_EQ(schedule.RowCount(), 0);
    }
}

// Builds two rows. The second holds an accented name given as UTF-8, a blank date, a number too
// wide for its Width of 8, and an unchecked box.
TSchedule &ExportSample(TSchedule &schedule)
{
    schedule.InsertColumnOfType(1, ctText, QStringLiteral("Invoice No."), 8);
    schedule.InsertColumnOfType(2, ctDate, QStringLiteral("Date"), 10);
    schedule.InsertColumnOfType(3, ctNumeric, QStringLiteral("Amount"), 8);
    schedule.InsertColumnOfType(4, ctCheckBox, QStringLiteral("Exempt"), 1);
    const char *rows[][4] = {
        {"1001", "01/05/2007", "1234.5", "X"},
        {"Caf\xc3\xa9", "", "123456789.25", ""},
    };
    for (const auto &cells : rows) {
        int row = 0;
        // AppendRow sets row to the number of the new row, which SetCellText then fills.
        schedule.AppendRow(row);
        for (int col = 1; col <= 4; ++col)
            schedule.SetCellText(col, row, QString::fromUtf8(cells[col - 1]));
    }
    return schedule;
}

// shapelib reads what the export wrote: names, types, values, logicals, dates.
TEST_F(DbfTest, ExportIsReadByAnotherReader)
{
    ExportSample(m_schedule);
    ASSERT_EQ(m_schedule.GetCellText(3, 2), u"########"); // too wide to show, not to export
    const QString path = Path("export.dbf");
    ASSERT_TRUE(ExportDbf(m_schedule, path));
    // No file named with the path plus .LM$ is left behind after a successful export.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".LM$")));

    DBFHandle dbf = DBFOpen(QFile::encodeName(path).constData(), "rb");
    ASSERT_NE(dbf, nullptr);
    ASSERT_EQ(DBFGetFieldCount(dbf), 4);
    ASSERT_EQ(DBFGetRecordCount(dbf), 2);
    // shapelib needs room for 11 name characters and a terminator.
    char name[12];
    int width = 0, decimals = 0;
    EXPECT_EQ(DBFGetFieldInfo(dbf, 0, name, &width, &decimals), FTString);
    // A field name is the column letter and an underscore, then the heading with only its letters,
    // digits and underscores kept. It is cut so that a two-digit column number still fits in 10
    // characters, which turns Invoice No. into A_Invoic01.
    EXPECT_STREQ(name, "A_Invoic01");
    EXPECT_EQ(width, 8);
    EXPECT_EQ(DBFGetNativeFieldType(dbf, 1), 'D');
    EXPECT_EQ(DBFGetFieldInfo(dbf, 2, name, &width, &decimals), FTDouble);
    EXPECT_STREQ(name, "C_Amount03");
    EXPECT_EQ(decimals, 2);
    // Two decimals and the value 123456789.25 need at least 12 characters, more than the column's
    // Width of 8.
    EXPECT_GE(width, 12);
    EXPECT_EQ(DBFGetFieldInfo(dbf, 3, name, &width, &decimals), FTLogical);
    EXPECT_STREQ(DBFReadStringAttribute(dbf, 0, 0), "1001");
    // Dates are stored as yyyymmdd.
    EXPECT_STREQ(DBFReadStringAttribute(dbf, 0, 1), "20070105");
    EXPECT_DOUBLE_EQ(DBFReadDoubleAttribute(dbf, 0, 2), 1234.5);
    EXPECT_EQ(DBFReadLogicalAttribute(dbf, 0, 3)[0], 'T');
    // Text is written in Windows-1252, where é is byte E9.
    EXPECT_STREQ(DBFReadStringAttribute(dbf, 1, 0), "Caf\xe9");
    EXPECT_DOUBLE_EQ(DBFReadDoubleAttribute(dbf, 1, 2), 123456789.25);
    EXPECT_EQ(DBFReadLogicalAttribute(dbf, 1, 3)[0], 'F');
    EXPECT_FALSE(DBFIsRecordDeleted(dbf, 1));
    DBFClose(dbf);

    const QByteArray bytes = test::ReadFileBytes(path);
    int year = 0, month = 0, day = 0;
    DecodeDate(Today(), year, month, day);
    // Header byte 0 holds version 3, and bytes 1 and 2 hold today's year counted from 1900 and
    // today's month.
    EXPECT_EQ(uint8_t(bytes[0]), 3);
    EXPECT_EQ(uint8_t(bytes[1]), year - 1900);
    EXPECT_EQ(uint8_t(bytes[2]), month);
    // The header end mark 0x0D follows the 32 header bytes and four 32-byte field descriptors, and
    // 0x1A ends the file.
    EXPECT_EQ(bytes.at(32 + 4 * 32), '\x0D');
    EXPECT_EQ(bytes.back(), '\x1A');
}

TEST_F(DbfTest, ExportReadsBackThroughTheImport)
{
    ExportSample(m_schedule);
    const QString path = Path("round.dbf");
    ASSERT_TRUE(ExportDbf(m_schedule, path));
    TDbfSource source;
    TSchedule back;
    ASSERT_TRUE(OpenAndImport(source, path, back));
    ASSERT_EQ(back.RowCount(), 2);
    // The import shows the stored date 20070105 as 01052007, the number with its two decimals, and
    // the logicals as T and F.
    EXPECT_EQ(RowTexts(back, 1), (QStringList{"1001", "01052007", "1234.50", "T"}));
    EXPECT_EQ(RowTexts(back, 2), (QStringList{QStringLiteral("Caf\u00e9"), "", "123456789.25", "F"}));
}

// A numeric field is as long as the column's Width up to 20, the longest the
// dBase readers take, and longer where a value needs it; only a value that
// needs more than 20 characters stops the export.
TEST_F(DbfTest, NumericFieldLengthFollowsWidthAndValues)
{
    struct TCase
    {
        int Width;
        int Decimals;
        const char *Value;
        int Length; // 0: refused
    };
    // Width 25 is cut to 20, and an empty value keeps the Width of 8. The value 123456789.25
    // widens 5 to 12, and 1.0000 widens 1 to 6. A 20-character value fits, but a 21-character one
    // is refused.
    const TCase cases[] = {
        {25, 2, "12.50", 20},
        {8, 0, "", 8},
        {5, 2, "123456789.25", 12},
        {1, 4, "1.0000", 6},
        {20, 15, "1234.500000000000000", 20},
        {20, 15, "12345.500000000000000", 0},
    };
    for (const TCase &c : cases) {
        TSchedule schedule;
        schedule.InsertColumnEx(1, ctText, QStringLiteral("Invoice"), 4, 0, QString(), false, false, jLeft);
        schedule.InsertColumnEx(2, ctNumeric, QStringLiteral("Amount"), c.Width, c.Decimals, QString(), false, false,
                                jRight);
        test::AppendCells(schedule, {QStringLiteral("1001"), QLatin1String(c.Value)});
        m_msgs.errors.clear();
        const QString path = m_dir.filePath(QStringLiteral("%1.dbf").arg(c.Value));
        EXPECT_EQ(ExportDbf(schedule, path), c.Length > 0) << c.Value;
        if (c.Length == 0) {
            EXPECT_EQ(m_msgs.errors, QStringList{"Column B holds a number too long for a dBase field."});
            // A refused export leaves no file at the target.
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        TDbfFile dbf;
        ASSERT_TRUE(dbf.Open(path));
        EXPECT_EQ(dbf.FieldLength(1), c.Length) << c.Value;
        ASSERT_TRUE(dbf.ReadRecord(0));
        // The field is padded to its length, so the text is trimmed before it is compared.
        EXPECT_EQ(dbf.FieldText(1).trimmed(), QLatin1String(c.Value)) << c.Value;
    }
}

TEST_F(DbfTest, FieldNamesKeepLettersDigitsAndUnderscores)
{
    TDbfFile dbf;
    ASSERT_TRUE(dbf.Create(Path("names.dbf")));
    // É, é, the space and the brackets each become an underscore, so B_Été [x] gives B__t___x
    // before 02 is added.
    ASSERT_TRUE(dbf.AddField(QStringLiteral("A_Invoice_No_"), 'C', 0, 8));
    ASSERT_TRUE(dbf.AddField(QStringLiteral("B_\u00c9t\u00e9 [x]"), 'N', 2, 10));
    ASSERT_TRUE(dbf.AddField(QStringLiteral("C_a;b"), 'D', 0, 3));
    ASSERT_TRUE(dbf.EndFields());
    ASSERT_TRUE(dbf.Close());
    TDbfFile back;
    ASSERT_TRUE(back.Open(Path("names.dbf")));
    EXPECT_EQ(back.FieldName(0), u"A_Invoic01");
    EXPECT_EQ(back.FieldName(1), u"B__t___x02");
    EXPECT_EQ(back.FieldName(2), u"C_a_b03");
    // The date field asked to be 3 long is written 8 long.
    EXPECT_EQ(back.FieldLength(2), 8);
    // A file with fields but no records opens with a record count of 0.
    EXPECT_EQ(back.RecordCount(), 0);
}

} // namespace
} // namespace lm
