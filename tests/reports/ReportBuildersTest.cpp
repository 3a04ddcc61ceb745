/*
 * Checks the report builders against worked examples loaded by ReportExampleTest. Each test loads
 * an example with a state and optional source edits, asks for reports through Generate and
 * Request, and then inspects what the test printer collected by title, column heading, cell text
 * and value. Figures are compared within half a cent and cross-checked between reports; for
 * example, the billing summary's group rows add up to the location summary. The RowEvent tests
 * call a printed schedule's row handler directly with TPrintCell values to see how detail cells,
 * subtotal labels and totals are rewritten.
 */
#include "reports/ReportTestSupport.h"

#include "common/Dates.h"
#include "findings/TaxComputation.h"
#include "reports/ReportBuilders.h"

#include <QFileInfo>
#include <gtest/gtest.h>

// The reports of the worked example "simple-daily" (tests/findings/data/examples):
// groups STATE (code STATE) and LOCAL (ASHCO, MILBR), four quarters from
// 09/30/2022, the figures of its README.
namespace lm::test {

namespace {

// Half a cent, so each figure must match its two-decimal value once rounded.
constexpr double kCent = 0.005;

} // namespace

class ReportBuilders : public ReportExampleTest
{
protected:
    const TPrintedSchedule &Printed(const QString &title)
    {
        const TPrintedSchedule *printed = m_printer.Find(title);
        // A missing report is a non-fatal failure that lists every printed title; the test goes on
        // with an empty report.
        if (!printed) {
            ADD_FAILURE() << "not printed: " << title.toStdString() << "\nprinted: "
                          << m_printer.Titles().join(u'\n').toStdString();
            // The fallback is static and gets its schedule only once, so callers can dereference
            // Schedule and the returned reference stays valid.
            static TPrintedSchedule none;
            if (!none.Schedule)
                none.Schedule = std::make_unique<TSchedule>();
            return none;
        }
        return *printed;
    }

    // Defaults to CO with the example's sources unchanged; DefaultReports takes the loaded state's
    // index.
    void GenerateAll(const QString &state = QStringLiteral("CO"), const QList<TSourceEdit> &edits = {})
    {
        LoadExample(QStringLiteral("simple-daily"), state, edits);
        Generate(Request(DefaultReports(StateIndex())));
    }
};

TEST_F(ReportBuilders, LocationSummaryListsTheAuditsOfTheTaxTypeWithTheirRecordedFindings)
{
    GenerateAll();
    const TPrintedSchedule &report = Printed(QStringLiteral("Location Summary"));
    EXPECT_EQ(report.Schedule->Properties().Comment, u"Tax Type: Sales Tax");
    ASSERT_EQ(report.Rows(), 1);
    // Columns 4 to 6 add up to column 7: 7723.69 + 629.35 + 968.45 = 9321.49.
    EXPECT_NEAR(double(report.Value(4, 1)), 7723.69, kCent);
    EXPECT_NEAR(double(report.Value(5, 1)), 629.35, kCent);
    EXPECT_NEAR(double(report.Value(6, 1)), 968.45, kCent);
    EXPECT_NEAR(double(report.Value(7, 1)), 9321.49, kCent);
}

TEST_F(ReportBuilders, BillingSummaryHasOneRowPerGroupWithItsCodeInFront)
{
    GenerateAll();
    const TPrintedSchedule &report = Printed(QStringLiteral("Billing Summary"));
    EXPECT_EQ(report.Schedule->Properties().Comment, u"Audit: Sales Tax\r\nAdjustment Schedules: Sales Journal");
    ASSERT_EQ(report.Rows(), 2);
    EXPECT_EQ(report.Heading(1), u"Group");
    EXPECT_EQ(report.Text(1, 1), u"STATE");
    EXPECT_EQ(report.Text(2, 1), u"State sales tax");
    // Each group's row adds up to its last column, e.g. 5469.87 + 445.18 + 653.04 = 6568.09, and
    // STATE plus LOCAL in column 3 gives the location summary's 7723.69.
    const double state[] = {5469.87, 445.18, 653.04, 6568.09};
    const double local[] = {2253.82, 184.17, 315.41, 2753.40};
    for (int col = 3; col <= 6; ++col) {
        EXPECT_NEAR(double(report.Value(col, 1)), state[col - 3], kCent) << col;
        EXPECT_NEAR(double(report.Value(col, 2)), local[col - 3], kCent) << col;
    }
    EXPECT_EQ(report.Text(1, 2), u"LOCAL");
}

TEST_F(ReportBuilders, BillingSheetOfAOneCodeGroupShowsItsRateBesideTheMeasure)
{
    GenerateAll();
    const TPrintedSchedule &report = Printed(QStringLiteral("Billing Sheet for State sales tax [STATE]"));
    ASSERT_EQ(report.Rows(), 4);
    EXPECT_EQ(report.Heading(1), u"Period|End");
    // The filing detail's comments come second, then the measure and the rate.
    EXPECT_EQ(report.Heading(2), u"Comment");
    EXPECT_EQ(report.Text(2, 1), u"Filed late");
    EXPECT_EQ(report.Heading(3), u"Measure");
    EXPECT_EQ(report.Heading(4), u"Rate");
    // The rate follows the period: 4% in the first and 4.5% in the second.
    EXPECT_EQ(report.Text(4, 1), u"4.000%");
    EXPECT_EQ(report.Text(4, 2), u"4.500%");
    EXPECT_TRUE(report.Prints(4));
    const int tax = report.Column(QStringLiteral("Tax"));
    const int adjustment = report.Column(QStringLiteral("Tax Adj"));
    const int credit = report.Column(QStringLiteral("Credit"));
    const int net = report.Column(QStringLiteral("Net Tax|Due"));
    const int total = report.Column(QStringLiteral("Total Due"));
    // Any heading that was not found would give column 0 and stop the test here.
    ASSERT_TRUE(tax && adjustment && credit && net && total);
    EXPECT_FALSE(report.Prints(tax));
    EXPECT_FALSE(report.Prints(adjustment));
    EXPECT_FALSE(report.Prints(credit));
    EXPECT_TRUE(report.Prints(net));
    // The measure 16604.40 at 4% gives the net tax 664.18 (664.176 rounded); the total adds 65.83
    // and 66.42, and the 66.42 also appears in the penalty detail's first row.
    EXPECT_NEAR(double(report.Value(3, 1)), 16604.40, kCent);
    EXPECT_NEAR(double(report.Value(net, 1)), 664.18, kCent);
    EXPECT_NEAR(double(report.Value(total, 1)), 664.18 + 65.83 + 66.42, kCent);
    EXPECT_NEAR(double(report.Value(total, 3)), 1140.35 + 84.59 + 285.09, kCent);
}

TEST_F(ReportBuilders, BillingSheetOfSeveralCodesHidesTheRate)
{
    GenerateAll();
    const TPrintedSchedule &report = Printed(QStringLiteral("Billing Sheet for Local sales taxes [LOCAL]"));
    const int rate = report.Column(QStringLiteral("Rate"));
    // The rate is this sheet's last column; in a group of several codes it is hidden and left
    // empty.
    ASSERT_EQ(rate, report.Columns());
    EXPECT_FALSE(report.Prints(rate));
    EXPECT_EQ(report.Text(rate, 1), QString());
    EXPECT_NEAR(double(report.Value(report.Column(QStringLiteral("Total Due")), 2)), 966.68 + 83.62 + 96.67, kCent);
}

TEST_F(ReportBuilders, ProcessingDocumentPrintsTheDueAmountsOnly)
{
    // SC instead of CO, and only this report is requested; two documents are printed, the STATE
    // one first.
    LoadExample(QStringLiteral("simple-daily"), QStringLiteral("SC"));
    Generate(Request({QStringLiteral("Processing Document")}));
    ASSERT_EQ(m_printer.Printed.size(), 2u);
    const TPrintedSchedule &report = m_printer.Printed.front();
    EXPECT_EQ(report.Title(), u"Processing Document for State sales tax [STATE]");
    EXPECT_EQ(report.Heading(2), u"Comment");
    EXPECT_EQ(report.Heading(3), u"Interest +|Penalty");
    QStringList printed;
    for (int col = 1; col <= report.Columns(); ++col)
        if (report.Prints(col))
            printed << report.Heading(col);
    EXPECT_EQ(printed, (QStringList{"Period|End", "Comment", "Interest +|Penalty", "Net Tax|Due", "Interest",
                                    "Penalty", "Total Due"}));
    // The template's formula follows its column.
    const int net = report.Column(QStringLiteral("Net Tax|Due"));
    // Column 3 is the sum of the two columns right after the net tax, wherever this layout puts
    // them.
    EXPECT_NEAR(double(report.Value(3, 1)), double(report.Value(net + 1, 1) + report.Value(net + 2, 1)), kCent);
}

TEST_F(ReportBuilders, TaxDetailSetsTheCodesOfAGroupSideBySide)
{
    GenerateAll();
    const TPrintedSchedule &report = Printed(QStringLiteral("Tax Detail for Local sales taxes [LOCAL]"));
    // One period column, three columns (measure, rate, tax) for each of ASHCO and MILBR, and the
    // group tax: 1 + 3 + 3 + 1 = 8.
    ASSERT_EQ(report.Columns(), 8);
    EXPECT_EQ(report.Heading(2), u"General|Measure");
    EXPECT_EQ(report.Heading(3), u"Rate");
    EXPECT_EQ(report.Heading(4), u"ASHCO|Tax");
    EXPECT_EQ(report.Heading(7), u"MILBR|Tax");
    EXPECT_EQ(report.Heading(8), u"Group|Tax");
    EXPECT_NEAR(double(report.Value(2, 1)), 16604.40, kCent);
    EXPECT_EQ(report.Text(3, 1), u"1.000%");
    // 16604.40 at 1% gives 166.04 and 12504.40 at 1.5% gives 187.57; their sum is the group tax of
    // 353.61.
    EXPECT_NEAR(double(report.Value(4, 1)), 166.04, kCent);
    EXPECT_NEAR(double(report.Value(5, 1)), 12504.40, kCent);
    EXPECT_EQ(report.Text(6, 1), u"1.500%");
    EXPECT_NEAR(double(report.Value(7, 1)), 187.57, kCent);
    EXPECT_NEAR(double(report.Value(8, 1)), 353.61, kCent);
    // Two codes fit in one report, so no continued report is printed.
    EXPECT_EQ(m_printer.Find(QStringLiteral("Tax Detail for Local sales taxes [LOCAL] (continued)")), nullptr);
}

TEST_F(ReportBuilders, TaxDetailOfFourCodesContinuesInASecondReportWithTheTotal)
{
    // STATE joins the local group and a port district code comes with every row.
    const QList<TSourceEdit> edits = {
        {QStringLiteral("Tax Rates.tab.txt"), QStringLiteral("| STATE | STATE | X |"), QStringLiteral("| LOCAL | STATE | X |")},
        {QStringLiteral("Tax Rates.tab.txt"), QString(),
         QStringLiteral("PORTX | 01/01/2015 | Port district tax | LOCAL | STATE |   | 0.00250\n")},
        {QStringLiteral("Sales Journal.SCD.txt"), QStringLiteral("taxcodes: STATE"), QStringLiteral("taxcodes: STATE;PORTX")},
    };
    GenerateAll(QStringLiteral("CO"), edits);
    const QString title = QStringLiteral("Tax Detail for Local sales taxes [LOCAL]");
    const TPrintedSchedule &first = Printed(title);
    const TPrintedSchedule &second = Printed(title + QStringLiteral(" (continued)"));
    // STATE, PORTX and ASHCO fill 1 + 3 × 3 = 10 columns; the continued report holds the period,
    // MILBR's three columns and the group tax, which makes 5.
    ASSERT_EQ(first.Columns(), 10);
    EXPECT_EQ(first.Heading(4), u"STATE|Tax");
    EXPECT_EQ(first.Heading(7), u"PORTX|Tax");
    EXPECT_EQ(first.Heading(10), u"ASHCO|Tax");
    // PORTX's 0.0025 rate shows as 0.250%; its tax is 16604.40 × 0.25% = 41.51.
    EXPECT_EQ(first.Text(6, 1), u"0.250%");
    ASSERT_EQ(second.Columns(), 5);
    EXPECT_EQ(second.Heading(4), u"MILBR|Tax");
    EXPECT_EQ(second.Heading(5), u"Group|Tax");
    EXPECT_NEAR(double(second.Value(4, 1)), 187.57, kCent);
    // STATE 664.18 + PORTX 41.51 + ASHCO 166.04 + MILBR 187.57
    EXPECT_NEAR(double(second.Value(5, 1)), 664.18 + 41.51 + 166.04 + 187.57, kCent);
    int copies = 0;
    for (const QString &printed : m_printer.Titles())
        copies += printed.startsWith(title) ? 1 : 0;
    // Exactly two reports start with the title: the first one and its continuation.
    EXPECT_EQ(copies, 2);
}

TEST_F(ReportBuilders, TitlesOfALongGroupDescriptionStayWhole)
{
    const QString description = QStringLiteral("Local sales, use and lodgings taxes, all");
    const QList<TSourceEdit> edits = {
        {QStringLiteral("Summary Groups.tab.txt"), QStringLiteral("LOCAL | Local sales taxes"),
         QStringLiteral("LOCAL | ") + description},
        {QStringLiteral("Tax Rates.tab.txt"), QStringLiteral("| STATE | STATE | X |"), QStringLiteral("| LOCAL | STATE | X |")},
        {QStringLiteral("Tax Rates.tab.txt"), QString(),
         QStringLiteral("PORTX | 01/01/2015 | Port district tax | LOCAL | STATE |   | 0.00250\n")},
        {QStringLiteral("Sales Journal.SCD.txt"), QStringLiteral("taxcodes: STATE"), QStringLiteral("taxcodes: STATE;PORTX")},
    };
    GenerateAll(QStringLiteral("CO"), edits);
    // The group part of the title keeps the 40-character description whole, commas included, in
    // each of the five titles.
    const QString group = QStringLiteral(" for ") + description + QStringLiteral(" [LOCAL]");
    for (const QString &title : {QStringLiteral("Billing Sheet") + group, QStringLiteral("Combined Summary") + group,
                                 QStringLiteral("Interest Detail") + group, QStringLiteral("Tax Detail") + group,
                                 QStringLiteral("Tax Detail") + group + QStringLiteral(" (continued)")})
        EXPECT_NE(m_printer.Find(title), nullptr) << title.toStdString() << "\nprinted: "
                                                  << m_printer.Titles().join(u'\n').toStdString();
}

TEST_F(ReportBuilders, InterestDetailKeepsTheGroupsSegmentsGroupedByDueDate)
{
    GenerateAll();
    const TPrintedSchedule &report = Printed(QStringLiteral("Interest Detail for State sales tax [STATE]"));
    // Every one of the 12 rows belongs to the STATE group.
    ASSERT_EQ(report.Rows(), 12);
    for (int row = 1; row <= report.Rows(); ++row)
        EXPECT_EQ(report.Text(1, row), u"STATE");
    EXPECT_EQ(QFileInfo(report.Schedule->FileName()).fileName(), u"Interest Details.atf");
    EXPECT_EQ(report.Heading(8), u"Days");
    EXPECT_EQ(report.Schedule->SortKeys(), u"ABD");
    EXPECT_EQ(report.Schedule->GroupBy(), u"B");
    EXPECT_EQ(report.Schedule->Properties().DateGrouping, 0);
    EXPECT_TRUE(report.EverySubtotalLevel);
    EXPECT_EQ(report.Text(2, 1), u"10/20/2022");
    EXPECT_EQ(report.Text(4, 1), u"10/21/2022");
    EXPECT_EQ(report.Text(5, 1), u"09/14/2023");
    // Column 9 totals 445.18, the STATE interest in the billing summary.
    EXPECT_NEAR(double(report.Schedule->ColumnTotal(9)), 445.18, 0.01);
}

TEST_F(ReportBuilders, PenaltyDetailPrintsTheFilingDetailColumnsThatHoldPenalties)
{
    GenerateAll();
    const TPrintedSchedule &report = Printed(QStringLiteral("Penalty Detail for State sales tax [STATE]"));
    ASSERT_EQ(report.Columns(), 9);
    QStringList printed;
    for (int col = 1; col <= report.Columns(); ++col)
        if (report.Prints(col))
            printed << report.Heading(col);
    // Only 6 of the 9 columns print.
    EXPECT_EQ(printed, (QStringList{"Period|End", "Net Tax|Due", "Late|Filing", "Negligence %", "Other|Penalty",
                                    "Total|Penalty"}));
    EXPECT_NEAR(double(report.Value(3, 1)), 66.42, kCent);
    // Row 2's 276.53 is a tenth of its net tax of 2765.34 and is also its total penalty in column
    // 9.
    EXPECT_NEAR(double(report.Value(4, 2)), 276.53, kCent);
    EXPECT_NEAR(double(report.Value(3, 3)), 285.09, kCent);
    EXPECT_NEAR(double(report.Value(5, 4)), 25.00, kCent);
    EXPECT_NEAR(double(report.Value(9, 2)), 276.53, kCent);
    EXPECT_NEAR(double(report.Value(2, 2)), 2765.34, kCent);
}

TEST_F(ReportBuilders, CombinedSummaryHasAColumnPerScheduleAndTheirTotal)
{
    GenerateAll();
    const TPrintedSchedule &report = Printed(QStringLiteral("Combined Summary for Local sales taxes [LOCAL]"));
    // One schedule gives one data column plus the total, so columns 2 and 3 hold the same
    // 82495.46.
    ASSERT_EQ(report.Columns(), 3);
    EXPECT_EQ(report.Heading(2), u"Sales Journal");
    EXPECT_EQ(report.Heading(3), u"Total");
    EXPECT_TRUE(report.Schedule->ColumnDef(2).Separator);
    EXPECT_NEAR(double(report.Value(2, 2)), 82495.46, kCent);
    EXPECT_NEAR(double(report.Value(3, 2)), 82495.46, kCent);
}

TEST_F(ReportBuilders, FormattedScheduleNumbersTheRowsOfTheGroupByPeriod)
{
    GenerateAll();
    // The title has two blanks between the schedule name and the group code.
    const TPrintedSchedule &report = Printed(QStringLiteral("Sales Journal  [STATE]"));
    ASSERT_EQ(report.Rows(), 8);
    EXPECT_EQ(report.Heading(1), u"Period");
    EXPECT_EQ(report.Heading(2), u"Seq#");
    // Rows are ordered by period, not by invoice number: within period 2 the invoices run 109,
    // 105, 102.
    const int periods[] = {1, 1, 2, 2, 2, 3, 3, 4};
    const char *invoices[] = {"A-101", "A-107", "A-109", "A-105", "A-102", "A-104", "A-110", "A-106"};
    for (int row = 1; row <= 8; ++row) {
        EXPECT_EQ(int(report.Value(1, row)), periods[row - 1]) << row;
        EXPECT_EQ(report.Text(3, row), QLatin1String(invoices[row - 1])) << row;
    }
    EXPECT_EQ(report.Schedule->GroupBy(), u"A");
    EXPECT_EQ(report.Schedule->TaxCode(1), QString());
    EXPECT_TRUE(report.RowEvent);
}

TEST_F(ReportBuilders, FormattedScheduleLabelsAPeriodTotalWithItsMonth)
{
    GenerateAll();
    const TPrintedSchedule &report = Printed(QStringLiteral("Sales Journal  [LOCAL]"));
    ASSERT_TRUE(report.RowEvent);
    TPrintCell detail;
    detail.Schedule = report.Schedule.get();
    detail.Column = 3;
    detail.Row = 4;
    detail.Text = report.Text(3, 4);
    // A detail cell passes through the row event with its text unchanged.
    report.RowEvent(detail);
    EXPECT_EQ(detail.Text, report.Text(3, 4));

    TPrintCell label;
    label.Schedule = report.Schedule.get();
    label.Column = 1;
    label.SubtotalLevel = 1;
    label.SubtotalLabel = true;
    // Group value "2" is the second period; the level-1 label is replaced by that period's month
    // and year and set bold.
    label.GroupValue = QStringLiteral("2");
    label.Text = QStringLiteral("Total (2)");
    report.RowEvent(label);
    EXPECT_EQ(label.Text, u"DEC 2022");
    EXPECT_TRUE(label.Bold);

    TPrintCell grand;
    grand.Schedule = report.Schedule.get();
    grand.Column = 1;
    grand.SubtotalLevel = 0;
    grand.SubtotalLabel = true;
    grand.Text = QStringLiteral("Total");
    // The grand total, at level 0, keeps its text.
    report.RowEvent(grand);
    EXPECT_EQ(grand.Text, u"Total");
}

TEST_F(ReportBuilders, FilingDetailIsTheAuditsFilingDetail)
{
    GenerateAll();
    const TPrintedSchedule &report = Printed(QStringLiteral("Filing Detail"));
    // The file name is kept bare, without a folder.
    EXPECT_EQ(report.Schedule->FileName(), u"Filing Detail.SCD");
    ASSERT_EQ(report.Rows(), 4);
    EXPECT_EQ(report.Text(1, 4), u"06/30/2023");
    // Column 9 holds the filing detail's comment.
    EXPECT_EQ(report.Text(9, 3), u"Never filed");
}

TEST_F(ReportBuilders, ScheduleSummaryHasAColumnPerCodeAndTheTotal)
{
    GenerateAll();
    const TPrintedSchedule &report = Printed(QStringLiteral("Schedule Summary for Sales Journal"));
    ASSERT_EQ(report.Columns(), 5);
    // Each code column is headed by the code and its description; column 4, the last code, is
    // marked as a separator before the total.
    EXPECT_EQ(report.Heading(2), u"STATE|State sales tax");
    EXPECT_TRUE(report.Heading(3).startsWith(QStringLiteral("ASHCO|Ashgrove County")));
    EXPECT_TRUE(report.Schedule->ColumnDef(4).Separator);
    EXPECT_EQ(report.Heading(5), u"Total");
    EXPECT_NEAR(double(report.Value(4, 1)), 12504.40, kCent);
    // The total adds each code's measure: 16604.40 for STATE, 16604.40 for ASHCO and 12504.40 for
    // MILBR.
    EXPECT_NEAR(double(report.Value(5, 1)), 16604.40 + 16604.40 + 12504.40, kCent);
}

TEST_F(ReportBuilders, RawScheduleIsTheScheduleWithItsRowNumbers)
{
    LoadExample(QStringLiteral("simple-daily"), QStringLiteral("CO"));
    Generate(Request({QStringLiteral("Raw Schedule")}));
    ASSERT_EQ(m_printer.Printed.size(), 1u);
    const TPrintedSchedule &report = m_printer.Printed.front();
    EXPECT_EQ(report.Title(), u"Sales Journal");
    // All 10 schedule rows, compared with 8 in the STATE formatted report; the row number comes
    // first, so the invoice is in column 2.
    ASSERT_EQ(report.Rows(), 10);
    EXPECT_EQ(report.Heading(1), u"Seq#");
    EXPECT_EQ(int(report.Value(1, 3)), 3);
    EXPECT_EQ(report.Text(2, 3), u"A-103");
}

TEST_F(ReportBuilders, RateTextShowsSmallRatesAsPercentagesAndLargeOnesAsAmounts)
{
    const QList<TSourceEdit> edits = {
        {QStringLiteral("Tax Rates.tab.txt"), QString(),
         QStringLiteral("UNITX | 01/01/2015 | Per unit tax | LOCAL | STATE |   | 1.25000\n"
                        "LODGX | 01/01/2015 | Lodgings     | LOCAL | STATE |   | -1\n")},
    };
    LoadExample(QStringLiteral("simple-daily"), QStringLiteral("CO"), edits);
    // EncodeDate gives the day number that RateText looks rates up on.
    const double day = EncodeDate(2023, 3, 31);
    // Codes are passed padded to six characters; 4.5% shows as 4.500%, 1.25 shows as stored with
    // five decimals and a trailing blank, a negative rate gives empty text and an unknown code
    // 0.000%.
    EXPECT_EQ(RateText(QStringLiteral("ST"), QStringLiteral("STATE "), day), u"4.500%");
    EXPECT_EQ(RateText(QStringLiteral("ST"), QStringLiteral("MILBR "), day), u"1.500%");
    EXPECT_EQ(RateText(QStringLiteral("ST"), QStringLiteral("UNITX "), day), u"1.25000 ");
    EXPECT_EQ(RateText(QStringLiteral("ST"), QStringLiteral("LODGX "), day), QString());
    EXPECT_EQ(RateText(QStringLiteral("ST"), QStringLiteral("NONE  "), day), u"0.000%");
}

} // namespace lm::test

namespace lm::test {

// The worked example "compounding": one group STATE with the rate categories
// General and Machinery, quarters from 03/31/2023.
TEST_F(ReportBuilders, FormattedScheduleLabelsACategoryTotalWithTheCategorysRateHeading)
{
    // The compounding example under MA, with Formatted Schedule as the only request.
    LoadExample(QStringLiteral("compounding"), QStringLiteral("MA"));
    Generate(Request({QStringLiteral("Formatted Schedule")}));
    ASSERT_EQ(m_printer.Printed.size(), 1u);
    const TPrintedSchedule &report = m_printer.Printed.front();
    EXPECT_EQ(report.Title(), u"Purchases  [STATE]");
    // Two grouping levels: the level-1 label shows the month alone and the level-2 label adds the
    // rate category.
    EXPECT_EQ(report.Schedule->GroupBy(), u"AE");
    ASSERT_EQ(report.Rows(), 5);
    EXPECT_EQ(report.Text(3, 2), u"P-2");

    // The detail row event before each label sets the row the label follows, so the label names
    // that row's period and category.
    const auto label = [&](int afterRow, int level) {
        TPrintCell detail;
        detail.Schedule = report.Schedule.get();
        detail.Column = 3;
        detail.Row = afterRow;
        report.RowEvent(detail);
        TPrintCell cell;
        cell.Schedule = report.Schedule.get();
        cell.Column = 1;
        cell.SubtotalLevel = level;
        cell.SubtotalLabel = true;
        cell.Text = QStringLiteral("Total");
        report.RowEvent(cell);
        return cell.Text;
    };
    // Rows 1 and 2 share a month but differ in category; row 5 falls in a later quarter.
    EXPECT_EQ(label(2, 2), u"MAR 2023 - Machinery");
    EXPECT_EQ(label(1, 2), u"MAR 2023 - General");
    EXPECT_EQ(label(2, 1), u"MAR 2023");
    EXPECT_EQ(label(5, 2), u"SEP 2023 - General");
}

TEST_F(ReportBuilders, FormattedScheduleLeavesCheckBoxesBlankOnTotalLines)
{
    // Adds a Reviewed check box column with a total right after the City column.
    const QList<TSourceEdit> edits = {
        {QStringLiteral("Sales Journal.SCD.txt"), QStringLiteral("column: City; Text; width=5; significance=Tax Code"),
         QStringLiteral("column: City; Text; width=5; significance=Tax Code\ncolumn: Reviewed; Check Box; total")},
    };
    LoadExample(QStringLiteral("simple-daily"), QStringLiteral("CO"), edits);
    Generate(Request({QStringLiteral("Formatted Schedule")}));
    ASSERT_FALSE(m_printer.Printed.empty());
    const TPrintedSchedule &report = m_printer.Printed.front();
    const int reviewed = report.Column(QStringLiteral("Reviewed"));
    ASSERT_GT(reviewed, 0);
    TPrintCell total;
    total.Schedule = report.Schedule.get();
    total.Column = reviewed;
    total.SubtotalLevel = 1;
    total.Text = QStringLiteral("0");
    // On a subtotal line the check box total "0" is blanked.
    report.RowEvent(total);
    EXPECT_EQ(total.Text, QString());
    TPrintCell detail;
    detail.Schedule = report.Schedule.get();
    detail.Column = reviewed;
    detail.Row = 1;
    detail.Text = QStringLiteral("X");
    // On a detail row the mark stays as it is.
    report.RowEvent(detail);
    EXPECT_EQ(detail.Text, u"X");
}

} // namespace lm::test
