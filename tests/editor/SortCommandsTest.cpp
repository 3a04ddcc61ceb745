/*
 * Tests the edit model's sort commands: sorting by a typed answer, double-clicking a heading,
 * Shift-clicks that add or turn keys, and Ctrl-clicks that remove them. It checks each against the
 * undo history and the modified flag. Keys are read as a string of column letters, upper case for
 * ascending and lower case for descending, so the answer "B-A" is stored as "Ba". EditModelTest
 * provides `model` and `schedule`, and Bind fills them with name and amount rows.
 */
#include "editor/EditModelFixture.h"

using namespace lm;
using namespace lm::test;

namespace {

// Column numbers the tests read names and amounts from.
enum { kName = 1, kAmount = 2 };

// Each row as its name and amount, top to bottom: "x2".
QStringList Order(const TSchedule &schedule)
{
    QStringList rows;
    for (int row = 1; row <= schedule.RowCount(); ++row)
        rows << schedule.GetCellText(kName, row) + QString::number(double(schedule.GetCellValue(kAmount, row)));
    return rows;
}

TEST_F(EditModelTest, TheSortPromptsAnswerSortsAsOneUndoStep)
{
    // "B-A" sorts by amount ascending, then by name descending, so among the 1s "d" comes before
    // "b".
    Bind({{"a", "2"}, {"b", "1"}, {"c", "2"}, {"d", "1"}});
    // The second answer, lower case and padded with blanks, must act exactly like the first.
    for (const char *answer : {"B-A", " b-a "}) {
        EXPECT_TRUE(model.SortByAnswer(answer)) << answer;
        EXPECT_EQ(Order(schedule), QStringList({"d1", "b1", "c2", "a2"})) << answer;
        EXPECT_EQ(schedule.SortKeys(), "Ba");
        EXPECT_EQ(model.SortPromptText(), "B-A");
        EXPECT_EQ(model.ActiveSortKeys(), "Ba");
        EXPECT_TRUE(schedule.Modified());

        // A single Undo restores the original order, clears the active keys and the modified flag,
        // and leaves nothing more to undo.
        model.Undo();
        EXPECT_EQ(Order(schedule), QStringList({"a2", "b1", "c2", "d1"})) << answer;
        EXPECT_EQ(model.ActiveSortKeys(), "");
        EXPECT_FALSE(schedule.Modified());
        EXPECT_FALSE(model.CanUndo());
    }
}

TEST_F(EditModelTest, AnAnswerThatNamesNoColumnChangesNothingAndKeepsTheHistory)
{
    Bind({{"b", "1"}, {"a", "2"}});
    model.CommitCellText(kName, 1, "c");
    // None of these answers names a usable column, so each returns false and leaves the order, the
    // keys and the earlier cell edit in the history.
    for (const char *answer : {"A1", "", "  ", "-", "F", "A B", "A;B"}) {
        EXPECT_FALSE(model.SortByAnswer(answer)) << answer;
        EXPECT_EQ(Order(schedule), QStringList({"c1", "a2"})) << answer;
    }
    EXPECT_EQ(schedule.SortKeys(), "");
    model.Undo();
    EXPECT_EQ(schedule.GetCellText(kName, 1), "b");
    EXPECT_FALSE(schedule.Modified());
}

TEST_F(EditModelTest, DoubleClickingAHeadingSortsAscendingThenDescendingEachAnUndoStep)
{
    Bind({{"b", "1"}, {"c", "2"}, {"a", "3"}});
    // The first double-click sorts ascending ("A"), the second descending ("a"), and the third
    // ascending again.
    EXPECT_TRUE(model.SortByHeading(kName));
    EXPECT_EQ(Order(schedule), QStringList({"a3", "b1", "c2"}));
    EXPECT_TRUE(model.SortByHeading(kName));
    EXPECT_EQ(Order(schedule), QStringList({"c2", "b1", "a3"}));
    EXPECT_EQ(schedule.SortKeys(), "a");
    EXPECT_TRUE(model.SortByHeading(kName));
    EXPECT_EQ(schedule.SortKeys(), "A");
    // A column among other keys sorts alone, ascending.
    ASSERT_TRUE(model.SortByAnswer("B-A"));
    // After the two-key sort "Ba", a double-click on A sorts by that column alone, ascending.
    EXPECT_TRUE(model.SortByHeading(kName));
    EXPECT_EQ(schedule.SortKeys(), "A");

    // One full copy is kept: the last sort is taken back, not the ones before it.
    model.Undo();
    EXPECT_EQ(schedule.SortKeys(), "Ba");
    EXPECT_FALSE(model.CanUndo());
}

TEST_F(EditModelTest, ShiftClicksAddAndTurnKeysAndCtrlClicksTakeThemOut)
{
    Bind({{"x", "2"}, {"y", "1"}, {"x", "1"}, {"y", "2"}});
    EXPECT_TRUE(model.AddHeadingToSort(kAmount));
    EXPECT_EQ(schedule.SortKeys(), "B");
    EXPECT_TRUE(model.AddHeadingToSort(kName));
    EXPECT_EQ(schedule.SortKeys(), "BA");
    // With keys "BA" the rows are ordered by amount, then by name: x1, y1, x2, y2.
    EXPECT_EQ(Order(schedule), QStringList({"x1", "y1", "x2", "y2"}));
    // A second click turns the column descending and moves it to the end.
    EXPECT_TRUE(model.AddHeadingToSort(kAmount));
    EXPECT_EQ(schedule.SortKeys(), "Ab");
    // B moves to the end as descending, giving "Ab": by name, then by amount from high to low.
    EXPECT_EQ(Order(schedule), QStringList({"x2", "x1", "y2", "y1"}));
    EXPECT_EQ(model.SortPromptText(), "A-B");
    EXPECT_TRUE(model.AddHeadingToSort(kAmount));
    // A third click on B turns it ascending again ("AB").
    EXPECT_EQ(Order(schedule), QStringList({"x1", "x2", "y1", "y2"}));

    // Taking A out leaves "B" as the active key.
    EXPECT_TRUE(model.RemoveHeadingFromSort(kName));
    EXPECT_EQ(schedule.SortKeys(), "B");
    EXPECT_EQ(model.ActiveSortKeys(), "B");
    // Without its last key the schedule keeps its rows and is no longer sorted.
    const QStringList rows = Order(schedule);
    // Removing the last key returns false and leaves the rows where they are, with no active keys.
    // A second removal has nothing left to take out.
    EXPECT_FALSE(model.RemoveHeadingFromSort(kAmount));
    EXPECT_EQ(Order(schedule), rows);
    EXPECT_EQ(model.ActiveSortKeys(), "");
    EXPECT_FALSE(model.RemoveHeadingFromSort(kAmount));
}

TEST_F(EditModelTest, ShiftAndCtrlClicksRecordNoUndoStepAndEndTheHistory)
{
    Bind({{"b", "1"}, {"a", "2"}});
    model.CommitCellText(kAmount, 1, "5");
    ASSERT_TRUE(model.CanUndo());
    // A Shift-click records no undo step and removes the earlier one, because that edit named row
    // 1, which now holds "a".
    ASSERT_TRUE(model.AddHeadingToSort(kName));
    EXPECT_EQ(Order(schedule), QStringList({"a2", "b5"}));
    // The cell edit named row 1, which now holds another row.
    EXPECT_FALSE(model.CanUndo());
    EXPECT_TRUE(schedule.Modified());

    // Row 2 now holds "b". Undoing the new edit brings back 5, and the schedule stays modified
    // because of the sort.
    model.CommitCellText(kAmount, 2, "7");
    model.Undo();
    EXPECT_EQ(Order(schedule), QStringList({"a2", "b5"}));
    EXPECT_TRUE(schedule.Modified());

    // A typed cell ends the sort, so a highlight is the step before the Ctrl-click.
    ASSERT_TRUE(model.AddHeadingToSort(kAmount));
    ASSERT_TRUE(model.AddHeadingToSort(kName));
    // The highlight adds an undo step after the sort keys. The Ctrl-click then clears the history
    // again.
    model.SetHighlightSelection(2);
    ASSERT_TRUE(model.CanUndo());
    ASSERT_TRUE(model.RemoveHeadingFromSort(kName));
    EXPECT_FALSE(model.CanUndo());
}

TEST_F(EditModelTest, AShiftClickAfterAnEditStartsFromNoKeys)
{
    Bind({{"b", "1"}, {"a", "2"}});
    ASSERT_TRUE(model.SortByHeading(kName));
    // A typed edit ends the active sort, so the active keys become empty while the prompt still
    // offers the last keys.
    model.CommitCellText(kName, 1, "c");
    EXPECT_EQ(model.ActiveSortKeys(), "");
    // The prompt still offers the keys of the last sort.
    EXPECT_EQ(model.SortPromptText(), "A");
    // The Shift-click therefore starts from no keys and gives "B" alone, not "AB".
    ASSERT_TRUE(model.AddHeadingToSort(kAmount));
    EXPECT_EQ(schedule.SortKeys(), "B");
}

TEST_F(EditModelTest, ASeventhKeyIsNotAdded)
{
    Bind({{"a", "1"}});
    schedule.InsertColumnOfType(6, ctText, "Sixth", 5);
    schedule.InsertColumnOfType(7, ctText, "Seventh", 5);
    // Every one of the seven clicks returns true, but only six keys are kept, so G is not added.
    for (int col = 1; col <= 7; ++col)
        ASSERT_TRUE(model.AddHeadingToSort(col)) << col;
    EXPECT_EQ(schedule.SortKeys(), "ABCDEF");
    // Clicking a column already among the keys still works at the limit: C turns descending and
    // moves to the end.
    ASSERT_TRUE(model.AddHeadingToSort(3));
    EXPECT_EQ(schedule.SortKeys(), "ABDEFc");
}

TEST_F(EditModelTest, AReadOnlyScheduleIsNotSorted)
{
    Bind({{"b", "1"}, {"a", "2"}});
    TScheduleProperties props = schedule.Properties();
    props.ReadOnly = true;
    schedule.SetProperties(props);
    // The flag is cleared after the properties change, so the final check shows that no sort
    // command marked the schedule.
    schedule.SetModified(false);
    // Each sort command refuses a read-only schedule, leaving the rows in their order and the
    // schedule unmodified.
    EXPECT_FALSE(model.SortByAnswer("A"));
    EXPECT_FALSE(model.SortByHeading(kName));
    EXPECT_FALSE(model.AddHeadingToSort(kName));
    EXPECT_FALSE(model.RemoveHeadingFromSort(kName));
    EXPECT_EQ(Order(schedule), QStringList({"b1", "a2"}));
    EXPECT_FALSE(schedule.Modified());
}

} // namespace
