/*
 * Checks the interest-offset schedule, which turns several audits' due amounts into one running
 * balance and gives the ratio of that balance's interest to the tax. AddAuditToInterestOffset is
 * called once per audit on a template schedule. It merges amounts of the same tax type and date,
 * and it keeps track of the count of audit columns and the latest due date. FinishInterestOffset
 * then fills the rate, month and interest columns from the loaded rate table. It returns the ratio
 * and also writes it into the schedule's comment.
 */
#include "common/Money.h"
#include "findings/Interest.h"
#include "findings/InterestOffset.h"
#include "findings/InterestTestSupport.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

namespace lm {
namespace {

using test::Day;

class InterestOffsetTest : public test::InterestTablesTest
{
protected:
    void SetUp() override
    {
        test::InterestTablesTest::SetUp();
        TInterestSettings settings;
        // The settings are applied before the rate table loads. The state index is only passed
        // through here.
        settings.StateIndex = 28;
        m_interest.SetSettings(settings);
        ASSERT_TRUE(m_interest.LoadRateTable());
        ASSERT_TRUE(LoadInterestOffsetTemplate(m_offset));
        // Both tests build on this seven-column template.
        ASSERT_EQ(m_offset.ColCount(), 7);
    }

    TInterestCalculation m_interest;
    TSchedule m_offset;
};

// Two sales tax audits and a lodgings tax audit, monthly periods of 2023; the
// rates are 12 % in January and 18 % from February (data/interest).
TEST_F(InterestOffsetTest, RatioOfTheRunningBalancesInterest)
{
    int auditColumns = 0;
    double latestDue = 0;
    ASSERT_TRUE(AddAuditToInterestOffset(m_offset, auditColumns, QStringLiteral("Sales Tax"),
                                         {Day("01/31/2023"), Day("02/28/2023")}, {1000, -400}, Day("03/20/2023"),
                                         latestDue));
    ASSERT_TRUE(AddAuditToInterestOffset(m_offset, auditColumns, QStringLiteral("Lodgings Tax"),
                                         {Day("02/28/2023"), Day("03/31/2023")}, {200, 300}, Day("04/25/2023"),
                                         latestDue));
    ASSERT_TRUE(AddAuditToInterestOffset(m_offset, auditColumns, QStringLiteral("Sales Tax"), {Day("03/31/2023")},
                                         {100}, Day("04/20/2023"), latestDue));
    // The third audit repeats the Sales Tax type, so it reuses that column and the existing 03/31
    // row: two audit columns and three rows. latestDue is the latest of 03/20, 04/25 and 04/20.
    EXPECT_EQ(auditColumns, 2);
    EXPECT_EQ(latestDue, Day("04/25/2023"));
    ASSERT_EQ(m_offset.ColCount(), 8);
    ASSERT_EQ(m_offset.RowCount(), 3);

    // From 04/25 the last balance runs until 06/30: three months, the last a part one.
    const long double ratio = FinishInterestOffset(m_offset, auditColumns, latestDue, Day("06/30/2023"), m_interest);

    // A date, B lodgings, C sales, D total, E balance, F monthly rate, G months, H interest.
    EXPECT_EQ(m_offset.ColumnHeading(2), u"Lodgings Tax Due");
    // The due columns come out ordered by heading, Lodgings before Sales, not in the order the
    // audits were added.
    EXPECT_EQ(m_offset.ColumnHeading(3), u"Sales Tax Due");
    EXPECT_EQ(m_offset.GetColumnFormula(4), u"B+C");
    EXPECT_EQ(m_offset.GetColumnFormula(8), u"E*F*G");
    const char *dates[] = {"01/31/2023", "02/28/2023", "03/31/2023"};
    const long double lodgings[] = {0, 200, 300};
    const long double sales[] = {1000, -400, 100};
    // Running balance: 1000; then 1000 - 400 + 200 = 800; then 800 + 300 + 100 = 1200.
    const long double balances[] = {1000, 800, 1200};
    // The January row takes 12 % and the later rows take 18 %, each stored as a monthly rate.
    const long double rates[] = {0.12L / 12, 0.18L / 12, 0.18L / 12};
    const long double months[] = {1, 1, 3};
    long double interest = 0;
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        const size_t i = size_t(row - 1);
        EXPECT_EQ(m_offset.GetDate(1, row), Day(dates[i]));
        EXPECT_EQ(m_offset.GetCellValue(2, row), lodgings[i]);
        EXPECT_EQ(m_offset.GetCellValue(3, row), sales[i]);
        EXPECT_EQ(m_offset.GetCellValue(5, row), balances[i]);
        EXPECT_EQ(m_offset.GetCellValue(6, row), rates[i]);
        EXPECT_EQ(m_offset.GetCellValue(7, row), months[i]);
        EXPECT_EQ(m_offset.GetCellValue(8, row), balances[i] * rates[i] * months[i]);
        interest += m_offset.GetCellValue(8, row);
    }
    // 10 + 12 + 54 on a tax of 1,200.
    EXPECT_EQ(ratio, interest / 1200);
    // 76 / 1200 = 0.063333..., shown in the comment as a percentage to four decimals.
    EXPECT_EQ(FormatFixed(ratio, 0, 10), u"0.0633333333");
    EXPECT_EQ(m_offset.Properties().Comment, u"Interest to Tax Ratio = 6.3333%\r\n");
}

TEST_F(InterestOffsetTest, NoTaxGivesRatioZero)
{
    int auditColumns = 0;
    double latestDue = 0;
    ASSERT_TRUE(AddAuditToInterestOffset(m_offset, auditColumns, QStringLiteral("Sales Tax"),
                                         {Day("01/31/2023"), Day("02/28/2023")}, {500, -500}, Day("03/20/2023"),
                                         latestDue));
    // With a net tax of 500 - 500 = 0, a ratio of 0 is expected rather than a quotient over zero
    // tax.
    EXPECT_EQ(FinishInterestOffset(m_offset, auditColumns, latestDue, Day("06/30/2023"), m_interest), 0);
    EXPECT_EQ(m_offset.ColumnHeading(2), u"Sales Tax Due");
    EXPECT_EQ(m_offset.Properties().Comment, u"Interest to Tax Ratio = 0.0000%\r\n");
}

} // namespace
} // namespace lm
