/*
 * Checks the CSV and fixed-length text exports against the exact bytes they write, and checks that
 * every file export fails cleanly. SetUp builds a two-column schedule. Exported runs one writer
 * into the temporary folder, checks that only the target file is left there and returns its bytes.
 * The failure test runs all five writers against a missing folder, and against a folder standing
 * where the file should go. It checks the single error each one reports.
 */
#include "interchange/ImportTestSupport.h"
#include "interchange/ScheduleExport.h"
#include "support/RecordingMessages.h"

#include <QDir>
#include <QTemporaryDir>

namespace lm {
namespace {

class TextExportTest : public ::testing::Test
{
protected:
    // Invoice (Text 8) and Amount (Numeric, width 10, 2 decimals, commas).
    void SetUp() override
    {
        m_schedule.InsertColumnOfType(1, ctText, QStringLiteral("Invoice"), 8);
        m_schedule.InsertColumnOfType(2, ctNumeric, QStringLiteral("Amount"), 10);
        Add("1001", "1234.5");
        // Quotes inside a cell and an empty amount cover the quoting and blank cases.
        Add("Say \"hi\"", "");
    }

    void Add(const char *invoice, const char *amount)
    {
        int row = 0;
        m_schedule.AppendRow(row);
        m_schedule.SetCellText(1, row, QLatin1String(invoice));
        m_schedule.SetCellText(2, row, QLatin1String(amount));
    }

    // Takes any writer with the schedule-then-path signature. It uses EXPECT rather than ASSERT
    // because gtest's ASSERT macros can only return from a function that returns void.
    QByteArray Exported(bool (*writer)(const TSchedule &, const QString &))
    {
        const QString path = m_dir.filePath(QStringLiteral("out"));
        EXPECT_TRUE(writer(m_schedule, path));
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"out"}); // no temporary file left
        return test::ReadFileBytes(path);
    }

    QTemporaryDir m_dir;
    test::RecordingMessages m_msgs;
    TSchedule m_schedule;
};

TEST_F(TextExportTest, CsvQuotesEveryCellAndDoublesQuotes)
{
    // Headings come first. Every cell, headings and blanks alike, is quoted, and lines end in CR
    // LF. 1234.5 is written with grouping and the column's two decimals.
    EXPECT_EQ(Exported(&ExportCsv), QByteArray("\"Invoice\",\"Amount\"\r\n"
                                               "\"1001\",\"1,234.50\"\r\n"
                                               "\"Say \"\"hi\"\"\",\"\"\r\n"));
}

TEST_F(TextExportTest, FixedLinesAreAsWideAsTheColumns)
{
    // There are no headings, and each cell is padded to its column width. 1001 plus four blanks
    // fills 8, and 1,234.50 is right-aligned in 10 behind two blanks, so each line is 18 bytes.
    EXPECT_EQ(Exported(&ExportFixedText), QByteArray("1001      1,234.50\r\n"
                                                     "Say \"hi\"          \r\n"));
}

// A number wider than its column shows "#####" in the grid; the files get the value.
TEST_F(TextExportTest, NumbersAreWrittenWholeNotAsTheyFit)
{
    Add("1002", "123456789.125");
    Add("1003", "-0.5");
    // Ten hashes fill the width-10 column in the grid.
    ASSERT_EQ(m_schedule.GetCellText(2, 3), u"##########");
    const QByteArray csv = Exported(&ExportCsv);
    // The value keeps its third decimal and its grouping, while -0.5 still gets two decimals.
    EXPECT_TRUE(csv.contains("\"1002\",\"123,456,789.125\"\r\n")) << csv.constData();
    EXPECT_TRUE(csv.contains("\"1003\",\"-0.50\"\r\n"));

    // Four rows split into five pieces, the last one empty after the final line end; each piece
    // keeps its CR.
    const QList<QByteArray> lines = Exported(&ExportFixedText).split('\n');
    ASSERT_EQ(lines.size(), 5);
    // The Amount field widens to 15, the length of 123,456,789.125, on every line, so 1,234.50 now
    // has seven leading blanks.
    EXPECT_EQ(lines[2], QByteArray("1002    123,456,789.125\r"));
    EXPECT_EQ(lines[0], QByteArray("1001           1,234.50\r"));
}

TEST_F(TextExportTest, PercentagesAndCheckBoxesAsShown)
{
    TColumnDef def = m_schedule.ColumnDef(2);
    def.Percent = true;
    def.Decimals = 1;
    m_schedule.SetColumnDef(2, def);
    m_schedule.InsertColumnOfType(3, ctCheckBox, QStringLiteral("Tax|able"), 1);
    m_schedule.SetCellText(3, 1, QStringLiteral("X"));
    // A percentage is multiplied by 100 and shown with one decimal and no grouping. A check box
    // writes X when set and a single blank when not.
    EXPECT_EQ(Exported(&ExportCsv), QByteArray("\"Invoice\",\"Amount\",\"Tax|able\"\r\n"
                                               "\"1001\",\"123450.0%\",\"X\"\r\n"
                                               "\"Say \"\"hi\"\"\",\"\",\" \"\r\n"));
}

// Every file export says in one form that it failed, naming the target (not
// its temporary file) and the system's reason, whether the temporary file
// cannot be made or cannot be put in place; and it leaves nothing behind.
TEST_F(TextExportTest, AFailedExportLeavesNothingBehind)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
    struct TCase
    {
        bool (*Writer)(const TSchedule &, const QString &);
        const char *Extension;
    };
    // The unary plus turns the captureless lambda into a plain function pointer, which adapts
    // ExportExcel's path-first argument order.
    const TCase cases[] = {
        {&ExportCsv, "csv"},
        {&ExportFixedText, "txt"},
        {&ExportDbf, "dbf"},
        {&ExportWk1, "wk1"},
        {+[](const TSchedule &s, const QString &f) { return ExportExcel(f, s); }, "xls"},
    };
    for (const TCase &c : cases) {
        const QString name = QStringLiteral("out.") + QLatin1String(c.Extension);
        m_msgs.errors.clear();
        // The parent folder does not exist, so the file cannot be made; the message names only the
        // file, not its folder.
        EXPECT_FALSE(c.Writer(m_schedule, m_dir.filePath(QStringLiteral("missing/") + name)));
        EXPECT_EQ(m_msgs.errors, QStringList{name + " could not be written: No such file or directory."});

        m_msgs.errors.clear();
        // The target is an existing folder, so the export cannot take its place. Afterwards that
        // folder is the only entry left.
        EXPECT_FALSE(c.Writer(m_schedule, m_dir.filePath(QStringLiteral("folder"))));
        EXPECT_EQ(m_msgs.errors, QStringList{"folder could not be written: Is a directory."}) << c.Extension;
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"folder"});
    }
}

} // namespace
} // namespace lm
