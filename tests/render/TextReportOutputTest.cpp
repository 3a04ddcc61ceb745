/*
 * Checks the plain-text report output, which maps positions in inches onto a grid of 17 characters
 * and 6 lines per inch. Pages are kept as lists of lines until EndDocument writes them with CRLF
 * line ends and form feeds between pages. Abandon leaves an existing file unchanged. Page-total
 * placeholders are filled in by SetPageTotal before right alignment is worked out.
 */
#include "TextReportOutput.h"

#include "common/Win1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lm;

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty array, which then fails the comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TextReportOutputTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    // The fixture's temporary folder keeps each test's file apart.
    QString Path() const { return m_dir.filePath("report.txt"); }
};

TEST_F(TextReportOutputTest, TextsLandOnCellsOfSeventeenCharactersAndSixLinesPerInch)
{
    TTextReportOutput output(Path());
    output.BeginDocument(TPageSetup{});
    output.NewPage();
    EXPECT_DOUBLE_EQ(output.TextWidth("abcdefghijklmnopq"), 1.0);
    EXPECT_DOUBLE_EQ(output.LineHeight(), 1.0 / 6);
    // The left text starts at cell 17; "right" (5 letters) ends at cell 17, so it starts at 12;
    // "mid", centred on 17, starts at 16.
    output.Text(1.0, 0, "left", TTextAlign::Left);
    output.Text(1.0, 1.0 / 6, "right", TTextAlign::Right);
    output.Text(1.0, 2.0 / 6, "mid", TTextAlign::Center);
    // 8.4 inches is cell 143 (8.4 × 17 = 142.8), and only one character fits before the page edge;
    // 0.5 inches is the fourth line.
    output.Text(8.4, 0.5, "cut at the page edge", TTextAlign::Left);
    const auto pages = output.Pages();
    ASSERT_EQ(pages.size(), 1u);
    const QStringList expected = {
        QString(17, u' ') + "left",
        QString(12, u' ') + "right",
        QString(16, u' ') + "mid",
        QString(143, u' ') + "c",
    };
    EXPECT_EQ(pages[0], expected);
}

TEST_F(TextReportOutputTest, PagesAreSeparatedByFormFeedsAndLinesEndInCrLf)
{
    TTextReportOutput output(Path());
    output.BeginDocument(TPageSetup{});
    output.NewPage();
    output.Text(0, 0, QString::fromUtf8("Caf\u00e9 \u20ac5"), TTextAlign::Left);
    output.NewPage();
    output.Text(0, 1.0 / 6, "two", TTextAlign::Left);
    ASSERT_TRUE(output.EndDocument());
    // A form feed follows the last line of a page, and page 2's first line is blank because its
    // text sits one line down; the non-ASCII characters are written as single bytes.
    EXPECT_EQ(ReadAll(Path()), QByteArray("Caf\xe9 \x80" "5\r\n\f\r\ntwo\r\n"));
    // The temporary ".LM$" file used while writing is gone once the document ends.
    EXPECT_FALSE(QFile::exists(Path() + ".LM$"));
}

TEST_F(TextReportOutputTest, PageTotalsAreFilledInWhenTheDocumentEnds)
{
    TTextReportOutput output(Path());
    output.BeginDocument(TPageSetup{});
    output.NewPage();
    output.Text(2, 0, "Page 1 of " + IReportOutput::PageTotalPlaceholder("TotPages1"), TTextAlign::Right);
    // "Page 1 of 12" is 12 characters ending at cell 34 (2 × 17), which leaves 22 blanks.
    output.SetPageTotal("TotPages1", 12);
    // Right-aligned texts end at their position with the value in place.
    EXPECT_EQ(output.Pages()[0], QStringList{QString(22, u' ') + "Page 1 of 12"});
}

TEST_F(TextReportOutputTest, APageTotalFooterReadsCleanlyOnEveryPage)
{
    TTextReportOutput output(Path());
    output.BeginDocument(TPageSetup{});
    const QString total = IReportOutput::PageTotalPlaceholder("TotPages1");
    output.NewPage();
    output.Text(0, 0, "12/13/2026", TTextAlign::Left);
    output.Text(2, 0, "Page 1 of " + total, TTextAlign::Right);
    output.NewPage();
    output.Text(0, 0, "12/13/2026", TTextAlign::Left);
    output.Text(2, 0, "Page 2 of " + total, TTextAlign::Right);
    // Both footers share one total; with 2 filled in, each right-aligned footer starts at cell 23,
    // which leaves 13 blanks after the 10-character text on the left.
    output.SetPageTotal("TotPages1", 2);
    ASSERT_TRUE(output.EndDocument());
    const QByteArray line = "12/13/2026" + QByteArray(13, ' ');
    EXPECT_EQ(ReadAll(Path()), line + "Page 1 of 2\r\n\f" + line + "Page 2 of 2\r\n");
}

TEST_F(TextReportOutputTest, HorizontalLinesFillTheBlankCellsOfTheirRow)
{
    TTextReportOutput output(Path());
    output.BeginDocument(TPageSetup{});
    output.NewPage();
    output.Text(0, 0, "Amount", TTextAlign::Left);
    // The rule covers cells 0 to 16 of the second line; the x at 0.5 inches lands on cell 9 (8.5
    // rounded) and keeps its place even though the line was drawn first.
    output.Line(0, 1.0 / 6, 1.0, 1.0 / 6, 0.5);
    output.Text(0.5, 1.0 / 6, "x", TTextAlign::Left);
    output.Line(0, 0, 0, 1, 0.5); // vertical: no text form
    // Shading has no text form either and leaves the lines untouched.
    output.Shade(0, 0, 1, 1, qRgb(0, 0, 0), 5);
    EXPECT_EQ(output.Pages()[0], (QStringList{"Amount", "---------x-------"}));
}

TEST_F(TextReportOutputTest, MemoTextWrapsAtBlanksAndGivesItsHeight)
{
    TTextReportOutput output(Path());
    output.BeginDocument(TPageSetup{});
    output.NewPage();
    // A width of 10/17 inch is ten cells: words wrap at blanks, and a word longer than ten cells
    // is cut, which gives four lines, or 4/6 inch.
    const double height = output.MemoText(0, 10.0 / 17, 0, "one two three fourfivesixseven");
    EXPECT_DOUBLE_EQ(height, 4.0 / 6);
    EXPECT_EQ(output.Pages()[0], (QStringList{"one two", "three", "fourfivesi", "xseven"}));
}

TEST_F(TextReportOutputTest, AnAbandonedDocumentLeavesTheFileAsItWas)
{
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();
    TTextReportOutput output(Path());
    output.BeginDocument(TPageSetup{});
    output.NewPage();
    output.Text(0, 0, "new", TTextAlign::Left);
    // Abandon discards the pages, so the earlier "old" content stays.
    output.Abandon();
    EXPECT_EQ(ReadAll(Path()), QByteArray("old"));
}

TEST_F(TextReportOutputTest, AFileThatCannotBeWrittenIsReported)
{
    // A plain file named blocker makes blocker/report.txt impossible to create.
    QFile blocker(m_dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TTextReportOutput output(m_dir.filePath("blocker/report.txt"));
    output.BeginDocument(TPageSetup{});
    output.NewPage();
    // The failure shows up at EndDocument, when the file is written, together with a message in
    // ErrorText.
    EXPECT_FALSE(output.EndDocument());
    EXPECT_FALSE(output.ErrorText().isEmpty());
}

} // namespace
