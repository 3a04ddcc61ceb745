/*
 * Tests CalculatePenalties and ProrateContestedPenalties. CalculatePenalties fills each group's
 * penalty column amounts, period by period, from a filing detail schedule. That schedule's columns
 * hold dates, formulas over operands such as days and months late, rates, entered amounts and
 * comments; the column amounts are summed with the adjusted penalty into GroupPenalty.
 * ProrateContestedPenalties scales a full pass's penalties by this pass's share of the tax due.
 * Fixtures are table sources read from the test data folder, and amounts are compared in whole
 * cents.
 */
#include "common/Dates.h"
#include "common/Failure.h"
#include "findings/FindingsMessages.h"
#include "findings/FindingsState.h"
#include "findings/Penalties.h"
#include "findings/RunOptions.h"
#include "schedule/Schedule.h"
#include "schedule/TableSource.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <vector>

namespace lm {
namespace {

// An amount in whole cents, for exact comparisons.
long long Cents(long double amount)
{
    // Rounding to the nearest cent absorbs the binary error of long double arithmetic, so 307.5
    // compares as 30750.
    return std::llround(double(amount * 100));
}

// One period's amounts in every column of a group's matrix, in cents. at() throws if the group has
// no matrix.
std::vector<long long> ColumnCents(const TFindingsState &state, int group, int period)
{
    std::vector<long long> cents;
    const TFindingsMatrix &amounts = state.PenaltyColumnAmounts.at(size_t(group));
    for (int c = 0; c < amounts.Columns(); ++c)
        cents.push_back(Cents(amounts.At(period, c)));
    return cents;
}

void LoadFixture(const char *name, TSchedule &schedule)
{
    QFile source(QStringLiteral(LM_TEST_DATA "/findings/data/penalties/") + QLatin1String(name));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << name;
    QString error;
    ASSERT_TRUE(ReadTableSource(QString::fromUtf8(source.readAll()), schedule, error)) << error.toStdString();
}

class PenaltiesTest : public ::testing::Test
{
protected:
    // Groups with the given tax due in every period of the filing detail.
    void SetUpGroups(const TSchedule &filingDetail, const std::vector<long double> &taxDue)
    {
        // One period per filing detail row.
        state.Reset(filingDetail.RowCount(), 0);
        for (size_t g = 0; g < taxDue.size(); ++g) {
            const int group = state.AddGroup(QStringLiteral("G%1").arg(g));
            for (int p = 0; p < state.PeriodCount(); ++p)
                state.GroupTax.Set(p, group, taxDue[g]);
        }
        // inputs keeps only a pointer, so the schedule must outlive the CalculatePenalties calls.
        inputs.FilingDetail = &filingDetail;
        // Periods that were never filed count up to this interest date.
        inputs.InterestDate = EncodeDate(2022, 6, 30);
        inputs.Messages = &messages;
    }

    TFindingsState state;
    TPenaltyInputs inputs;
    TFindingsMessages messages;
};

TEST_F(PenaltiesTest, OperandsComeFromThePeriodsDates)
{
    TSchedule filingDetail;
    LoadFixture("operands.txt", filingDetail);
    SetUpGroups(filingDetail, {1000});
    for (int p = 0; p < state.PeriodCount(); ++p) {
        state.GroupCredit.Set(p, 0, 100);
        state.GroupAdjTax.Set(p, 0, 25);
        state.GroupInterest.Set(p, 0, 12.34L);
    }
    CalculatePenalties(state, inputs);

    // Columns A-C are dates; then D, M, P, T, I.
    const std::vector<std::vector<long long>> expected = {
        {0, 0, 0, 100, 100, 500, 92500, 1234},  // one day late: D = 1, M = 1
        {0, 0, 0, 0, 0, 400, 92500, 1234},      // on the due date
        {0, 0, 0, 6100, 200, 200, 92500, 1234}, // not filed: up to the interest date 06/30
        {0, 0, 0, 0, 0, 200, 92500, 1234},      // before the due date
        {0, 0, 0, 3100, 200, 100, 92500, 1234}, // a month and a day late
    };
    for (int p = 0; p < state.PeriodCount(); ++p)
        EXPECT_EQ(ColumnCents(state, 0, p), expected[size_t(p)]) << "period " << p + 1;
    EXPECT_EQ(Cents(state.GroupPenalty.At(2, 0)), 6100 + 200 + 200 + 92500 + 1234);
    // Every formula found its dates, so nothing is reported.
    EXPECT_TRUE(messages.Lines().isEmpty());
}

TEST_F(PenaltiesTest, AFilingDetailWithoutADateFiledColumnCountsToTheInterestDate)
{
    TSchedule filingDetail;
    QString error;
    ASSERT_TRUE(ReadTableSource(QStringLiteral("title: No filed dates\n"
                                               "column: Last Day of|Period; Date; format=mm/dd/yyyy\n"
                                               "column: Due Date; Date; format=mm/dd/yyyy\n"
                                               "column: Note; Text; width=10\n"
                                               "column: Months Late; Check Box; formula=M\n"
                                               "rows:\n"
                                               "03/31/2022 | 04/20/2022 | 05/01/2022 | X\n"),
                                filingDetail, error))
        << error.toStdString();
    SetUpGroups(filingDetail, {1000});
    CalculatePenalties(state, inputs);
    // Not the text "05/01/2022" nor today: the interest date 06/30/2022, three months on.
    EXPECT_EQ(ColumnCents(state, 0, 0), (std::vector<long long>{0, 0, 0, 300}));
}

TEST_F(PenaltiesTest, EachColumnKindGivesItsPenalty)
{
    TSchedule filingDetail;
    LoadFixture("kinds.txt", filingDetail);
    SetUpGroups(filingDetail, {1000});
    state.GroupAdjPenalty.Set(0, 0, 7.5L);
    CalculatePenalties(state, inputs);

    // Late filing, "%" rate, amount, Tax Credit, Adj Tax, ticked without formula, comment.
    EXPECT_EQ(ColumnCents(state, 0, 0), (std::vector<long long>{0, 0, 0, 15000, 5000, 10000, 0, 0, 0, 0}));
    EXPECT_EQ(Cents(state.GroupPenalty.At(0, 0)), 30750) << "the adjusted penalty is added";
    // The late penalty stops at 25 % of the tax; blank cells give nothing.
    EXPECT_EQ(ColumnCents(state, 0, 1), (std::vector<long long>{0, 0, 0, 25000, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Cents(state.GroupPenalty.At(1, 0)), 25000);
}

TEST_F(PenaltiesTest, NegativeTaxDueGivesNoRateOrFormulaPenalty)
{
    TSchedule filingDetail;
    LoadFixture("kinds.txt", filingDetail);
    SetUpGroups(filingDetail, {-1000});
    CalculatePenalties(state, inputs);

    // Only the entered 100.00 remains.
    EXPECT_EQ(ColumnCents(state, 0, 0), (std::vector<long long>{0, 0, 0, 0, 0, 10000, 0, 0, 0, 0}));
    EXPECT_EQ(Cents(state.GroupPenalty.At(0, 0)), 10000) << "an entered amount stands whatever the tax";
}

TEST_F(PenaltiesTest, AmountsAreSharedByTaxDueInOneState)
{
    TSchedule filingDetail;
    LoadFixture("kinds.txt", filingDetail);
    // In state 41, an entered amount is split among the groups in proportion to their tax due.
    inputs.StateIndex = 41;
    const int otherPenalty = 5; // column F

    SetUpGroups(filingDetail, {500, 500, 500});
    CalculatePenalties(state, inputs);
    // 100 / 3 rounds to 33.33 for each group.
    EXPECT_EQ(Cents(state.PenaltyColumnAmounts[0].At(0, otherPenalty)), 3333);
    EXPECT_EQ(Cents(state.PenaltyColumnAmounts[1].At(0, otherPenalty)), 3333);
    EXPECT_EQ(Cents(state.PenaltyColumnAmounts[2].At(0, otherPenalty)), 3334) << "the last takes the rest";
    EXPECT_EQ(Cents(state.PenaltyColumnAmounts[2].At(1, otherPenalty)), 0) << "a blank amount shares nothing";

    // Shares of the absolute tax due; a last group without tax gets nothing.
    SetUpGroups(filingDetail, {300, -100, 0});
    CalculatePenalties(state, inputs);
    EXPECT_EQ(Cents(state.PenaltyColumnAmounts[0].At(0, otherPenalty)), 7500);
    EXPECT_EQ(Cents(state.PenaltyColumnAmounts[1].At(0, otherPenalty)), 2500);
    EXPECT_EQ(Cents(state.PenaltyColumnAmounts[2].At(0, otherPenalty)), 0);

    // Elsewhere every group is charged the amount as entered.
    inputs.StateIndex = 0;
    SetUpGroups(filingDetail, {500, 500, 500});
    CalculatePenalties(state, inputs);
    for (int g = 0; g < 3; ++g)
        EXPECT_EQ(Cents(state.PenaltyColumnAmounts[size_t(g)].At(0, otherPenalty)), 10000);
}

TEST_F(PenaltiesTest, AGroupsOwnFilingDetailReplacesTheAuditsColumns)
{
    TSchedule filingDetail;
    TSchedule groupFilingDetail;
    LoadFixture("kinds.txt", filingDetail);
    LoadFixture("group.txt", groupFilingDetail);
    SetUpGroups(filingDetail, {1000, 1000});
    // Called per group. Group 1 gets its own schedule; the others keep the audit's.
    inputs.GroupFilingDetail = [&](int group) -> const TSchedule & {
        return group == 1 ? groupFilingDetail : filingDetail;
    };
    CalculatePenalties(state, inputs);

    // Group 0 keeps the audit's columns: 150 + 50 + 100 = 300.00, with no adjustment.
    EXPECT_EQ(Cents(state.GroupPenalty.At(0, 0)), 30000);
    // "Local %" 2 of the tax, and the months late by the audit's dates (3),
    // not by the group file's own (11).
    EXPECT_EQ(ColumnCents(state, 1, 0), (std::vector<long long>{0, 0, 0, 2000, 300}));
    EXPECT_EQ(Cents(state.GroupPenalty.At(0, 1)), 2300);
    // Its file ends before the second period: blank cells, no penalty.
    EXPECT_EQ(ColumnCents(state, 1, 1), (std::vector<long long>{0, 0, 0, 0, 0}));
    EXPECT_EQ(Cents(state.GroupPenalty.At(1, 1)), 0);
}

TEST_F(PenaltiesTest, NoFiledDateAndNoInterestDateIsAnErrorPerFormula)
{
    TSchedule filingDetail;
    LoadFixture("operands.txt", filingDetail);
    SetUpGroups(filingDetail, {1000});
    // A blank interest date, so an unfiled period has no end to count to.
    inputs.InterestDate = -kFileDateOffset;
    CalculatePenalties(state, inputs);

    // Period 3 has no filed date: its D and M columns each report it and give 0.
    EXPECT_EQ(messages.Lines(), (QStringList{QStringLiteral("Error: No filing date specified for 03/31/22."),
                                             QStringLiteral("Error: No filing date specified for 03/31/22.")}));
    // T is the full 1,000.00, since no credit or adjustment is set here.
    EXPECT_EQ(ColumnCents(state, 0, 2), (std::vector<long long>{0, 0, 0, 0, 0, 0, 100000, 0}));
    EXPECT_EQ(ColumnCents(state, 0, 0), (std::vector<long long>{0, 0, 0, 100, 100, 0, 100000, 0}))
        << "without an interest date P is 0";
}

// The full pass had the groups X and A; its penalties of A in the one period
// are 100.00 and 50.00 on a tax due of 1,000.00.
class ContestedPenaltiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        state.Reset(1, 0);
        // A is index 1 in the full pass but index 0 in this one, so the full amounts must be found
        // by the group's name.
        state.FullGroupList = QStringList{QStringLiteral("X"), QStringLiteral("A")};
        state.FullNetTaxDue.Reset(1, 2);
        state.FullNetTaxDue.Set(0, 1, 1000);
        state.FullPenaltyColumnAmounts.assign(2, TFindingsMatrix());
        state.FullPenaltyColumnAmounts[0].Reset(1, 2);
        state.FullPenaltyColumnAmounts[1].Reset(1, 2);
        state.FullPenaltyColumnAmounts[1].Set(0, 0, 100);
        state.FullPenaltyColumnAmounts[1].Set(0, 1, 50);
        state.AddGroup(QStringLiteral("A"));
        // Set so that the cases can show it is not added.
        state.GroupAdjPenalty.Set(0, 0, 9);
    }

    TFindingsState state;
};

struct TProrationCase
{
    const char *what;
    int status;
    long double fullTaxDue;
    long double taxDue; // this pass's
    // The expected amounts of the two penalty columns.
    long long first, second; // cents
};

TEST_F(ContestedPenaltiesTest, PenaltiesFollowTheShareOfTheTaxDue)
{
    // The penalties scale by taxDue / fullTaxDue, held within 0..1, so 250/1000 gives 25.00 and
    // 12.50. With no full tax, the contested report keeps the whole penalty only when this pass
    // has tax, and the uncontested report keeps it only when neither pass has tax.
    const TProrationCase cases[] = {
        {"all contested, contested report", kContestedReport, 1000, 1000, 10000, 5000},
        {"all contested, uncontested report", kUncontestedReport, 1000, 0, 0, 0},
        {"a quarter contested", kContestedReport, 1000, 250, 2500, 1250},
        {"three quarters uncontested", kUncontestedReport, 1000, 750, 7500, 3750},
        {"no tax either way, contested report", kContestedReport, 0, 0, 0, 0},
        {"no tax either way, uncontested report", kUncontestedReport, 0, 0, 10000, 5000},
        {"a refund in this pass", kContestedReport, 1000, -100, 0, 0},
        {"more than the full tax", kUncontestedReport, 1000, 1200, 10000, 5000},
        {"tax here, none in all", kContestedReport, 0, 500, 10000, 5000},
    };
    for (const TProrationCase &c : cases) {
        state.FullNetTaxDue.Set(0, 1, c.fullTaxDue);
        state.GroupTax.Set(0, 0, c.taxDue);
        // Each case overwrites the inputs and prorates the same state again; the expectations show
        // nothing carried over between cases.
        ProrateContestedPenalties(state, c.status);
        EXPECT_EQ(ColumnCents(state, 0, 0), (std::vector<long long>{c.first, c.second})) << c.what;
        EXPECT_EQ(Cents(state.GroupPenalty.At(0, 0)), c.first + c.second) << c.what << ": no adjusted penalty";
    }
}

TEST_F(ContestedPenaltiesTest, TheTwoReportsAddUpToTheFullPenalty)
{
    state.GroupTax.Set(0, 0, 333);
    ProrateContestedPenalties(state, kContestedReport);
    const long long contested = Cents(state.GroupPenalty.At(0, 0));
    state.GroupTax.Set(0, 0, 667);
    ProrateContestedPenalties(state, kUncontestedReport);
    const long long uncontested = Cents(state.GroupPenalty.At(0, 0));
    // 333/1000 × 150 = 49.95 and 667/1000 × 150 = 100.05, which together make the full 150.00.
    EXPECT_EQ(contested, 3330 + 1665);
    EXPECT_EQ(contested + uncontested, 15000);
}

TEST_F(ContestedPenaltiesTest, AGroupTheFullPassDidNotHaveStopsTheReport)
{
    // NEW is not in FullGroupList.
    state.AddGroup(QStringLiteral("NEW"));
    try {
        ProrateContestedPenalties(state, kContestedReport);
        FAIL() << "no failure raised";
    } catch (const EFailure &failure) {
        EXPECT_EQ(failure.Message(), QStringLiteral("Unexpected error calculating contested penalties."));
    }
}

} // namespace
} // namespace lm
