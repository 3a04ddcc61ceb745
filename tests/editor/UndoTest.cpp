/*
 * Tests the undo and redo history of TScheduleEditModel over a bound TSchedule, comparing the
 * whole schedule through Contents before and after each step. Cell edits, highlights and similar
 * changes are undone one step at a time, while structural changes such as deleting rows or columns
 * are undone from a copy of the schedule, and only the copy of the latest structural change is
 * kept. The tests also follow the schedule's Modified flag against the state marked as saved, the
 * dropping of history when another schedule is bound or ClearHistory is called, and that commands
 * on a read-only schedule record nothing.
 */
#include "editor/EditModelFixture.h"

#include <functional>
#include <vector>

using namespace lm;
using namespace lm::test;

TEST_F(EditModelTest, UndoOfARowDeletionRestoresTheRowsExactlyInOneStep)
{
    // Four rows with text in column 1 and numbers in column 2; row 2 also has a date, a check and
    // a key in columns 3 to 5.
    Bind({{"a", "1"}, {"b", "2", "03/04/2021", "X", "K1"}, {"c", "3"}, {"d", "4"}});
    // Values the cell texts do not show: more decimals, and a date format without the day.
    schedule.SetCellValue(2, 2, 2.123456789L);
    TColumnDef date = schedule.ColumnDef(3);
    date.DateFormat = "mm/yy";
    schedule.SetColumnDef(3, date);
    schedule.SetNote(2, "checked with invoice");
    schedule.SetHighlight(2, 3);
    schedule.ToggleRedline(3);
    // Clearing Modified here makes this state the saved one, so an undo back to it must clear
    // Modified again.
    schedule.SetModified(false);
    const QStringList before = Contents(schedule);

    model.SetCurrentCell(2, 2);
    // Deletes rows 2 and 3, taking the note, highlight and redline with them, so the undo must
    // bring all three back along with the stored values.
    model.DeleteGridRows(2, 3);
    EXPECT_EQ(schedule.RowCount(), 2);
    EXPECT_EQ(schedule.GetCellText(1, 2), "d");
    // 5.00 is 1 + 4 from the remaining rows a and d.
    EXPECT_EQ(model.FooterText(2), "5.00");
    EXPECT_TRUE(schedule.Modified());

    model.Undo();
    EXPECT_EQ(Contents(schedule), before);
    // 7.12 matches 1 + 2.123456789 + 4, without the 3 of the redlined row 3, so the hidden
    // decimals came back with the rows.
    EXPECT_EQ(model.FooterText(2), "7.12");
    EXPECT_FALSE(model.CanUndo());
    EXPECT_FALSE(schedule.Modified());
    // The current cell set before the deletion comes back with the undo.
    EXPECT_EQ(model.CurrentRow(), 2);
}

TEST_F(EditModelTest, DeletingEveryRowLeavesOneBlankRowAndUndoRemovesIt)
{
    Bind({{"a", "1"}, {"b", "2"}});
    const QStringList before = Contents(schedule);
    // A schedule is never left with no rows: deleting both rows leaves one empty row, and the undo
    // must remove that row as well as restore the two.
    model.DeleteGridRows(1, 2);
    EXPECT_EQ(schedule.RowCount(), 1);
    EXPECT_EQ(schedule.GetCellText(1, 1), "");
    model.Undo();
    EXPECT_EQ(Contents(schedule), before);
}

TEST_F(EditModelTest, UndoOfARowDeletionAfterAnInsertedColumnWasTakenBack)
{
    Bind({{"a", "1"}, {"b", "2"}});
    const QStringList before = Contents(schedule);
    model.DeleteGridRows(1, 1);
    model.InsertGridColumn(1, nullptr);
    model.CommitCellText(2, 1, "new");
    // Three undos take back the text, the inserted column and the row deletion in reverse order,
    // so the copy taken for the deletion must still fit after a column was inserted and removed.
    model.Undo();
    model.Undo();
    model.Undo();
    EXPECT_EQ(Contents(schedule), before);
}

TEST_F(EditModelTest, UndoOfCutAndPasteIsOneStepEach)
{
    Bind({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    const QStringList original = Contents(schedule);
    // The selection is columns 1 to 2 of rows 1 to 2, and its text is kept for pasting into rows 2
    // to 3 below.
    model.SetSelection(TGridRect{1, 1, 2, 2});
    const QString copied = model.SelectionAsText();
    model.CutSelection();
    EXPECT_EQ(schedule.GetCellText(1, 1), "");
    EXPECT_EQ(schedule.GetCellText(2, 2), "");
    const QStringList afterCut = Contents(schedule);

    model.SetCurrentCell(1, 2);
    model.Paste(copied);
    EXPECT_EQ(schedule.GetCellText(1, 3), "b");
    // The pasted 2 is shown as "2.00" because it is stored through column 2's numeric format.
    EXPECT_EQ(schedule.GetCellText(2, 3), "2.00");

    model.Undo();
    EXPECT_EQ(Contents(schedule), afterCut);
    model.Undo();
    EXPECT_EQ(Contents(schedule), original);
    EXPECT_FALSE(model.CanUndo());
}

TEST_F(EditModelTest, UndoOfAHighlightRestoresThePreviousOne)
{
    Bind({{"a"}, {"b"}});
    schedule.SetHighlight(2, 4);
    schedule.SetModified(false);
    model.SetSelection(TGridRect{1, 1, 1, 2});
    // Two highlight steps on rows 1 and 2; row 2 held highlight 4 before either, so each undo must
    // restore the value each row held before that step.
    model.SetHighlightSelection(1);
    model.SetHighlightSelection(3);
    model.Undo();
    EXPECT_EQ(schedule.GetHighlight(1), 1);
    EXPECT_EQ(schedule.GetHighlight(2), 1);
    // Still modified after one undo, because the first highlight is not yet undone.
    EXPECT_TRUE(schedule.Modified());
    model.Undo();
    EXPECT_EQ(schedule.GetHighlight(1), 0);
    EXPECT_EQ(schedule.GetHighlight(2), 4);
    EXPECT_FALSE(schedule.Modified());
}

TEST_F(EditModelTest, ACellEditUndoesToItsStoredValueAndBecomesCurrent)
{
    Bind({{"a", "1"}, {"b", "2"}});
    model.CommitCellText(1, 2, "typed");
    // The current cell is moved away so the test can see that the undo returns it to the edited
    // cell at column 1, row 2.
    model.SetCurrentCell(1, 1);
    model.Undo();
    EXPECT_EQ(schedule.GetCellText(1, 2), "b");
    EXPECT_EQ(model.CurrentCol(), 1);
    EXPECT_EQ(model.CurrentRow(), 2);
}

TEST_F(EditModelTest, UndoOfAnOldDotIsNotTakenForTheCellAbove)
{
    Bind({{"above"}, {"x"}});
    model.CommitCellText(1, 1, ".");
    // A lone "." typed into a cell takes the text of the cell above, here the "." just typed in
    // row 1.
    model.CommitCellText(1, 2, "."); // copies "."
    model.CommitCellText(1, 2, "y");
    // The undo writes back the stored "." itself instead of reading it as a request to copy the
    // cell above again.
    model.Undo();
    EXPECT_EQ(schedule.GetCellText(1, 2), ".");
}

TEST_F(EditModelTest, AfterASecondStructuralChangeUndoStopsAtTheFirst)
{
    Bind({{"a", "1"}, {"b", "2"}});
    model.CommitCellText(1, 1, "before first");
    // Deleting column 3 is the first structural change; its copy is what the later steps build on.
    model.DeleteGridColumns(3, 3); // first structural change
    const QStringList afterFirst = Contents(schedule);
    model.CommitCellText(1, 2, "between");
    model.SetSelection(TGridRect{1, 1, 1, 1});
    model.SetHighlightSelection(2);
    const QStringList beforeSecond = Contents(schedule);
    model.InsertSequenceNumbers(); // second structural change
    EXPECT_EQ(schedule.ColumnHeading(1), "Seq#");

    // The first undo restores the copy taken by InsertSequenceNumbers; the next two take back the
    // highlight and the "between" edit.
    model.Undo();
    EXPECT_EQ(Contents(schedule), beforeSecond);
    model.Undo();
    model.Undo();
    EXPECT_EQ(Contents(schedule), afterFirst);
    // Nothing before the first structural change can be undone once a second one was made, so the
    // "before first" edit stays in place.
    EXPECT_FALSE(model.CanUndo());
    EXPECT_EQ(schedule.ColCount(), 4);
    EXPECT_EQ(schedule.GetCellText(1, 1), "before first");
    EXPECT_TRUE(schedule.Modified()); // what went before the first change is still unsaved
}

TEST_F(EditModelTest, UndoingEverythingClearsModifiedOnlyAtTheSavedState)
{
    Bind({{"a"}, {"b"}});
    model.CommitCellText(1, 1, "one");
    model.CommitCellText(1, 2, "two");
    // The first undo leaves "one" in place, so the schedule is still changed from the bound state.
    model.Undo();
    EXPECT_TRUE(schedule.Modified());
    model.Undo();
    EXPECT_FALSE(schedule.Modified());
    EXPECT_FALSE(model.CanUndo());
}

TEST_F(EditModelTest, UndoBackToTheLastSaveClearsModifiedAndFurtherBackSetsItAgain)
{
    Bind({{"a"}, {"b"}});
    model.CommitCellText(1, 1, "one");
    // The state after "one" becomes the saved state: the flag is cleared on the schedule and
    // MarkSaved moves the history's saved point.
    schedule.SetModified(false); // saved
    model.MarkSaved();
    model.CommitCellText(1, 2, "two");
    model.Undo();
    EXPECT_FALSE(schedule.Modified());
    EXPECT_EQ(schedule.GetCellText(1, 1), "one");
    model.Undo();
    // Going back past the saved state sets Modified again even though the text is back to its
    // bound value "a".
    EXPECT_TRUE(schedule.Modified());
    EXPECT_EQ(schedule.GetCellText(1, 1), "a");
    EXPECT_FALSE(model.CanUndo());
}

TEST_F(EditModelTest, AfterUndoingPastTheSaveANewEditCannotReachItAgain)
{
    Bind({{"a"}, {"b"}});
    model.CommitCellText(1, 1, "one");
    schedule.SetModified(false);
    model.MarkSaved();
    model.Undo();
    // A new edit after undoing past the save replaces the steps that led to the saved state, so no
    // later undo can reach it.
    model.CommitCellText(1, 2, "other");
    model.Undo();
    EXPECT_TRUE(schedule.Modified());
}

TEST_F(EditModelTest, AChangeTheHistoryDoesNotHoldKeepsTheScheduleModified)
{
    Bind({{"a"}, {"b"}});
    model.CommitCellText(1, 1, "one");
    // A note is not kept in the history: undoing the edit before it neither removes the note nor
    // clears Modified.
    model.SetNote(2, "a note");
    model.Undo();
    EXPECT_TRUE(schedule.Modified());
    EXPECT_EQ(schedule.GetNote(2), "a note");
}

TEST_F(EditModelTest, AChangedColumnWidthSurvivesUndoingBackToTheSave)
{
    Bind({{"a"}, {"b"}});
    schedule.SetModified(false);
    model.MarkSaved();
    model.CommitCellText(1, 1, "typed");
    // A column width change is also outside the history, so undoing the text edit restores the
    // text but keeps width 140 and Modified.
    model.SetDisplayWidth(2, 140);
    model.Undo();
    EXPECT_EQ(schedule.GetCellText(1, 1), "a");
    EXPECT_EQ(schedule.DisplayWidth(2), 140);
    EXPECT_TRUE(schedule.Modified());
}

TEST_F(EditModelTest, AnUnchangedColumnWidthLeavesTheScheduleAsItWas)
{
    Bind({{"a"}});
    schedule.SetDisplayWidth(2, 90);
    schedule.SetModified(false);
    model.MarkSaved();
    // Setting a width the column already has, and setting the width of column 9, do not mark the
    // schedule modified, so the undo back to the save clears Modified again.
    model.SetDisplayWidth(2, 90);
    model.SetDisplayWidth(9, 50);
    EXPECT_FALSE(schedule.Modified());
    model.CommitCellText(1, 1, "typed");
    model.Undo();
    EXPECT_FALSE(schedule.Modified());
}

TEST_F(EditModelTest, BindingAModifiedScheduleKeepsItModifiedAfterUndoingEverything)
{
    MakeEditSchedule(schedule, {{"a"}});
    schedule.SetModified(true);
    // A schedule that was already modified when bound has no saved state in the history, so
    // undoing everything leaves it modified.
    model.SetSchedule(&schedule);
    model.CommitCellText(1, 1, "b");
    model.Undo();
    EXPECT_TRUE(schedule.Modified());
}

TEST_F(EditModelTest, SwitchingToAnotherScheduleAndBackLeavesNothingToUndo)
{
    Bind({{"a"}});
    TSchedule other;
    MakeEditSchedule(other, {{"x"}});
    model.CommitCellText(1, 1, "typed");
    ASSERT_TRUE(model.CanUndo());
    // Binding another schedule drops the history, and binding the first one again does not bring
    // it back; the Undo with nothing to undo leaves the edit in place.
    model.SetSchedule(&other);
    EXPECT_FALSE(model.CanUndo());
    model.SetSchedule(&schedule);
    EXPECT_FALSE(model.CanUndo());
    model.Undo();
    EXPECT_EQ(schedule.GetCellText(1, 1), "typed");
    EXPECT_TRUE(schedule.Modified());
}

TEST_F(EditModelTest, TheViewPositionComesBackWithTheSchedule)
{
    Bind({{"a"}, {"b"}, {"c"}});
    // Current cell at column 3, row 2 and top-left at row 2, column 3; the position is kept in the
    // schedule's ViewPosition so it comes back when the schedule is bound again.
    model.SetCurrentCell(3, 2);
    model.SetTopLeft(2, 3);
    TSchedule other;
    MakeEditSchedule(other, {{"x"}});
    model.SetSchedule(&other);
    EXPECT_EQ(model.CurrentRow(), 1);
    model.SetSchedule(&schedule);
    EXPECT_EQ(model.CurrentCol(), 3);
    EXPECT_EQ(model.CurrentRow(), 2);
    EXPECT_EQ(schedule.ViewPosition().TopRow, 2);
    EXPECT_EQ(schedule.ViewPosition().LeftCol, 3);
}

TEST_F(EditModelTest, ASnapshotCopiesStoredValuesExactly)
{
    Bind({{"a", ""}, {"b", ""}});
    // Too wide for its column: the text shows "#" and could not be typed back.
    schedule.SetCellValue(2, 1, 123456789012.345L);
    ASSERT_TRUE(schedule.GetCellText(2, 1).startsWith(u'#'));
    schedule.SetModified(false);
    const QStringList before = Contents(schedule);
    // InsertSequenceNumbers is a structural change, so its undo restores from a copy, which must
    // hold the exact value.
    model.InsertSequenceNumbers();
    model.Undo();
    EXPECT_EQ(Contents(schedule), before);
    EXPECT_FALSE(schedule.Modified());
}

TEST_F(EditModelTest, EveryCommandOnAReadOnlyScheduleChangesNothing)
{
    Bind({{"a", "1"}, {"b", "2"}});
    TScheduleProperties props = schedule.Properties();
    props.ReadOnly = true;
    schedule.SetProperties(props);
    schedule.SetModified(false);
    const QStringList before = Contents(schedule);
    // Every command from selection through Backspace is tried; none may change the schedule, set
    // Modified or record a step.
    model.SelectAll();
    model.CutSelection();
    model.Paste("x\ty\r\nz");
    model.FillDown();
    model.ConvertCase(TCaseMode::Upper);
    model.TrimColumn();
    model.InsertGridRow(1, true);
    model.InsertGridColumn(1, nullptr);
    model.DeleteGridRows(1, 2);
    model.DeleteGridColumns(1, 2);
    model.SetHighlightSelection(1);
    model.ToggleRedlineSelection();
    model.InsertSequenceNumbers();
    model.SetCurrentCell(1, 2);
    model.Ditto();
    model.Backspace();
    EXPECT_EQ(Contents(schedule), before);
    EXPECT_FALSE(schedule.Modified());
    EXPECT_FALSE(model.CanUndo());
}

TEST_F(EditModelTest, ReplacingTheContentInPlaceClearsTheHistory)
{
    Bind({{"a"}, {"b"}, {"c"}});
    model.SetCurrentCell(1, 3);
    model.CommitCellText(1, 3, "typed");
    // Binding the same schedule again keeps the history, unlike binding another one.
    model.SetSchedule(&schedule);
    EXPECT_TRUE(model.CanUndo());
    // The rows are deleted on the schedule directly, so the history no longer matches it;
    // ClearHistory drops it, and since Modified was cleared first, that state counts as saved.
    schedule.DeleteRows(2, 3);
    schedule.SetModified(false);
    model.ClearHistory();
    EXPECT_FALSE(model.CanUndo());
    // The current row was 3 before the deletion and is moved to 1, the only row left.
    EXPECT_EQ(model.CurrentRow(), 1);
    model.CommitCellText(1, 1, "x");
    model.Undo();
    EXPECT_FALSE(schedule.Modified());
}

namespace {

// One command to repeat by redo; Name is used as the trace for failures, and Command gets the
// model and the message recorder so it can preset answers to questions the command asks.
struct TRedoCase
{
    const char *Name;
    std::function<void(TScheduleEditModel &, RecordingMessages &)> Command;
};

} // namespace

TEST_F(EditModelTest, RedoRepeatsEveryKindOfCommandAndUndoTakesItBackAgain)
{
    const std::vector<TRedoCase> cases = {
        {"typed text", [](auto &m, auto &) { m.CommitCellText(1, 2, "typed"); }},
        {"typed number over hidden decimals", [](auto &m, auto &) { m.CommitCellText(2, 2, "7"); }},
        {"typed date", [](auto &m, auto &) { m.CommitCellText(3, 3, "12/31/2022"); }},
        {"check box", [](auto &m, auto &) { m.ToggleCheckBox(4, 2); }},
        {"paste block past the last row",
         [](auto &m, auto &msg) {
             // Queues one true answer for the question the paste asks before it goes past the last
             // row.
             msg.answers = {true};
             m.SetCurrentCell(1, 3);
             m.Paste("p\t10\r\nq\t11\r\nr\t12");
         }},
        {"cut",
         [](auto &m, auto &) {
             m.SetSelection(TGridRect{1, 1, 2, 2});
             m.CutSelection();
         }},
        {"fill down",
         [](auto &m, auto &) {
             m.SetSelection(TGridRect{1, 1, 1, 3});
             m.FillDown();
         }},
        {"delete rows with notes, highlights and redlines", [](auto &m, auto &) { m.DeleteGridRows(2, 3); }},
        {"delete every row", [](auto &m, auto &) { m.DeleteGridRows(1, 4); }},
        {"insert row", [](auto &m, auto &) { m.InsertGridRow(2, true); }},
        {"move row", [](auto &m, auto &) { m.MoveGridRow(1, 3); }},
        {"move column", [](auto &m, auto &) { m.MoveGridColumn(1, 3); }},
        {"insert column", [](auto &m, auto &) { m.InsertGridColumn(2, nullptr); }},
        {"highlight",
         [](auto &m, auto &) {
             m.SetSelection(TGridRect{1, 2, 1, 3});
             m.SetHighlightSelection(4);
         }},
        {"redline",
         [](auto &m, auto &) {
             m.SetSelection(TGridRect{1, 1, 1, 3});
             m.ToggleRedlineSelection();
         }},
        {"delete columns", [](auto &m, auto &) { m.DeleteGridColumns(2, 3); }},
        {"split column",
         [](auto &m, auto &) {
             m.SetCurrentCell(1, 1);
             m.SplitColumn(2, 0);
         }},
        {"join columns",
         [](auto &m, auto &) {
             m.SetSelection(TGridRect{1, 1, 2, 1});
             m.JoinColumns();
         }},
        {"sequence column", [](auto &m, auto &) { m.InsertSequenceNumbers(); }},
        {"column change that may lose data",
         [](auto &m, auto &msg) {
             // Queues one true answer for the question asked before a column change that may lose
             // data, here narrowing column 1 to width 3.
             msg.answers = {true};
             TColumnDef def = m.Schedule()->ColumnDef(1);
             def.Width = 3;
             m.ApplyColumnDef(1, def);
         }},
        {"formula over typed numbers",
         [](auto &m, auto &) {
             TColumnDef def = m.Schedule()->ColumnDef(2);
             def.SetFormula("10");
             m.ApplyColumnDef(2, def);
         }},
        {"ditto that appends a row",
         [](auto &m, auto &) {
             // The current cell is the check box column of the last row, so the ditto copies the
             // check from above and its advance appends a row.
             m.SetCurrentCell(4, 4);
             m.Ditto();
         }},
    };
    for (const TRedoCase &redoCase : cases) {
        SCOPED_TRACE(redoCase.Name);
        // Each case runs on a fresh schedule and model, with hidden decimals, a note and highlight
        // in row 2 and a highlight and redline in row 3.
        TSchedule s;
        MakeEditSchedule(s, {{"alpha", "1.25", "01/15/2021", "X", "K1"},
                             {"beta", "2", "02/28/2021", " ", "K2"},
                             {"gamma", "3.5", "", "X", "K3"},
                             {"delta", "4"}});
        s.SetCellValue(2, 2, 2.123456789L);
        s.SetNote(2, "seen the invoice");
        s.SetHighlight(2, 3);
        s.SetHighlight(3, 1);
        s.ToggleRedline(3);
        s.SetModified(false);
        TScheduleEditModel m;
        m.SetSchedule(&s);
        const QStringList before = Contents(s);

        redoCase.Command(m, messages);
        const QStringList afterDo = Contents(s);
        // Stops the case if the command changed nothing, since undo and redo would then prove
        // nothing.
        ASSERT_NE(afterDo, before);
        EXPECT_FALSE(m.CanRedo());

        // Two rounds prove that a redo leaves a step that can be undone and redone again, with
        // Modified following the saved state each time.
        for (int round = 0; round < 2; ++round) {
            m.Undo();
            EXPECT_EQ(Contents(s), before);
            EXPECT_FALSE(s.Modified());
            EXPECT_FALSE(m.CanUndo());
            ASSERT_TRUE(m.CanRedo());
            m.Redo();
            EXPECT_EQ(Contents(s), afterDo);
            EXPECT_TRUE(s.Modified());
            EXPECT_FALSE(m.CanRedo());
            ASSERT_TRUE(m.CanUndo());
        }
    }
}

TEST_F(EditModelTest, StepsAreRedoneInTheOrderTheyWereMade)
{
    Bind({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    const QStringList before = Contents(schedule);
    model.CommitCellText(1, 1, "first");
    // Two structural changes among two edits; undoing all and redoing one at a time must replay
    // them in the order they were made.
    model.DeleteGridRows(2, 2);
    model.DeleteGridColumns(3, 3);
    model.CommitCellText(1, 2, "last");
    const QStringList after = Contents(schedule);
    while (model.CanUndo())
        model.Undo();
    EXPECT_EQ(Contents(schedule), before);
    model.Redo();
    EXPECT_EQ(schedule.GetCellText(1, 1), "first");
    // After one redo only "first" is back and the row deletion is not, so there are still 3 rows.
    EXPECT_EQ(schedule.RowCount(), 3);
    while (model.CanRedo())
        model.Redo();
    EXPECT_EQ(Contents(schedule), after);
}

TEST_F(EditModelTest, ANewEditAfterUndoLeavesNothingToRedo)
{
    Bind({{"a"}, {"b"}});
    model.CommitCellText(1, 1, "one");
    model.CommitCellText(1, 2, "two");
    model.Undo();
    ASSERT_TRUE(model.CanRedo());
    // A new edit drops the undone "two"; the later Redo has nothing to redo and leaves "other".
    model.CommitCellText(1, 2, "other");
    EXPECT_FALSE(model.CanRedo());
    model.Redo();
    EXPECT_EQ(schedule.GetCellText(1, 2), "other");
}

TEST_F(EditModelTest, AChangeTheHistoryDoesNotHoldLeavesNothingToRedo)
{
    Bind({{"a"}, {"b"}});
    model.CommitCellText(1, 1, "one");
    model.Undo();
    ASSERT_TRUE(model.CanRedo());
    // The note is outside the history, but making it still drops the redo step.
    model.SetNote(2, "a note");
    EXPECT_FALSE(model.CanRedo());
}

TEST_F(EditModelTest, ANewStructuralChangeAfterUndoingOneKeepsOnlyItsOwnCopy)
{
    Bind({{"a", "1"}, {"b", "2"}});
    model.DeleteGridColumns(2, 2);
    model.Undo();
    ASSERT_TRUE(model.CanRedo());
    const QStringList beforeSecond = Contents(schedule);
    model.InsertSequenceNumbers();
    // The new structural change drops the redo step and the undone copy; after its own undo there
    // is nothing left to undo.
    EXPECT_FALSE(model.CanRedo());
    model.Undo();
    EXPECT_EQ(Contents(schedule), beforeSecond);
    EXPECT_FALSE(model.CanUndo());
}

TEST_F(EditModelTest, RedoingBackToTheSaveClearsModifiedAndAnywhereElseSetsIt)
{
    Bind({{"a"}, {"b"}});
    model.CommitCellText(1, 1, "one");
    schedule.SetModified(false); // saved
    model.MarkSaved();
    model.CommitCellText(1, 2, "two");

    // The first undo returns to the saved state after "one" and clears Modified; going further
    // back or forward from there sets it again.
    model.Undo();
    EXPECT_FALSE(schedule.Modified());
    model.Undo();
    EXPECT_TRUE(schedule.Modified());
    model.Redo();
    EXPECT_FALSE(schedule.Modified());
    EXPECT_EQ(schedule.GetCellText(1, 1), "one");
    model.Redo();
    EXPECT_TRUE(schedule.Modified());
    EXPECT_EQ(schedule.GetCellText(1, 2), "two");
    model.Undo();
    EXPECT_FALSE(schedule.Modified());
}

TEST_F(EditModelTest, SavingAfterUndoMakesTheRedoneStateModified)
{
    Bind({{"a"}, {"b"}});
    model.CommitCellText(1, 1, "one");
    model.Undo();
    // Saving at the state before "one" makes that the saved state, so the redo leads away from it
    // and the undo back to it.
    schedule.SetModified(false); // saved
    model.MarkSaved();
    model.Redo();
    EXPECT_TRUE(schedule.Modified());
    model.Undo();
    EXPECT_FALSE(schedule.Modified());
}

TEST_F(EditModelTest, RedoOfAGroupContainingAGroupIsOneStep)
{
    Bind({{"a", "", "", "X"}, {"b", "", "", " "}});
    model.SetCurrentCell(4, 2);
    // The ditto and the row its advance appends form a group inside the group of the ditto
    // command.
    model.Ditto(); // the ditto and the row its advance appends
    model.CommitCellText(1, 1, "later");
    const QStringList after = Contents(schedule);
    model.Undo();
    // Two undos take back "later" and then the whole nested group, so the appended row is gone.
    model.Undo();
    EXPECT_EQ(schedule.RowCount(), 2);
    model.Redo();
    // One redo brings back both the appended row and the check, but not the later edit.
    EXPECT_EQ(schedule.RowCount(), 3);
    EXPECT_TRUE(schedule.GetChecked(4, 2));
    EXPECT_EQ(schedule.GetCellText(1, 1), "a");
    model.Redo();
    EXPECT_EQ(Contents(schedule), after);
}

TEST_F(EditModelTest, BindingAnotherScheduleLeavesNothingToRedo)
{
    Bind({{"a"}});
    model.CommitCellText(1, 1, "typed");
    model.Undo();
    ASSERT_TRUE(model.CanRedo());
    TSchedule other;
    MakeEditSchedule(other, {{"x"}});
    // Binding another schedule drops the redo step; the Redo after binding back leaves the text at
    // "a".
    model.SetSchedule(&other);
    EXPECT_FALSE(model.CanRedo());
    model.SetSchedule(&schedule);
    EXPECT_FALSE(model.CanRedo());
    model.Redo();
    EXPECT_EQ(schedule.GetCellText(1, 1), "a");
}

TEST_F(EditModelTest, RedoRepaintsAsUndoDoes)
{
    Bind({{"a"}, {"b"}, {"c"}});
    model.DeleteGridRows(2, 2);
    model.Undo();
    // The log only counts signals sent after it was made, so only the redo's signals are counted:
    // one reload and at least one status update.
    SignalLog log(model);
    model.Redo();
    EXPECT_EQ(log.reloads, 1);
    EXPECT_GE(log.statuses, 1);
}
