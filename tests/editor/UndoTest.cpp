#include "editor/EditModelFixture.h"

using namespace lm;
using namespace lm::test;

TEST_F(EditModelTest, UndoOfARowDeletionRestoresTheRowsExactlyInOneStep)
{
    Bind({{"a", "1"}, {"b", "2", "03/04/2021", "X", "K1"}, {"c", "3"}, {"d", "4"}});
    // Values the cell texts do not show: more decimals, and a date format without the day.
    schedule.SetCellValue(2, 2, 2.123456789L);
    TColumnDef date = schedule.ColumnDef(3);
    date.DateFormat = "mm/yy";
    schedule.SetColumnDef(3, date);
    schedule.SetNote(2, "checked with invoice");
    schedule.SetHighlight(2, 3);
    schedule.ToggleRedline(3);
    schedule.SetModified(false);
    const QStringList before = Contents(schedule);

    model.SetCurrentCell(2, 2);
    model.DeleteGridRows(2, 3);
    EXPECT_EQ(schedule.RowCount(), 2);
    EXPECT_EQ(schedule.GetCellText(1, 2), "d");
    EXPECT_EQ(model.FooterText(2), "5.00");
    EXPECT_TRUE(schedule.Modified());

    model.Undo();
    EXPECT_EQ(Contents(schedule), before);
    EXPECT_EQ(model.FooterText(2), "7.12");
    EXPECT_FALSE(model.CanUndo());
    EXPECT_FALSE(schedule.Modified());
    EXPECT_EQ(model.CurrentRow(), 2);
}

TEST_F(EditModelTest, DeletingEveryRowLeavesOneBlankRowAndUndoRemovesIt)
{
    Bind({{"a", "1"}, {"b", "2"}});
    const QStringList before = Contents(schedule);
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
    model.Undo();
    model.Undo();
    model.Undo();
    EXPECT_EQ(Contents(schedule), before);
}

TEST_F(EditModelTest, UndoOfCutAndPasteIsOneStepEach)
{
    Bind({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    const QStringList original = Contents(schedule);
    model.SetSelection(TGridRect{1, 1, 2, 2});
    const QString copied = model.SelectionAsText();
    model.CutSelection();
    EXPECT_EQ(schedule.GetCellText(1, 1), "");
    EXPECT_EQ(schedule.GetCellText(2, 2), "");
    const QStringList afterCut = Contents(schedule);

    model.SetCurrentCell(1, 2);
    model.Paste(copied);
    EXPECT_EQ(schedule.GetCellText(1, 3), "b");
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
    model.SetHighlightSelection(1);
    model.SetHighlightSelection(3);
    model.Undo();
    EXPECT_EQ(schedule.GetHighlight(1), 1);
    EXPECT_EQ(schedule.GetHighlight(2), 1);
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
    model.CommitCellText(1, 2, "."); // copies "."
    model.CommitCellText(1, 2, "y");
    model.Undo();
    EXPECT_EQ(schedule.GetCellText(1, 2), ".");
}

TEST_F(EditModelTest, AfterASecondStructuralChangeUndoStopsAtTheFirst)
{
    Bind({{"a", "1"}, {"b", "2"}});
    model.CommitCellText(1, 1, "before first");
    model.DeleteGridColumns(3, 3); // first structural change
    const QStringList afterFirst = Contents(schedule);
    model.CommitCellText(1, 2, "between");
    model.SetSelection(TGridRect{1, 1, 1, 1});
    model.SetHighlightSelection(2);
    const QStringList beforeSecond = Contents(schedule);
    model.InsertSequenceNumbers(); // second structural change
    EXPECT_EQ(schedule.ColumnHeading(1), "Seq#");

    model.Undo();
    EXPECT_EQ(Contents(schedule), beforeSecond);
    model.Undo();
    model.Undo();
    EXPECT_EQ(Contents(schedule), afterFirst);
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
    schedule.SetModified(false); // saved
    model.MarkSaved();
    model.CommitCellText(1, 2, "two");
    model.Undo();
    EXPECT_FALSE(schedule.Modified());
    EXPECT_EQ(schedule.GetCellText(1, 1), "one");
    model.Undo();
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
    model.CommitCellText(1, 2, "other");
    model.Undo();
    EXPECT_TRUE(schedule.Modified());
}

TEST_F(EditModelTest, AChangeTheHistoryDoesNotHoldKeepsTheScheduleModified)
{
    Bind({{"a"}, {"b"}});
    model.CommitCellText(1, 1, "one");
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
    model.SetSchedule(&schedule);
    EXPECT_TRUE(model.CanUndo());
    schedule.DeleteRows(2, 3);
    schedule.SetModified(false);
    model.ClearHistory();
    EXPECT_FALSE(model.CanUndo());
    EXPECT_EQ(model.CurrentRow(), 1);
    model.CommitCellText(1, 1, "x");
    model.Undo();
    EXPECT_FALSE(schedule.Modified());
}
