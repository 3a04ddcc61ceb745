#include "common/Dates.h"
#include "findings/FindingsMessages.h"
#include "findings/Penalties.h"

#include <gtest/gtest.h>

namespace lm {
namespace {

TPenaltyOperands SomeOperands()
{
    TPenaltyOperands operands;
    operands.T = 1000;
    operands.I = 12.5L;
    operands.P = 3;
    operands.D = 10;
    operands.M = 2;
    operands.PeriodEnd = EncodeDate(2022, 3, 31);
    operands.FiledDate = EncodeDate(2022, 5, 30);
    return operands;
}

struct TFormulaCase
{
    const char *formula;
    long double expected;
};

TEST(PenaltyFormulaTest, EvaluatesEachOperatorWithTheColumnFormulaPrecedence)
{
    const TFormulaCase cases[] = {
        {"T", 1000},
        {"I", 12.5L},
        {"P", 3},
        {"D", 10},
        {"M", 2},
        {"T*.05", 50},
        {"T+I", 1012.5L},
        {"T-I", 987.5L},
        {"T/4", 250},
        {"T<500", 500},
        {"T>5000", 5000},
        {"D?T", 1000},       // guard open: D > 0
        {"(D-10)?T", 0},     // guard shut: 0 is not above 0
        {"-5?T", 0},         // the leading minus binds tighter than "?"
        {"T+I*2", 1025},     // "*" before "+"
        {"(T+I)*2", 2025},   // parentheses first
        {"T-D-M", 988},      // left to right
        {"T*.05*M<T*.25", 100},
        {"T*.05*P*D<T*.25", 250}, // "<" binds last
        {"t*5%", 5000},      // lower case is read as upper case; "%" is skipped, not a percentage
        {"1,000+T", 2000},   // "," inside a number is skipped
        {"-T", -1000},       // negative results are the caller's to drop
        {"T/0", 0},          // division by zero gives 0 here, not the blank number
        {"T/(D-10)", 0},
        {"I/(M-2)+T", 1000},
        {"A+T", 1000},       // a letter that is no operand pushes nothing
        {"1.2.3+T", 1000},   // a number that does not read is dropped
        {"", 0},             // empty formula
        {"   ", 0},
        {"T)", 0},           // unbalanced: compiles to nothing
        {"@SUMMARY", 0},     // cannot be compiled ("#")
        {"*", 0},            // operators on an empty stack read 0
    };
    for (const TFormulaCase &c : cases) {
        TFindingsMessages messages;
        const long double value = EvaluatePenaltyFormula(QString::fromLatin1(c.formula), SomeOperands(), &messages);
        EXPECT_NEAR(double(value), double(c.expected), 1e-9) << c.formula;
        EXPECT_TRUE(messages.Lines().isEmpty()) << c.formula;
    }
}

TEST(PenaltyFormulaTest, CompiledTextIsReadAsTheFormula)
{
    TFindingsMessages messages;
    EXPECT_EQ(EvaluateCompiledPenaltyFormula(QStringLiteral("T2,*I+#"), SomeOperands(), &messages), 2012.5L);
    EXPECT_EQ(EvaluateCompiledPenaltyFormula(QStringLiteral("#"), SomeOperands(), &messages), 0);
    EXPECT_EQ(EvaluateCompiledPenaltyFormula(QString(), SomeOperands(), &messages), 0);
}

TEST(PenaltyFormulaTest, MissingFiledDateIsReportedForEachDaysOrMonthsOperand)
{
    TPenaltyOperands operands = SomeOperands();
    operands.FiledDate = -kFileDateOffset;
    operands.D = 0;
    operands.M = 0;

    TFindingsMessages messages;
    EXPECT_NEAR(double(EvaluatePenaltyFormula(QStringLiteral("T*.05+M"), operands, &messages)), 50, 1e-9);
    EXPECT_EQ(messages.Lines(), QStringList{QStringLiteral("Error: No filing date specified for 03/31/22.")});

    messages.Clear();
    EXPECT_EQ(EvaluatePenaltyFormula(QStringLiteral("D+M+T"), operands, &messages), 1000);
    EXPECT_EQ(messages.Lines().size(), 2);

    messages.Clear();
    EXPECT_EQ(EvaluatePenaltyFormula(QStringLiteral("T*P"), operands, &messages), 3000);
    EXPECT_TRUE(messages.Lines().isEmpty()) << "T and P do not need a filed date";

    // Without a collector the value is still computed.
    EXPECT_EQ(EvaluatePenaltyFormula(QStringLiteral("M+T"), operands, nullptr), 1000);
}

struct TMonthsCase
{
    int fromYear, fromMonth, fromDay;
    int toYear, toMonth, toDay;
    int expected;
};

TEST(PenaltyFormulaTest, MonthsLateCountAPartMonthAsAWholeOne)
{
    const TMonthsCase cases[] = {
        {2022, 1, 20, 2022, 1, 21, 1},   // one day late
        {2022, 1, 20, 2022, 1, 20, 0},   // on the day
        {2022, 1, 20, 2022, 1, 10, 0},   // before it
        {2022, 1, 20, 2022, 2, 20, 1},
        {2022, 1, 20, 2022, 2, 21, 2},
        {2021, 12, 20, 2023, 1, 5, 13},  // over two year ends
        {2022, 1, 31, 2022, 2, 28, 1},   // a month end moves to the next month end
        {2022, 2, 28, 2022, 3, 31, 1},
        {2022, 2, 28, 2022, 4, 1, 2},
        {2022, 4, 30, 2022, 6, 30, 2},
        {2024, 1, 31, 2024, 2, 29, 1},   // leap year
        {2022, 1, 30, 2022, 2, 28, 1},   // a day past the month's end becomes its last day
        {2022, 1, 30, 2022, 3, 1, 2},
        {2000, 1, 1, 9999, 12, 31, 96000}, // as far as dates go
    };
    for (const TMonthsCase &c : cases)
        EXPECT_EQ(MonthsToReach(EncodeDate(c.fromYear, c.fromMonth, c.fromDay), EncodeDate(c.toYear, c.toMonth, c.toDay)),
                  c.expected)
            << c.fromMonth << "/" << c.fromDay << "/" << c.fromYear << " to " << c.toMonth << "/" << c.toDay << "/"
            << c.toYear;

    EXPECT_EQ(MonthsToReach(-kFileDateOffset, EncodeDate(2022, 1, 1)), 0) << "a blank date is no date";
    EXPECT_EQ(MonthsToReach(EncodeDate(2022, 1, 1), -kFileDateOffset), 0);
}

} // namespace
} // namespace lm
