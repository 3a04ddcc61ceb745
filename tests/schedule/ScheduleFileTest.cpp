/*
 * Exercises loading and saving schedules through TSchedule against fixture files in several
 * on-disk layouts. The tests check the fields read, byte-exact round trips, partial reads of short
 * files, refusal of damaged or unrecognised input, and the exact message each case records.
 * Fixtures come from the test data folder, and outputs go to a temporary folder that each test's
 * fixture object creates. A RecordingMessages member captures warnings and errors so they can be
 * compared with exact texts. Snapshot and FillTarget together let the failure tests prove that a
 * refused load leaves the saved content, the file name and the Modified flag as they were.
 */
#include "common/Dates.h"
#include "common/MessageTable.h"
#include "common/Money.h"
#include "common/ProgramFolders.h"
#include "schedule/Schedule.h"
#include "support/FileSizeLimit.h"
#include "support/RecordingMessages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lm {
namespace {

// Expected warning after a whole load of a 26-column file; the CRLF breaks are part of the exact
// comparison, so the message must keep them.
const char kWarning26[] = "This schedule contains 26 columns.  It is strongly\r\n"
                          "recommended that you reduce the number of columns\r\n"
                          "to 25 to avoid potential problems.";

QString Fixture(const char *name)
{
    // LM_TEST_DATA must expand to a string literal, because it is joined to the subfolder literal
    // at compile time.
    return QStringLiteral(LM_TEST_DATA "/schedule/data/") + QLatin1String(name);
}

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    // Returns an empty array when the file cannot be opened, so a missing output compares unequal
    // to any non-empty expectation instead of ending the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // An ASSERT inside a void helper returns only from the helper: the test is marked failed but
    // the caller keeps running and then fails on its own checks.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

uint16_t U16At(const QByteArray &bytes, int offset)
{
    // Little-endian: the byte at offset is the low half, so the bytes 0x0B 0x00 give 11.
    return uint16_t(uint8_t(bytes[offset]) | (uint8_t(bytes[offset + 1]) << 8));
}

int32_t I32At(const QByteArray &bytes, int offset)
{
    // Two little-endian halves, low half first, so the bytes 03 00 00 00 give 3.
    return int32_t(uint32_t(U16At(bytes, offset)) | (uint32_t(U16At(bytes, offset + 2)) << 16));
}

// Lets expected dates be written as year, month, day and compared directly with the double that
// GetDate returns.
double FileDay(int year, int month, int day) { return EncodeDate(year, month, day); }

class ScheduleFileTest : public ::testing::Test
{
protected:
    QString Temp(const QString &name) const { return m_dir.filePath(name); }

    // Everything a load may change, as bytes: the whole file a save would
    // write, the remembered file name and the Modified flag.
    QByteArray Snapshot(TSchedule &s) const
    {
        const QString path = Temp(QStringLiteral("snapshot.scd"));
        // SaveRowRange is used because it leaves the file name and the Modified flag alone, as
        // RowRangeAndTemplateLeaveNameAndModified shows, so taking a snapshot does not disturb
        // what it records.
        EXPECT_TRUE(s.SaveRowRange(path, 1, s.RowCount()));
        // Appending the name and the flag to the file bytes lets a single equality check cover all
        // three.
        return ReadBytes(path) + s.FileName().toUtf8() + char(s.Modified());
    }

    // A schedule with content, a file name and unsaved changes.
    void FillTarget(TSchedule &s) const
    {
        ASSERT_TRUE(s.LoadFromFile(Fixture("current.scd")));
        s.SetCellText(1, 2, QStringLiteral("Changed"));
        // The failure tests start from a dirty schedule, so a refused load that wrongly cleared
        // Modified would show in the snapshot.
        ASSERT_TRUE(s.Modified());
    }

    QTemporaryDir m_dir;
    test::RecordingMessages m_msgs;
};

TEST_F(ScheduleFileTest, CurrentFormatReadsEveryField)
{
    TSchedule s;
    // Set before loading so the test can see that a successful load clears the flag.
    s.SetModified(true);
    ASSERT_TRUE(s.LoadFromFile(Fixture("current.scd")));
    EXPECT_TRUE(m_msgs.Empty());
    EXPECT_FALSE(s.Modified());
    EXPECT_EQ(s.FileName(), Fixture("current.scd"));

    const TScheduleProperties &p = s.Properties();
    EXPECT_EQ(p.Title, "Sales Sample");
    EXPECT_EQ(p.EditorFontSize, 8);
    EXPECT_EQ(p.SortKeys, "Ab");
    EXPECT_EQ(p.GroupBy, "A");
    EXPECT_EQ(p.DefaultRateCategory, u'T');
    EXPECT_EQ(p.DateGrouping, 2);
    // The third tax code slot is empty in the fixture and reads back as an empty string rather
    // than shifting the later codes.
    EXPECT_EQ(p.TaxCodes, (std::array<QString, 4>{"ST", "CTY", "", "DST"}));
    EXPECT_EQ(p.Comment, "Line one\r\nLine two");
    EXPECT_EQ(p.FormNumber, "ST-101");
    EXPECT_EQ(p.RowTopMargin, 10);
    EXPECT_EQ(p.RowBottomMargin, 20);
    EXPECT_EQ(p.TaxType, "SU");
    EXPECT_EQ(p.AuditIndex, 2);
    EXPECT_TRUE(p.LockRows);
    EXPECT_FALSE(p.LockColumns);
    EXPECT_EQ(p.SummaryInterval, -1);

    ASSERT_EQ(s.ColCount(), 4);
    // The record length is the sum of the four columns' storage sizes, 30 bytes, the figure the
    // cut-file tests use for a row's record.
    EXPECT_EQ(s.RecordLength(), 11 + 10 + 8 + 1);
    const QStringList headings = {"Name", "Inv|Date", "Amount", "Exempt"};
    const TColumnType types[] = {ctText, ctDate, ctNumeric, ctCheckBox};
    for (int col = 1; col <= 4; ++col) {
        EXPECT_EQ(s.ColumnHeading(col), headings[col - 1]);
        EXPECT_EQ(s.ColumnType(col), types[col - 1]);
    }
    EXPECT_EQ(s.DisplayWidth(3), 90);
    EXPECT_EQ(s.Significance(2), csTransactionDate);

    ASSERT_EQ(s.RowCount(), 3);
    EXPECT_EQ(s.GetCellText(1, 1), "Acme Corp");
    EXPECT_EQ(s.GetDate(2, 1), FileDay(2007, 1, 15));
    EXPECT_EQ(s.GetCellValue(3, 1), 1234.5L);
    EXPECT_TRUE(s.GetChecked(4, 1));
    EXPECT_EQ(s.GetHighlight(1), 1);
    EXPECT_EQ(s.GetNote(1), "Checked\r\nOK");

    // Row 2 is redlined and otherwise empty: blank text, the blank-number marker in its numeric
    // cell and no note.
    EXPECT_TRUE(s.IsRedlined(2));
    EXPECT_EQ(s.GetCellText(2, 2), "");
    EXPECT_TRUE(IsBlankNumber(s.GetRawNumber(3, 2)));
    EXPECT_FALSE(s.HasNote(2));

    EXPECT_EQ(s.GetCellText(1, 3), "Gamma");
    EXPECT_EQ(s.GetDate(2, 3), FileDay(1999, 12, 31));
    EXPECT_EQ(s.GetCellValue(3, 3), -2.25L);
    EXPECT_EQ(s.GetHighlight(3), 4);
    EXPECT_EQ(s.GetNote(3), "Hello");
}

TEST_F(ScheduleFileTest, LoadThenSaveWritesTheSameBytes)
{
    // Reserved header bytes, the unused column slots and the undefined bytes
    // after a text all survive.
    TSchedule s;
    ASSERT_TRUE(s.LoadFromFile(Fixture("current.scd")));
    // Marked modified so the save has to clear the flag itself.
    s.SetModified(true);
    const QString out = Temp(QStringLiteral("copy.scd"));
    ASSERT_TRUE(s.SaveToFile(out));
    // Byte equality with the fixture proves that nothing read from the file is normalised on the
    // way back out.
    EXPECT_EQ(ReadBytes(out), ReadBytes(Fixture("current.scd")));
    EXPECT_EQ(s.FileName(), out);
    EXPECT_FALSE(s.Modified());
}

TEST_F(ScheduleFileTest, NewScheduleLayoutAndNotes)
{
    TSchedule s;
    TColumnDef def;
    def.DataType = ctText;
    def.Width = 10;
    def.Heading = QStringLiteral("Name");
    ASSERT_TRUE(s.AddColumn(def));
    for (const char *text : {"one", "two", "three"}) {
        int row = 0;
        ASSERT_TRUE(s.AppendRow(row));
        s.SetCellText(1, row, QLatin1String(text));
    }
    const QString plain = Temp(QStringLiteral("plain.scd"));
    ASSERT_TRUE(s.SaveToFile(plain));
    const QByteArray bytes = ReadBytes(plain);
    // The file is 4096 header bytes plus three 17-byte row entries: 6 state bytes and an 11-byte
    // record for the single 10-wide text column.
    ASSERT_EQ(bytes.size(), 4096 + 3 * 17);
    EXPECT_EQ(bytes.left(24), "Levymarch4-schedule-file");
    // The byte after the 24-character signature is written as zero.
    EXPECT_EQ(bytes[24], 0);
    EXPECT_EQ(U16At(bytes, 3101), 11);
    // The 32-bit value here follows the row count: 3 for this file, 2 for the two-row range saved
    // later and 0 for a template.
    EXPECT_EQ(I32At(bytes, 3170), 3);
    // A plain row's six state bytes are all zero.
    EXPECT_EQ(bytes.mid(4096, 6), QByteArray(6, '\0'));
    // The record starts with a length byte, 3, followed by the text "one".
    EXPECT_EQ(bytes.mid(4102, 4), QByteArray("\x03one"));
    // A schedule made in memory has nothing in its reserved bytes.
    EXPECT_EQ(bytes.mid(3604, 492), QByteArray(492, '\0'));
    // The run of 115*25 bytes that starts at offset 200 must also be all zero for this one-column
    // schedule.
    EXPECT_EQ(bytes.mid(85 + 115, 115 * 25), QByteArray(115 * 25, '\0'));

    s.SetNote(2, QStringLiteral("Hello"));
    const QString noted = Temp(QStringLiteral("noted.scd"));
    ASSERT_TRUE(s.SaveToFile(noted));
    const QByteArray withNote = ReadBytes(noted);
    // The note adds 6 bytes: a length byte and the 5 characters of "Hello".
    ASSERT_EQ(withNote.size(), bytes.size() + 6);
    const int second = 4096 + 17;
    // In the second row's entry, the state byte at +2 becomes 1 and the 16-bit value at +4 holds
    // the note length, 5; the note follows the 17-byte entry.
    EXPECT_EQ(withNote[second + 2], 1);
    EXPECT_EQ(U16At(withNote, second + 4), 5);
    EXPECT_EQ(withNote.mid(second + 17, 6), QByteArray("\x05Hello"));
}

TEST_F(ScheduleFileTest, RowRangeAndTemplateLeaveNameAndModified)
{
    TSchedule s;
    ASSERT_TRUE(s.LoadFromFile(Fixture("current.scd")));
    s.SetModified(true);
    const QByteArray original = ReadBytes(Fixture("current.scd"));

    const QString range = Temp(QStringLiteral("range.scd"));
    // Saves rows 2 to 3 only, so the row count in the header becomes 2.
    ASSERT_TRUE(s.SaveRowRange(range, 2, 3));
    const QByteArray rangeBytes = ReadBytes(range);
    EXPECT_EQ(I32At(rangeBytes, 3170), 2);
    const int firstRowSize = 6 + 30 + 1 + 11; // state, record, note "Checked\r\nOK"
    // The rows of the range file match the original from 4096 + 48 = 4144 on, so the first row is
    // skipped entirely and the rest are copied unchanged.
    EXPECT_EQ(rangeBytes.mid(4096), original.mid(4096 + firstRowSize));

    const QString templ = Temp(QStringLiteral("Rates.STF"));
    // A template is the 4096-byte header alone with a row count of 0, yet it keeps all four
    // columns, as the reload below shows.
    ASSERT_TRUE(s.SaveTemplate(templ));
    const QByteArray templBytes = ReadBytes(templ);
    ASSERT_EQ(templBytes.size(), 4096);
    EXPECT_EQ(I32At(templBytes, 3170), 0);

    // Neither SaveRowRange nor SaveTemplate changes the remembered name or clears Modified.
    EXPECT_EQ(s.FileName(), Fixture("current.scd"));
    EXPECT_TRUE(s.Modified());

    TSchedule fromTemplate;
    ASSERT_TRUE(fromTemplate.LoadFromFile(templ));
    EXPECT_EQ(fromTemplate.ColCount(), 4);
    EXPECT_EQ(fromTemplate.RowCount(), 0);
}

TEST_F(ScheduleFileTest, SaveToAnUnwritablePlaceFailsQuietly)
{
    TSchedule s;
    ASSERT_TRUE(s.LoadFromFile(Fixture("current.scd")));
    s.SetModified(true);
    // The nested folders do not exist, so the save fails; it records no message and keeps the old
    // name and the Modified flag.
    EXPECT_FALSE(s.SaveToFile(Temp(QStringLiteral("no/such/folder/x.scd"))));
    EXPECT_TRUE(m_msgs.Empty());
    EXPECT_EQ(s.FileName(), Fixture("current.scd"));
    EXPECT_TRUE(s.Modified());
}

TEST_F(ScheduleFileTest, Version30IsConverted)
{
    TSchedule s;
    ASSERT_TRUE(s.LoadFromFile(Fixture("version30.scd")));
    EXPECT_TRUE(m_msgs.Empty());
    const TScheduleProperties &p = s.Properties();
    EXPECT_EQ(p.TaxCodes, (std::array<QString, 4>{"STATE", "CITY", "CNTY", ""}));
    // Converted files set FitColumnsPending and take 'G' as the default rate category.
    EXPECT_TRUE(p.FitColumnsPending);
    EXPECT_EQ(p.DefaultRateCategory, u'G');
    EXPECT_EQ(p.Title, "Old Schedule");

    // 3.0 code 3 becomes Transaction Date without wiping the column whose 3.0
    // code 2 (Tax Code) reads like today's Transaction Date; of the two
    // A-Exempt columns the one shown last keeps it.
    const struct { const char *heading; int significance; } expected[] = {
        {"Date", csTransactionDate}, {"Code", csTaxCode}, {"Loc", csLocationID},
        {"Amount", csTaxMeasure},    {"ExB", csNone},     {"ExA", csAExempt},
    };
    ASSERT_EQ(s.ColCount(), 6);
    for (int col = 1; col <= 6; ++col) {
        EXPECT_EQ(s.ColumnHeading(col), expected[col - 1].heading) << col;
        EXPECT_EQ(s.Significance(col), expected[col - 1].significance) << col;
    }

    ASSERT_EQ(s.RowCount(), 2);
    EXPECT_EQ(s.GetDate(1, 1), FileDay(1998, 3, 1));
    EXPECT_EQ(s.GetCellText(2, 1), "T1");
    EXPECT_EQ(s.GetCellValue(4, 1), 10.5L);
    EXPECT_TRUE(s.GetChecked(6, 1));
    EXPECT_FALSE(s.GetChecked(5, 1));
    EXPECT_TRUE(s.GetChecked(5, 2));
    EXPECT_EQ(s.GetNote(2), "Old");
}

TEST_F(ScheduleFileTest, Version20IsConverted)
{
    TSchedule s;
    ASSERT_TRUE(s.LoadFromFile(Fixture("version20.dat")));
    EXPECT_TRUE(m_msgs.Empty());
    const TScheduleProperties &p = s.Properties();
    EXPECT_EQ(p.Title, "Old Data");
    EXPECT_EQ(p.SortKeys, "A");
    EXPECT_EQ(p.TaxCodes[0], "STATE");
    EXPECT_EQ(p.DefaultRateCategory, u'G');
    EXPECT_TRUE(p.FitColumnsPending);
    // The header built by the conversion holds 0x5A at offset 3103.
    EXPECT_EQ(uint8_t(s.RawHeader()[3103]), 0x5A);

    struct Expected
    {
        const char *heading;
        TColumnType type;
        int width, storage, reserved1, justification, significance;
    };
    // Column C carries both the tax measure and the transaction date letter:
    // the later assignment wins.
    const Expected expected[] = {
        {"Invoice", ctText, 8, 9, 8, jLeft, csTaxCode},
        {"Inv Date", ctDate, 10, 8, 6, jLeft, csNone},
        {"Amount", ctNumeric, 12, 10, 12, jRight, csTransactionDate},
        {"Ex", ctCheckBox, 1, 1, 1, jCenter, csAExempt},
    };
    ASSERT_EQ(s.ColCount(), 4);
    for (int col = 1; col <= 4; ++col) {
        const Expected &e = expected[col - 1];
        TColumnDef def;
        ASSERT_TRUE(s.GetColumnDef(col, def));
        EXPECT_EQ(def.Heading, e.heading) << col;
        EXPECT_EQ(def.DataType, e.type) << col;
        EXPECT_EQ(def.Width, e.width) << col;
        EXPECT_EQ(def.StorageSize, e.storage) << col;
        EXPECT_EQ(def.Reserved1, e.reserved1) << col;
        EXPECT_EQ(def.Justification, e.justification) << col;
        EXPECT_EQ(def.Significance, e.significance) << col;
    }
    EXPECT_EQ(s.ColumnDef(2).DateFormat, "mm/dd/yyyy");
    EXPECT_EQ(s.ColumnDef(3).Decimals, 2);
    EXPECT_EQ(s.GetColumnFormula(3), "A*0+C");
    // 9 + 8 + 10 + 1 = 28, the sum of the StorageSize values in the table above.
    EXPECT_EQ(s.RecordLength(), 9 + 8 + 10 + 1);

    ASSERT_EQ(s.RowCount(), 2);
    EXPECT_EQ(s.GetCellText(1, 1), "INV001");
    EXPECT_EQ(s.GetDate(2, 1), FileDay(2007, 1, 5));
    EXPECT_EQ(s.GetRawNumber(3, 1), 100.25L);
    EXPECT_TRUE(s.GetChecked(4, 1));
    // Six blanks are no date: the cell is blank.
    EXPECT_EQ(s.GetCellText(2, 2), "");
    EXPECT_EQ(s.GetRawNumber(3, 2), -5.0L);
    EXPECT_FALSE(s.GetChecked(4, 2));
}

TEST_F(ScheduleFileTest, Version20CheckBoxIsMarkedByAnyCharacterButABlank)
{
    // The check-box character of row 2 is the last byte of the file.
    const QByteArray whole = ReadBytes(Fixture("version20.dat"));
    const qsizetype last = whole.size() - 1;
    ASSERT_EQ(whole[last], ' ');
    QByteArray nul = whole;
    nul[last] = '\0';
    // A blank leaves the box unchecked, a NUL byte checks it because anything but a blank counts,
    // and a file one byte short leaves it unchecked.
    const struct { QByteArray bytes; bool checked; } cases[] = {
        {whole, false},
        {nul, true},
        {whole.left(last), false}, // a character the file does not have is no mark
    };
    const QString path = Temp(QStringLiteral("check20.dat"));
    for (const auto &c : cases) {
        WriteBytes(path, c.bytes);
        TSchedule s;
        // The byte count is streamed with each check so a failure shows which case it came from.
        ASSERT_TRUE(s.LoadFromFile(path)) << c.bytes.size();
        ASSERT_EQ(s.RowCount(), 2) << c.bytes.size();
        EXPECT_EQ(s.GetChecked(4, 2), c.checked) << c.bytes.size();
    }
}

TEST_F(ScheduleFileTest, TwentySixColumnsWarnOnlyOnAWholeLoad)
{
    TSchedule s;
    ASSERT_TRUE(s.LoadFromFile(Fixture("columns26.scd")));
    EXPECT_EQ(s.ColCount(), 26);
    EXPECT_EQ(s.RowCount(), 1);
    EXPECT_EQ(m_msgs.warnings, QStringList{kWarning26});

    m_msgs.warnings.clear();
    TSchedule header;
    // LoadHeader reads the same 26 columns but gives no warning, so the warning belongs to a whole
    // load only.
    ASSERT_TRUE(header.LoadHeader(Fixture("columns26.scd")));
    EXPECT_EQ(header.ColCount(), 26);
    EXPECT_EQ(header.RowCount(), 0);
    EXPECT_TRUE(m_msgs.Empty());
}

TEST_F(ScheduleFileTest, ByteAfterTheSignatureIsIgnored)
{
    QByteArray bytes = ReadBytes(Fixture("current.scd"));
    // Byte 24 is the first byte after the 24-character signature.
    bytes[24] = 'X';
    const QString path = Temp(QStringLiteral("byte24.scd"));
    WriteBytes(path, bytes);
    TSchedule s;
    ASSERT_TRUE(s.LoadFromFile(path));
    EXPECT_EQ(s.RowCount(), 3);
    // Whatever the file holds there, the kept header has zero at byte 24.
    EXPECT_EQ(s.RawHeader()[24], 0);
}

TEST_F(ScheduleFileTest, HeaderOnlyDiscardsTheRows)
{
    for (const char *name : {"current.scd", "version30.scd", "version20.dat"}) {
        TSchedule s;
        ASSERT_TRUE(s.LoadHeader(Fixture(name))) << name;
        EXPECT_GT(s.ColCount(), 0) << name;
        EXPECT_EQ(s.RowCount(), 0) << name;
    }
}

TEST_F(ScheduleFileTest, ShortFileIsReadAsFarAsItGoes)
{
    TSchedule s;
    ASSERT_TRUE(s.LoadFromFile(Fixture("truncated.scd")));
    EXPECT_EQ(m_msgs.warnings, QStringList({"The file truncated.scd is shorter than its header says: 1 of its 3 rows "
                                            "were read. Row 2 is incomplete."}));
    // FileCutShort reports the partial read, and the incomplete second row is still kept, with its
    // partial text and a zero number.
    EXPECT_TRUE(s.FileCutShort());
    ASSERT_EQ(s.RowCount(), 2);
    EXPECT_EQ(s.GetCellText(1, 1), "Whole");
    EXPECT_EQ(s.GetCellValue(2, 1), 7.0L);
    EXPECT_EQ(s.GetCellText(1, 2), "Partial");
    EXPECT_EQ(s.GetRawNumber(2, 2), 0.0L);
}

TEST_F(ScheduleFileTest, CutRowsReadAsZeroBytes)
{
    // Row 1 of current.scd: 6 state bytes, a 30-byte record, the note "Checked\r\nOK".
    const int row1 = 4096;
    // row2 = 4096 + 48 = 4144, using the 12-byte note, which is a length byte and 11 characters.
    const int row2 = row1 + 6 + 30 + 12;
    // The warning names the file and tells how many of the header's 3 rows were there.
    const struct { int size; int rows; const char *note; bool lastBlank; const char *read; } cases[] = {
        {row1, 0, "", false, "0 of its 3 rows were read."},
        {row1 + 3, 1, "", true, "0 of its 3 rows were read. Row 1 is incomplete."},
        {row1 + 6 + 30 + 5, 1, "Chec", false, "0 of its 3 rows were read. Row 1 is incomplete."},
        {row2, 1, "Checked\r\nOK", false, "1 of its 3 rows were read."},
        {row2 + 1, 2, "Checked\r\nOK", true, "1 of its 3 rows were read. Row 2 is incomplete."},
    };
    const QByteArray whole = ReadBytes(Fixture("current.scd"));
    const QString path = Temp(QStringLiteral("cut.scd"));
    for (const auto &c : cases) {
        WriteBytes(path, whole.left(c.size));
        m_msgs.warnings.clear();
        TSchedule s;
        ASSERT_TRUE(s.LoadFromFile(path)) << c.size;
        EXPECT_EQ(m_msgs.warnings, QStringList({QStringLiteral("The file cut.scd is shorter than its header says: ")
                                                + QLatin1String(c.read)}))
            << c.size;
        ASSERT_EQ(s.RowCount(), c.rows) << c.size;
        EXPECT_EQ(s.GetNote(1), c.note) << c.size;
        // The blank checks look at the last row kept, which is the incomplete one.
        const int last = s.RowCount();
        if (c.lastBlank) {
            EXPECT_EQ(s.GetCellText(1, last), "") << c.size;
            EXPECT_EQ(s.GetCellText(2, last), "") << c.size;
            EXPECT_EQ(s.GetRawNumber(3, last), 0.0L) << c.size;
            EXPECT_FALSE(s.GetChecked(4, last)) << c.size;
        }
    }
    // A cut inside the rows only warns: the load succeeds and records no error.
    EXPECT_TRUE(m_msgs.errors.isEmpty());

    // A file whole to its last byte is no shorter than its header says.
    m_msgs.warnings.clear();
    TSchedule complete;
    ASSERT_TRUE(complete.LoadFromFile(Fixture("current.scd")));
    EXPECT_FALSE(complete.FileCutShort());
    EXPECT_TRUE(m_msgs.Empty());
}

// A template or table cut inside its header (as a damaged PENALTY.ATF would be)
// names itself, whether read whole or for its header only.
TEST_F(ScheduleFileTest, AFileCutInsideItsHeaderSaysSo)
{
    // Each cut falls inside the 4096-byte header, and each is tried both as a whole load and as a
    // header-only load.
    const struct { const char *fixture; int size; } cases[] = {
        {"current.scd", 4000}, {"current.scd", 200}, {"version30.scd", 3000}, {"version20.dat", 1000},
    };
    for (const auto &c : cases) {
        for (const bool headerOnly : {false, true}) {
            const QString path = Temp(QStringLiteral("PENALTY.ATF"));
            WriteBytes(path, ReadBytes(Fixture(c.fixture)).left(c.size));
            m_msgs.warnings.clear();
            m_msgs.errors.clear();
            TSchedule s;
            const bool loaded = headerOnly ? s.LoadHeader(path) : s.LoadFromFile(path);
            // The file may be refused with an error or accepted with a warning, so both lists are
            // joined and the first message must name the file.
            const QStringList said = m_msgs.warnings + m_msgs.errors;
            ASSERT_FALSE(said.isEmpty()) << c.fixture << c.size;
            EXPECT_TRUE(said.first().contains("PENALTY.ATF")) << said.first().toStdString();
            // When the load is accepted, the cut-header warning is the only message, FileCutShort
            // is set and no rows are read.
            if (loaded) {
                EXPECT_EQ(said, QStringList({"The file PENALTY.ATF is cut short inside its header."}));
                EXPECT_TRUE(s.FileCutShort());
                EXPECT_EQ(s.RowCount(), 0);
            }
        }
    }
}

TEST_F(ScheduleFileTest, UnknownHighlightIsKeptAndDrawnWhite)
{
    TSchedule s;
    ASSERT_TRUE(s.LoadFromFile(Fixture("odd_highlight.scd")));
    // A highlight value of 9 is kept as read, and HighlightColour gives white for it.
    EXPECT_EQ(s.GetHighlight(1), 9);
    EXPECT_EQ(s.HighlightColour(1), 0xFFFFFFu);
}

TEST_F(ScheduleFileTest, TextLongerThanItsColumnIsCut)
{
    TSchedule s;
    ASSERT_TRUE(s.LoadFromFile(Fixture("overlong_text.scd")));
    EXPECT_EQ(s.GetCellText(1, 1), "0123456789");
    // Column 2 still reads 1, so reading carries on at the right place after the text is cut to
    // its 10-character column.
    EXPECT_EQ(s.GetCellValue(2, 1), 1.0L);
}

TEST_F(ScheduleFileTest, DamagedFilesAreRefusedAndChangeNothing)
{
    // Damage in a row entry is met only when the rows are read.
    const struct { const char *name; bool inHeader; } cases[] = {
        {"hostile_colcount.scd", true},      {"hostile_displayorder.scd", true},
        {"hostile_rowcount.scd", true},      {"hostile_negative_rowcount.scd", true},
        {"hostile_storagesize.scd", true},   {"hostile_textwidth.scd", true},
        {"hostile_datatype.scd", true},      {"hostile_recordlength.scd", true},
        {"hostile_note300.scd", false},
        {"hostile_20_colcount.dat", true},   {"hostile_20_rowlength.dat", true},
    };
    TSchedule s;
    FillTarget(s);
    // One target is reused for every case, so a partial change left by any earlier refused load
    // would also break the later comparisons.
    const QByteArray before = Snapshot(s);
    for (const auto &c : cases) {
        // The error names the file without its folder.
        const QStringList damaged = {QStringLiteral("The file %1 is damaged and cannot be read.").arg(c.name)};
        m_msgs.errors.clear();
        EXPECT_FALSE(s.LoadFromFile(Fixture(c.name))) << c.name;
        EXPECT_EQ(m_msgs.errors, damaged) << c.name;
        EXPECT_EQ(Snapshot(s), before) << c.name;
        // Damage found in the header also makes LoadHeader refuse the file; damage in a note is
        // met only by a whole load.
        if (c.inHeader) {
            m_msgs.errors.clear();
            EXPECT_FALSE(s.LoadHeader(Fixture(c.name))) << c.name;
            EXPECT_EQ(m_msgs.errors, damaged) << c.name;
            EXPECT_EQ(Snapshot(s), before) << c.name;
        }
    }
}

TEST_F(ScheduleFileTest, UnrecognisedFileChangesNothing)
{
    const QString path = Temp(QStringLiteral("other.scd"));
    WriteBytes(path, QByteArray("Some other kind of file, not a schedule at all"));
    const QString empty = Temp(QStringLiteral("empty.scd"));
    WriteBytes(empty, QByteArray());
    TSchedule s;
    FillTarget(s);
    const QByteArray before = Snapshot(s);
    // Both a foreign text file and an empty file are refused with the same message, and the
    // schedule is left untouched.
    for (const QString &name : {path, empty}) {
        m_msgs.errors.clear();
        EXPECT_FALSE(s.LoadFromFile(name));
        EXPECT_EQ(m_msgs.errors, QStringList{"Unrecognized file type."});
        EXPECT_EQ(Snapshot(s), before);
    }
}

TEST_F(ScheduleFileTest, MissingFileChangesNothing)
{
    // Not even the remembered file name: a failed load leaves the schedule as it was.
    TSchedule s;
    FillTarget(s);
    const QByteArray before = Snapshot(s);
    const QString missing = Temp(QStringLiteral("Nope.scd"));
    EXPECT_FALSE(s.LoadFromFile(missing));
    EXPECT_FALSE(s.LoadHeader(missing));
    // Each of the two calls records one error naming the file without its folder.
    EXPECT_EQ(m_msgs.errors, (QStringList{"File not found - Nope.scd", "File not found - Nope.scd"}));
    EXPECT_EQ(s.FileName(), Fixture("current.scd"));
    EXPECT_EQ(Snapshot(s), before);
}

TEST_F(ScheduleFileTest, MissingTemplateTextComesFromTheMessageTable)
{
    TSchedule s;
    EXPECT_FALSE(s.LoadFromFile(Temp(QStringLiteral("Penalty.atf"))));
    EXPECT_FALSE(s.LoadHeader(Temp(QStringLiteral("Export.ATF"))));
    const QString fallback = QStringLiteral("File not found");
    // The missing file's text comes from the message table, keyed by the upper-cased file name and
    // an entry number, with "File not found" as the fallback.
    EXPECT_EQ(m_msgs.errors, (QStringList{LookupMessage(QStringLiteral("PENALTY.ATF"), 1, fallback),
                                          LookupMessage(QStringLiteral("EXPORT.ATF"), 2, fallback)}));
    // The table holds an entry for PENALTY.ATF, so the message is not the fallback.
    EXPECT_FALSE(m_msgs.errors[0].startsWith(fallback));
}

TEST_F(ScheduleFileTest, MissingSystemTableIsFetchedFromTheDefaults)
{
    const QString state = Temp(QStringLiteral("State"));
    const QString defaults = Temp(QStringLiteral("Default"));
    ASSERT_TRUE(QDir().mkpath(state));
    ASSERT_TRUE(QDir().mkpath(defaults));
    // The default copy is spelt RATES.TAB while the load asks for Rates.tab, so finding it does
    // not depend on case.
    ASSERT_TRUE(QFile::copy(Fixture("current.scd"), defaults + QStringLiteral("/RATES.TAB")));
    SetStateSystemFolder(state);
    SetDefaultTablesFolder(defaults);

    TSchedule s;
    const bool loaded = s.LoadFromFile(state + QStringLiteral("/Rates.tab"));
    // The global folders are reset before the ASSERT, so a failed load cannot leave them set for
    // later tests.
    SetStateSystemFolder(QString());
    SetDefaultTablesFolder(QString());
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(m_msgs.Empty());
    EXPECT_EQ(s.RowCount(), 3);
    // The table now exists in the state folder, copied there from the defaults.
    EXPECT_TRUE(QFile::exists(state + QStringLiteral("/Rates.tab")));
}

TEST_F(ScheduleFileTest, FileNamesAreFoundWhateverTheirCase)
{
    ASSERT_TRUE(QFile::copy(Fixture("current.scd"), Temp(QStringLiteral("Sales.SCD"))));
    TSchedule s;
    ASSERT_TRUE(s.LoadFromFile(Temp(QStringLiteral("sales.scd"))));
    // FileName takes the spelling found on disk, not the one asked for.
    EXPECT_EQ(s.FileName(), Temp(QStringLiteral("Sales.SCD")));
}

TEST_F(ScheduleFileTest, LoadsFromAnyDevice)
{
    QByteArray bytes = ReadBytes(Fixture("version20.dat"));
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    TSchedule s;
    s.SetFileName(QStringLiteral("kept.scd"));
    ASSERT_TRUE(s.LoadFromDevice(buffer, QStringLiteral("memory")));
    EXPECT_EQ(s.RowCount(), 2);
    // A load from a device leaves the remembered file name unchanged.
    EXPECT_EQ(s.FileName(), "kept.scd");
}

// A failed save gives the system's reason and leaves no temporary file, so
// nothing half-written is offered for recovery; the file keeps its old version.
TEST_F(ScheduleFileTest, AFailedSaveGivesTheSystemsReason)
{
    WriteBytes(Temp(QStringLiteral("file.txt")), "a file, not a folder");
    // The three failures come from a missing folder, a file in the place of a folder and a
    // file-size limit smaller than the file to be written.
    const struct { const char *target; qint64 sizeLimit; const char *reason; } cases[] = {
        {"missing/Sales.SCD", 0, "No such file or directory"},
        {"file.txt/Sales.SCD", 0, "Not a directory"},
        {"Sales.SCD", 4096, "File too large"},
    };
    for (const auto &c : cases) {
        TSchedule s;
        ASSERT_TRUE(s.LoadFromFile(Fixture("current.scd")));
        const QString target = Temp(QLatin1String(c.target));
        QString reason;
        if (c.sizeLimit > 0) {
            // The limit object lives only for the save in this branch, so the checks after it and
            // the other cases run without the limit.
            test::TFileSizeLimit limit(rlim_t(c.sizeLimit));
            EXPECT_FALSE(s.SaveSafely(target, false, &reason)) << c.target;
        } else {
            EXPECT_FALSE(s.SaveSafely(target, false, &reason)) << c.target;
        }
        // The reason is the operating system's own error text, passed back through the out
        // parameter.
        EXPECT_EQ(reason, c.reason) << c.target;
        EXPECT_EQ(s.FileName(), Fixture("current.scd"));
        // Neither temporary name is left behind, and since the target never existed, no file
        // appears at all.
        EXPECT_FALSE(QFile::exists(target + ".LM$")) << c.target;
        EXPECT_FALSE(QFile::exists(target + ".LM$~")) << c.target;
        EXPECT_FALSE(QFile::exists(target)) << c.target;
    }
    EXPECT_TRUE(m_msgs.Empty());
}

} // namespace
} // namespace lm
