/*
 * Tests TInterestCalculation, which charges interest on a tax amount from a due date to an
 * interest date. It splits that span into segments at rate changes and year ends and charges each
 * segment by a simple daily, compound daily or monthly factor. Each ComputeInterest call appends
 * one row per segment to a nine-column detail schedule (group, due date, tax, from, through, APR,
 * factor, days or months, interest) and, while a report file is open, writes a text report.
 * InterestRateOn picks among the general, group and refund rate columns, and UseRatesOfGroup swaps
 * in a group's Tax Rates rows. CalculateInterest fills a TFindingsState's group interest matrices,
 * one computation per group and period.
 */
#include "common/Money.h"
#include "findings/FindingsState.h"
#include "findings/Interest.h"
#include "findings/InterestTestSupport.h"
#include "schedule/SystemTables.h"
#include "schedule/TableSource.h"
#include "shell/Configuration.h"
#include "shell/States.h"
#include "support/QtPrinting.h"
#include "support/RecordingMessages.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace lm {
namespace {

using test::Day;

// The state index most cases use; the cases with special rules use states 0 and 41.
constexpr int kOrdinaryState = 5;

class InterestTest : public test::InterestTablesTest
{
protected:
    void SetUp() override
    {
        test::InterestTablesTest::SetUp();
        ASSERT_TRUE(m_interest.LoadRateTable());
        ASSERT_TRUE(m_interest.LoadDetailSchedule());
        // The nine detail columns are the ones read back by the segment checks below.
        ASSERT_EQ(m_interest.DetailSchedule().ColCount(), 9);
    }

    // Builds the settings for one state, with refund interest on unless asked otherwise.
    TInterestSettings Settings(int state, bool monthly = false, bool refund = true, long double pre1985 = 0) const
    {
        TInterestSettings settings;
        settings.StateIndex = state;
        settings.MonthlyMethod = monthly;
        settings.RefundInterest = refund;
        settings.Pre1985Rate = pre1985;
        return settings;
    }

    TInterestCalculation m_interest;
};

struct TSegmentRow
{
    const char *from;
    const char *through;
    long double apr;
    // Days or months, depending on which heading the detail schedule gives column 8.
    long double count;
    long double interest; // to the cent
};

struct TSegmentCase
{
    const char *name;
    int state;
    bool monthly;
    bool refund;
    // Passed to ComputeInterest to choose the compound daily factor.
    bool compound;
    // Empty for the general rate. Otherwise it is matched against the rate columns, and its first
    // five characters, trimmed, land in detail column 1.
    const char *group;
    long double tax;
    const char *due;
    const char *interestDate;
    long double expected;
    std::vector<TSegmentRow> rows;
};

// Rates of data/interest: 12 % until 01/31/2023, 18 % from 02/01/2023; CNTY
// 9 %; refunds 6 %, then 3 %; CITY 12 % by the month.
const std::vector<TSegmentCase> kSegmentCases = {
    {"simple daily, 11 days", kOrdinaryState, false, true, false, "", 1000, "01/20/2023", "01/31/2023", 3.62L,
     {{"01/21/2023", "01/31/2023", 0.12L, 11, 3.62L}}},
    {"a rate change on 1 February splits at 31 January", kOrdinaryState, false, true, false, "", 1000,
     "01/20/2023", "02/10/2023", 8.55L,
     {{"01/21/2023", "01/31/2023", 0.12L, 11, 3.62L}, {"02/01/2023", "02/10/2023", 0.18L, 10, 4.93L}}},
    {"a common year into a leap year splits at 31 December", kOrdinaryState, false, true, false, "", 1000,
     "12/14/2003", "01/10/2004", 8.87L,
     {{"12/15/2003", "12/31/2003", 0.12L, 17, 5.59L}, {"01/01/2004", "01/10/2004", 0.12L, 10, 3.28L}}},
    // 368 × 0.12 / 365 × 1,000.00 = 120.986...
    {"a leap year in between does not split: only the end years count", kOrdinaryState, false, true, false, "",
     1000, "12/30/2003", "01/01/2005", 120.99L, {{"12/31/2003", "01/01/2005", 0.12L, 368, 120.99L}}},
    {"monthly, 21 January to 20 March is 2 months", kOrdinaryState, true, true, false, "", 1000, "01/20/2022",
     "03/20/2022", 20.0L, {{"01/21/2022", "03/20/2022", 0.12L, 2, 20.0L}}},
    {"monthly, 21 January to 21 March is 3 months", kOrdinaryState, true, true, false, "", 1000, "01/20/2022",
     "03/21/2022", 30.0L, {{"01/21/2022", "03/21/2022", 0.12L, 3, 30.0L}}},
    {"a rate column headed with * is monthly", kOrdinaryState, false, true, false, "CITY", 1000, "01/20/2022",
     "03/21/2022", 30.0L, {{"01/21/2022", "03/21/2022", 0.12L, 3, 30.0L}}},
    {"the group's own column, by its first five characters", kOrdinaryState, false, true, false, "cnty extra",
     1000, "01/20/2023", "01/31/2023", 2.71L, {{"01/21/2023", "01/31/2023", 0.09L, 11, 2.71L}}},
    {"a refund at the refund rate", kOrdinaryState, false, true, false, "", -1000, "01/20/2023", "01/31/2023",
     -1.81L, {{"01/21/2023", "01/31/2023", 0.06L, 11, -1.81L}}},
    {"a refund without refund interest is 0", kOrdinaryState, false, false, false, "", -1000, "01/20/2023",
     "01/31/2023", 0, {{"01/21/2023", "01/31/2023", 0.06L, 11, 0}}},
    {"an interest date before the start gives nothing", kOrdinaryState, false, true, false, "", 1000,
     "01/20/2023", "01/20/2023", 0, {}},
    {"compounding charges the second segment on T + A", kOrdinaryState, false, true, true, "", 1000,
     "01/20/2023", "02/10/2023", 8.58L,
     {{"01/21/2023", "01/31/2023", 0.12L, 11, 3.62L}, {"02/01/2023", "02/10/2023", 0.18L, 10, 4.96L}}},
    {"Alabama starts on the due date and ends the day before", 0, false, true, false, "", 1000, "01/20/2023",
     "01/31/2023", 3.62L, {{"01/20/2023", "01/30/2023", 0.12L, 11, 3.62L}}},
    {"South Carolina: pre-1985 interest, quarters, 9-decimal daily rate", 41, false, true, true, "", 1000,
     "06/15/1985", "10/15/1985", 27.56L,
     {{"06/16/1985", "09/01/1985", 0.06L, 77, 12.66L},
      {"09/01/1985", "09/30/1985", 0.12L, 30, 9.91L},
      {"10/01/1985", "10/15/1985", 0.12L, 15, 4.99L}}},
    {"South Carolina: pre-1985 interest even before the start", 41, false, true, true, "", 1000, "06/15/1985",
     "06/10/1985", 12.66L, {{"06/16/1985", "09/01/1985", 0.06L, 77, 12.66L}}},
};

TEST_F(InterestTest, SegmentsOfEveryMethodAndStateRule)
{
    for (const TSegmentCase &c : kSegmentCases) {
        SCOPED_TRACE(c.name);
        // Every case passes 0.06 as the pre-1985 rate, but only the state-41 cases expect a
        // pre-1985 row.
        m_interest.SetSettings(Settings(c.state, c.monthly, c.refund, 0.06L));
        // Reloading clears the detail rows of the previous case, because every ComputeInterest
        // call appends rows.
        ASSERT_TRUE(m_interest.LoadDetailSchedule());
        // First case: 1000 × 0.12 × 11 / 365 = 3.616, which rounds to 3.62. The compound case
        // charges its second segment on the tax plus the first segment: 1003.62 × ((1 +
        // 0.18/365)^10 − 1) ≈ 4.96.
        const long double interest = m_interest.ComputeInterest(true, QString::fromLatin1(c.group), c.compound,
                                                                c.tax, Day(c.interestDate), Day(c.due));
        EXPECT_EQ(FormatFixed(interest, 0, 2), FormatFixed(c.expected, 0, 2));
        // The returned total is already rounded to cents.
        EXPECT_EQ(interest, RoundToCents(interest));

        const TSchedule &detail = m_interest.DetailSchedule();
        ASSERT_EQ(detail.RowCount(), int(c.rows.size()));
        for (int i = 0; i < int(c.rows.size()); ++i) {
            const TSegmentRow &expected = c.rows[size_t(i)];
            const int row = i + 1;
            SCOPED_TRACE(row);
            EXPECT_EQ(detail.GetCellText(1, row), QString::fromLatin1(c.group).left(5).trimmed());
            EXPECT_EQ(detail.GetDate(2, row), Day(c.due));
            if (row == 1)
                EXPECT_EQ(detail.GetCellValue(3, row), c.tax);
            else
                EXPECT_TRUE(IsBlankNumber(detail.GetRawNumber(3, row)));
            // Each segment divides by its own year's length. Ten days of 2004 at 12 % give 1000 ×
            // 0.12 × 10 / 366 = 3.28, where 365 would give 3.29.
            EXPECT_EQ(detail.GetDate(4, row), Day(expected.from));
            EXPECT_EQ(detail.GetDate(5, row), Day(expected.through));
            EXPECT_EQ(detail.GetCellValue(6, row), expected.apr);
            EXPECT_EQ(detail.GetCellValue(8, row), expected.count);
            EXPECT_EQ(FormatFixed(detail.GetCellValue(9, row), 0, 2), FormatFixed(expected.interest, 0, 2));
        }
        // Months are counted when the option is on, or when the group is CITY, whose rate column
        // is headed *.
        const bool monthly = c.monthly || QString::fromLatin1(c.group) == u"CITY";
        EXPECT_EQ(detail.ColumnHeading(8), monthly ? u"Mths" : u"Days");
    }
}

// A period whose due date was left blank (year 1) owes interest from the first
// rate on; the days before it are one segment without a rate.
TEST_F(InterestTest, BlankDueDateRunsFromTheFirstRate)
{
    m_interest.SetSettings(Settings(kOrdinaryState));
    EXPECT_EQ(m_interest.ComputeInterest(true, QString(), false, 1000, Day("01/11/1980"), -kFileDateOffset), 3.61L);
    const TSchedule &detail = m_interest.DetailSchedule();
    ASSERT_EQ(detail.RowCount(), 2);
    // The rateless first segment runs from year 1 up to the day before the first rate, dated
    // 01/01/1980.
    EXPECT_EQ(detail.GetDate(4, 1), EncodeDate(1, 1, 1));
    EXPECT_EQ(detail.GetDate(5, 1), Day("12/31/1979"));
    EXPECT_EQ(detail.GetCellValue(6, 1), 0);
    EXPECT_EQ(detail.GetCellValue(9, 1), 0);
    EXPECT_EQ(detail.GetDate(4, 2), Day("01/01/1980"));
    EXPECT_EQ(detail.GetCellValue(8, 2), 11); // at 12 % over 366 days
}

// A full detail schedule takes no more rows and warns nothing; the interest is still computed.
TEST_F(InterestTest, FullDetailScheduleTakesNoMoreRows)
{
    test::RecordingMessages messages;
    m_interest.SetSettings(Settings(kOrdinaryState));
    TSchedule &detail = m_interest.DetailSchedule();
    int row = 0;
    // Fills the schedule to one row short of the limit, so that exactly one segment still fits.
    while (detail.RowCount() < TSchedule::kMaxRows - 1)
        ASSERT_TRUE(detail.AppendRow(row));
    // Two segments: the first fills the last row, the second finds the schedule full.
    EXPECT_EQ(m_interest.ComputeInterest(true, QString(), false, 1000, Day("02/10/2023"), Day("01/20/2023")), 8.55L);
    ASSERT_EQ(detail.RowCount(), TSchedule::kMaxRows);
    EXPECT_EQ(detail.GetDate(4, TSchedule::kMaxRows), Day("01/21/2023"));
    EXPECT_EQ(detail.GetDate(5, TSchedule::kMaxRows), Day("01/31/2023"));
    // Repeating the computation on the full schedule adds no row and still returns 8.55.
    EXPECT_EQ(m_interest.ComputeInterest(true, QString(), false, 1000, Day("02/10/2023"), Day("01/20/2023")), 8.55L);
    EXPECT_EQ(detail.RowCount(), TSchedule::kMaxRows);
    EXPECT_TRUE(messages.warnings.isEmpty());
}

TEST_F(InterestTest, FactorsOfTheThreeMethods)
{
    m_interest.SetSettings(Settings(kOrdinaryState));
    m_interest.ComputeInterest(true, QString(), false, 1000, Day("01/31/2023"), Day("01/20/2023"));
    m_interest.ComputeInterest(true, QString(), true, 1000, Day("01/31/2023"), Day("01/20/2023"));
    m_interest.ComputeInterest(true, QStringLiteral("CITY"), false, 1000, Day("03/20/2022"), Day("01/20/2022"));
    const TSchedule &detail = m_interest.DetailSchedule();
    ASSERT_EQ(detail.RowCount(), 3);
    // Column 7 holds the factor. For simple daily it is days × rate / 365, for compound daily it
    // is (1 + rate/365)^days − 1, and for the monthly CITY column it is months × rate / 12.
    EXPECT_EQ(detail.GetCellValue(7, 1), 11 * (0.12L / 365));
    EXPECT_EQ(detail.GetCellValue(7, 2), std::pow(1 + 0.12L / 365, 11.0L) - 1);
    EXPECT_EQ(detail.GetCellValue(7, 3), 2 * 0.12L / 12);
    // Without writeDetail nothing is added.
    m_interest.ComputeInterest(false, QString(), false, 1000, Day("01/31/2023"), Day("01/20/2023"));
    EXPECT_EQ(detail.RowCount(), 3);
}

struct TRateCase
{
    int state;
    const char *group;
    long double amount;
    const char *date;
    long double expected;
};

TEST_F(InterestTest, InterestRateOnByRefundAndGroupColumns)
{
    // -0.009 counts as no refund and gets the general 18 %, while -0.01 takes the refund 3 %,
    // which puts the boundary at one cent. Group names match on trimmed text in any case. A group
    // without its own column falls back to the general rate, and a refund uses the refund column
    // whatever the group.
    const TRateCase cases[] = {
        {kOrdinaryState, "", 100, "01/31/2023", 0.12L},
        {kOrdinaryState, "", 100, "02/01/2023", 0.18L},
        {kOrdinaryState, "", 100, "12/31/1979", 0},
        {kOrdinaryState, "", -100, "02/01/2023", 0.03L},
        {kOrdinaryState, "", -0.009L, "02/01/2023", 0.18L},
        {kOrdinaryState, "", -0.01L, "02/01/2023", 0.03L},
        {kOrdinaryState, "CNTY", 100, "02/01/2023", 0.09L},
        {kOrdinaryState, "cnty ", 100, "02/01/2023", 0.09L},
        {kOrdinaryState, "CITY", 100, "02/01/2023", 0.12L},
        {kOrdinaryState, "OTHER", 100, "02/01/2023", 0.18L},
        {kOrdinaryState, "CNTY", -100, "02/01/2023", 0.03L},
        // South Carolina pays refunds at column 3, whatever its heading.
        {41, "", -100, "02/01/2023", 0.09L},
        {41, "", 100, "02/01/2023", 0.18L},
    };
    for (const TRateCase &c : cases) {
        SCOPED_TRACE(std::string(c.group) + " " + c.date);
        m_interest.SetSettings(Settings(c.state));
        EXPECT_EQ(m_interest.InterestRateOn(QString::fromLatin1(c.group), c.amount, Day(c.date)), c.expected);
    }
}

TEST_F(InterestTest, TaxRatesInterestRatesOfAGroupAreMonthly)
{
    m_interest.SetSettings(Settings(kOrdinaryState));
    // With an empty tax type, group TWN replaces the rate table with its Tax Rates rows: a date
    // column, an interest column headed * and a refund column.
    m_interest.UseRatesOfGroup(QString(), QStringLiteral("TWN"));
    const TSchedule &rates = m_interest.RateTable();
    ASSERT_EQ(rates.ColCount(), 3);
    EXPECT_EQ(rates.ColumnHeading(2), u"*");
    EXPECT_EQ(rates.ColumnHeading(3), u"Refund Interest");
    ASSERT_EQ(rates.RowCount(), 2);
    EXPECT_EQ(rates.GetDate(1, 1), Day("01/01/2020"));
    EXPECT_EQ(rates.GetDate(1, 2), Day("07/01/2022"));
    EXPECT_EQ(m_interest.InterestRateOn(QStringLiteral("TWN"), 100, Day("06/30/2022")), 0.10L);
    EXPECT_EQ(m_interest.InterestRateOn(QStringLiteral("TWN"), 100, Day("07/01/2022")), 0.14L);
    EXPECT_EQ(m_interest.InterestRateOn(QStringLiteral("TWN"), -100, Day("07/01/2022")), 0.05L);
    // Before the first TWN row there is no rate, so the result is 0.
    EXPECT_EQ(m_interest.InterestRateOn(QStringLiteral("TWN"), 100, Day("12/31/2019")), 0);

    // Monthly although the option is off: 06/21-06/30 is a month at 10 %, 07/01-08/20 two at 14 %.
    ASSERT_TRUE(m_interest.LoadDetailSchedule());
    // 1200 × 0.10 / 12 for the first month plus 1200 × 0.14 / 12 × 2 for the next two gives 10 +
    // 28.
    EXPECT_EQ(m_interest.ComputeInterest(true, QStringLiteral("TWN"), false, 1200, Day("08/20/2022"),
                                         Day("06/20/2022")),
              38.0L);
    EXPECT_EQ(m_interest.DetailSchedule().ColumnHeading(8), u"Mths");
    EXPECT_EQ(m_interest.DetailSchedule().RowCount(), 2);

    // A group with an empty cell, and one without a row, use "Interest Rates.tab" again.
    for (const char *group : {"STATE", "NONE"}) {
        // After the TWN table, both of these groups bring back the five-column general table.
        m_interest.UseRatesOfGroup(QString(), QString::fromLatin1(group));
        EXPECT_EQ(rates.ColCount(), 5) << group;
        EXPECT_EQ(m_interest.InterestRateOn(QString(), 100, Day("02/01/2023")), 0.18L) << group;
    }
}

// With a Tax Type column, the rows of the group under another tax type are not its rates.
TEST_F(InterestTest, TaxRatesInterestRatesAreTheTaxTypes)
{
    const char source[] = R"(
column: Tax Type; Text; width=5
column: Code; Text; width=5; significance=Tax Code
column: Effective; Date; significance=Transaction Date
column: General; Numeric; decimals=5; significance=Tax Category
column: Interest Rate; Numeric; decimals=4
rows:
ST | TWN | 01/01/2020 | 0.01 | 0.1000
ST | TWN | 07/01/2022 | 0.01 | 0.1400
LD | TWN | 01/01/2021 | 0.02 | 0.2000
)";
    TSchedule taxRates;
    QString error;
    ASSERT_TRUE(ReadTableSource(QString::fromLatin1(source), taxRates, error)) << error.toStdString();
    // Written into the state folder, with the system tables reloaded so that UseRatesOfGroup reads
    // this file.
    ASSERT_TRUE(taxRates.SaveToFile(m_folder.filePath(QStringLiteral("Tax Rates.tab"))));
    SystemTables().LoadSystemTables();

    m_interest.UseRatesOfGroup(QStringLiteral("ST"), QStringLiteral("TWN"));
    const TSchedule &rates = m_interest.RateTable();
    ASSERT_EQ(rates.ColCount(), 2); // no refund column in this Tax Rates
    ASSERT_EQ(rates.RowCount(), 2);
    // Only the ST rows of TWN are kept; the LD row dated 2021 is left out.
    EXPECT_EQ(rates.GetCellValue(2, 1), 0.10L);
    EXPECT_EQ(rates.GetCellValue(2, 2), 0.14L);
    m_interest.UseRatesOfGroup(QStringLiteral("LD"), QStringLiteral("TWN"));
    ASSERT_EQ(rates.RowCount(), 1);
    EXPECT_EQ(rates.GetDate(1, 1), Day("01/01/2021"));
    // Without a refund column, a refund is charged at the interest column's 20 %.
    EXPECT_EQ(m_interest.InterestRateOn(QStringLiteral("TWN"), -100, Day("01/01/2022")), 0.20L);
}

TEST_F(InterestTest, DetailTextLinesOfOneComputation)
{
    m_interest.SetSettings(Settings(kOrdinaryState));
    const QString path = m_folder.filePath(QStringLiteral("Interest Details.txt"));
    ASSERT_TRUE(m_interest.OpenInterestDetailText(path, true));
    // writeDetail is false, yet the text report is still written; the two are separate outputs.
    EXPECT_EQ(m_interest.ComputeInterest(false, QString(), false, 1000, Day("02/10/2023"), Day("01/20/2023")), 8.55L);
    // The text file closes after one computation, which the second half of this test relies on.
    EXPECT_FALSE(m_interest.InterestDetailTextOpen());

    // The factors are 11 × 0.12 / 365 and 10 × 0.18 / 365. The last column accumulates the rounded
    // segment interest.
    const std::string expected =
        "DUE DATE: 01/20/23   TAX AMOUNT: 1,000.00   INTEREST DATE: 02/10/23\r\n"
        "From        Through    APR       Factor      Days     Interest/Period    Accumulated Total\r\n"
        "01/21/23 -> 01/31/23  0.12    0.0036164384     11                3.62                 3.62\r\n"
        "02/01/23 -> 02/10/23  0.18    0.0049315068     10                4.93                 8.55\r\n" +
        std::string(56, ' ') + "Interest For Period =         8.55\r\n"
                               "\r\n"
                               "\r\n";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), expected);

    // Only the computation after the opening writes; appending keeps what was there.
    m_interest.ComputeInterest(false, QString(), false, 1000, Day("02/10/2023"), Day("01/20/2023"));
    ASSERT_TRUE(m_interest.OpenInterestDetailText(path, false));
    m_interest.ComputeInterest(false, QString(), false, -1000, Day("02/10/2023"), Day("01/20/2023"));
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    const std::string text = again.readAll().toStdString();
    // The reopened file keeps the first report and gains one for the refund, with its amount shown
    // after CR. The computation run while the file was closed left nothing.
    ASSERT_EQ(text.substr(0, expected.size()), expected);
    EXPECT_EQ(text.substr(expected.size(), 72),
              "DUE DATE: 01/20/23   TAX AMOUNT: CR 1,000.00   INTEREST DATE: 02/10/23\r\n");
    EXPECT_EQ(text.find("DUE DATE", expected.size() + 10), std::string::npos);
}

TEST_F(InterestTest, DetailTextLinesOfPre1985Interest)
{
    m_interest.SetSettings(Settings(41, false, true, 0.06L));
    const QString path = m_folder.filePath(QStringLiteral("Interest Details.txt"));
    ASSERT_TRUE(m_interest.OpenInterestDetailText(path, true));
    EXPECT_EQ(m_interest.ComputeInterest(false, QString(), true, 1000, Day("09/15/1985"), Day("08/20/1985")), 6.75L);
    // The pre-1985 row, 11 days at 6 % = 1.81, is marked * and kept out of the running total, then
    // added after the period's 4.94 to give 6.75. The next row's factor is (1 + 0.000328767)^15 −
    // 1 = 0.0049428704, where 0.000328767 is 0.12 / 365 rounded to nine decimals.
    const std::string expected =
        "DUE DATE: 08/20/85   TAX AMOUNT: 1,000.00   INTEREST DATE: 09/15/85\r\n"
        "From        Through    APR       Factor      Days     Interest/Period    Accumulated Total\r\n"
        "08/21/85  ->  09/01/85  0.06    0.0018082192     11                1.81 *\r\n"
        "09/01/85 -> 09/15/85  0.12    0.0049428704     15                4.94                 4.94\r\n" +
        std::string(56, ' ') + "Interest For Period =         4.94\r\n" + std::string(49, ' ') +
        "Interest Before 9/1/1985 =         1.81\r\n" + std::string(59, ' ') +
        "Total Interest =         6.75\r\n"
        "\r\n"
        "\r\n";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), expected);
}

TEST_F(InterestTest, CalculateInterestFillsTheGroupMatrices)
{
    TFindingsState state;
    // Two periods. The two groups get their indices from AddGroup.
    state.Reset(2, 0);
    const int stateGroup = state.AddGroup(QStringLiteral("STATE"));
    const int town = state.AddGroup(QStringLiteral("TWN"));
    state.GroupTax.Set(0, stateGroup, 1000);
    state.GroupTax.Set(1, stateGroup, -1000);
    state.GroupAdjInterest.Set(1, stateGroup, 5);
    state.GroupTax.Set(0, town, 1300);
    // The town's credit comes off its tax, leaving a base of 1,200.
    state.GroupCredit.Set(0, town, 100);
    const std::vector<double> dueDates = {Day("01/20/2023"), Day("02/20/2023")};

    // Refund interest is off, so the overstated period 1 earns no interest of its own.
    m_interest.SetSettings(Settings(kOrdinaryState, false, false));
    // Period 0 of STATE runs from 01/21 to 03/31. 3.6164 + 29.0959 = 32.7123 is expected to become
    // 32.71, so the segments are summed before rounding, not as 3.62 + 29.10 = 32.72.
    m_interest.CalculateInterest(state, dueDates, QString(), Day("03/31/2023"));
    // 11 days at 12 % and 59 at 18 %.
    EXPECT_EQ(state.GroupInterest.At(0, stateGroup), 32.71L);
    EXPECT_EQ(state.GroupRefundInterest.At(0, stateGroup), 32.71L);
    // Overstated without refund interest: the adjustment alone.
    EXPECT_EQ(state.GroupInterest.At(1, stateGroup), 5);
    EXPECT_EQ(state.GroupRefundInterest.At(1, stateGroup), 5);
    // The town's monthly rate of Tax Rates: three months at 14 % on 1,200.
    EXPECT_EQ(state.GroupInterest.At(0, town), 42.0L);
    EXPECT_EQ(state.GroupInterest.At(1, town), 0);
    // RefundMet stays false here, unlike in the state-41 refund case below.
    EXPECT_FALSE(m_interest.RefundMet());
    // Every computation writes its rows: 2 + 1 for the state, 1 + 1 for the town.
    EXPECT_EQ(m_interest.DetailSchedule().RowCount(), 5);
    EXPECT_EQ(m_interest.DetailSchedule().GetCellText(1, 4), u"TWN");
}

TEST_F(InterestTest, SouthCarolinaRefundIsTheInterestOnTheAmountRepaid)
{
    TFindingsState state;
    state.Reset(1, 0);
    state.AddGroup(QStringLiteral("STATE"));
    state.GroupTax.Set(0, 0, -1000);
    m_interest.SetSettings(Settings(41));
    // (1 + 0.09/365)^11 − 1 ≈ 0.00272 on −1,000 gives −2.72. The refund figure is 1000 × 0.12 × 11
    // / 365 = 3.62, taken as negative.
    m_interest.CalculateInterest(state, {Day("01/20/2023")}, QString(), Day("01/31/2023"));
    // The interest at column 3 (9 %), compounded; the refund at the general 12 % on 1,000.
    EXPECT_EQ(state.GroupInterest.At(0, 0), -2.72L);
    EXPECT_EQ(state.GroupRefundInterest.At(0, 0), -3.62L);
    EXPECT_TRUE(m_interest.RefundMet());
    // One row: the 12 % refund figure adds no row of its own to the detail schedule.
    EXPECT_EQ(m_interest.DetailSchedule().RowCount(), 1);
}

TEST_F(InterestTest, CalculateInterestByRatio)
{
    TFindingsState state;
    state.Reset(2, 0);
    state.AddGroup(QStringLiteral("STATE"));
    state.GroupTax.Set(0, 0, 1000);
    state.GroupTax.Set(1, 0, -200);
    state.GroupAdjInterest.Set(1, 0, 3);
    // Each period gets tax × ratio plus its adjusted interest: 1000 × 0.065 = 65 and −200 × 0.065
    // + 3 = −10.
    TInterestCalculation::CalculateInterestByRatio(state, 0.065L);
    EXPECT_EQ(state.GroupInterest.At(0, 0), 1000 * 0.065L);
    EXPECT_EQ(state.GroupRefundInterest.At(0, 0), 1000 * 0.065L);
    EXPECT_EQ(state.GroupInterest.At(1, 0), -200 * 0.065L + 3);
    EXPECT_EQ(state.GroupRefundInterest.At(1, 0), -200 * 0.065L + 3);
}

TEST_F(InterestTest, SettingsFromTheConfigurationAndAuditTypes)
{
    const QString monthly = Configuration().Value(QStringLiteral("MonthlyInterest"));
    const QString refund = Configuration().Value(QStringLiteral("RefundInterest"));
    Configuration().SetChecked(QStringLiteral("MonthlyInterest"), true);
    Configuration().SetChecked(QStringLiteral("RefundInterest"), false);
    // Current reads the configuration when called, so the copies keep the checked values after the
    // originals are put back just below.
    const TInterestSettings lodgings = TInterestSettings::Current(QStringLiteral("Lodgings Tax"));
    const TInterestSettings unknown = TInterestSettings::Current(QStringLiteral("UNKNOWN TAX TYPE"));
    Configuration().SetValue(QStringLiteral("MonthlyInterest"), monthly);
    Configuration().SetValue(QStringLiteral("RefundInterest"), refund);

    EXPECT_TRUE(lodgings.MonthlyMethod);
    EXPECT_FALSE(lodgings.RefundInterest);
    // Lodgings Tax carries a pre-1985 rate of 0.08, and an unknown tax type gets 0.
    EXPECT_EQ(lodgings.Pre1985Rate, 0.08L);
    EXPECT_EQ(lodgings.StateIndex, StateIndex());
    EXPECT_EQ(unknown.Pre1985Rate, 0);
}

} // namespace
} // namespace lm
