/*
 * Checks that TSchedule keeps its stored column totals, display order and record length in
 * agreement with its cells through long random sequences of edits. It also checks that calls with
 * out-of-range columns or rows leave a schedule unchanged. Snapshot renders every observable part
 * of a schedule as text, so two states compare with one equality. ExpectTotalsConsistent runs
 * after every random step and on copies. MakeMixed supplies the five-column starting layout both
 * tests begin from.
 */
#include "common/Dates.h"
#include "schedule/Schedule.h"
#include "support/QtPrinting.h"
#include "support/RecordingMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <vector>

using namespace lm;

namespace {

// Everything a caller can observe of a schedule, as text.
QStringList Snapshot(const TSchedule &s)
{
    // Order: column count, row count, group-by and sort keys, then each column's definition and
    // total, then each row's flags followed by every cell's text and value.
    QStringList out;
    out << QString::number(s.ColCount()) << QString::number(s.RowCount()) << s.GroupBy() << s.SortKeys();
    for (int col = 1; col <= s.ColCount(); ++col) {
        const TColumnDef &def = s.ColumnDef(col);
        out << QString("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                   .arg(def.DataType)
                   .arg(def.Heading)
                   .arg(def.Width)
                   .arg(def.Significance)
                   .arg(def.Justification)
                   .arg(def.NoPrint)
                   .arg(def.ReadOnly)
                   .arg(def.DisplayWidth)
                   .arg(def.Formula());
        // 17 significant digits, so totals that differ only in their last bits still compare
        // unequal.
        out << QString::number(double(s.ColumnTotal(col)), 'g', 17);
    }
    for (int row = 1; row <= s.RowCount(); ++row) {
        // The row's redline flag, highlight and note.
        out << QString("%1|%2|%3").arg(s.IsRedlined(row)).arg(s.GetHighlight(row)).arg(s.GetNote(row));
        for (int col = 1; col <= s.ColCount(); ++col)
            out << s.GetCellText(col, row) << QString::number(double(s.GetCellValue(col, row)), 'g', 17);
    }
    return out;
}

// A: Name (text 8), B: Date, C: Amount (numeric), D: Flag (check box), E: Seq# (auto-increment)
void MakeMixed(TSchedule &s)
{
    s.InsertColumnOfType(1, ctText, "Name", 8);
    s.InsertColumnOfType(2, ctDate, "Date", 10);
    s.InsertColumnOfType(3, ctNumeric, "Amount", 12);
    s.InsertColumnOfType(4, ctCheckBox, "Flag", 1);
    s.InsertSequenceColumn(5);
}

// Column totals equal the sum of the cell values over the non-redlined rows. The
// tolerance only absorbs the rounding of sums taken in another order; a missed
// or doubled cell is far larger.
void ExpectTotalsConsistent(const TSchedule &s, const QString &step)
{
    for (int col = 1; col <= s.ColCount(); ++col) {
        const TColumnType type = s.ColumnType(col);
        // Columns other than numeric and check box must add nothing to any sum.
        if (type != ctNumeric && type != ctCheckBox) {
            EXPECT_EQ(s.ComputeColumnSum(col), 0) << step.toStdString();
            continue;
        }
        // magnitude starts at 1 so the tolerance never falls to zero, even when every cell is
        // zero.
        long double sum = 0, magnitude = 1;
        for (int row = 1; row <= s.RowCount(); ++row)
            if (!s.IsRedlined(row)) {
                sum += s.GetCellValue(col, row);
                magnitude += std::fabs(s.GetCellValue(col, row));
            }
        const double tolerance = double(magnitude) * 1e-12;
        // ColumnTotal is the total kept along the way, while ComputeColumnSum recomputes it from
        // the cells; both must match the sum taken here.
        EXPECT_NEAR(double(s.ColumnTotal(col)), double(sum), tolerance) << step.toStdString() << " column " << col;
        EXPECT_NEAR(double(s.ComputeColumnSum(col)), double(sum), tolerance) << step.toStdString() << " column " << col;
    }
    // The record length must equal the sum of the columns' storage sizes after any column change.
    int recordLength = 0;
    QList<int> shown;
    for (int col = 1; col <= s.ColCount(); ++col) {
        recordLength += s.ColumnDef(col).StorageSize;
        shown << s.DisplayOrder(col);
    }
    // Once sorted, the display positions must be exactly 1 to n, each used once.
    std::sort(shown.begin(), shown.end());
    for (int i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], i + 1) << step.toStdString() << ": display order is no permutation";
    EXPECT_EQ(s.RecordLength(), recordLength) << step.toStdString();
}

} // namespace

TEST(ScheduleConsistency, RandomOperationsKeepTheTotals)
{
    test::RecordingMessages messages; // no boxes from the row limit or circular checks
    // The pools mix valid and malformed input: negative forms, percentages, thousands separators,
    // division by zero, formulas typed as cell text, and plain words.
    const QStringList numbers = {"12.5", "(3.25)", "2CR", "5/0", "3*4", "10-2.5", "50%", "", "abc",
                                 "1,000", "7/4", "-0.75", "$8", "A+1", "x"};
    // Texts include valid and impossible dates, lowercase letters and a leading blank, serving
    // date and text columns and sorting.
    const QStringList texts = {"", "b", "A", " a", "zz", "01/05/2007", "1/07", "13/45/2007", "X", "yes"};
    // Formulas include running totals, an "@" command, and one that fails to compile.
    const QStringList formulas = {"", "A+1", "C-B", "C<E", "C>E", "D?C", "C$", "E$", "@SUMMARY C", "C+1)"};
    // Sort keys are one or two letters in mixed case; some letters may name no column once columns
    // are deleted.
    const QStringList keys = {"A", "c", "Cb", "dE", "e", "B", "Ac"};

    // Fixed seeds make every run take the same path, so a failure repeats at the seed and step it
    // reports.
    for (const unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        const auto pick = [&random](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };
        // Picks run from -1 to one past the last column or row, so bad indexes, including 0, reach
        // the methods alongside good ones.
        const auto anyCol = [&](const TSchedule &s) { return pick(-1, s.ColCount() + 1); };
        const auto anyRow = [&](const TSchedule &s) { return pick(-1, s.RowCount() + 1); };

        TSchedule s;
        MakeMixed(s);
        for (int i = 0; i < 6; ++i)
            s.InsertRow(s.RowCount() + 1);

        for (int step = 0; step < 400; ++step) {
            // There are 25 choices: cases 0 to 2 make setting cell text three times as likely as
            // the others, and 24 falls to the default.
            const int op = pick(0, 24);
            const int col = anyCol(s), row = anyRow(s);
            switch (op) {
            case 0:
            case 1:
            case 2: {
                const QStringList &pool = s.ColumnType(col) == ctNumeric ? numbers : texts;
                // Row 0 is replaced by 1, so the text never goes to row 0.
                s.SetCellText(col, row == 0 ? 1 : row, pool[pick(0, int(pool.size()) - 1)]);
                break;
            }
            case 3:
                // One pick in five stores HUGE_VALL; the rest are quarter steps from -100 to 100.
                s.SetCellValue(col, row, pick(0, 4) ? pick(-400, 400) / 4.0L : HUGE_VALL);
                break;
            case 4:
                s.SetChecked(col, row, pick(0, 1));
                break;
            case 5:
                s.ToggleRedline(row);
                break;
            case 6:
                // Inserts here and appends in case 16 only run below 40 rows, which bounds the
                // schedule's size.
                if (s.RowCount() < 40)
                    s.InsertRow(row);
                break;
            case 7:
                if (s.RowCount() > 3)
                    s.DeleteRows(row, row + pick(-2, 2));
                break;
            case 8:
                s.MoveRow(row, anyRow(s));
                break;
            case 9:
                s.Sort(keys[pick(0, int(keys.size()) - 1)]);
                break;
            case 10:
                if (s.ColCount() < 8)
                    s.InsertColumnOfType(pick(1, s.ColCount() + 1), TColumnType(pick(0, 3)),
                                         QString("N%1").arg(step), pick(1, 12));
                break;
            case 11:
                if (s.ColCount() > 3)
                    s.DeleteColumn(col);
                break;
            case 12:
                s.MoveColumn(col, anyCol(s));
                break;
            case 13: {
                // Rewrites a column's definition, changing its type or its width along with
                // rounding and significance, so existing cells must be carried over consistently.
                TColumnDef def = s.ColumnDef(col);
                if (pick(0, 1))
                    def.DataType = uint8_t(pick(0, 3));
                else
                    def.Width = uint16_t(pick(1, 15));
                def.RoundValue = pick(0, 1);
                def.Significance = uint8_t(pick(0, 15));
                s.SetColumnDef(col, def);
                break;
            }
            case 14:
                s.InitRow(row);
                break;
            case 15:
                s.FillCells(col, row, numbers[pick(0, int(numbers.size()) - 1)], pick(-1, 5));
                break;
            case 16:
                if (s.RowCount() < 40)
                    s.AppendRowsFrom(s, pick(0, s.RowCount() + 1), pick(0, 3), pick(0, 4));
                break;
            case 17:
                s.SetHighlight(row, pick(0, 4));
                break;
            case 18:
                s.MoveRedlinedRowsToTop();
                break;
            case 19:
                s.MoveHighlightedRowsToTop();
                break;
            case 20:
                s.SetColumnFormula(col, formulas[pick(0, int(formulas.size()) - 1)]);
                // Recomputing a single row after a formula change must still leave the totals
                // consistent, including when the formula needs the whole pass.
                s.RecalcRow(row);
                break;
            case 21:
                s.RecalcAll();
                break;
            case 22: {
                TSchedule copy;
                // A copy must pass the same checks as its source.
                copy.CopyFrom(s);
                ExpectTotalsConsistent(copy, QString("seed %1 step %2: copy").arg(seed).arg(step));
                break;
            }
            case 23:
                // The text is longer than many columns, exercising the widening path.
                s.SetCellTextWiden(col, row, texts[pick(0, int(texts.size()) - 1)] + "wider text");
                break;
            default:
                s.SetColumnFormula(col, ""); // keeps the values from growing without end
                break;
            }
            ExpectTotalsConsistent(s, QString("seed %1 step %2 op %3").arg(seed).arg(step).arg(op));
            // Stops at the first failing step, so one fault does not repeat through every later
            // step.
            if (HasFailure())
                return;
        }
        // The totals kept along the way are the ones RecalcTotals rebuilds.
        std::vector<long double> kept;
        for (int col = 1; col <= s.ColCount(); ++col)
            kept.push_back(s.ColumnTotal(col));
        s.RecalcTotals();
        for (int col = 1; col <= s.ColCount(); ++col)
            EXPECT_NEAR(double(kept[size_t(col - 1)]), double(s.ColumnTotal(col)),
                        1e-12 * (1 + std::fabs(double(s.ColumnTotal(col)))))
                << seed << " column " << col;
    }
}

TEST(ScheduleConsistency, OutOfRangeArgumentsChangeNothing)
{
    // Any message is recorded here, and the test ends by requiring none.
    test::RecordingMessages messages;
    TSchedule s;
    MakeMixed(s);
    // Two rows: one with a name, date, amount and flag text, and one with blanks.
    for (const QStringList &cells : {QStringList{"one", "1/5/07", "10", "x"}, QStringList{"two", "", "2.5", ""}}) {
        int row = 0;
        ASSERT_TRUE(s.AppendRow(row));
        for (int c = 0; c < cells.size(); ++c)
            s.SetCellText(c + 1, row, cells[c]);
    }
    s.SetNote(1, "note");
    s.SetHighlight(2, 1);
    s.SetColumnFormula(3, "E*2");
    s.SetGroupBy("A");
    // Cleared so that a change made by any bad call shows up in Modified() at the end.
    s.SetModified(false);
    const QStringList before = Snapshot(s);

    // 0 and 6 lie just outside the five columns, 26 and 27 past the letter range, and the int
    // limits are the extremes.
    const int badCols[] = {INT_MIN, -1, 0, 6, 26, 27, INT_MAX};
    const int badRows[] = {INT_MIN, -1, 3, INT_MAX};
    TColumnDef def;
    def.DataType = ctNumeric;
    for (const int col : badCols) {
        for (const int row : {1, 2}) {
            s.SetCellText(col, row, "99");
            s.SetCellValue(col, row, 99);
            s.SetDate(col, row, 99);
            s.SetChecked(col, row, true);
            s.FillCells(col, row, "99", 2);
            s.SetCellTextWiden(col, row, "a text wider than any column");
            // For column 0, GetCellText returns the row number. Every other bad column reads as
            // empty, zero, unchecked and today's date.
            EXPECT_EQ(s.GetCellText(col, row), col == 0 ? QString::number(row) : QString()) << col;
            EXPECT_EQ(s.GetCellValue(col, row), 0) << col;
            EXPECT_FALSE(s.GetChecked(col, row)) << col;
            EXPECT_EQ(s.GetDate(col, row), Today()) << col;
            EXPECT_EQ(s.GetCellDisplayText(col, row), s.GetCellText(col, row)) << col;
        }
        // Row 0 addresses the heading.
        s.SetCellText(col, 0, "Heading");
        s.DeleteColumn(col);
        s.MoveColumn(col, 1);
        s.MoveColumn(1, col);
        s.SetColumnDef(col, def);
        s.SetColumnHeading(col, "H");
        s.SetColumnFormula(col, "A");
        s.SetColumnWidth(col, 5);
        s.SetJustification(col, jRight);
        s.SetSignificance(col, csTaxMeasure);
        s.SetNoPrint(col, true);
        s.SetColumnReadOnly(col, true);
        s.SetDisplayWidth(col, 40);
        s.RecalcColumn(col);
        EXPECT_EQ(s.ColumnType(col), ctNone) << col;
        EXPECT_EQ(s.ColumnDef(col).Heading, "") << col;
        EXPECT_EQ(s.ColumnHeading(col), "") << col;
        EXPECT_EQ(s.HeadingLine(col, 1), "") << col;
        EXPECT_EQ(s.HeadingLineCount(col), 0) << col;
        EXPECT_FALSE(s.IsColumnVisible(col)) << col;
        EXPECT_EQ(s.LookupValue("one", 1, col), col == 0 ? "1" : "") << col; // column 0 holds row numbers
        // With no column to take a format from, 1.5 is shown with two decimals.
        EXPECT_EQ(s.FormatNumber(col, 1.5L), "1.50") << col;
        EXPECT_EQ(s.ColumnTotal(col), 0) << col;
        EXPECT_EQ(s.TotalText(col), "") << col;
        // Column 0 gives "0" as its subtotal text at level 0.
        EXPECT_EQ(s.SubtotalText(col, 0), col == 0 ? "0" : "") << col;
        int found = -1;
        EXPECT_FALSE(s.BinarySearch(col, "one", found)) << col;
        EXPECT_FALSE(s.FindLastEqualMulti({1, col}, {"one", "x"}, found)) << col;
        int width = 0, justification = 0;
        bool separator = false;
        EXPECT_FALSE(s.PrintColumnLayout(col, width, separator, justification)) << col;
    }
    // Row 0 is left out, and 3 is one past the two rows.
    for (const int row : badRows) {
        for (const int col : {1, 2, 3, 4}) {
            s.SetCellText(col, row, "99");
            s.SetCellValue(col, row, 99);
            s.SetDate(col, row, 99);
            s.SetChecked(col, row, true);
            s.FillCells(col, row, "99", 2);
            EXPECT_EQ(s.GetCellText(col, row), "") << row;
            EXPECT_EQ(s.GetCellValue(col, row), 0) << row;
        }
        // Inserting or appending at row 3 would be a valid append, so 4 is used instead.
        s.InsertRow(row == 3 ? 4 : row);
        s.MoveRow(row, 1);
        s.MoveRow(1, row);
        s.InitRow(row);
        s.ToggleRedline(row);
        s.SetHighlight(row, 2);
        s.SetNote(row, "x");
        s.AppendNoteLine(row, "x");
        s.RecalcRow(row);
        s.AppendRowsFrom(s, row == 3 ? 4 : row, 1, 1);
        EXPECT_EQ(s.RowTaxCode(1, row), "") << row;
        EXPECT_EQ(s.RowTaxCode(row, 1), "") << row;
        EXPECT_FALSE(s.IsRowBlank(row)) << row;
        EXPECT_FALSE(s.HasNote(row)) << row;
        EXPECT_EQ(s.GetNote(row), "") << row;
        EXPECT_EQ(s.HighlightColour(row), 0xFFFFFFu) << row;
        // Column C reads as 0 on a bad row, so "C1,+#" gives 0+1 = 1.
        EXPECT_EQ(s.EvaluateFormula("C1,+#", row), 1) << row;
    }
    // Must all be ignored: row ranges that start or end outside the rows, highlights of 5 and -1,
    // a zero fill count, out-of-range subtotal levels, and a sort on a column F that does not
    // exist.
    s.DeleteRows(3, INT_MAX);
    s.DeleteRows(INT_MIN, 0);
    s.SetHighlight(1, 5);
    s.SetHighlight(1, -1);
    s.FillCells(1, 1, "99", 0);
    s.RollUpSubtotalLevel(-1);
    s.RollUpSubtotalLevel(INT_MAX);
    EXPECT_EQ(s.SubtotalText(1, INT_MIN), "");
    EXPECT_EQ(s.SubtotalText(1, INT_MAX), "");
    EXPECT_FALSE(s.Sort("F"));

    // Nothing observable changed, the modified flag is still clear, and no message was shown.
    EXPECT_EQ(Snapshot(s), before);
    EXPECT_FALSE(s.Modified());
    EXPECT_TRUE(messages.Empty());

    // A count past the end fills to the last row, however large it is.
    s.FillCells(1, 2, "z", INT_MAX);
    // Filling from row 2 runs downward only, so row 1 keeps its text.
    EXPECT_EQ(s.GetCellText(1, 2), "z");
    EXPECT_EQ(s.GetCellText(1, 1), "one");
}
