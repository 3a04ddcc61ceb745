/*
 * Exercises the grid commands of TScheduleEditModel against a schedule bound through the
 * EditModelTest fixture: clipboard copy and paste, fill, ditto and repeat, case conversion,
 * inserting, deleting, splitting, joining and moving rows and columns, column definition changes
 * with formulas, find and replace, and auto-completion lookups. Each test binds rows of cell
 * texts, drives the model, then reads the results back through the schedule, the model's current
 * cell and the fixture's record of questions, warnings and errors. Answers to questions are queued
 * before the command runs. As the assertions show, the bound schedule has five columns: text
 * column Name of width 20, totalled numeric Amount, a third column, a fourth column whose cells
 * read X or blank, and a read-only last column headed Code. Many tests end with Undo to prove the
 * command was recorded as one step and that Modified returns to false.
 */
#include "editor/EditModelFixture.h"

#include <algorithm>

using namespace lm;
using namespace lm::test;

namespace {

// Reads column col top to bottom, rows 1 to RowCount, so a schedule with no rows gives an empty
// list.
QStringList Column(const TSchedule &s, int col)
{
    QStringList texts;
    for (int row = 1; row <= s.RowCount(); ++row)
        texts << s.GetCellText(col, row);
    return texts;
}

} // namespace

// The selection spans columns 2 to 4 on rows 1 and 2, and each cell is written as its display
// text. Row 1 gives "1.00", an empty date and "X". Row 2 gives "2.00", empty and a single space
// for the unset fourth column. Rows are joined by CR LF with no break after the last one.
TEST_F(EditModelTest, CopyGivesLinesOfTabSeparatedCellsJoinedByCrLf)
{
    Bind({{"a", "1", "", "X"}, {"b", "2"}, {"c", "3"}});
    model.SetCurrentCell(2, 1);
    model.SetSelection(TGridRect{2, 1, 4, 2});
    EXPECT_EQ(model.SelectionAsText(), "1.00\t\tX\r\n2.00\t\t ");
}

// The trailing lone LF ends the second line without starting a third, so only rows 2 and 3 are
// written. The selection then covers exactly the pasted block, columns 1 to 2 and rows 2 to 3.
TEST_F(EditModelTest, PasteWithinTheGridAsksNothing)
{
    Bind({{"a"}, {"b"}, {"c"}});
    model.SetCurrentCell(1, 2);
    model.Paste("x\t5\r\ny\t6\n");
    EXPECT_TRUE(messages.questions.isEmpty());
    EXPECT_EQ(Column(schedule, 1), QStringList({"a", "x", "y"}));
    EXPECT_EQ(Column(schedule, 2), QStringList({"", "5.00", "6.00"}));
    const TGridRect sel = model.Selection();
    EXPECT_EQ(sel.Left, 1);
    EXPECT_EQ(sel.Top, 2);
    EXPECT_EQ(sel.Right, 2);
    EXPECT_EQ(sel.Bottom, 3);
}

// Three lines pasted from row 2 of a three-row schedule need rows 2 to 4. The one extra row is
// declined, so lines one and two are written and "three" is dropped.
TEST_F(EditModelTest, PastePastTheLastRowCancelledWritesTheLinesThatFit)
{
    Bind({{"a"}, {"b"}, {"c"}});
    model.SetCurrentCell(1, 2);
    messages.answers = {false};
    model.Paste("one\r\ntwo\r\nthree");
    EXPECT_EQ(messages.questions, QStringList({"Expand schedule vertically?"}));
    EXPECT_EQ(Column(schedule, 1), QStringList({"a", "one", "two"}));
}

// Four lines from row 2 need rows 2 to 5, which adds two rows. A single Undo removes both rows and
// restores "b" and "c", which shows the growth and the writes form one step.
TEST_F(EditModelTest, PastePastTheLastRowAgreedAddsRows)
{
    Bind({{"a"}, {"b"}, {"c"}});
    model.SetCurrentCell(1, 2);
    messages.answers = {true};
    model.Paste("one\r\ntwo\r\nthree\r\nfour");
    EXPECT_EQ(Column(schedule, 1), QStringList({"a", "one", "two", "three", "four"}));
    model.Undo();
    EXPECT_EQ(Column(schedule, 1), QStringList({"a", "b", "c"}));
    EXPECT_FALSE(schedule.Modified());
}

// The second line has four fields (empty, empty, newer, newest), so from column 4 the paste
// reaches column 7, two past the last. The schedule is asked once and gains text columns of width
// 20.
TEST_F(EditModelTest, PastePastTheLastColumnAsksOnceAndAppendsTextColumns)
{
    Bind({{"a"}, {"b"}});
    model.SetCurrentCell(4, 1);
    messages.answers = {true};
    model.Paste(" \tK\tnew\r\n\t\tnewer\tnewest");
    EXPECT_EQ(messages.questions, QStringList({"Expand schedule horizontally?"}));
    ASSERT_EQ(schedule.ColCount(), 7);
    EXPECT_EQ(schedule.ColumnType(6), ctText);
    EXPECT_EQ(schedule.Width(6), 20);
    EXPECT_EQ(schedule.GetCellText(5, 1), ""); // read-only column E keeps its empty cell
    EXPECT_EQ(Column(schedule, 6), QStringList({"new", "newer"}));
    EXPECT_EQ(Column(schedule, 7), QStringList({"", "newest"}));
    model.Undo();
    EXPECT_EQ(schedule.ColCount(), 5);
    EXPECT_FALSE(schedule.Modified());
}

// No answer is queued and the test expects that to count as a refusal. Fields past column 5 are
// dropped, while column 4 still receives "X" and the single space.
TEST_F(EditModelTest, PastePastTheLastColumnRefusedDropsTheFields)
{
    Bind({{"a"}, {"b"}});
    model.SetCurrentCell(4, 1);
    model.Paste("X\tK\tnew\r\n \tK\tnewer");
    EXPECT_EQ(messages.questions, QStringList({"Expand schedule horizontally?"}));
    EXPECT_EQ(schedule.ColCount(), 5);
    EXPECT_EQ(Column(schedule, 4), QStringList({"X", " "}));
}

// The paste starts at the default current cell, row 1, column 1. "x" plus a trailing tab gives one
// field, so Amount keeps 1.00. The empty second line leaves row 2 alone. "\t9" writes an empty
// Name over "c" and 9.00 into Amount.
TEST_F(EditModelTest, AnEmptyLineWritesNothingAndATrailingTabAddsNoField)
{
    Bind({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    model.Paste("x\t\r\n\r\n\t9");
    EXPECT_EQ(Column(schedule, 1), QStringList({"x", "b", ""}));
    EXPECT_EQ(Column(schedule, 2), QStringList({"1.00", "2.00", "9.00"}));
}

// The selection rows 2 to 3 take the value from its top row, so row 3 becomes "b". After the
// current cell moves to row 1, the second fill reaches down to row 4. Undo then reverts only that
// second fill.
TEST_F(EditModelTest, FillDownFromTheTopOfTheSelection)
{
    Bind({{"a"}, {"b"}, {"c"}, {"d"}});
    model.SetCurrentCell(1, 2);
    model.SetSelection(TGridRect{1, 2, 1, 3});
    model.FillDown();
    EXPECT_EQ(Column(schedule, 1), QStringList({"a", "b", "b", "d"}));
    model.SetCurrentCell(1, 1);
    model.FillDown();
    EXPECT_EQ(Column(schedule, 1), QStringList({"a", "a", "a", "a"}));
    model.Undo();
    EXPECT_EQ(Column(schedule, 1), QStringList({"a", "b", "b", "d"}));
}

// With no row above there is nothing to copy, the caret stays in column 1, and no undo step is
// recorded.
TEST_F(EditModelTest, DittoDoesNothingInRowOne)
{
    Bind({{"a"}, {"b"}});
    model.SetCurrentCell(1, 1);
    model.Ditto();
    EXPECT_EQ(Column(schedule, 1), QStringList({"a", "b"}));
    EXPECT_EQ(model.CurrentCol(), 1);
    EXPECT_FALSE(model.CanUndo());
}

// Each Ditto copies the cell directly above and moves one column right. The second call therefore
// copies the numeric 5, which shows as 5.00.
TEST_F(EditModelTest, DittoCopiesTheCellAboveAndAdvances)
{
    Bind({{"Florence", "5"}, {"", ""}});
    model.SetCurrentCell(1, 2);
    model.Ditto();
    EXPECT_EQ(schedule.GetCellText(1, 2), "Florence");
    EXPECT_EQ(model.CurrentCol(), 2);
    model.Ditto();
    EXPECT_EQ(schedule.GetCellText(2, 2), "5.00");
}

// With caret position 2 the first two typed characters "Fa" are kept and the rest comes from the
// cell above starting at the same index ("orence"), giving "Faorence".
TEST_F(EditModelTest, DittoKeepsWhatWasTypedBeforeTheCaret)
{
    Bind({{"Florence"}, {""}});
    model.SetCurrentCell(1, 2);
    model.Ditto("Fax", 2);
    EXPECT_EQ(schedule.GetCellText(1, 2), "Faorence");
}

// Column 1 has no column to its left, so nothing changes and no undo step is recorded.
TEST_F(EditModelTest, RepeatDoesNothingInColumnOne)
{
    Bind({{"a", "1"}});
    model.SetCurrentCell(1, 1);
    model.Repeat();
    EXPECT_EQ(schedule.GetCellText(1, 1), "a");
    EXPECT_FALSE(model.CanUndo());
}

// Column 5 is made writable so Repeat can write into it. The x key on the fourth column of row 1
// stores "X". Repeat copies column 4 into column 5 for rows 1 and 2, giving "X" and empty. The
// current row then moves to row 3, just below the selection. At the last row it cannot move
// further and stays on 3.
TEST_F(EditModelTest, RepeatCopiesTheLeftColumnAndMovesBelowTheSelection)
{
    Bind({{"a", "", "", "", ""}, {"b"}, {"c"}});
    schedule.SetColumnReadOnly(5, false);
    model.SetCurrentCell(5, 1);
    model.SetSelection(TGridRect{5, 1, 5, 2});
    model.CheckBoxKey(4, 1, u'x');
    model.Repeat();
    EXPECT_EQ(Column(schedule, 5), QStringList({"X", "", ""}));
    EXPECT_EQ(model.CurrentRow(), 3);
    model.SetSelection(TGridRect{5, 3, 5, 3});
    model.Repeat();
    EXPECT_EQ(model.CurrentRow(), 3); // the last row stays current
}

// One case-conversion case: the mode, a cell's text before conversion, and the text expected
// after.
struct CaseConversion
{
    TCaseMode mode;
    const char *before;
    const char *after;
};

class ConvertCaseTest : public EditModelTest, public ::testing::WithParamInterface<CaseConversion>
{
};

TEST_P(ConvertCaseTest, RewritesTheTexts)
{
    const CaseConversion &c = GetParam();
    Bind({{c.before}});
    model.ConvertCase(c.mode);
    EXPECT_EQ(schedule.GetCellText(1, 1), c.after);
}

// The Capitalize cases show the word rule. Letters are lowered, then a letter is raised after a
// space, hyphen, period or comma, but not after an apostrophe, backtick or digit. So "2nd-hand"
// becomes "2nd-Hand" and "o`neil" becomes "O`neil".
INSTANTIATE_TEST_SUITE_P(
    Modes, ConvertCaseTest,
    ::testing::Values(CaseConversion{TCaseMode::Upper, "Acme co.", "ACME CO."},
                      CaseConversion{TCaseMode::Lower, "ACME Co.", "acme co."},
                      CaseConversion{TCaseMode::Capitalize, "mcDONALD's 2nd-hand", "Mcdonald's 2nd-Hand"},
                      CaseConversion{TCaseMode::Capitalize, "o`neil and o'brien", "O`neil And O'brien"},
                      CaseConversion{TCaseMode::Capitalize, "x.y,z  w", "X.Y,Z  W"}));

// A selection only one row high still converts every row of its columns. The numeric column keeps
// its stored 1.234 exactly rather than the displayed 1.23.
TEST_F(EditModelTest, ConvertCaseCoversEveryRowForASingleRowSelectionAndLeavesNumbersExact)
{
    Bind({{"ab", "1.234"}, {"cd", "2"}});
    model.SetSelection(TGridRect{1, 1, 2, 1});
    model.ConvertCase(TCaseMode::Upper);
    EXPECT_EQ(Column(schedule, 1), QStringList({"AB", "CD"}));
    EXPECT_EQ(double(schedule.GetCellValue(2, 1)), 1.234);
    model.Undo();
    EXPECT_EQ(Column(schedule, 1), QStringList({"ab", "cd"}));
}

// The default current column is 1. Leading and trailing blanks are removed, so "  a " becomes "a"
// and " c" becomes "c".
TEST_F(EditModelTest, TrimTakesBlanksOffTheCurrentColumn)
{
    Bind({{"  a "}, {"b"}, {" c"}});
    model.TrimColumn();
    EXPECT_EQ(Column(schedule, 1), QStringList({"a", "b", "c"}));
}

// Deleting columns 1 to 5 spares read-only column 5 (Code). The current column, which was 3, is
// clamped to 1. A later delete of the single remaining column is refused.
TEST_F(EditModelTest, DeleteColumnsKeepsTheLastAndReadOnlyColumns)
{
    Bind({{"a", "1"}});
    model.SetCurrentCell(3, 1);
    model.DeleteGridColumns(1, 5);
    ASSERT_EQ(schedule.ColCount(), 1);
    EXPECT_EQ(schedule.ColumnHeading(1), "Code");
    EXPECT_EQ(model.CurrentCol(), 1);
    model.DeleteGridColumns(1, 1);
    EXPECT_EQ(schedule.ColCount(), 1);
}

// With column 5 writable, a delete of every column still leaves one, the first (Name). A text
// column shows no footer total.
TEST_F(EditModelTest, DeleteColumnsKeepsTheLastColumnEvenWhenNoneIsReadOnly)
{
    Bind({{"a", "1"}});
    schedule.SetColumnReadOnly(5, false);
    model.DeleteGridColumns(1, 5);
    ASSERT_EQ(schedule.ColCount(), 1);
    EXPECT_EQ(schedule.ColumnHeading(1), "Name");
    EXPECT_EQ(model.FooterText(1), "");
}

// LockColumns refuses both the delete and the insert. InsertGridColumn reports the refusal by
// returning false.
TEST_F(EditModelTest, DeletingColumnsIsRefusedOnLockedColumns)
{
    Bind({{"a", "1"}});
    TScheduleProperties props = schedule.Properties();
    props.LockColumns = true;
    schedule.SetProperties(props);
    model.DeleteGridColumns(1, 2);
    EXPECT_EQ(schedule.ColCount(), 5);
    EXPECT_FALSE(model.InsertGridColumn(1, nullptr));
}

// A null definition copies column 2's definition into a new column 3 with the same heading and
// type but empty cells. The unique csTaxMeasure role stays with column 2 and the copy gets csNone.
// The current cell follows to column 3.
TEST_F(EditModelTest, InsertColumnDuplicatesTheDefinitionWithoutDataOrUniqueRole)
{
    Bind({{"a", "1"}});
    schedule.SetSignificance(2, csTaxMeasure);
    model.SetCurrentCell(2, 1);
    ASSERT_TRUE(model.InsertGridColumn(2, nullptr));
    ASSERT_EQ(schedule.ColCount(), 6);
    EXPECT_EQ(schedule.ColumnHeading(3), "Amount");
    EXPECT_EQ(schedule.ColumnType(3), ctNumeric);
    EXPECT_EQ(schedule.GetCellText(3, 1), "");
    EXPECT_EQ(schedule.Significance(2), csTaxMeasure);
    EXPECT_EQ(schedule.Significance(3), csNone);
    EXPECT_EQ(model.CurrentCol(), 3);
    model.Undo();
    EXPECT_EQ(schedule.ColCount(), 5);
}

// The blank row goes in at row 2 and pushes "b" down, and the caret lands on row 2, column 1. Undo
// removes it and puts the caret back on row 1.
TEST_F(EditModelTest, InsertRowRecordsAndFocuses)
{
    Bind({{"a"}, {"b"}});
    EXPECT_TRUE(model.InsertGridRow(2, true));
    EXPECT_EQ(Column(schedule, 1), QStringList({"a", "", "b"}));
    EXPECT_EQ(model.CurrentRow(), 2);
    EXPECT_EQ(model.CurrentCol(), 1);
    model.Undo();
    EXPECT_EQ(Column(schedule, 1), QStringList({"a", "b"}));
    EXPECT_EQ(model.CurrentRow(), 1);
}

// LockRows makes InsertGridRow return false, and DeleteGridRows leaves both rows in place.
TEST_F(EditModelTest, LockedRowsRefuseInsertAndDelete)
{
    Bind({{"a"}, {"b"}});
    TScheduleProperties props = schedule.Properties();
    props.LockRows = true;
    schedule.SetProperties(props);
    EXPECT_FALSE(model.InsertGridRow(1, true));
    model.DeleteGridRows(1, 1);
    EXPECT_EQ(schedule.RowCount(), 2);
}

// Rows 1 and 2 get highlight 1 and are then redlined. The Amount footer drops from 1+2+4 = 7.00 to
// 4.00, so redlined rows leave the total. Undo of the redline restores 7.00.
TEST_F(EditModelTest, HighlightAndRedlineTheSelectedRows)
{
    Bind({{"a", "1"}, {"b", "2"}, {"c", "4"}});
    model.SetSelection(TGridRect{1, 1, 1, 2});
    model.SetHighlightSelection(1);
    EXPECT_EQ(schedule.GetHighlight(1), 1);
    EXPECT_EQ(schedule.GetHighlight(2), 1);
    model.ToggleRedlineSelection();
    EXPECT_TRUE(schedule.IsRedlined(1));
    EXPECT_EQ(model.FooterText(2), "4.00");
    model.Undo();
    EXPECT_FALSE(schedule.IsRedlined(1));
    EXPECT_EQ(model.FooterText(2), "7.00");
}

// Justification is set on columns 1 and 2, but the test expects it to leave the Modified flag
// false.
TEST_F(EditModelTest, JustifyDoesNotMarkModified)
{
    Bind({{"a"}});
    model.SetSelection(TGridRect{1, 1, 2, 1});
    model.JustifySelection(jCenter);
    EXPECT_EQ(schedule.Justification(1), jCenter);
    EXPECT_EQ(schedule.Justification(2), jCenter);
    EXPECT_FALSE(schedule.Modified());
}

// Changing Name from text to numeric can lose data. The first attempt has no answer queued and is
// refused, leaving the type alone. Once agreed, the column becomes numeric, width 14 and
// right-justified. Its total is 12.50, so "x" adds nothing. Undo brings back the original texts
// "12.5" and "x".
TEST_F(EditModelTest, ConvertToTaxMeasureAsksBeforeLosingDataAndCanBeUndone)
{
    Bind({{"12.5"}, {"x"}});
    model.SetCurrentCell(1, 1);
    model.ConvertColumn(csTaxMeasure);
    EXPECT_EQ(messages.questions, QStringList({"Some column data may be lost during conversion!!\r\nOK to proceed?"}));
    EXPECT_EQ(schedule.ColumnType(1), ctText);

    messages.answers = {true};
    model.ConvertColumn(csTaxMeasure);
    ASSERT_EQ(schedule.ColumnType(1), ctNumeric);
    EXPECT_EQ(schedule.Significance(1), csTaxMeasure);
    EXPECT_EQ(schedule.Width(1), 14);
    EXPECT_EQ(schedule.Justification(1), jRight);
    EXPECT_EQ(model.FooterText(1), "12.50");
    model.Undo();
    EXPECT_EQ(schedule.ColumnType(1), ctText);
    EXPECT_EQ(Column(schedule, 1), QStringList({"12.5", "x"}));
}

// The third column needs no change of type for this role, so no question is asked. The role change
// alone still marks the schedule modified.
TEST_F(EditModelTest, ConvertToTransactionDateWithoutChangeOfTypeAsksNothing)
{
    Bind({{"a", "", "01/02/2020"}});
    model.SetCurrentCell(3, 1);
    model.ConvertColumn(csTransactionDate);
    EXPECT_TRUE(messages.questions.isEmpty());
    EXPECT_EQ(schedule.Significance(3), csTransactionDate);
    EXPECT_TRUE(schedule.Modified());
}

// Narrowing Name from 20 to 5 asks first. A refusal returns false and keeps width 20. Giving
// Amount a formula asks nothing, because the question count is still the two from the width
// changes, and the formula is computed at once to 12.00.
TEST_F(EditModelTest, ApplyColumnDefAsksSnapshotsAndRecalculates)
{
    Bind({{"a", "2"}});
    TColumnDef def = schedule.ColumnDef(1);
    def.Width = 5;
    EXPECT_FALSE(model.ApplyColumnDef(1, def));
    EXPECT_EQ(messages.questions,
              QStringList({"Some column data may be lost when applying this change.\r\nOK to proceed?"}));
    EXPECT_EQ(schedule.Width(1), 20);
    messages.answers = {true};
    EXPECT_TRUE(model.ApplyColumnDef(1, def));
    EXPECT_EQ(schedule.Width(1), 5);
    model.Undo();
    EXPECT_EQ(schedule.Width(1), 20);

    TColumnDef formula = schedule.ColumnDef(2);
    formula.SetFormula("3*4");
    EXPECT_TRUE(model.ApplyColumnDef(2, formula));
    EXPECT_EQ(schedule.GetCellText(2, 1), "12.00");
    EXPECT_EQ(messages.questions.size(), 2);
}

// The sequence column goes in at position 1, numbers rows from 1 and pushes Name to column 2. Undo
// restores Name as column 1.
TEST_F(EditModelTest, SequenceColumnIsInsertedFirstAndUndone)
{
    Bind({{"a"}, {"b"}});
    model.InsertSequenceNumbers();
    ASSERT_EQ(schedule.ColCount(), 6);
    EXPECT_EQ(schedule.ColumnHeading(1), "Seq#");
    EXPECT_EQ(Column(schedule, 1), QStringList({"1", "2"}));
    model.Undo();
    EXPECT_EQ(schedule.ColumnHeading(1), "Name");
}

// SplitColumn(2, 3) moves three characters starting at index 2 into a new column after column 1.
// "ABCDEF" becomes "ABF" plus "CDE", and "abc" becomes "ab" plus "c". Width 8 is shared as 8 - 3 =
// 5 and 3. Undo restores the original, and Modified is back to false because it was cleared before
// the split.
TEST_F(EditModelTest, SplitMovesTheCharactersAtTheCaretIntoANewColumn)
{
    Bind({{"ABCDEF"}, {"abc"}});
    schedule.SetColumnWidth(1, 8);
    schedule.SetModified(false);
    ASSERT_TRUE(model.SplitColumn(2, 3));
    ASSERT_EQ(schedule.ColCount(), 6);
    EXPECT_EQ(Column(schedule, 1), QStringList({"ABF", "ab"}));
    EXPECT_EQ(Column(schedule, 2), QStringList({"CDE", "c"}));
    EXPECT_EQ(schedule.Width(1), 5);
    EXPECT_EQ(schedule.Width(2), 3);
    model.Undo();
    EXPECT_EQ(schedule.ColCount(), 5);
    EXPECT_EQ(Column(schedule, 1), QStringList({"ABCDEF", "abc"}));
    EXPECT_FALSE(schedule.Modified());
}

// At index 0 the two moved characters "AB" form a new first column. The original Name column, now
// holding "CDEF", becomes column 2.
TEST_F(EditModelTest, SplitAtTheStartPutsTheNewColumnInFront)
{
    Bind({{"ABCDEF"}});
    schedule.SetColumnWidth(1, 8);
    ASSERT_TRUE(model.SplitColumn(0, 2));
    EXPECT_EQ(schedule.GetCellText(1, 1), "AB");
    EXPECT_EQ(schedule.GetCellText(2, 1), "CDEF");
    EXPECT_EQ(schedule.ColumnHeading(2), "Name");
}

// Each cell is padded to its column width, text on the left and numbers on the right, then
// concatenated. "ab" at width 3 plus "  1.00" at width 6 gives "ab   1.00" in a column of width 3
// + 6 = 9. The joined column keeps the first heading and the second selected column is removed,
// going from 5 columns to 4.
TEST_F(EditModelTest, JoinConcatenatesFixedWidthTextsAndDropsTheSelectedColumns)
{
    Bind({{"ab", "1"}, {"c", "22"}});
    schedule.SetColumnWidth(1, 3);
    TColumnDef amount = schedule.ColumnDef(2);
    amount.Width = 6;
    schedule.SetColumnDef(2, amount);
    model.SetSelection(TGridRect{1, 1, 2, 1});
    ASSERT_TRUE(model.JoinColumns());
    ASSERT_EQ(schedule.ColCount(), 4);
    EXPECT_EQ(schedule.ColumnHeading(1), "Name");
    EXPECT_EQ(schedule.Width(1), 9);
    EXPECT_EQ(Column(schedule, 1), QStringList({"ab   1.00", "c   22.00"}));
    model.Undo();
    EXPECT_EQ(schedule.ColCount(), 5);
    EXPECT_EQ(Column(schedule, 1), QStringList({"ab", "c"}));
}

// One prompt case: the typed text, whether the command should accept it, and the row or column
// position expected afterwards.
struct PromptCase
{
    const char *input;
    bool accepted;
    int position;
};

class GotoRowTest : public EditModelTest, public ::testing::WithParamInterface<PromptCase>
{
};

// Only whole numbers 1 to 3 are taken, with surrounding spaces allowed. Every rejected input
// leaves the caret on row 2.
TEST_P(GotoRowTest, OnlyRowsOfTheScheduleAreTaken)
{
    const PromptCase &c = GetParam();
    Bind({{"a"}, {"b"}, {"c"}});
    model.SetCurrentCell(1, 2);
    EXPECT_EQ(model.GotoRow(c.input), c.accepted) << c.input;
    EXPECT_EQ(model.CurrentRow(), c.position) << c.input;
}

INSTANTIATE_TEST_SUITE_P(Inputs, GotoRowTest,
                         ::testing::Values(PromptCase{"3", true, 3}, PromptCase{" 1 ", true, 1},
                                           PromptCase{"0", false, 2}, PromptCase{"4", false, 2},
                                           PromptCase{"x", false, 2}, PromptCase{"", false, 2},
                                           PromptCase{"-1", false, 2}));

class MoveColumnTest : public EditModelTest, public ::testing::WithParamInterface<PromptCase>
{
};

// Letters are read without regard to case, so "e" means column 5. Columns past E, digits, empty
// text and the column's own letter A are refused, leaving Name in column 1.
TEST_P(MoveColumnTest, LettersNameTheNewPlace)
{
    const PromptCase &c = GetParam();
    Bind({{"a"}});
    model.SetCurrentCell(1, 1);
    EXPECT_EQ(model.MoveColumnTo(c.input), c.accepted) << c.input;
    EXPECT_EQ(schedule.ColumnHeading(c.position), "Name") << c.input;
}

INSTANTIATE_TEST_SUITE_P(Inputs, MoveColumnTest,
                         ::testing::Values(PromptCase{"C", true, 3}, PromptCase{"e", true, 5},
                                           PromptCase{"F", false, 1}, PromptCase{"AA", false, 1},
                                           PromptCase{"1", false, 1}, PromptCase{"", false, 1},
                                           PromptCase{"A", false, 1}));

// Letters count with no zero digit: 26 is Z, 27 carries to AA, 52 = 26 + 26 is AZ, and 53 carries
// to BA.
TEST(ColumnLetters, CountOnPastZ)
{
    EXPECT_EQ(TScheduleEditModel::ColumnLetters(1), "A");
    EXPECT_EQ(TScheduleEditModel::ColumnLetters(26), "Z");
    EXPECT_EQ(TScheduleEditModel::ColumnLetters(27), "AA");
    EXPECT_EQ(TScheduleEditModel::ColumnLetters(52), "AZ");
    EXPECT_EQ(TScheduleEditModel::ColumnLetters(53), "BA");
}

// Moving row 1 to row 3 shifts "b" and "c" up, and the caret follows "a" to row 3. The two moves
// are undone in reverse order, leaving the schedule unmodified.
TEST_F(EditModelTest, MoveRowAndColumnAreUndone)
{
    Bind({{"a"}, {"b"}, {"c"}});
    model.SetCurrentCell(1, 1);
    EXPECT_TRUE(model.MoveRowTo("3"));
    EXPECT_EQ(Column(schedule, 1), QStringList({"b", "c", "a"}));
    EXPECT_EQ(model.CurrentRow(), 3);
    EXPECT_TRUE(model.MoveColumnTo("B"));
    EXPECT_EQ(schedule.ColumnHeading(2), "Name");
    model.Undo();
    EXPECT_EQ(schedule.ColumnHeading(1), "Name");
    model.Undo();
    EXPECT_EQ(Column(schedule, 1), QStringList({"a", "b", "c"}));
    EXPECT_FALSE(schedule.Modified());
}

// The match is a substring match that ignores case, so "acme west" in row 3 is also found.
// FindNext past the last match returns false and leaves the caret on row 3.
TEST_F(EditModelTest, FindSearchesTheCurrentColumnIgnoringCase)
{
    Bind({{"Acme"}, {"Bolt"}, {"acme west"}});
    EXPECT_TRUE(model.Find("ACME", 1));
    EXPECT_EQ(model.CurrentRow(), 1);
    EXPECT_TRUE(model.FindNext("ACME"));
    EXPECT_EQ(model.CurrentRow(), 3);
    EXPECT_FALSE(model.FindNext("ACME"));
    EXPECT_EQ(model.CurrentRow(), 3);
}

// Without partial matches a cell must equal the search text apart from case. "tax" and "TAX" count
// (2), while "Tax due" and "syntax" do not. One Undo reverts both replacements.
TEST_F(EditModelTest, ReplaceWithoutPartialMatchesTakesOnlyWholeCells)
{
    Bind({{"tax"}, {"Tax due"}, {"TAX"}, {"syntax"}});
    TReplaceOptions options;
    options.FindText = "tax";
    options.ReplaceWith = "levy";
    options.PromptOnReplace = false;
    EXPECT_EQ(model.ReplaceAll(options), 2);
    EXPECT_EQ(Column(schedule, 1), QStringList({"levy", "Tax due", "levy", "syntax"}));
    model.Undo();
    EXPECT_EQ(Column(schedule, 1), QStringList({"tax", "Tax due", "TAX", "syntax"}));
}

// With partial matches every occurrence inside a cell is replaced, including those inside a word,
// such as "syntax" becoming "synlevy".
TEST_F(EditModelTest, ReplacePartialMatchesReplacesEveryOccurrence)
{
    Bind({{"tax"}, {"Tax due, TAX"}, {"syntax"}});
    TReplaceOptions options;
    options.FindText = "tax";
    options.ReplaceWith = "levy";
    options.PromptOnReplace = false;
    options.ReplacePartialMatches = true;
    model.ReplaceAll(options);
    EXPECT_EQ(Column(schedule, 1), QStringList({"levy", "levy due, levy", "synlevy"}));
}

// Case-sensitive matching takes only "Tax" and leaves "tax" untouched.
TEST_F(EditModelTest, ReplaceCaseSensitiveMatchesTheExactCase)
{
    Bind({{"tax"}, {"Tax"}});
    TReplaceOptions options;
    options.FindText = "Tax";
    options.ReplaceWith = "Levy";
    options.PromptOnReplace = false;
    options.CaseSensitive = true;
    model.ReplaceAll(options);
    EXPECT_EQ(Column(schedule, 1), QStringList({"tax", "Levy"}));
}

// PromptOnReplace is left on, so each match is asked about. Yes replaces row 1, No skips row 2,
// and Cancel stops on row 3 without replacing and leaves it current.
TEST_F(EditModelTest, ReplacePromptsYesNoCancel)
{
    Bind({{"tax"}, {"tax"}, {"tax"}});
    TReplaceOptions options;
    options.FindText = "tax";
    options.ReplaceWith = "levy";
    messages.choices = {TAnswer::Yes, TAnswer::No, TAnswer::Cancel};
    model.ReplaceAll(options);
    EXPECT_EQ(messages.questions,
              QStringList({"Replace this occurrence?", "Replace this occurrence?", "Replace this occurrence?"}));
    EXPECT_EQ(Column(schedule, 1), QStringList({"levy", "tax", "tax"}));
    EXPECT_EQ(model.CurrentRow(), 3);
}

// StartAtTop makes the search begin at row 1 even though the caret is on row 2. Before the first
// question the caret has moved to (1,1) and nothing has repainted row 1. Before the second
// question the caret is on (1,3) and row 1's replacement has already been repainted.
TEST_F(EditModelTest, ReplaceAllShowsTheOccurrenceAndEarlierReplacementsBeforeAsking)
{
    Bind({{"tax"}, {"x"}, {"tax"}});
    model.SetCurrentCell(1, 2);
    SignalLog log(model);
    // At each question: the current cells announced so far and whether row 1's repaint was announced.
    struct TWatcher : RecordingMessages
    {
        // Records what the log holds at the moment of asking, then answers from the queued
        // choices.
        TAnswer AskYesNoCancel(const QString &text) override
        {
            // Uses (0,0) when no current-cell change has been logged yet, and checks whether any
            // logged row range includes row 1.
            seen.push_back({log->current.empty() ? std::pair(0, 0) : log->current.back(),
                            std::any_of(log->rows.begin(), log->rows.end(),
                                        [](const std::pair<int, int> &range) { return range.first <= 1 && range.second >= 1; })});
            return RecordingMessages::AskYesNoCancel(text);
        }
        // Points to the test's SignalLog and is set before ReplaceAll runs.
        SignalLog *log = nullptr;
        // One entry per question: the last announced current cell and whether row 1 had been
        // repainted.
        std::vector<std::pair<std::pair<int, int>, bool>> seen;
    } watcher;
    watcher.log = &log;
    watcher.choices = {TAnswer::Yes, TAnswer::Yes};
    TReplaceOptions options;
    options.FindText = "tax";
    options.ReplaceWith = "levy";
    options.StartAtTop = true;

    EXPECT_EQ(model.ReplaceAll(options), 2);
    ASSERT_EQ(watcher.seen.size(), 2u);
    EXPECT_EQ(watcher.seen[0].first, std::pair(1, 1));
    EXPECT_FALSE(watcher.seen[0].second);
    EXPECT_EQ(watcher.seen[1].first, std::pair(1, 3));
    EXPECT_TRUE(watcher.seen[1].second);
    EXPECT_EQ(Column(schedule, 1), QStringList({"levy", "x", "levy"}));
    model.Undo();
    EXPECT_EQ(Column(schedule, 1), QStringList({"tax", "x", "tax"}));
}

// With StartAtTop off, the step starts at row 2, replaces it and advances start to 3. The next
// step finds nothing past the last row and returns false, so row 1 keeps "tax".
TEST_F(EditModelTest, ReplaceStepFromTheCurrentRow)
{
    Bind({{"tax"}, {"tax"}});
    TReplaceOptions options;
    options.FindText = "tax";
    options.ReplaceWith = "levy";
    options.PromptOnReplace = false;
    options.StartAtTop = false;
    model.SetCurrentCell(1, 2);
    int start = model.CurrentRow();
    EXPECT_TRUE(model.ReplaceStep(options, start));
    EXPECT_EQ(start, 3);
    EXPECT_FALSE(model.ReplaceStep(options, start));
    EXPECT_EQ(Column(schedule, 1), QStringList({"tax", "levy"}));
}

// With the third argument false the prefix matches regardless of case, and with true "fl" fails
// against "Fl". A limit of 4 cuts the found text to "Flow". With the last argument 2 the match is
// Flowers rather than Florence in row 1. FindTextInColumn matches anywhere in the cell, so "LOO"
// hits "bloom".
TEST_F(EditModelTest, AutoCompletionLookUps)
{
    Bind({{"Florence"}, {"Flowers"}, {"bloom"}});
    QString found;
    int row = 0;
    EXPECT_TRUE(model.FindPrefixInColumn("fl", 1, false, 255, found, row, 1));
    EXPECT_EQ(found, "Florence");
    EXPECT_EQ(row, 1);
    EXPECT_TRUE(model.FindPrefixInColumn("flow", 1, false, 255, found, row, 1));
    EXPECT_EQ(found, "Flowers");
    EXPECT_EQ(row, 2);
    EXPECT_FALSE(model.FindPrefixInColumn("fl", 1, true, 255, found, row, 1));
    EXPECT_TRUE(model.FindPrefixInColumn("Flo", 1, true, 4, found, row, 2));
    EXPECT_EQ(found, "Flow");
    EXPECT_FALSE(model.FindPrefixInColumn("loo", 1, false, 255, found, row, 1));
    EXPECT_TRUE(model.FindTextInColumn("LOO", 1, false, 255, found, row, 1));
    EXPECT_EQ(row, 3);
}

// The test expects the case-insensitive lookups to reach rows 2 and 3 and the case-sensitive one
// to fail. A trailing space keeps "zoe " from matching "Zoe". In Amount, "125" matches the
// displayed "125.00" but not "12.50".
TEST_F(EditModelTest, AutoCompletionComparesLettersBeyondAsciiAndOtherColumnTypes)
{
    Bind({{"Zoe", "12.50"}, {QString::fromUtf8("\xc3\x89mile"), "125.00"}, {QString::fromUtf8("\xc3\xa9t\xc3\xa9"), ""}});
    QString found;
    int row = 0;
    EXPECT_TRUE(model.FindPrefixInColumn(QString::fromUtf8("\xc3\xa9mi"), 1, false, 255, found, row, 1));
    EXPECT_EQ(row, 2);
    EXPECT_TRUE(model.FindPrefixInColumn(QString::fromUtf8("\xc3\x89T"), 1, false, 255, found, row, 1));
    EXPECT_EQ(row, 3);
    EXPECT_FALSE(model.FindPrefixInColumn(QString::fromUtf8("\xc3\x89T"), 1, true, 255, found, row, 1));
    // A character Windows-1252 cannot hold matches nothing stored.
    EXPECT_FALSE(model.FindPrefixInColumn(QString::fromUtf8("\xe2\x82\xac\xe2\x88\x9e"), 1, false, 255, found, row, 1));
    EXPECT_FALSE(model.FindPrefixInColumn("zoe ", 1, false, 255, found, row, 1));
    EXPECT_TRUE(model.FindPrefixInColumn("125", 2, false, 255, found, row, 1));
    EXPECT_EQ(row, 2);
}

// With rows and columns locked, nothing is asked. The overflow ("new" past column 5 and the second
// line "Y") is dropped, while "X" still lands in column 4.
TEST_F(EditModelTest, PastingIntoLockedRowsAndColumnsOffersNoExpansion)
{
    Bind({{"a"}});
    TScheduleProperties props = schedule.Properties();
    props.LockRows = true;
    props.LockColumns = true;
    schedule.SetProperties(props);
    model.SetCurrentCell(4, 1);
    model.Paste("X\tK\tnew\r\nY");
    EXPECT_TRUE(messages.questions.isEmpty());
    EXPECT_EQ(schedule.RowCount(), 1);
    EXPECT_EQ(schedule.ColCount(), 5);
    EXPECT_EQ(schedule.GetCellText(4, 1), "X");
}

// Only the text column Name completes, and clearing its flag with NoAutoComplete turns that off.
TEST_F(EditModelTest, AutoCompletionOnlyInTextColumnsThatAllowIt)
{
    Bind({{"a"}});
    EXPECT_TRUE(model.ColumnAutoCompletes(1));
    EXPECT_FALSE(model.ColumnAutoCompletes(2));
    EXPECT_FALSE(model.ColumnAutoCompletes(3));
    TColumnDef def = schedule.ColumnDef(1);
    def.NoAutoComplete = true;
    schedule.SetColumnDef(1, def);
    EXPECT_FALSE(model.ColumnAutoCompletes(1));
}

// MarkSaved makes this point the saved state. Applying the formula asks nothing and overwrites
// both typed values with 2.00. Undo removes the formula and restores 5.25 and 7.00 (total 12.25),
// leaving the schedule unmodified.
TEST_F(EditModelTest, GivingAColumnAFormulaIsUndoneWithTheTypedValues)
{
    Bind({{"a"}, {"b"}});
    model.CommitCellText(2, 1, "5.25");
    model.CommitCellText(2, 2, "7");
    schedule.SetModified(false);
    model.MarkSaved();
    TColumnDef def = schedule.ColumnDef(2);
    def.SetFormula("1+1");
    EXPECT_TRUE(model.ApplyColumnDef(2, def));
    EXPECT_TRUE(messages.questions.isEmpty());
    EXPECT_EQ(schedule.GetCellText(2, 1), "2.00");
    EXPECT_EQ(schedule.GetCellText(2, 2), "2.00");
    ASSERT_TRUE(model.CanUndo());
    model.Undo();
    EXPECT_EQ(schedule.GetColumnFormula(2), "");
    EXPECT_EQ(schedule.GetCellText(2, 1), "5.25");
    EXPECT_EQ(schedule.GetCellText(2, 2), "7.00");
    EXPECT_EQ(schedule.ColumnTotal(2), 12.25L);
    EXPECT_FALSE(schedule.Modified());

    // Changing the formula again is one more undo step of its own.
    model.Redo();
    def.SetFormula("2+2");
    EXPECT_TRUE(model.ApplyColumnDef(2, def));
    EXPECT_EQ(schedule.GetCellText(2, 1), "4.00");
    model.Undo();
    EXPECT_EQ(schedule.GetCellText(2, 1), "2.00");
}

// "B+1" on column B reads itself. The warning is shown, but the formula is still applied and no
// question is asked.
TEST_F(EditModelTest, ApplyColumnDefWarnsOfACircularFormulaAndKeepsIt)
{
    Bind({{"a", "2"}});
    TColumnDef def = schedule.ColumnDef(2);
    def.SetFormula("B+1");
    EXPECT_TRUE(model.ApplyColumnDef(2, def));
    EXPECT_EQ(messages.warnings, QStringList({"Circular column reference."}));
    EXPECT_TRUE(messages.questions.isEmpty());
    EXPECT_EQ(schedule.GetColumnFormula(2), "B+1");
}

// Column A is still text, so "A*2" first evaluates to 0.00. Converting A to numeric recalculates B
// to 5 * 2 = 10.00, and the total follows.
TEST_F(EditModelTest, ApplyColumnDefRecalculatesFormulasThatReadTheChangedColumn)
{
    Bind({{"5", "1"}});
    schedule.SetColumnFormula(2, "A*2");
    schedule.RecalcAll();
    ASSERT_EQ(schedule.GetCellText(2, 1), "0.00");
    TColumnDef numeric = schedule.ColumnDef(1);
    numeric.DataType = ctNumeric;
    numeric.Width = 10;
    messages.answers = {true};
    EXPECT_TRUE(model.ApplyColumnDef(1, numeric));
    EXPECT_EQ(schedule.GetCellText(2, 1), "10.00");
    EXPECT_EQ(schedule.ColumnTotal(2), 10);
}

// Columns are added up to kMaxAddedColumns. Changing a column's type is then refused with an error
// before any data-loss question is asked.
TEST_F(EditModelTest, ApplyColumnDefThatWouldRebuildAFullScheduleIsRefused)
{
    Bind({{"a"}});
    while (schedule.ColCount() < TSchedule::kMaxAddedColumns)
        schedule.InsertColumnOfType(schedule.ColCount() + 1, ctText, "More", 5);
    TColumnDef def = schedule.ColumnDef(1);
    def.DataType = ctNumeric;
    EXPECT_FALSE(model.ApplyColumnDef(1, def));
    EXPECT_EQ(messages.errors,
              QStringList({"The schedule has too many columns to change the type or width of a column."}));
    EXPECT_TRUE(messages.questions.isEmpty());
    EXPECT_EQ(schedule.ColumnType(1), ctText);
}

// The new column lands at 3 after column 2 and is computed on insert: 2 * 2 = 4 and 3 * 2 = 6,
// total 10. The formula reads only B, so there is no cycle warning.
TEST_F(EditModelTest, AnInsertedColumnWithAFormulaIsCheckedAndComputed)
{
    Bind({{"a", "2"}, {"b", "3"}});
    model.SetCurrentCell(2, 1);
    TColumnDef def;
    def.DataType = ctNumeric;
    def.Heading = "Tax";
    def.Width = 10;
    def.Decimals = 2;
    def.ShowTotal = true;
    def.SetFormula("B*2");
    ASSERT_TRUE(model.InsertGridColumn(2, &def));
    EXPECT_EQ(Column(schedule, 3), QStringList({"4.00", "6.00"}));
    EXPECT_EQ(schedule.ColumnTotal(3), 10);
    EXPECT_TRUE(messages.warnings.isEmpty());
}

// Column B already reads F, so adding column 6 (F) with "B+1" closes the loop B → F → B. The
// column is still inserted with its formula, and one warning is given.
TEST_F(EditModelTest, AnInsertedColumnCompletingACycleIsReported)
{
    Bind({{"a", "2"}});
    schedule.SetColumnFormula(2, "F"); // the column about to be added after E
    TColumnDef def;
    def.DataType = ctNumeric;
    def.Width = 10;
    def.SetFormula("B+1");
    model.SetCurrentCell(5, 1);
    ASSERT_TRUE(model.InsertGridColumn(5, &def));
    EXPECT_EQ(schedule.GetColumnFormula(6), "B+1");
    EXPECT_EQ(messages.warnings, QStringList({"Circular column reference."}));
}

// Inserting after column 1 puts the new column at 2, and it takes csTaxMeasure from Amount, which
// moves to column 3 with csNone. Undo removes it and gives the role and the value 1.00 back to
// Amount in column 2.
TEST_F(EditModelTest, ANewColumnGivenAUniqueRoleTakesItOverAndUndoGivesItBack)
{
    Bind({{"a", "1"}});
    schedule.SetSignificance(2, csTaxMeasure);
    TColumnDef def = TScheduleEditModel::NewColumnDef();
    def.Significance = csTaxMeasure;
    ASSERT_TRUE(model.InsertGridColumn(1, &def));
    ASSERT_EQ(schedule.ColCount(), 6);
    EXPECT_EQ(schedule.Significance(2), csTaxMeasure);
    EXPECT_EQ(schedule.ColumnHeading(3), "Amount");
    EXPECT_EQ(schedule.Significance(3), csNone);
    EXPECT_EQ(model.CurrentCol(), 2);
    model.Undo();
    ASSERT_EQ(schedule.ColCount(), 5);
    EXPECT_EQ(schedule.Significance(2), csTaxMeasure);
    EXPECT_EQ(schedule.GetCellText(2, 1), "1.00");
}

// The defaults a new column definition starts from.
TEST_F(EditModelTest, NewColumnStartsAsABlankTextColumnOfWidth20)
{
    const TColumnDef def = TScheduleEditModel::NewColumnDef();
    EXPECT_EQ(def.DataType, ctText);
    EXPECT_EQ(def.Width, 20);
    EXPECT_TRUE(def.Heading.isEmpty());
    EXPECT_EQ(def.Significance, csNone);
}
