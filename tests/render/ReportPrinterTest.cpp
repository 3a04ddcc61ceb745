/*
 * Tests TReportPrinter end to end by building a small sales schedule, printing it and checking the
 * result. The output is either a text file that is read back as pages of lines, or a recording
 * output, installed with SetOutputFactory, that lists drawing operations such as page, shade,
 * memo, line and picture. The fixture points LEVYMARCH_HOME at a temporary folder and resets
 * Configuration, so every test starts with template T1 and PrintToFit off. TearDown restores both.
 * Each test calls BeginReport, then PrintSchedule or PrintTaxpayerSheet, and ends with EndReport,
 * which writes the report, or AbandonReport.
 */
#include "ReportPrinter.h"

#include "RecordingReportOutput.h"
#include "ReportDocument.h"
#include "TextReportOutput.h"
#include "audit/Audit.h"
#include "common/Dates.h"
#include "common/ProgramFolders.h"
#include "common/Progress.h"
#include "common/Win1252.h"
#include "findings/ReportAborted.h"
#include "schedule/Schedule.h"
#include "shell/ConfigurationFiles.h"
#include "shell/Configuration.h"
#include "support/RecordingMessages.h"
#include "support/ScheduleRows.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lm;
using lm::test::AppendCells;

namespace {

// A progress that asks to stop after a number of questions.
class StoppingProgress : public IProgress
{
public:
    // m_left is the number of Aborted calls that answer false before the progress starts asking to
    // stop.
    explicit StoppingProgress(int answersBeforeAbort) : m_left(answersBeforeAbort) {}
    // Captions are kept so a test can check how far printing got before it stopped.
    void SetCaption(const QString &caption) override { captions << caption; }
    void SetPosition(qint64, qint64) override {}
    // The post-decrement compares before counting down. With 2, the first call tests 2 <= 0 and
    // the second tests 1 <= 0, so both return false; the third tests 0 <= 0 and returns true.
    bool Aborted() override { return m_left-- <= 0; }
    QStringList captions;

private:
    int m_left;
};

// A shared fixture that gives each test its own temporary home folder, a fixed configuration,
// text-file helpers and a standard sales schedule.
class ReportPrinterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test early, so nothing is written outside the temporary
        // folder.
        ASSERT_TRUE(m_home.isValid());
        // The old value is saved before it is overwritten, so TearDown can put it back.
        m_savedHome = qgetenv("LEVYMARCH_HOME");
        qputenv("LEVYMARCH_HOME", m_home.path().toLocal8Bit());
        Configuration().Reset();
        // The expected footers contain "- T1", which comes from this setting.
        Configuration().SetValue("TemplateVersion", "T1");
        // PrintToFit is off so the font size stays fixed and column positions match the expected
        // strings; single tests turn it on.
        Configuration().SetValue("PrintToFit", "N");
    }
    void TearDown() override
    {
        // Configuration is reset while the temporary home is still in effect, before the saved
        // home is restored.
        Configuration().Reset();
        qputenv("LEVYMARCH_HOME", m_savedHome);
    }

    QString TextPath() const { return m_home.filePath("report.txt"); }

    // Taxpayer block off, so every page starts with the two blank lines and the department heading
    // that the expected lines assume.
    TReportStart TextStart() const
    {
        TReportStart start;
        start.TextOutput = true;
        start.TextFile = TextPath();
        start.PrintTaxpayerBlock = false;
        return start;
    }

    // The pages of the text file, the footer's date made "DATE".
    QList<QStringList> TextPages() const
    {
        // The file is opened for reading only; if it is missing, the failed EXPECT is reported and
        // the test goes on with empty text.
        QFile file(TextPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = FromWin1252(file.readAll());
        // The footer date depends on the day the test runs, so it becomes "DATE". That is six
        // characters shorter than mm/dd/yyyy, which the footer-width check allows for.
        text.replace(FormatDate(Today(), "mm/dd/yyyy"), "DATE");
        QList<QStringList> pages;
        // Pages are separated by form feeds and lines by CRLF.
        for (const QString &page : text.split(u'\f'))
            pages << page.split(QStringLiteral("\r\n"));
        // Each page's last CRLF leaves an empty final element, which is dropped so that
        // page.last() is the footer.
        for (QStringList &page : pages)
            if (!page.isEmpty() && page.last().isEmpty())
                page.removeLast();
        return pages;
    }

    // The lines of the text pages between the column headings' rule and the footer.
    static QStringList Body(const QStringList &page)
    {
        // Body collection starts after the first "----" rule, so later rules, such as the ones
        // under subtotals, stay in the body.
        QStringList body;
        bool inBody = false;
        for (const QString &line : page) {
            // The footer is the line that holds "Page " and " of ". Stopping there keeps the
            // footer out of the body.
            if (line.contains("Page ") && line.contains(" of "))
                break;
            if (inBody)
                body << line;
            else if (line.trimmed().startsWith("----"))
                inBody = true;
        }
        // Blank lines that pad the page down to the footer are dropped.
        while (!body.isEmpty() && body.last().trimmed().isEmpty())
            body.removeLast();
        return body;
    }

    // Sales by period: text period, text description, numeric amount.
    static void BuildSales(TSchedule &s)
    {
        // Columns 1 to 3 are Period, Description and Amount. Amount is the only numeric column, so
        // it is the only one that gets totals.
        s.InsertColumnOfType(1, ctText, "Period", 8);
        s.InsertColumnOfType(2, ctText, "Description", 20);
        s.InsertColumnOfType(3, ctNumeric, "Amount", 12);
        s.SetDisplayWidth(1, 60);
        s.SetDisplayWidth(2, 120);
        s.SetDisplayWidth(3, 90);
        s.SetTitle("Sales");
        // The footer shows this path as "Sales Journal", without folder or extension: 13
        // characters, which the footer-centring check uses.
        s.SetFileName("/audits/Sales Journal.SCD");
        // The amounts add up to known totals: 1500 - 1234.56 = 265.44 for 2023-01, plus 200 for
        // 2023-02 gives a grand total of 465.44.
        AppendCells(s, {"2023-01", "Desk", "1500"});
        AppendCells(s, {"2023-01", "Refund", "-1234.56"});
        AppendCells(s, {"2023-02", "Chair", "200"});
    }

    QTemporaryDir m_home;
    QByteArray m_savedHome;
    // Holds the messages the code under test sends while the fixture is alive.
    test::RecordingMessages m_messages;
};

// Joins lines for readable failures.
std::string Lines(const QStringList &lines)
{
    // Comparing joined strings shows every differing line in one failure message.
    return lines.join(u'\n').toStdString();
}

TEST_F(ReportPrinterTest, ASchedulePrintsWithSubtotalsGrandTotalAndNegativesInParentheses)
{
    TSchedule s;
    BuildSales(s);
    // Grouping by "A" gives a subtotal for each Period value, as the expected "Total (2023-01)"
    // and "Total (2023-02)" lines show.
    s.SetGroupBy("A");
    TReportPrinter printer;
    printer.BeginReport(TextStart());
    printer.PrintSchedule(s, true, nullptr, false);
    ASSERT_TRUE(printer.EndReport());
    const auto pages = TextPages();
    ASSERT_EQ(pages.size(), 1);
    const QStringList expected = {
        "",
        "",
        "                                                              DEPARTMENT OF REVENUE",
        "                                                               Field Audit Section",
        "",
        "    Sales",
        "         Period         Description                                Amount",
        "    ----------------------------------------------------------------------",
        "    1    2023-01        Desk                                     1,500.00",
        "    2    2023-01        Refund                                 (1,234.56)",
        "         Total (2023-01)                                           265.44",
        "    ----------------------------------------------------------------------",
        "    3    2023-02        Chair                                      200.00",
        "         Total (2023-02)                                           200.00",
        "    ----------------------------------------------------------------------",
        "         Grand Total                                               465.44",
        "    ----------------------------------------------------------------------",
    };
    // Only the leading lines are compared exactly. The blank space and the footer are checked
    // separately below.
    EXPECT_EQ(Lines(pages[0].mid(0, expected.size())), Lines(expected));
    // The footer: versions at the margin, the file name centred, date and page at the right margin.
    const QString footer = pages[0].last();
    EXPECT_TRUE(footer.startsWith("    Levymarch " + ProgramVersion() + " - T1  "));
    // Integer division makes 13 / 2 equal 6, so the 13-character name starts at column 66, centred
    // on column 72.
    EXPECT_EQ(footer.indexOf("Sales Journal"), 72 - 13 / 2);
    EXPECT_TRUE(footer.endsWith("DATE  Page 1 of 1"));
    // Putting back the six characters that the date replacement removed gives the real footer
    // width: 140 characters.
    EXPECT_EQ(footer.size() + QString("mm/dd/yyyy").size() - QString("DATE").size(), 140);
    // The page ends with its footer: nothing else below the totals.
    for (qsizetype i = expected.size(); i + 1 < pages[0].size(); ++i)
        EXPECT_TRUE(pages[0][i].isEmpty()) << i;
}

TEST_F(ReportPrinterTest, RedlinedRowsAreLeftOutAndNotCountedUnlessPrinted)
{
    TSchedule s;
    BuildSales(s);
    // Row 2 is the Refund row. With no grouping, only the grand total sums the amounts.
    s.ToggleRedline(2);
    TReportPrinter printer;
    TReportStart start = TextStart();
    // With redlines left out, the rows after the redlined one are renumbered (Chair becomes 2),
    // and the grand total is 1500 + 200 = 1,700.00.
    start.PrintRedlines = false;
    printer.BeginReport(start);
    printer.PrintSchedule(s, true, nullptr, false);
    ASSERT_TRUE(printer.EndReport());
    EXPECT_EQ(Lines(Body(TextPages()[0])), Lines({
        "    1    2023-01        Desk                                     1,500.00",
        "    2    2023-02        Chair                                      200.00",
        "         Grand Total                                             1,700.00",
        "    ----------------------------------------------------------------------",
    }));

    start.PrintRedlines = true;
    // The same printer starts a second report, which writes to the same text file again.
    printer.BeginReport(start);
    printer.PrintSchedule(s, true, nullptr, false);
    ASSERT_TRUE(printer.EndReport());
    // Printed, the row is marked, counted, and still not in the totals.
    EXPECT_EQ(Lines(Body(TextPages()[0])), Lines({
        "    1    2023-01        Desk                                     1,500.00",
        "    2    2023-01        Refund                                 (1,234.56)",
        "         **** The line above has been redlined ****",
        "    3    2023-02        Chair                                      200.00",
        "         Grand Total                                             1,700.00",
        "    ----------------------------------------------------------------------",
    }));
}

TEST_F(ReportPrinterTest, WithoutLineNumbersTheColumnsStartAtTheMargin)
{
    Configuration().SetChecked("UseLineNumbers", false);
    TSchedule s;
    BuildSales(s);
    TReportPrinter printer;
    printer.BeginReport(TextStart());
    printer.PrintSchedule(s, true, nullptr, false);
    ASSERT_TRUE(printer.EndReport());
    const QStringList body = Body(TextPages()[0]);
    ASSERT_FALSE(body.isEmpty());
    // Without the line-number column, Period moves to just past the margin instead of after "    1
    // ".
    EXPECT_EQ(body[0].toStdString(), "     2023-01         Desk                                     1,500.00");
}

TEST_F(ReportPrinterTest, ColumnsThatDoNotFitArePrintedInASecondPassBesideTheFirst)
{
    TSchedule s;
    BuildSales(s);
    // Adding Customer (display width 400) and Invoice (80) makes the display widths add up to 750,
    // too wide for one page, so the columns that do not fit go on a second page.
    s.InsertColumnOfType(4, ctText, "Customer", 30);
    s.InsertColumnOfType(5, ctText, "Invoice", 10);
    s.SetDisplayWidth(4, 400);
    s.SetDisplayWidth(5, 80);
    s.SetCellText(4, 1, "Ames Office Supply");
    s.SetCellText(5, 1, "INV-1");
    TReportPrinter printer;
    printer.BeginReport(TextStart());
    printer.PrintSchedule(s, true, nullptr, false);
    ASSERT_TRUE(printer.EndReport());
    const auto pages = TextPages();
    ASSERT_EQ(pages.size(), 2);
    // Index 6 is the column-heading line: two blank lines, two department lines, a blank line and
    // the title come before it.
    EXPECT_TRUE(pages[0][6].contains("Amount"));
    EXPECT_FALSE(pages[0][6].contains("Customer"));
    // The second page repeats the first column, Period, and the line numbers, so each row can
    // still be matched across the pages.
    EXPECT_EQ(pages[1][6].simplified().toStdString(), "Period Customer Invoice");
    EXPECT_EQ(Body(pages[1])[0].simplified().toStdString(), "1 2023-01 Ames Office Supply INV-1");
    // Pages printed across for the extra columns count in the total, giving "Page 2 of 2".
    EXPECT_TRUE(pages[1].last().endsWith("Page 2 of 2"));
}

TEST_F(ReportPrinterTest, PrintToFitLowersTheFontUntilTheColumnsFitAsAtTheMinimum)
{
    Configuration().SetChecked("PrintToFit", true);
    TSchedule s;
    BuildSales(s);
    s.InsertColumnOfType(4, ctText, "Customer", 30);
    s.SetDisplayWidth(4, 290);
    s.SetCellText(4, 1, "Ames");
    TReportPrinter printer;
    // Each report gets a fresh recording output, so this test writes no file. The report is
    // abandoned at the end.
    printer.SetOutputFactory([](const TReportStart &) { return std::make_unique<test::RecordingReportOutput>(); });
    printer.BeginReport(TextStart());
    printer.PrintSchedule(s, true, nullptr, false);
    // The largest size in quarter points whose columns fit the page, as they do at the minimum.
    const auto width = [](double size) {
        return TabWidthInches(size, 60) + TabWidthInches(size, 120) + TabWidthInches(size, 90) +
               TabWidthInches(size, 290);
    };
    // The usable page width this test checks against: 8.5 inches less 0.5 and 0.19.
    const double available = 8.5 - 0.5 - 0.19;
    EXPECT_LT(printer.FontSize(), 10);
    EXPECT_LE(width(printer.FontSize()), available);
    // The next quarter-point step up does not fit, so the printer chose the largest fitting size,
    // not just any smaller one.
    EXPECT_GT(width(printer.FontSize() + 0.25), available);
    printer.AbandonReport();
}

TEST_F(ReportPrinterTest, TheAutomaticOrientationTakesLandscapeWhenItNeedsFewerPagesAcross)
{
    Configuration().SetChecked("PrintToFit", true);
    // The PrintToFit test's schedule with Customer widened to 700, checked with PageOrientation
    // set to "2": landscape must be chosen, on a single page.
    Configuration().SetValue("PageOrientation", "2");
    TSchedule s;
    BuildSales(s);
    s.InsertColumnOfType(4, ctText, "Customer", 30);
    s.SetDisplayWidth(4, 700);
    s.SetCellText(4, 1, "Ames");
    // The test keeps a raw pointer while the factory hands ownership to the printer, so the
    // operations are read before AbandonReport.
    auto *recorded = new test::RecordingReportOutput;
    TReportPrinter printer;
    printer.SetOutputFactory([recorded](const TReportStart &) { return std::unique_ptr<IReportOutput>(recorded); });
    printer.BeginReport(TextStart());
    printer.PrintSchedule(s, true, nullptr, false);
    EXPECT_TRUE(recorded->operations.contains("document landscape"));
    // One "page" operation means landscape fits all the columns on one page across.
    EXPECT_EQ(recorded->operations.filter(QRegularExpression("^page ")).size(), 1);
    printer.AbandonReport();
}

TEST_F(ReportPrinterTest, EachReportNumberCountsItsOwnPages)
{
    TSchedule s;
    BuildSales(s);
    TReportPrinter printer;
    printer.BeginReport(TextStart());
    printer.PrintSchedule(s, true, nullptr, false);
    // Each PrintSchedule starts on a new page. The first two schedules make report 1, with two
    // pages.
    printer.PrintSchedule(s, true, nullptr, false);
    // NewReportNumber starts a new page count, so the third schedule is "Page 1 of 1", not "Page 3
    // of 3".
    printer.NewReportNumber();
    printer.PrintSchedule(s, true, nullptr, false);
    ASSERT_TRUE(printer.EndReport());
    const auto pages = TextPages();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].last().endsWith("DATE  Page 1 of 2"));
    EXPECT_TRUE(pages[1].last().endsWith("DATE  Page 2 of 2"));
    EXPECT_TRUE(pages[2].last().endsWith("DATE  Page 1 of 1"));
}

TEST_F(ReportPrinterTest, RowsGoOnTheNextPageWithTheHeadingsRepeated)
{
    TSchedule s;
    BuildSales(s);
    // 3 + 70 = 73 rows, more than one text page holds.
    for (int i = 0; i < 70; ++i)
        AppendCells(s, {"2023-03", QStringLiteral("Item %1").arg(i + 1), "1"});
    TReportPrinter printer;
    printer.BeginReport(TextStart());
    printer.PrintSchedule(s, true, nullptr, false);
    ASSERT_TRUE(printer.EndReport());
    const auto pages = TextPages();
    ASSERT_EQ(pages.size(), 2);
    const QStringList first = Body(pages[0]);
    const QStringList second = Body(pages[1]);
    EXPECT_EQ(pages[1][6], pages[0][6]);
    // Line numbers run on; the last three rows wait for the page that has room for them.
    EXPECT_TRUE(second[0].startsWith(QStringLiteral("    %1 ").arg(first.size() + 1)));
    // The second body ends with the Grand Total line and its rule, which are not rows. That is why
    // 2 is taken off before comparing with 73.
    EXPECT_EQ(first.size() + second.size() - 2, 73);
    // The last body line is the rule under the total, so the Grand Total is the one before it.
    EXPECT_TRUE(second[second.size() - 2].contains("Grand Total"));
}

TEST_F(ReportPrinterTest, WithoutDetailRowsOnlyGroupAndTotalColumnsPrint)
{
    TSchedule s;
    BuildSales(s);
    s.SetGroupBy("A");
    TReportPrinter printer;
    printer.BeginReport(TextStart());
    // With detail off, only the group column and the numeric column print, and each group shows as
    // one total line.
    printer.PrintSchedule(s, false, nullptr, false);
    ASSERT_TRUE(printer.EndReport());
    const auto pages = TextPages();
    EXPECT_EQ(pages[0][6].simplified().toStdString(), "Period Amount");
    EXPECT_EQ(Lines(Body(pages[0])), Lines({
        "         Total (2023-01)              265.44",
        "    -----------------------------------------",
        "         Total (2023-02)              200.00",
        "    -----------------------------------------",
        "         Grand Total                  465.44",
        "    -----------------------------------------",
    }));
}

TEST_F(ReportPrinterTest, NestedGroupTotalsPrintEveryLevel)
{
    TSchedule s;
    s.InsertColumnOfType(1, ctText, "Year", 4);
    // Year and month are grouped as "AB". Month totals are 1, 2 and 4, year totals 3 and 4, and
    // the grand total 7.
    s.InsertColumnOfType(2, ctText, "Month", 2);
    s.InsertColumnOfType(3, ctNumeric, "Amount", 12);
    for (int col = 1; col <= 3; ++col)
        s.SetDisplayWidth(col, 80);
    AppendCells(s, {"2023", "01", "1"});
    AppendCells(s, {"2023", "02", "2"});
    AppendCells(s, {"2024", "01", "4"});
    s.SetGroupBy("AB");
    // Each call prints to the same text file and reads it back. Rules are dropped and spacing is
    // collapsed, so only labels and amounts are compared.
    const auto totals = [&](bool every) {
        TReportPrinter printer;
        printer.BeginReport(TextStart());
        // The last argument decides whether each group level gets its own total lines or only the
        // innermost level does.
        printer.PrintSchedule(s, false, nullptr, every);
        EXPECT_TRUE(printer.EndReport());
        QStringList lines;
        for (const QString &line : Body(TextPages()[0]))
            if (!line.trimmed().startsWith("---"))
                lines << line.simplified();
        return lines;
    };
    // The label stands in the first column: here the year's.
    EXPECT_EQ(Lines(totals(false)),
              Lines({"Total (01) 01 1.00", "Total (02) 02 2.00", "Total (01) 01 4.00", "Grand Total 7.00"}));
    // With every level, a year's total follows its last month, so "Total (2023) 3.00" comes before
    // the 2024 rows.
    EXPECT_EQ(Lines(totals(true)), Lines({"Total (01) 01 1.00", "Total (02) 02 2.00", "Total (2023) 3.00",
                                          "Total (01) 01 4.00", "Total (2024) 4.00", "Grand Total 7.00"}));
}

TEST_F(ReportPrinterTest, TheRowEventSeesEveryCellAndTotalAndMayChangeIt)
{
    TSchedule s;
    BuildSales(s);
    s.SetGroupBy("A");
    QStringList seen;
    // Each call records Column/Row/SubtotalLevel/Text. Changing cell.Text changes what is printed
    // for that cell.
    const TRowEvent event = [&seen](TPrintCell &cell) {
        seen << QStringLiteral("%1/%2/%3/%4").arg(cell.Column).arg(cell.Row).arg(cell.SubtotalLevel).arg(cell.Text);
        // Only level-1 subtotal labels are renamed, using the group value of the subtotal.
        if (cell.SubtotalLabel && cell.SubtotalLevel == 1)
            cell.Text = cell.GroupValue == "2023-01" ? "JAN 2023" : "FEB 2023";
    };
    TReportPrinter printer;
    printer.BeginReport(TextStart());
    printer.PrintSchedule(s, true, event, false);
    ASSERT_TRUE(printer.EndReport());
    // 3 detail rows times 3 columns, plus 3 total lines (two subtotals and the grand total) times
    // 3 columns, gives 18 calls.
    EXPECT_EQ(seen.size(), 3 * 3 + 3 * 3);
    // Detail cells have subtotal level -1, and the event sees the amount with a minus sign, not
    // with the parentheses that are printed.
    EXPECT_TRUE(seen.contains("3/2/-1/-1,234.56"));
    // Total cells have row -1. Group subtotals are level 1, and the label is in column 1.
    EXPECT_TRUE(seen.contains("1/-1/1/Total (2023-01)"));
    // The grand total is level 0.
    EXPECT_TRUE(seen.contains("3/-1/0/465.44"));
    const QStringList body = Body(TextPages()[0]);
    EXPECT_EQ(body[2].simplified().toStdString(), "JAN 2023 265.44");
}

TEST_F(ReportPrinterTest, AColumnWiderThanThePageIsCutToThePage)
{
    Configuration().SetChecked("UseLineNumbers", false);
    TSchedule s;
    s.InsertColumnOfType(1, ctText, "Remarks", 250);
    // A display width of 2000 is wider than any page, so the text cannot fit however it is placed.
    s.SetDisplayWidth(1, 2000);
    AppendCells(s, {QString(250, u'x')});
    TReportPrinter printer;
    printer.BeginReport(TextStart());
    printer.PrintSchedule(s, true, nullptr, false);
    ASSERT_TRUE(printer.EndReport());
    const auto pages = TextPages();
    ASSERT_EQ(pages.size(), 1);
    const QString row = Body(pages[0])[0];
    // The row holds only x characters, cut at the edge of the page, with no wrapping and no
    // marker.
    EXPECT_EQ(row.trimmed(), QString(row.trimmed().size(), u'x'));
    // 8.25 × 17 truncates to 140, the same line width the first test's footer has.
    EXPECT_LE(row.size(), int(8.25 * 17));
}

TEST_F(ReportPrinterTest, APageTooShortForThreeRowsStillPrintsOneRowPerPage)
{
    TSchedule s;
    BuildSales(s);
    auto *recorded = new test::RecordingReportOutput;
    recorded->lineHeightFactor = 40; // a 10-point line is 5.5 inches high
    TReportPrinter printer;
    printer.SetOutputFactory([recorded](const TReportStart &) { return std::unique_ptr<IReportOutput>(recorded); });
    printer.BeginReport(TextStart());
    printer.PrintSchedule(s, true, nullptr, false);
    const QStringList texts = recorded->Texts();
    // Even when a page has room for less than three rows, each page still gets a row: three pages
    // for Desk, Refund and Chair, with the grand total still printed.
    EXPECT_EQ(recorded->PageCount(), 3);
    EXPECT_TRUE(texts.contains("Desk"));
    EXPECT_TRUE(texts.contains("Chair"));
    EXPECT_TRUE(texts.contains("Grand Total"));
    printer.AbandonReport();
}

TEST_F(ReportPrinterTest, AFontThatNeverReportsTheAskedSizeStopsAtAFloor)
{
    TSchedule s;
    BuildSales(s);
    auto *recorded = new test::RecordingReportOutput;
    // The output always reports 12 points, whatever size is asked for, so the printer can never
    // get the size it wants.
    recorded->reportedSize = [](double) { return 12.0; };
    TReportPrinter printer;
    printer.SetOutputFactory([recorded](const TReportStart &) { return std::unique_ptr<IReportOutput>(recorded); });
    printer.BeginReport(TextStart());
    printer.PrintSchedule(s, true, nullptr, false);
    // The printer gives up at 9.0 points and still prints the rows.
    EXPECT_NEAR(printer.FontSize(), 9.0, 1e-9);
    EXPECT_TRUE(recorded->Texts().contains("Desk"));
    printer.AbandonReport();

    // A font that has the size a little lower is taken at that size.
    auto *stepped = new test::RecordingReportOutput;
    // This font gives at most 9.9 points. A size just under the one asked for is accepted, so no
    // further step down follows.
    stepped->reportedSize = [](double asked) { return asked > 9.9 ? 9.9 : asked; };
    printer.SetOutputFactory([stepped](const TReportStart &) { return std::unique_ptr<IReportOutput>(stepped); });
    printer.BeginReport(TextStart());
    printer.PrintSchedule(s, true, nullptr, false);
    EXPECT_NEAR(printer.FontSize(), 9.9, 1e-9);
    printer.AbandonReport();
}

TEST_F(ReportPrinterTest, AHeadingWiderThanItsColumnIsSplitAtItsLastFittingBlank)
{
    TSchedule s;
    BuildSales(s);
    // The 20-character heading is wider than the Amount column (display width 90), so it has to
    // break onto two lines.
    s.SetColumnHeading(3, "Gross Taxable Amount");
    TReportPrinter printer;
    printer.BeginReport(TextStart());
    printer.PrintSchedule(s, true, nullptr, false);
    ASSERT_TRUE(printer.EndReport());
    const auto page = TextPages()[0];
    // Bottom-aligned: the one-line headings stand on the last heading line.
    EXPECT_EQ(page[6].simplified().toStdString(), "Gross Taxable");
    EXPECT_EQ(page[7].simplified().toStdString(), "Period Description Amount");
    EXPECT_TRUE(page[8].trimmed().startsWith("----"));
    // Splitting happens only on the printed copy; the schedule keeps the full heading.
    EXPECT_EQ(s.ColumnHeading(3), "Gross Taxable Amount");
}

TEST_F(ReportPrinterTest, EmptyColumnsAreLeftOutUnlessMarkedAndTheFlagsComeBack)
{
    TSchedule s;
    BuildSales(s);
    s.InsertColumnOfType(4, ctText, "Memo", 10);
    s.InsertColumnOfType(5, ctText, "Checked By", 10);
    s.SetDisplayWidth(4, 80);
    s.SetDisplayWidth(5, 80);
    // ColumnDef returns a copy, so the change only takes effect through SetColumnDef.
    TColumnDef def = s.ColumnDef(5);
    def.PrintIfEmpty = true;
    s.SetColumnDef(5, def);
    // Clearing the modified flag first shows whether printing leaves the schedule marked as
    // changed.
    s.SetModified(false);
    TReportPrinter printer;
    printer.BeginReport(TextStart());
    printer.PrintSchedule(s, true, nullptr, false);
    ASSERT_TRUE(printer.EndReport());
    // The empty Memo column is left out, while the empty Checked By column prints because of
    // PrintIfEmpty.
    EXPECT_EQ(TextPages()[0][6].simplified().toStdString(), "Period Description Amount Checked By");
    // Memo's no-print flag reads false after printing, and the schedule is still unmodified.
    EXPECT_FALSE(s.NoPrint(4));
    EXPECT_FALSE(s.Modified());
}

TEST_F(ReportPrinterTest, HighlightsShadingAnnotationsAndRedlinesAreDrawn)
{
    Configuration().SetChecked("LineShading", true);
    TSchedule s;
    BuildSales(s);
    // Three more rows give 6 rows plus the grand total, enough for line shading to show on rows 4
    // to 6.
    for (int i = 0; i < 3; ++i)
        AppendCells(s, {"2023-03", "More", "1"});
    s.SetHighlight(1, 1);
    s.SetHighlight(2, 2);
    // Row 3 carries a note and a redline, and it gets no shade.
    s.SetNote(3, "Checked against the invoice");
    s.ToggleRedline(3);
    auto *recorded = new test::RecordingReportOutput;
    TReportPrinter printer;
    printer.SetOutputFactory([recorded](const TReportStart &) { return std::unique_ptr<IReportOutput>(recorded); });
    // This start has no text output, so the recording output from the factory gets the report.
    TReportStart start;
    start.PrintAnnotations = true;
    start.PrintTaxpayerBlock = false;
    printer.BeginReport(start);
    printer.PrintSchedule(s, true, nullptr, false);
    const QStringList shades = recorded->operations.filter(QRegularExpression("^shade "));
    ASSERT_EQ(shades.size(), 5);
    // Highlight shades end with the colour as six zero-padded hex digits, then an intensity: 60
    // for row 1's highlight and 15 for row 2's.
    EXPECT_TRUE(shades[0].endsWith(QStringLiteral("%1 60").arg(s.HighlightColour(1), 6, 16, QChar(u'0'))));
    EXPECT_TRUE(shades[1].endsWith(QStringLiteral("%1 15").arg(s.HighlightColour(2), 6, 16, QChar(u'0'))));
    // Lines four to six are shaded, the grand total (the seventh) is not.
    for (int i = 2; i < 5; ++i)
        EXPECT_TRUE(shades[i].endsWith("000000 5")) << i;
    // The note is printed once, as a memo operation from x 0.75 to 7.75.
    EXPECT_EQ(recorded->operations.filter("memo 0.75 7.75").size(), 1);
    EXPECT_EQ(recorded->operations.filter("Checked against the invoice").size(), 1);
    // The redlined row is struck through over the printed width.
    const qsizetype chair = recorded->operations.indexOf(QRegularExpression("^text .* Chair$"));
    ASSERT_GT(chair, 0);
    // The strike-through is a line operation starting at x 0.25, somewhere after the Chair text
    // operation.
    EXPECT_TRUE(recorded->operations.mid(chair).join(u'\n').contains(QRegularExpression("\nline 0.25 ")));
    printer.AbandonReport();
}

TEST_F(ReportPrinterTest, TheHeaderShowsWatermarkScopeAndTheScheduleHeading)
{
    TSchedule s;
    BuildSales(s);
    TScheduleProperties props = s.Properties();
    // Empty tax codes are skipped, so the title shows "[S,U]".
    props.TaxCodes = {"S", "", "U", ""};
    props.FormNumber = "ST-1";
    s.SetProperties(props);
    TReportPrinter printer;
    TReportStart start = TextStart();
    start.Watermark = TWatermark::Draft;
    printer.BeginReport(start);
    // Scope text and audit caption are set after BeginReport and before the schedule, and they
    // show in that schedule's header.
    printer.SetScopeText("Sales Tax only");
    printer.SetAuditCaption("Sales Tax");
    printer.PrintSchedule(s, true, nullptr, false);
    ASSERT_TRUE(printer.EndReport());
    const auto page = TextPages()[0];
    const QStringList expected = {
        "",
        "",
        "                                                              DEPARTMENT OF REVENUE                                                    DRAFT",
        "                                                               Field Audit Section",
        "                                                                                                                              Sales Tax only",
        "",
        "    Sales  [S,U]                                                                                                                        ST-1",
        "                                                                                                                                   Sales Tax",
        "         Period         Description                                Amount",
    };
    EXPECT_EQ(Lines(page.mid(0, expected.size())), Lines(expected));
}

TEST_F(ReportPrinterTest, AReportOnPagesGoesToTheReportFileOfTheProgramFolder)
{
    TSchedule s;
    BuildSales(s);
    TReportPrinter printer;
    // With neither a text output nor a factory, the report goes to LastReport.RPT under the
    // program folder, which the test reads back with TReportDocument.
    TReportStart start;
    start.PrintTaxpayerBlock = false;
    printer.BeginReport(start);
    printer.PrintSchedule(s, true, nullptr, false);
    printer.NewReportNumber();
    printer.PrintSchedule(s, true, nullptr, false);
    ASSERT_TRUE(printer.EndReport());
    TReportDocument document;
    ASSERT_TRUE(document.Open(ProgramFilePath("LastReport.RPT")));
    ASSERT_EQ(document.PageCount(), 2);
    for (int index = 0; index < 2; ++index) {
        TReportPage page;
        ASSERT_TRUE(document.ReadPage(index, page));
        QStringList texts;
        for (const TReportOp &op : page.Ops)
            if (op.Kind == TReportOpKind::Text)
                texts << op.Text;
        // Page files hold the same formatted text as the text output, parentheses included.
        EXPECT_TRUE(texts.contains("(1,234.56)"));
        EXPECT_TRUE(texts.contains("Grand Total"));
        // The schedules are in separate reports, so each page is "Page 1 of 1".
        EXPECT_EQ(texts.filter(QRegularExpression("  Page 1 of 1$")).size(), 1) << index;
    }
}

TEST_F(ReportPrinterTest, TheLogoIsDrawnAtTheTopLeftAtItsPixelSizeOverTwoHundred)
{
    // 400 × 100 pixels over 200 gives 2 × 0.5 inches, drawn at 0.25, 0.25.
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(qRgb(200, 30, 30));
    const QString path = m_home.filePath("Logo.png");
    ASSERT_TRUE(image.save(path));
    Configuration().SetValue("ReportLogo", path);
    TSchedule s;
    BuildSales(s);
    // The picture operations and the greyness of the last picture are read before AbandonReport,
    // while the recording output still belongs to the printer.
    const auto print = [&](test::RecordingReportOutput *recorded) {
        TReportPrinter printer;
        printer.SetOutputFactory([recorded](const TReportStart &) { return std::unique_ptr<IReportOutput>(recorded); });
        TReportStart start;
        start.PrintTaxpayerBlock = false;
        printer.BeginReport(start);
        printer.PrintSchedule(s, true, nullptr, false);
        const QStringList pictures = recorded->operations.filter(QRegularExpression("^picture "));
        const bool grey = !recorded->lastPicture.isNull() && recorded->lastPicture.isGrayscale();
        printer.AbandonReport();
        return std::make_pair(pictures, grey);
    };
    auto drawn = print(new test::RecordingReportOutput);
    EXPECT_EQ(drawn.first, QStringList{"picture 0.25 0.25 2 0.5"});
    // The solid red image is drawn in grey by default.
    EXPECT_TRUE(drawn.second);
    // With GrayscaleLogo off, the logo keeps its colour.
    Configuration().SetChecked("GrayscaleLogo", false);
    EXPECT_FALSE(print(new test::RecordingReportOutput).second);
    // A logo file that is not there prints no logo.
    Configuration().SetValue("ReportLogo", m_home.filePath("Missing.bmp"));
    EXPECT_TRUE(print(new test::RecordingReportOutput).first.isEmpty());
}

TEST_F(ReportPrinterTest, AReportThatCannotBeWrittenSaysWhy)
{
    // An ordinary file named "blocker" stops a folder of that name from being made, so
    // "blocker/report.txt" cannot be written.
    QFile blocker(m_home.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TSchedule s;
    BuildSales(s);
    TReportPrinter printer;
    TReportStart start = TextStart();
    start.TextFile = m_home.filePath("blocker/report.txt");
    printer.BeginReport(start);
    printer.PrintSchedule(s, true, nullptr, false);
    // The failure shows at EndReport, not at PrintSchedule, and ErrorText gives the reason.
    EXPECT_FALSE(printer.EndReport());
    EXPECT_FALSE(printer.ErrorText().isEmpty());
}

TEST_F(ReportPrinterTest, TheCommentPrintsUnderTheHeadingWhenTheJobAsksForIt)
{
    TSchedule s;
    BuildSales(s);
    TScheduleProperties props = s.Properties();
    props.Comment = "Sales of the first quarter";
    s.SetProperties(props);
    for (const bool comments : {false, true}) {
        auto *recorded = new test::RecordingReportOutput;
        TReportPrinter printer;
        printer.SetOutputFactory([recorded](const TReportStart &) { return std::unique_ptr<IReportOutput>(recorded); });
        TReportStart start;
        start.PrintTaxpayerBlock = false;
        start.PrintComments = comments;
        printer.BeginReport(start);
        printer.PrintSchedule(s, true, nullptr, false);
        // The comment is a memo from x 0.25 to 8.25; the y position may be any number.
        const QStringList memos = recorded->operations.filter(QRegularExpression("^memo 0.25 8.25 [0-9.]+ Sales of the first quarter$"));
        EXPECT_EQ(memos.size(), comments ? 1 : 0);
        printer.AbandonReport();
    }
}

// Adds an audit folder with taxpayer and audit fields, made in the temporary home, for the
// taxpayer block and taxpayer sheet tests.
class TaxpayerBlockTest : public ReportPrinterTest
{
protected:
    void SetUp() override
    {
        ReportPrinterTest::SetUp();
        // The folder is kept in a unique_ptr so tests can change fields between printings.
        m_folder = std::make_unique<TAudit>(m_home.filePath("Acme"));
        m_folder->SetTaxpayerField("Legal Name", "Acme Corp");
        m_folder->SetTaxpayerField("Taxpayer ID", "123456");
        m_folder->SetTaxpayerField("Mailing Address 1", "1 Main St");
        m_folder->SetTaxpayerField("Mailing Address 2", "Springfield");
        // Audit fields are set under the name that AuditName gives for the new index.
        const int index = m_folder->AddAudit("Sales");
        const QString name = m_folder->AuditName(index);
        m_folder->SetAuditField(name, "Beginning Period", "11/01/2021");
        m_folder->SetAuditField(name, "Ending Period", "02/28/2023");
        m_folder->SetAuditField(name, "Auditor Name 1", "Mary Jones");
        m_folder->SetAuditField(name, "Auditor ID 1", "A1");
        m_folder->SetAuditField(name, "Auditor Name 2", "John Smith");
        m_folder->SetAuditField(name, "Interest Date", "03/31/2023");
        m_folder->SetAuditField(name, "License Number", "L-77");
        m_folder->SetAuditField(name, "Business Name", "Acme Store");
        m_folder->SetAuditField(name, "Location Address 1", "9 Elm St");
        m_folder->SetAuditField(name, "Location Address 2", "Shelbyville");
    }

    QStringList BlockLines()
    {
        TSchedule s;
        BuildSales(s);
        TReportPrinter printer;
        TReportStart start = TextStart();
        start.PrintTaxpayerBlock = true;
        start.Folder = m_folder.get();
        printer.BeginReport(start);
        printer.PrintSchedule(s, true, nullptr, false);
        EXPECT_TRUE(printer.EndReport());
        const auto page = TextPages()[0];
        return page.mid(5, 6);
    }

    std::unique_ptr<TAudit> m_folder;
};

TEST_F(TaxpayerBlockTest, ShowsTheTaxpayerTheReportFieldsAndTheMonthsOfThePeriod)
{
    const QStringList expected = {
        "    " + QString(136, u'-'),
        "    Acme Corp                                              SID:        123456           Period: 11/01/2021 thru 02/28/2023  (16 mths)",
        "    1 Main St, Springfield                                 FEIN/SSN:                    Auditor: Mary Jones A1",
        "    Acme Store                                             File#:      L-77             Auditor: John Smith",
        "    9 Elm St, Shelbyville                                  ACN:                         Interest Date: 03/31/2023",
        "    " + QString(136, u'-'),
    };
    EXPECT_EQ(Lines(BlockLines()), Lines(expected));

    m_folder->SetAuditField(m_folder->AuditName(0), "Location Address 2", "");
    EXPECT_TRUE(BlockLines()[4].startsWith("    9 Elm St     "));
}

TEST_F(TaxpayerBlockTest, SecondAndThirdAuditorsAreShortenedWhenTheyDoNotFit)
{
    const QString name = m_folder->AuditName(0);
    m_folder->SetAuditField(name, "Auditor Name 3", "Roberta Featherstonehaugh");
    m_folder->SetAuditField(name, "Auditor ID 3", "R3");
    const QString fits = BlockLines()[3];
    // A third auditor joins the second with " & ", and the third auditor's ID follows.
    EXPECT_EQ(fits.mid(fits.indexOf("Auditor:")).toStdString(), "Auditor: John Smith & Roberta Featherstonehaugh R3");
    m_folder->SetAuditField(name, "Auditor Name 3", "Roberta Featherstonehaugh-Smythe");
    const QString shortened = BlockLines()[3];
    // When the longer name would not fit, the first names become initials.
    EXPECT_EQ(shortened.mid(shortened.indexOf("Auditor:")).toStdString(),
              "Auditor: J. Smith & R. Featherstonehaugh-Smythe R3");
}

TEST_F(TaxpayerBlockTest, TheTaxpayerSheetListsTheFolderAndEachAudit)
{
    m_folder->SetNotes("Visited twice.");
    QStringList operations;
    TReportPrinter printer;
    // keepOperations points the output at a list owned by the test, so the operations can be read
    // after PrintTaxpayerSheet returns.
    printer.SetOutputFactory([&operations](const TReportStart &) {
        auto output = std::make_unique<test::RecordingReportOutput>();
        output->keepOperations = &operations;
        return output;
    });
    ASSERT_TRUE(printer.PrintTaxpayerSheet(*m_folder));
    const QStringList texts = test::RecordingReportOutput::TextsOf(operations);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.first(), "TAXPAYER INFORMATION");
    EXPECT_TRUE(texts.contains("Legal Name"));
    EXPECT_TRUE(texts.contains("Acme Corp"));
    EXPECT_TRUE(texts.contains("Sales AUDIT INFORMATION"));
    EXPECT_TRUE(texts.contains("L-77"));
    EXPECT_TRUE(texts.contains("NOTES"));
    // Margins of half an inch; plain pages carry no footer.
    EXPECT_EQ(operations.filter(QRegularExpression("^text 0.50 [0-9.]+ left 8 Visited twice.$")).size(), 1);
    EXPECT_TRUE(texts.filter("Page ").isEmpty());
    // The sheet finishes its own output, so "end" is the last operation.
    EXPECT_EQ(operations.last(), "end");
}

TEST_F(TaxpayerBlockTest, LongNotesGoOnOverThePages)
{
    QStringList paragraphs;
    for (int i = 0; i < 120; ++i)
        paragraphs << QStringLiteral("Note line %1").arg(i + 1);
    // 120 paragraphs joined with CRLF need more than one page.
    m_folder->SetNotes(paragraphs.join("\r\n"));
    TReportPrinter printer;
    printer.SetOutputFactory([this](const TReportStart &) { return std::make_unique<TTextReportOutput>(TextPath()); });
    ASSERT_TRUE(printer.PrintTaxpayerSheet(*m_folder));
    const auto pages = TextPages();
    ASSERT_GE(pages.size(), 2);
    EXPECT_EQ(pages.last().last().trimmed().toStdString(), "Note line 120");
    int notes = 0;
    for (const QStringList &page : pages)
        notes += page.filter(QRegularExpression("^ +Note line \\d+$")).size();
    // Each of the 120 note lines appears exactly once, so none are lost or repeated at the page
    // breaks.
    EXPECT_EQ(notes, 120);
}

TEST_F(ReportPrinterTest, AnAbortStopsThePrintingAndDropsTheReport)
{
    TSchedule s;
    BuildSales(s);
    QFile old(TextPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // The third Aborted call stops the report while page 1 is printing.
    StoppingProgress progress(2);
    TReportPrinter printer;
    printer.SetProgress(&progress);
    printer.BeginReport(TextStart());
    // The abort leaves PrintSchedule as an EReportAborted exception, not as a return value.
    EXPECT_THROW(printer.PrintSchedule(s, true, nullptr, false), EReportAborted);
    EXPECT_EQ(progress.captions, QStringList{"Printing page 1"});
    // After an abort, EndReport fails, and the earlier file keeps its old content.
    EXPECT_FALSE(printer.EndReport());
    QFile file(TextPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old"));
}

} // namespace
