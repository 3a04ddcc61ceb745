/*
 * Drives the delimited and fixed-length text imports through files written into a temporary folder
 * or read from fixtures. Each test checks the resulting schedule and the messages recorded in
 * m_msgs. OpenAndImport opens and imports a source in one call, and TImportOptions chooses fields,
 * a row window and markup. The tests cover quoting, trimming, line ends, delimiters, encodings,
 * size limits, cancelling and faulty files. A failed import is checked to leave the schedule with
 * no columns or rows, and LineError builds the one error text that a faulty line produces.
 */
#include "interchange/DelimitedTextSource.h"
#include "interchange/FixedTextSource.h"
#include "interchange/ImportTestSupport.h"
#include "support/RecordingMessages.h"

#include <QTemporaryDir>

namespace lm {
namespace {

using test::InterchangeFixture;
using test::OpenAndImport;
using test::RowTexts;

QString LineError(int line, const char *error)
{
    return QStringLiteral("Unable to import file.\r\nLevymarch encountered an error in row: %1.\r\n%2\r\n"
                          "Please correct the offending line in the file and retry.")
        .arg(line)
        .arg(QLatin1String(error));
}

class TextImportTest : public ::testing::Test
{
protected:
    // Writes the bytes to a file in the temporary folder and returns its path; a later call with
    // the same name overwrites the file.
    QString Write(const QByteArray &bytes, const char *name = "data.csv")
    {
        const QString path = m_dir.filePath(QLatin1String(name));
        test::WriteFileBytes(path, bytes);
        return path;
    }

    QTemporaryDir m_dir;
    test::RecordingMessages m_msgs;
    TSchedule m_schedule;
};

// sales.csv was written by LibreOffice: a quoted field with a comma, one with a
// line break, one with doubled quotes, UTF-8 text and LF line ends.
TEST_F(TextImportTest, ReadsTheQuotingOfAnotherProgram)
{
    TDelimitedTextSource source;
    ASSERT_TRUE(OpenAndImport(source, InterchangeFixture("sales.csv"), m_schedule)) << m_msgs.errors.join(u'\n').toStdString();
    ASSERT_EQ(m_schedule.ColCount(), 5);
    EXPECT_EQ(m_schedule.ColumnHeading(3), u"Customer");
    ASSERT_EQ(m_schedule.RowCount(), 4);
    EXPECT_EQ(RowTexts(m_schedule, 1), (QStringList{"A1001", "01/05/2007", "Smith, John", "1234.5", "0"}));
    EXPECT_EQ(m_schedule.GetCellText(3, 2), u"Lake Shore Inn Dock 4");
    EXPECT_EQ(m_schedule.GetCellText(3, 3), QStringLiteral("Caf\u00e9 \"Le Monde\""));
    // No column is typed from its contents, so numbers and dates stay text.
    for (int col = 1; col <= 5; ++col)
        EXPECT_EQ(m_schedule.ColumnType(col), ctText);
    EXPECT_EQ(m_schedule.Width(3), 21); // the longest customer
    EXPECT_TRUE(m_msgs.Empty());
}

TEST_F(TextImportTest, FieldCountErrorsNameTheLine)
{
    struct TCase
    {
        const char *Bytes;
        int Line;
        const char *Error;
    };
    const TCase cases[] = {
        {"A,B,C,D,E\r\n1,2,3,4,5\r\n1,2,3,4,5,6\r\n", 3, "Too many fields were found."},
        {"A,B,C,D,E\r\n1,2,3,4\r\n", 2, "Too few fields were found."},
        {"A,B\r\n1,\"open\r\n\r\nstill open\r\n", 2, "A quoted field is not closed."},
        // A record over several lines is named by its first line; the next one follows on.
        {"A,B\r\n1,\"two\r\nlines\"\r\n1,2,3\r\n", 4, "Too many fields were found."},
    };
    for (const TCase &c : cases) {
        m_msgs.errors.clear();
        TSchedule schedule;
        TDelimitedTextSource source;
        // Each case gets its own schedule and source, so no state carries over from one case to
        // the next.
        EXPECT_FALSE(OpenAndImport(source, Write(c.Bytes), schedule)) << c.Bytes;
        EXPECT_EQ(m_msgs.errors, QStringList{LineError(c.Line, c.Error)}) << c.Bytes;
        // A failure leaves nothing half imported: no columns and no rows.
        EXPECT_EQ(schedule.ColCount(), 0);
        EXPECT_EQ(schedule.RowCount(), 0);
    }
}

TEST_F(TextImportTest, BlanksInsideFieldsStayAndFieldsAreTrimmed)
{
    TDelimitedTextSource source;
    // The blanks outside the quotes and the heading's trailing blank are dropped. The comma and
    // the double blanks inside the quotes stay, but the blanks just inside the quotes are trimmed
    // too.
    ASSERT_TRUE(OpenAndImport(source, Write("Name ,City\r\n  \"Smith,  John\"  ,\" New  York \"\r\n\r\n"), m_schedule));
    EXPECT_EQ(m_schedule.ColumnHeading(1), u"Name");
    ASSERT_EQ(m_schedule.RowCount(), 1); // the empty line adds nothing
    EXPECT_EQ(RowTexts(m_schedule, 1), (QStringList{"Smith,  John", "New  York"}));
}

TEST_F(TextImportTest, LineEndsOfEveryKindAndTheEndOfFileMark)
{
    // The files use CR LF; LF with no final line end; CR alone; a mix ending in the end-of-file
    // mark; and the mark right after the last field.
    const QByteArray files[] = {
        "A,B\r\n1,x\r\n2,y\r\n",
        "A,B\n1,x\n2,y",
        "A,B\r1,x\r2,y\r",
        "A,B\r\n1,x\r2,y\n\x1A",
        "A,B\r\n1,x\r\n2,y\x1A",
    };
    for (const QByteArray &bytes : files) {
        TSchedule schedule;
        TDelimitedTextSource source;
        ASSERT_TRUE(OpenAndImport(source, Write(bytes), schedule)) << m_msgs.errors.join(u'\n').toStdString();
        ASSERT_EQ(schedule.RowCount(), 2) << bytes.toStdString();
        EXPECT_EQ(RowTexts(schedule, 2), (QStringList{"2", "y"})) << bytes.toStdString();

        TSchedule fixed;
        TFixedTextSource fixedSource;
        ASSERT_TRUE(OpenAndImport(fixedSource, Write(bytes, "data.txt"), fixed));
        // The fixed-length reader takes the heading line as data too. That gives three rows of one
        // column, the last one holding 2,y unsplit.
        ASSERT_EQ(fixed.RowCount(), 3) << bytes.toStdString();
        EXPECT_EQ(fixed.GetCellText(1, 3), u"2,y");
    }
}

TEST_F(TextImportTest, TrimmingRemovesBlanksAndControlCharacters)
{
    TDelimitedTextSource source(u';');
    // With ; as the delimiter, the control bytes and blanks at each end of a field are trimmed,
    // but the blank between x and y stays.
    ASSERT_TRUE(OpenAndImport(source, Write("A;B\n\x01 M\xC3\xBCller\t\x7F; \x02x y\x1F\n"), m_schedule));
    EXPECT_EQ(RowTexts(m_schedule, 1), (QStringList{QStringLiteral("M\u00fcller"), "x y"}));
}

// Nothing after the last row to import is read, so a fault there does not matter.
TEST_F(TextImportTest, ReadingStopsAtTheLastRow)
{
    TDelimitedTextSource source;
    TImportOptions options;
    options.FirstRow = 1;
    options.LastRow = 1;
    // FirstRow and LastRow count data rows after the heading, so only 1,x is read. The extra field
    // on the next line and the unclosed quote after it are never reached.
    ASSERT_TRUE(OpenAndImport(source, Write("A,B\n1,x\n2,y,z\n3,\"open\n"), m_schedule, options));
    ASSERT_EQ(m_schedule.RowCount(), 1);
    EXPECT_EQ(RowTexts(m_schedule, 1), (QStringList{"1", "x"}));
    EXPECT_TRUE(m_msgs.Empty());
}

// A schedule holds 200,000 rows: a longer file imports its first 200,000 and
// says so; one of exactly 200,000 rows, or a last row chosen at the limit, says nothing.
TEST_F(TextImportTest, RowsBeyondWhatAScheduleHoldsAreLeftWithAWarning)
{
    const int limit = TSchedule::kMaxRows;
    // A lastRow of 0 leaves the end open. One line over the limit warns and exactly the limit does
    // not. A last row set at the limit takes the same rows without a warning.
    const struct { int lines; qint64 lastRow; bool warned; } cases[] = {
        {limit + 1, 0, true}, {limit, 0, false}, {limit + 1, limit, false},
    };
    for (const auto &c : cases) {
        QByteArray bytes = "N\n";
        // This is only a capacity hint: each number line here is at most seven bytes.
        bytes.reserve(c.lines * 8);
        for (int n = 1; n <= c.lines; ++n)
            bytes += QByteArray::number(n) + '\n';
        m_msgs.warnings.clear();
        TDelimitedTextSource source;
        TImportOptions options;
        options.LastRow = c.lastRow;
        TSchedule schedule;
        ASSERT_TRUE(OpenAndImport(source, Write(bytes, "big.csv"), schedule, options)) << c.lines;
        // Every case ends with exactly kMaxRows rows, and the last one holds the number kMaxRows.
        ASSERT_EQ(schedule.RowCount(), limit) << c.lines;
        EXPECT_EQ(schedule.GetCellText(1, limit), QString::number(limit));
        // The warning names only the file, not its folder.
        EXPECT_EQ(m_msgs.warnings, c.warned ? QStringList({"big.csv holds more rows than a schedule can: only its "
                                                            "first 200,000 were imported."})
                                            : QStringList())
            << c.lines;
    }

    // Fixed-length lines have the same limit and the same word.
    QByteArray lines;
    // Numbers 0 to limit make limit + 1 lines. With no heading line, every one of them is a row,
    // which is one too many.
    for (int n = 0; n <= limit; ++n)
        lines += QByteArray::number(n) + '\n';
    m_msgs.warnings.clear();
    TFixedTextSource fixedSource;
    TSchedule fixed;
    ASSERT_TRUE(OpenAndImport(fixedSource, Write(lines, "big.txt"), fixed));
    EXPECT_EQ(fixed.RowCount(), limit);
    EXPECT_EQ(m_msgs.warnings,
              QStringList({"big.txt holds more rows than a schedule can: only its first 200,000 were imported."}));
}

TEST_F(TextImportTest, ChosenFieldsRowsAndDelimiter)
{
    TDelimitedTextSource source(u';');
    TImportOptions options;
    // Fields holds zero-based field indexes taken in the order given, so C comes before A.
    options.Fields = {2, 0};
    // This selects data rows 2 and 3, counted after the heading line: 2;y;20 and 3;z;30.
    options.FirstRow = 2;
    options.LastRow = 3;
    ASSERT_TRUE(OpenAndImport(source, Write("A;B;C\n1;x;10\n2;y;20\n3;z;30\n4;w;40\n"), m_schedule, options));
    ASSERT_EQ(m_schedule.ColCount(), 2);
    EXPECT_EQ(m_schedule.ColumnHeading(1), u"C");
    EXPECT_EQ(m_schedule.ColumnHeading(2), u"A");
    ASSERT_EQ(m_schedule.RowCount(), 2);
    EXPECT_EQ(RowTexts(m_schedule, 1), (QStringList{"20", "2"}));
    EXPECT_EQ(RowTexts(m_schedule, 2), (QStringList{"30", "3"}));
}

// A schedule is built with at most 25 columns, the markup columns included.
TEST_F(TextImportTest, ByDefaultTheFirstFieldsUpToTheLimitAreTaken)
{
    QByteArray header, line;
    for (int i = 1; i <= 30; ++i) {
        header += (i > 1 ? "," : "") + QByteArray("F") + QByteArray::number(i);
        line += (i > 1 ? "," : "") + QByteArray::number(i);
    }
    const QString path = Write(header + "\n" + line + "\n");
    // A schedule holds 25 columns in all, so with the measure column turned on, one fewer imported
    // field fits, and the dialog's limit falls by one too.
    for (const bool measure : {false, true}) {
        TSchedule schedule;
        TDelimitedTextSource source;
        TImportOptions options;
        options.Markup.TaxableMeasure = measure;
        ASSERT_TRUE(OpenAndImport(source, path, schedule, options));
        // The source still reports all 30 fields it found; only the schedule is cut.
        EXPECT_EQ(source.Fields().size(), 30u);
        const int expected = measure ? 24 : 25;
        EXPECT_EQ(schedule.ColCount(), expected);
        EXPECT_EQ(schedule.ColumnHeading(expected), QStringLiteral("F%1").arg(expected));
        EXPECT_EQ(options.DialogColumnLimit(), measure ? 23 : 24);
    }
}

TEST_F(TextImportTest, EncodingsArriveAsTheSameText)
{
    const QString expected = QStringLiteral("M\u00fcller \u20ac5");
    // UTF-16 text behind its little-endian byte order mark, followed by the QString's own UTF-16
    // code units.
    QByteArray utf16("\xFF\xFE");
    const QString text = QStringLiteral("Name\r\n") + expected + QStringLiteral("\r\n");
    utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    const QByteArray files[] = {
        QByteArray("Name\r\nM\xFCller \x80" "5\r\n"),                // Windows-1252
        QByteArray("\xEF\xBB\xBFName\r\nM\xC3\xBCller \xE2\x82\xAC" "5\r\n"), // UTF-8 with its mark
        utf16,
    };
    // The same text in each of three encodings must give the same heading and the same cell.
    for (const QByteArray &bytes : files) {
        TSchedule schedule;
        TDelimitedTextSource source;
        ASSERT_TRUE(OpenAndImport(source, Write(bytes), schedule));
        EXPECT_EQ(schedule.ColumnHeading(1), u"Name");
        EXPECT_EQ(schedule.GetCellText(1, 1), expected);
    }
}

TEST_F(TextImportTest, LongFieldsAreCutAtTheWidestColumn)
{
    TDelimitedTextSource source;
    // A 300-character field is cut to 250 characters, and the column is no wider than 250.
    ASSERT_TRUE(OpenAndImport(source, Write("Memo\n" + QByteArray(300, 'x') + "\n"), m_schedule));
    EXPECT_EQ(m_schedule.Width(1), 250);
    EXPECT_EQ(m_schedule.GetCellText(1, 1), QString(250, u'x'));
}

TEST_F(TextImportTest, AnEndlessLineIsRefused)
{
    TDelimitedTextSource source;
    // A line that runs past kMaxLine with no line end stops the import with one error naming row
    // 2, where the long line starts.
    EXPECT_FALSE(OpenAndImport(source, Write("A\n" + QByteArray(TTextLineReader::kMaxLine + 10, 'x')), m_schedule));
    ASSERT_EQ(m_msgs.errors.size(), 1);
    EXPECT_TRUE(m_msgs.errors[0].contains(u"row: 2.")) << m_msgs.errors[0].toStdString();
    EXPECT_EQ(m_schedule.ColCount(), 0);
}

TEST_F(TextImportTest, CancelImportsNothingAndSaysNothing)
{
    TDelimitedTextSource source;
    ASSERT_TRUE(source.Open(Write("A\n1\n2\n3\n")));
    // Aborted counts down: it answers false on the first two calls and true from the third on, so
    // the import is stopped partway through.
    test::AbortingProgress progress(2);
    EXPECT_FALSE(source.Import(m_schedule, TImportOptions(), progress));
    EXPECT_EQ(m_schedule.ColCount(), 0);
    EXPECT_EQ(m_schedule.RowCount(), 0);
    // Cancelling is not an error, so nothing is reported.
    EXPECT_TRUE(m_msgs.Empty());
}

TEST_F(TextImportTest, PreviewShowsTheFirstLines)
{
    const QString path = Write("A;B\r\n1;x\r\n2;\xE9\r\n3;z\r\n");
    // FirstLines returns lines without their line ends. When the file is shorter than asked, it
    // returns only the lines there are.
    EXPECT_EQ(TTextLineReader::FirstLines(path, 3), (QStringList{"A;B", "1;x", QStringLiteral("2;\u00e9")}));
    EXPECT_EQ(TTextLineReader::FirstLines(path, 50).size(), 4);
}

TEST_F(TextImportTest, FixedLengthLinesBecomeOneColumn)
{
    TFixedTextSource source;
    ASSERT_TRUE(OpenAndImport(source, Write("1001  Acme      12.50\r\n1002  Baker    100.00  \r\n\r\n",
                                            "A very long name of a fixed-length file.txt"),
                              m_schedule));
    ASSERT_EQ(m_schedule.ColCount(), 1);
    // The heading is the file name cut to 30 characters.
    EXPECT_EQ(m_schedule.ColumnHeading(1), u"A very long name of a fixed-le");
    // The width of 23 is the second line with its two trailing blanks, though the cell itself is
    // trimmed to 21 characters.
    EXPECT_EQ(m_schedule.Width(1), 23);
    // No line is taken as a heading here, and unlike the delimited import, the empty last line
    // still makes a row.
    ASSERT_EQ(m_schedule.RowCount(), 3);
    EXPECT_EQ(m_schedule.GetCellText(1, 1), u"1001  Acme      12.50");
    EXPECT_EQ(m_schedule.GetCellText(1, 2), u"1002  Baker    100.00");
}

} // namespace
} // namespace lm
