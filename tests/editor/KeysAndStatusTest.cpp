/*
 * Covers caret movement from the keyboard (Advance, Backspace, dropping a blank row on Esc) and
 * the texts of the status bar and grid footer. Most tests use the EditModelTest fixture's
 * five-column schedule, in which column 5 is read-only. The size tests build their own one-column
 * schedule to check how record bytes are rounded to K or M. The last test checks that a command
 * announces its repaint once, after all its edits.
 */
#include "editor/EditModelFixture.h"

using namespace lm;
using namespace lm::test;

// From column 3 Advance goes to 4. From 4 it skips read-only column 5, which is also the last, and
// wraps to column 1 of the next row.
TEST_F(EditModelTest, AdvanceMovesRightAndSkipsReadOnlyColumns)
{
    Bind({{"a"}, {"b"}});
    model.SetCurrentCell(3, 1);
    model.Advance();
    EXPECT_EQ(model.CurrentCol(), 4);
    model.Advance(); // column E is read-only and the last: on to the next row
    EXPECT_EQ(model.CurrentCol(), 1);
    EXPECT_EQ(model.CurrentRow(), 2);
}

// At the last editable cell of the last row, Advance appends row 2 and lands on column 2, because
// column 1 was made read-only. Undo removes the appended row.
TEST_F(EditModelTest, AdvanceAtTheLastCellAppendsARowAndGoesToItsFirstEditableColumn)
{
    Bind({{"a"}});
    schedule.SetColumnReadOnly(1, true);
    model.SetCurrentCell(4, 1);
    model.Advance();
    EXPECT_EQ(schedule.RowCount(), 2);
    EXPECT_EQ(model.CurrentRow(), 2);
    EXPECT_EQ(model.CurrentCol(), 2);
    model.Undo();
    EXPECT_EQ(schedule.RowCount(), 1);
}

// Columns 1 to 4 are made read-only, and column 5 already is, so every column is read-only.
// Advance still steps from 4 to 5, but from the last column it neither wraps nor appends a row.
TEST_F(EditModelTest, AdvanceOnlyMovesWhenEveryColumnIsReadOnly)
{
    Bind({{"a"}});
    for (int col = 1; col <= 4; ++col)
        schedule.SetColumnReadOnly(col, true);
    model.SetCurrentCell(4, 1);
    model.Advance();
    EXPECT_EQ(model.CurrentCol(), 5);
    model.Advance();
    EXPECT_EQ(schedule.RowCount(), 1);
    EXPECT_EQ(model.CurrentCol(), 5);
}

// On the non-blank row 3, Backspace in column 1 goes to the last column of row 2. On the blank row
// 2 it deletes the row, pulling "c" up, and leaves the caret in column 5. On row 1, column 1 it
// stays put.
TEST_F(EditModelTest, BackspaceDeletesABlankRowAndOtherwiseMovesBack)
{
    Bind({{"a"}, {""}, {"c"}});
    model.SetCurrentCell(1, 3);
    model.Backspace();
    EXPECT_EQ(model.CurrentCol(), 5);
    EXPECT_EQ(model.CurrentRow(), 2);
    EXPECT_EQ(schedule.RowCount(), 3);
    model.SetCurrentCell(1, 2);
    model.Backspace();
    EXPECT_EQ(schedule.RowCount(), 2);
    EXPECT_EQ(schedule.GetCellText(1, 2), "c");
    EXPECT_EQ(model.CurrentCol(), 5);
    model.SetCurrentCell(1, 1);
    model.Backspace();
    EXPECT_EQ(model.CurrentRow(), 1);
    EXPECT_EQ(model.CurrentCol(), 1);
}

// The first call removes the blank row just inserted. The second finds row 1 holding "a" and
// returns false.
TEST_F(EditModelTest, EscOnAFreshlyAppendedBlankRowRemovesIt)
{
    Bind({{"a"}});
    model.InsertGridRow(2, true);
    EXPECT_TRUE(model.DeleteCurrentRowIfBlank());
    EXPECT_EQ(schedule.RowCount(), 1);
    EXPECT_FALSE(model.DeleteCurrentRowIfBlank());
    EXPECT_EQ(schedule.RowCount(), 1);
}

// The five texts are the cell name, the row count, the size, the modified mark, and the title
// followed by the non-empty tax codes in brackets. The size is 3 rows of RecordLength + 6 bytes
// plus 4096, rounded to K. A selection is named from corner to corner, "A1..C2".
TEST_F(EditModelTest, StatusTextsNameTheSelectionRowsSizeAndTitle)
{
    Bind({{"a"}, {"b"}, {"c"}});
    TScheduleProperties props = schedule.Properties();
    props.Title = "Purchases";
    props.TaxCodes = {"ST", "", "CO1", ""};
    schedule.SetProperties(props);
    schedule.SetModified(false);
    model.SetCurrentCell(2, 3);
    const qint64 bytes = 3 * (schedule.RecordLength() + 6) + 4096;
    EXPECT_EQ(model.StatusTexts(), QStringList({"B3", "3", QString::number(qRound(bytes / 1024.0)) + "K", "",
                                                "Purchases  [ST,CO1]"}));
    model.SetSelection(TGridRect{1, 1, 3, 2});
    model.CommitCellText(1, 1, "x");
    const QStringList texts = model.StatusTexts();
    EXPECT_EQ(texts[0], "A1..C2");
    EXPECT_EQ(texts[3], "Modified");
}

// One size case: number of rows, width of the single text column, and the expected size text.
struct SizeCase
{
    int rows;
    int textWidth;
    const char *text;
};

class StatusSizeTest : public ::testing::TestWithParam<SizeCase>
{
};

// Builds a schedule of one text column so that RecordLength depends only on textWidth.
TEST_P(StatusSizeTest, BytesKilobytesMegabytes)
{
    const SizeCase &c = GetParam();
    TSchedule schedule;
    schedule.InsertColumnOfType(1, ctText, "T", c.textWidth);
    for (int r = 0, row = 0; r < c.rows; ++r)
        schedule.AppendRow(row);
    TScheduleEditModel model;
    model.SetSchedule(&schedule);
    EXPECT_EQ(model.StatusTexts()[2], c.text) << c.rows << " rows of " << schedule.RecordLength() + 6;
}

// Row size = width + 1 + 6; the header counts 4096.
INSTANTIATE_TEST_SUITE_P(Sizes, StatusSizeTest,
                         ::testing::Values(SizeCase{1, 9, "4K"},        // 4096 + 16
                                           SizeCase{0, 9, "4K"},        // binding adds a row
                                           SizeCase{64, 9, "5K"},       // 5120
                                           SizeCase{32, 9, "5K"},       // 4608: 4.5 rounds up
                                           SizeCase{65279, 9, "1024K"}, // 1048560
                                           SizeCase{65280, 9, "1.0M"},  // 1048576
                                           SizeCase{5000, 243, "1.2M"})); // 1254096

// Without a schedule all five status texts are empty.
TEST(StatusTexts, EmptyWithoutASchedule)
{
    TScheduleEditModel model;
    EXPECT_EQ(model.StatusTexts(), QStringList(5, QString()));
}

// Footer 0 labels the row-header column "T". Amount totals 1.5 - 4 + 1000 = 997.50, with "1,000"
// read as a thousand. Column 4 counts its two X cells. Column 6 does not exist, so its footer is
// empty. Clearing ShowTotal blanks Amount.
TEST_F(EditModelTest, FooterShowsTotalsOfTotalledColumnsOnly)
{
    Bind({{"a", "1.5", "", "X"}, {"b", "-4", "", "X"}, {"c", "1,000"}});
    EXPECT_EQ(model.FooterText(0), "T");
    EXPECT_EQ(model.FooterText(1), "");
    EXPECT_EQ(model.FooterText(2), "997.50");
    EXPECT_EQ(model.FooterText(3), "");
    EXPECT_EQ(model.FooterText(4), "2");
    EXPECT_EQ(model.FooterText(6), "");
    TColumnDef amount = schedule.ColumnDef(2);
    amount.ShowTotal = false;
    schedule.SetColumnDef(2, amount);
    EXPECT_EQ(model.FooterText(2), "");
}

// FillDown from row 1 writes rows 2 to 4. The test expects one repaint announcement covering that
// whole range, not one per row.
TEST_F(EditModelTest, ACommandRepaintsOnceAtItsEnd)
{
    Bind({{"a"}, {"b"}, {"c"}, {"d"}});
    SignalLog log(model);
    model.SetCurrentCell(1, 1);
    log.rows.clear();
    model.FillDown();
    EXPECT_EQ(log.rows, (std::vector<std::pair<int, int>>{{2, 4}}));
    EXPECT_EQ(log.committed.size(), 4u);
}
