/*
 * Tests the column formula language. CompileFormula turns infix text into a postfix string in
 * which numbers end with "," and "#" ends the formula. EvaluateCompiledFormula runs that string
 * with a callback that supplies each column's value. TSchedule applies formulas to whole columns
 * through SetColumnFormula followed by RecalcAll or RecalcRow. The schedule cases cover running
 * totals ("$"), column totals ("!"), redlined rows, the circular check, and the rewriting of
 * letters when columns are deleted or moved.
 */
#include "common/Dates.h"
#include "common/Money.h"
#include "schedule/ColumnDef.h"
#include "schedule/Formula.h"
#include "schedule/Schedule.h"
#include "support/RecordingMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

namespace lm {
namespace {

// Values of columns A, B, C, … for evaluating outside a schedule.
long double Evaluate(const QString &formula, const std::vector<long double> &values)
{
    // Zero-initialized, so any column past the given values reads as 0; "Z+1" with no values gives
    // 1.
    std::array<long double, 26> columns{};
    std::copy(values.begin(), values.end(), columns.begin());
    // The callback gets a 1-based column number, so column A is index 0.
    return EvaluateCompiledFormula(CompileFormula(formula), [&columns](int col) { return columns[col - 1]; });
}

// A schedule of numeric columns with the given rows of values, column A first.
void FillNumeric(TSchedule &s, int columns, std::initializer_list<std::initializer_list<long double>> rows)
{
    // Headings are the column letters: column 1 is headed "A", column 2 "B", and so on.
    for (int col = 1; col <= columns; ++col)
        ASSERT_TRUE(s.InsertColumnOfType(col, ctNumeric, QString(QChar(u'A' + col - 1)), 10));
    for (const auto &values : rows) {
        int row = 0;
        // AppendRow writes the number of the new row into `row`.
        ASSERT_TRUE(s.AppendRow(row));
        int col = 1;
        // Cells past the end of a shorter value list are left as the new row has them.
        for (const long double v : values)
            s.SetCellValue(col++, row, v);
    }
}

TEST(FormulaCompile, PostfixTexts)
{
    const struct {
        const char *formula;
        const char *compiled;
    } cases[] = {
        {"A+B*2", "AB2,*+#"},
        {"(A+B)*2", "AB+2,*#"},
        {"-5", "0,5,-#"},
        {"(-A)", "0,A-#"},
        {"a+b", "AB+#"},
        {"a+\u0131", "A+#"}, // a dotless i is no column letter
        {"5\u00DF", "5,#"},
        {"A>B<C", "AB>C<#"},
        {"A-B-C", "AB-C-#"},
        {"C?D*0.06", "CD0.06,*?#"},
        {"$1,000 + A%", "1000,A+#"},
        {"A*-1", "A*1,-#"},
        {"(A+B", "AB+(#"},
        {"@", "#"},
        {"@SUMMARY A", "#"},
        {"", "#"},
        {"A+B)", ""},
        {")", ""},
    };
    // "A+B*2" keeps both operands before "*" and then "+", so "*" binds tighter. A unary minus
    // becomes a subtraction from 0, and "$", "," and "%" are dropped from the text. An unclosed
    // "(" stays in the output, an "@" command or empty text compiles to just "#", and an unmatched
    // ")" gives an empty string.
    for (const auto &c : cases)
        EXPECT_EQ(CompileFormula(QString::fromLatin1(c.formula)), QString::fromLatin1(c.compiled)) << c.formula;
}

TEST(FormulaEvaluate, OperatorsAndPrecedence)
{
    // ">" and "<" pick the larger and the smaller operand: "A>B<C" with 1, 5, 3 is max(1,5)=5,
    // then min(5,3)=3. "A?B" gives B only when A is above zero, so both 0 and -1 give 0.
    const struct {
        const char *formula;
        std::vector<long double> values;
        double expected;
    } cases[] = {
        {"A+B*C", {1, 2, 3}, 7},
        {"(A+B)*C", {1, 2, 3}, 9},
        {"A-B-C", {1, 2, 3}, -4},
        {"A/B/C", {12, 2, 3}, 2},
        {"-A", {5}, -5},
        {"(-A)*2", {5}, -10},
        {"A?B", {0, 7}, 0},
        {"A?B", {0.01L, 7}, 7},
        {"A?B", {-1, 7}, 0},
        {"A>B<C", {1, 5, 3}, 3},
        {"A>B<C", {1, 2, 3}, 2},
        {"A>B<C", {7, 2, 3}, 3},
        {"A>0", {-4}, 0},
        {"B*0.06", {0, 200}, 12},
        {"Z+1", {}, 1},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(double(Evaluate(QString::fromLatin1(c.formula), c.values)), c.expected, 1e-12) << c.formula;
}

TEST(FormulaEvaluate, DivisionByZeroGivesBlank)
{
    // A zero column value and a zero literal both divide to the blank number.
    EXPECT_EQ(Evaluate("A/B", {5, 0}), kBlankNumber);
    EXPECT_EQ(Evaluate("5/0", {}), kBlankNumber);
}

TEST(FormulaEvaluate, MissingOperandReadsAsZero)
{
    // A*-1 is (0 × A) - 1, not a negative factor.
    EXPECT_EQ(Evaluate("A*-1", {5}), -1);
    // "A+" has a single operand; the missing one counts as 0, giving 5.
    EXPECT_EQ(Evaluate("A+", {5}), 5);
    // 1.2.3 is no number: nothing is pushed.
    EXPECT_EQ(Evaluate("1.2.3", {}), 0);
    EXPECT_EQ(Evaluate("1.2.3+A", {4}), 4);
    // A compiled string holding only the end mark, or nothing at all, evaluates to 0.
    EXPECT_EQ(EvaluateCompiledFormula("#", [](int) { return 9.0L; }), 0);
    EXPECT_EQ(EvaluateCompiledFormula("", [](int) { return 9.0L; }), 0);
}

TEST(FormulaEvaluate, StackHoldsAtMost25Values)
{
    const auto columnNumber = [](int col) { return (long double)col; };
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // A through Y read as 1 through 25, so 25 operands and 24 additions give 1+2+…+25 = 325.
    // Pushing a 26th value makes the whole result 0.
    EXPECT_EQ(EvaluateCompiledFormula(letters.left(25) + QString(24, u'+') + u'#', columnNumber), 325);
    EXPECT_EQ(EvaluateCompiledFormula(letters + QString(25, u'+') + u'#', columnNumber), 0);

    // Each "X+(" nests one level: 25 pending operands still compile, 26 do not.
    const auto nested = [&letters](int operands) {
        QString text;
        for (int i = 0; i < operands - 1; ++i)
            text += letters.at(i) + QStringLiteral("+(");
        return text + letters.at(operands - 1) + QString(operands - 1, u')');
    };
    EXPECT_EQ(EvaluateCompiledFormula(CompileFormula(nested(25)), columnNumber), 325);
    // With 26 pending operands, compilation gives up and yields only the end mark.
    EXPECT_EQ(CompileFormula(nested(26)), "#");
}

TEST(FormulaRemap, LettersFollowTheMap)
{
    // The map is indexed by letter position. Position 2 (C) holds "0", so references to C become
    // the number 0, and D through Z each shift one letter down.
    const QString deleteC = QStringLiteral("AB0CDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(RemapFormulaLetters("C+D", deleteC), "0+C");
    // The "!" and "$" suffixes stay attached to the renamed letter.
    EXPECT_EQ(RemapFormulaLetters("B!*0.5+E$", deleteC), "B!*0.5+D$");
    // Letters inside an "@" command are left as written.
    EXPECT_EQ(RemapFormulaLetters("@LOOKUP C", deleteC), "@LOOKUP C");
}

TEST(FormulaColumnDef, FormulaKeeps41Characters)
{
    const QString formula = QStringLiteral("a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+q+r+s+t+u");
    ASSERT_EQ(formula.size(), 41);
    TColumnDef def;
    // 42 characters go in. Only the first 41 are kept, upper-cased, and stored as 30 in the first
    // part and 11 in the second.
    def.SetFormula(formula + u'v');
    EXPECT_EQ(def.Formula(), formula.toUpper());
    EXPECT_EQ(def.FormulaPart1.size(), 30);
    EXPECT_EQ(def.FormulaPart2.size(), 11);
}

TEST(FormulaSchedule, RunningTotalSkipsRedlinedAmounts)
{
    TSchedule s;
    FillNumeric(s, 2, {{10}, {20}, {30}});
    // Row 2 is redlined. The running total reads 10 for row 1, stays 10 on row 2 (its 20 is not
    // added), and reaches 10+30 = 40 on row 3. The column total of 10+40 = 50 leaves out row 2.
    s.ToggleRedline(2);
    s.SetColumnFormula(2, "A$");
    s.RecalcAll();
    EXPECT_EQ(s.GetCellValue(2, 1), 10);
    EXPECT_EQ(s.GetCellValue(2, 2), 10);
    EXPECT_EQ(s.GetCellValue(2, 3), 40);
    EXPECT_EQ(s.ColumnTotal(2), 50);
}

TEST(FormulaSchedule, ColumnTotalsUseNonRedlinedRows)
{
    TSchedule s;
    FillNumeric(s, 3, {{0, 50}, {0, 150}, {0, 100}});
    s.ToggleRedline(3);
    // B! expands to 50+150 = 200, leaving out the 100 of redlined row 3. A lowercase letter is
    // kept as written, and A! becomes 0.
    EXPECT_EQ(s.ExpandColumnTotals("B/B!"), "B/200");
    EXPECT_EQ(s.ExpandColumnTotals("b/b!+A!"), "b/200+0");
    s.SetColumnFormula(3, "B/B!");
    s.RecalcAll();
    // The redlined row is still computed: 100/200 = 0.5.
    EXPECT_EQ(s.GetCellValue(3, 1), 0.25L);
    EXPECT_EQ(s.GetCellValue(3, 2), 0.75L);
    EXPECT_EQ(s.GetCellValue(3, 3), 0.5L);
}

TEST(FormulaSchedule, ExpandedTotalsReadBackAsNumbers)
{
    TSchedule s;
    FillNumeric(s, 2, {{-50, 1e20L}, {-150, 0}});
    // A negative total is written as a subtraction from zero in parentheses, and a large one as
    // plain digits with no exponent, so both compile back to numbers.
    EXPECT_EQ(s.ExpandColumnTotals("A!"), "(0-200)");
    EXPECT_EQ(s.ExpandColumnTotals("B!"), "100000000000000000000");
    s.SetColumnFormula(2, "A/A!");
    s.RecalcAll();
    // -50 / -200 = 0.25 and -150 / -200 = 0.75.
    EXPECT_EQ(s.GetCellValue(2, 1), 0.25L);
    EXPECT_EQ(s.GetCellValue(2, 2), 0.75L);
    EXPECT_EQ(s.ExpandColumnTotals("!A!"), "!A!");
}

TEST(FormulaSchedule, DateColumnReceivesDates)
{
    TSchedule s;
    ASSERT_TRUE(s.InsertColumnOfType(1, ctDate, "Invoiced", 10));
    ASSERT_TRUE(s.InsertColumnOfType(2, ctDate, "Due", 10));
    int row = 0;
    ASSERT_TRUE(s.AppendRow(row));
    s.SetDate(1, row, EncodeDate(2007, 1, 5));
    s.SetColumnFormula(2, "A+30");
    s.RecalcAll();
    // Adding 30 to a date column moves it 30 days on, across the month end.
    EXPECT_EQ(s.GetDate(2, row), EncodeDate(2007, 2, 4));
}

TEST(FormulaSchedule, UnevaluableFormulasKeepTheCells)
{
    TSchedule s;
    FillNumeric(s, 3, {{1, 7, 8}});
    ASSERT_TRUE(s.InsertColumnOfType(4, ctText, "Note", 10));
    s.SetCellText(4, 1, "kept");
    s.SetColumnFormula(2, "A+1)");
    s.SetColumnFormula(3, "@SUMMARY A");
    s.SetColumnFormula(4, "A*2");
    // A formula that fails to compile, an "@" command, and a formula on a text column all leave
    // the existing cell contents alone.
    s.RecalcAll();
    EXPECT_EQ(s.GetCellValue(2, 1), 7);
    EXPECT_EQ(s.GetCellValue(3, 1), 8);
    EXPECT_EQ(s.GetCellText(4, 1), "kept");
}

TEST(FormulaSchedule, RecalcAllIsOnePassInDisplayOrder)
{
    TSchedule s;
    // Columns E, F and G start with no values, and D starts at 100 in every row.
    FillNumeric(s, 7, {{1, 0, 0, 100}, {2, 0, 0, 100}, {3, 0, 0, 100}});
    s.SetColumnFormula(2, "A*2");
    s.SetColumnFormula(3, "B+D"); // D is further right: its values from before the pass
    s.SetColumnFormula(4, "A+1");
    s.SetColumnFormula(5, "C!");  // the total of C as just computed
    s.SetColumnFormula(6, "E$");
    s.SetColumnFormula(7, "F+C");
    s.RecalcAll();
    // Row 1 traced: B=1*2=2, C=B+D=2+100 (D's old value)=102, D=1+1=2, E=C!=102+104+106=312, F is
    // the running total of E=312, and G=312+102=414.
    const long double expected[3][7] = {
        {1, 2, 102, 2, 312, 312, 414},
        {2, 4, 104, 3, 312, 624, 728},
        {3, 6, 106, 4, 312, 936, 1042},
    };
    for (int row = 1; row <= 3; ++row)
        for (int col = 1; col <= 7; ++col)
            EXPECT_EQ(s.GetCellValue(col, row), expected[row - 1][col - 1]) << "column " << col << " row " << row;
    EXPECT_EQ(s.ColumnTotal(7), 414 + 728 + 1042);
    // D's new values sum to 2+3+4 = 9, so the totals are rebuilt after the pass.
    EXPECT_EQ(s.ColumnTotal(4), 9);
}

TEST(FormulaSchedule, RecalcRowComputesOneRowUnlessTotalsAreNeeded)
{
    TSchedule s;
    FillNumeric(s, 2, {{1, 0}, {2, 0}});
    s.SetColumnFormula(2, "A*2");
    // False means only row 2 was computed, so row 1 keeps its 0.
    EXPECT_FALSE(s.RecalcRow(2));
    EXPECT_EQ(s.GetCellValue(2, 1), 0);
    EXPECT_EQ(s.GetCellValue(2, 2), 4);

    s.SetColumnFormula(2, "A$");
    // A running total needs the other rows, so RecalcRow runs the whole pass and returns true,
    // giving 1 and then 1+2 = 3.
    EXPECT_TRUE(s.RecalcRow(2));
    EXPECT_EQ(s.GetCellValue(2, 1), 1);
    EXPECT_EQ(s.GetCellValue(2, 2), 3);

    // An editor command is never evaluated, but its "$" still asks for the whole pass.
    s.SetColumnFormula(2, "@TOKEN A$");
    s.SetCellValue(2, 1, 9);
    EXPECT_TRUE(s.RecalcRow(1));
    EXPECT_EQ(s.GetCellValue(2, 1), 9);
}

TEST(FormulaSchedule, CircularReferences)
{
    const struct {
        const char *a;
        const char *b;
        bool circular;
    } cases[] = {
        {"B+C", "A*2", true},
        {"B+C", "C", false},
        {"A+1", "", true},
        {"B$", "A!", true},
        {"B+C", "@SUMMARY A", false},
        {"@LOOKUP A", "", false},
    };
    // Each case gives formulas to A and B and checks A's formula. "B$" and "A!" still count as
    // references, while letters after "@" do not.
    for (const auto &c : cases) {
        test::RecordingMessages msgs;
        TSchedule s;
        FillNumeric(s, 3, {});
        s.SetColumnFormula(1, c.a);
        s.SetColumnFormula(2, c.b);
        EXPECT_EQ(s.CheckCircularReference(s.GetColumnFormula(1)), c.circular) << c.a << " / " << c.b;
        // A circular result raises exactly one warning with this text, and no warning otherwise.
        EXPECT_EQ(msgs.warnings, c.circular ? QStringList{"Circular column reference."} : QStringList())
            << c.a << " / " << c.b;
    }
}

TEST(FormulaSchedule, DoublingChainsAreDecidedAtOnce)
{
    // Column k refers twice to column k+1: the letters double at every level,
    // which a check that expands the text itself would never finish.
    test::RecordingMessages msgs;
    TSchedule s;
    FillNumeric(s, 25, {});
    // Columns A through X each refer twice to the next column. Y has no formula, so the chain ends
    // there.
    for (int col = 1; col < 25; ++col) {
        const QChar next(u'A' + col);
        s.SetColumnFormula(col, QString(next) + u'+' + next);
    }
    EXPECT_FALSE(s.CheckCircularReference(s.GetColumnFormula(1)));
    // Giving Y the formula "A" closes the loop.
    s.SetColumnFormula(25, "A");
    EXPECT_TRUE(s.CheckCircularReference(s.GetColumnFormula(1)));
    // The warning is raised once, even though many paths lead back.
    EXPECT_EQ(msgs.warnings, QStringList{"Circular column reference."});
}

TEST(FormulaSchedule, DeletingAColumnRewritesFormulas)
{
    TSchedule s;
    FillNumeric(s, 5, {});
    s.SetColumnFormula(5, "C+D");
    // Deleting C turns E's reference to C into 0 and its reference to D into C, and E itself
    // becomes column 4.
    s.DeleteColumn(3);
    EXPECT_EQ(s.GetColumnFormula(4), "0+C");
}

TEST(FormulaSchedule, MovingAColumnRewritesFormulas)
{
    TSchedule s;
    FillNumeric(s, 6, {});
    s.SetColumnFormula(6, "B*2");
    // Column B moves to position 5 and C through E shift left, so F's reference to B now names E.
    s.MoveColumn(2, 5);
    EXPECT_EQ(s.ColumnHeading(5), "B");
    EXPECT_EQ(s.GetColumnFormula(6), "E*2");
}

} // namespace
} // namespace lm
