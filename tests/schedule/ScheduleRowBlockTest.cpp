/*
 * Tests TSchedule's row blocks: rows removed with TakeRows and put back with PutBackRows, and
 * whole-schedule copies made with CopyExactFrom. Each test builds a small schedule, changes it and
 * checks that values, notes, highlights, redlines and totals come back intact. It also checks that
 * a block is refused once the column layout differs, and that a schedule with no columns still
 * moves its row records.
 */
#include "schedule/Schedule.h"
#include "support/ScheduleRows.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lm;
using namespace lm::test;

namespace {

// Two columns, text Name of width 10 and numeric Amount of width 8, holding the rows a/1, b/2 and
// c/4.
void MakeSchedule(TSchedule &s)
{
    s.InsertColumnOfType(1, ctText, "Name", 10);
    s.InsertColumnOfType(2, ctNumeric, "Amount", 8);
    AppendCells(s, {"a", "1"});
    AppendCells(s, {"b", "2"});
    AppendCells(s, {"c", "4"});
}

} // namespace

TEST(ScheduleRowBlock, TakenRowsGoBackAsTheyWereWithTheirTotals)
{
    TSchedule s;
    MakeSchedule(s);
    s.SetCellValue(2, 2, 2.0000001L);
    s.SetNote(2, "note");
    s.SetHighlight(2, 2);
    s.ToggleRedline(3);
    // TakeRows(3, 2) removes rows 2 and 3 and leaves row a alone, so the Amount total falls to 1.
    TRowBlock block = s.TakeRows(3, 2);
    EXPECT_EQ(s.RowCount(), 1);
    EXPECT_EQ(double(s.ColumnTotal(2)), 1.0);
    // Going back at row 2 restores the order. The total 3.0000001 is 1 + 2.0000001, because the
    // redlined row 3 and its 4 are left out.
    ASSERT_TRUE(s.PutBackRows(2, block));
    EXPECT_EQ(s.RowCount(), 3);
    EXPECT_EQ(s.GetCellValue(2, 2), 2.0000001L);
    EXPECT_EQ(s.GetNote(2), "note");
    EXPECT_EQ(s.GetHighlight(2), 2);
    EXPECT_TRUE(s.IsRedlined(3));
    EXPECT_NEAR(double(s.ColumnTotal(2)), 3.0000001, 1e-12);
}

TEST(ScheduleRowBlock, RowsOfAnotherLayoutAreRefused)
{
    TSchedule s;
    MakeSchedule(s);
    TRowBlock block = s.TakeRows(1, 1);
    // Changing a width after the take makes the block's layout differ, so the block is refused and
    // the count stays at 2.
    s.SetColumnWidth(1, 4);
    EXPECT_FALSE(s.PutBackRows(1, block));
    EXPECT_EQ(s.RowCount(), 2);
    TRowBlock empty;
    EXPECT_FALSE(s.PutBackRows(1, empty));
}

TEST(ScheduleRowBlock, AnExactCopyKeepsItsOwnNameModifiedAndView)
{
    TSchedule source;
    MakeSchedule(source);
    source.SetCellValue(2, 1, 123456789.125L); // wider than the column shows
    TSchedule copy;
    copy.SetFileName("copy.SCD");
    copy.ViewPosition().Row = 7;
    copy.SetModified(false);
    // The copy takes rows, values and headings but keeps the name, view row and modified flag it
    // had.
    copy.CopyExactFrom(source);
    EXPECT_EQ(copy.FileName(), "copy.SCD");
    EXPECT_EQ(copy.ViewPosition().Row, 7);
    EXPECT_FALSE(copy.Modified());
    ASSERT_EQ(copy.RowCount(), 3);
    EXPECT_EQ(copy.GetCellValue(2, 1), 123456789.125L);
    EXPECT_EQ(copy.ColumnTotal(2), source.ColumnTotal(2));
    EXPECT_EQ(copy.ColumnHeading(1), "Name");
}

TEST(ScheduleRowBlock, ASnapshotOfAScheduleWithoutColumnsCopiesItsEmptyRecords)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("Empty.SCD");
    {
        TSchedule written;
        for (int n = 0; n < 3; ++n) {
            int row = 0;
            ASSERT_TRUE(written.AppendRow(row));
        }
        written.SetNote(2, "kept");
        ASSERT_TRUE(written.SaveToFile(path));
    }
    // Rows read from a file of no columns hold no bytes at all.
    TSchedule read;
    ASSERT_TRUE(read.LoadFromFile(path));
    ASSERT_EQ(read.ColCount(), 0);
    ASSERT_EQ(read.RowCount(), 3);

    TSchedule snapshot;
    snapshot.CopyExactFrom(read);
    EXPECT_EQ(snapshot.RowCount(), 3);
    EXPECT_EQ(snapshot.GetNote(2), "kept");
    // Rows 1 and 2 are taken, so row 2's note lands on row 3 when the block goes back behind the
    // one remaining row.
    TRowBlock block = snapshot.TakeRows(1, 2);
    EXPECT_EQ(snapshot.RowCount(), 1);
    ASSERT_TRUE(snapshot.PutBackRows(2, block));
    EXPECT_EQ(snapshot.RowCount(), 3);
    EXPECT_EQ(snapshot.GetNote(3), "kept");
    read.CopyExactFrom(snapshot);
    EXPECT_EQ(read.RowCount(), 3);
}
