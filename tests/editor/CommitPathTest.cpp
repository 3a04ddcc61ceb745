/*
 * Checks how TScheduleEditModel commits typed text into a bound TSchedule, using the EditModelTest
 * fixture. CommitCellText returns false when a write is dropped or refused, and the tests then
 * inspect the schedule's stored text and values, its Modified flag, the undo state, recorded
 * messages and, through SignalLog, the signals sent to the grid. Parameterised suites cover
 * implied decimal entry and the keys a check box cell takes. Column numbers follow the fixture: 1
 * Name, 2 Amount, 3 Date, 4 Flag, 5 read-only Code.
 */
#include "editor/EditModelFixture.h"

using namespace lm;
using namespace lm::test;

TEST_F(EditModelTest, BindingAScheduleWithoutRowsAddsOneBlankRow)
{
    // Binding a schedule with no rows gives it one blank row, without marking it modified or
    // creating an undo step.
    MakeEditSchedule(schedule, {});
    model.SetSchedule(&schedule);
    EXPECT_EQ(schedule.RowCount(), 1);
    EXPECT_FALSE(schedule.Modified());
    EXPECT_FALSE(model.CanUndo());
}

TEST_F(EditModelTest, DotCopiesTheCellAboveExceptInRowOne)
{
    Bind({{"Florence", "10"}, {"", ""}});
    // A lone dot takes the text of the same column in the row above. Row 1 has no row above, so
    // there the dot is stored as typed.
    EXPECT_TRUE(model.CommitCellText(1, 2, "."));
    EXPECT_EQ(schedule.GetCellText(1, 2), "Florence");
    EXPECT_TRUE(model.CommitCellText(2, 2, "."));
    // The copied number shows with the column's two decimals.
    EXPECT_EQ(schedule.GetCellText(2, 2), "10.00");
    EXPECT_TRUE(model.CommitCellText(1, 1, "."));
    EXPECT_EQ(schedule.GetCellText(1, 1), ".");
}

TEST_F(EditModelTest, ReadOnlyColumnsAndSchedulesDropTheWriteSilently)
{
    Bind({{"a", "1", "", "", "K1"}});
    SignalLog log(model);
    // Column 5 is read-only in the fixture, so the commit returns false and the cell keeps K1.
    EXPECT_FALSE(model.CommitCellText(5, 1, "K2"));
    EXPECT_EQ(schedule.GetCellText(5, 1), "K1");

    TScheduleProperties props = schedule.Properties();
    props.ReadOnly = true;
    schedule.SetProperties(props);
    // Modified is cleared after the property change, so the checks below show that the dropped
    // write did not set it.
    schedule.SetModified(false);
    EXPECT_FALSE(model.CommitCellText(1, 1, "b"));
    EXPECT_EQ(schedule.GetCellText(1, 1), "a");
    // The dropped write sends no CellCommitted signal, adds no undo step and shows no message.
    EXPECT_TRUE(log.committed.empty());
    EXPECT_FALSE(schedule.Modified());
    EXPECT_FALSE(model.CanUndo());
    EXPECT_TRUE(messages.Empty());
}

// A typed number no column could total is refused with a message; an
// arithmetic entry whose result is beyond the range leaves the cell too.
TEST_F(EditModelTest, NumbersBeyondWhatACellTakesAreRefused)
{
    Bind({{"a", "1"}});
    for (const char *typed : {"1.1e4932", "-2e15", "1e99999"}) {
        messages.errors.clear();
        EXPECT_FALSE(model.CommitCellText(2, 1, typed)) << typed;
        EXPECT_EQ(messages.errors,
                  QStringList({QString::fromLatin1(typed)
                               + " is too large for a cell: a number must lie between -1E15 and 1E15."}));
    }
    // 100000000*100000000 is 1E16, beyond the range, so the cell keeps 1 and nothing is marked
    // modified, even though the commit returns true.
    EXPECT_TRUE(model.CommitCellText(2, 1, "100000000*100000000"));
    EXPECT_EQ(schedule.GetCellValue(2, 1), 1.0L);
    EXPECT_FALSE(schedule.Modified());
    // 1E15 itself is accepted, so the bound is inclusive.
    EXPECT_TRUE(model.CommitCellText(2, 1, "1e15"));
    EXPECT_EQ(schedule.GetCellValue(2, 1), 1e15L);
}

TEST_F(EditModelTest, FormulaColumnsAreReadOnlyForTheEditorOnly)
{
    Bind({{"a", "1"}});
    schedule.SetColumnFormula(2, "1+1");
    // A formula makes column 2 read-only for typing, alongside the fixture's read-only column 5;
    // the check box column 4 stays writable.
    EXPECT_TRUE(model.IsColumnReadOnly(2));
    EXPECT_TRUE(model.IsColumnReadOnly(5));
    EXPECT_FALSE(model.IsColumnReadOnly(1));
    EXPECT_FALSE(model.IsColumnReadOnly(4));
}

struct ImpliedDecimalCase
{
    const char *typed;
    int decimals;
    const char *stored;
};

class ImpliedDecimalTest : public EditModelTest, public ::testing::WithParamInterface<ImpliedDecimalCase>
{
};

TEST_P(ImpliedDecimalTest, PointGoesBeforeTheLastDecimals)
{
    const ImpliedDecimalCase &c = GetParam();
    Bind({{"a", ""}});
    // The Amount column's decimals are set for each case before implied decimal entry is switched
    // on.
    TColumnDef def = schedule.ColumnDef(2);
    def.Decimals = uint8_t(c.decimals);
    schedule.SetColumnDef(2, def);
    model.SetUseImpliedDecimal(true);
    model.CommitCellText(2, 1, c.typed);
    EXPECT_EQ(schedule.GetCellText(2, 1), c.stored) << c.typed;
}

INSTANTIATE_TEST_SUITE_P(Cases, ImpliedDecimalTest,
                         ::testing::Values(ImpliedDecimalCase{"12345", 2, "123.45"},
                                           ImpliedDecimalCase{"12*3", 2, "36.00"},
                                           ImpliedDecimalCase{"1.5", 2, "1.50"},
                                           ImpliedDecimalCase{"-5", 2, "-0.05"},
                                           ImpliedDecimalCase{"-1234", 2, "-12.34"},
                                           ImpliedDecimalCase{"5", 2, "0.05"},
                                           ImpliedDecimalCase{"45", 2, "0.45"},
                                           ImpliedDecimalCase{"7", 0, "7"},
                                           ImpliedDecimalCase{"1234", 3, "1.234"},
                                           ImpliedDecimalCase{"", 2, ""}));

TEST_F(EditModelTest, ImpliedDecimalLeavesOtherColumnsAlone)
{
    Bind({{"a", ""}});
    model.SetUseImpliedDecimal(true);
    model.CommitCellText(1, 1, "12345");
    // Implied decimal touches only numeric columns; with it off, 12345 in Amount is stored as
    // 12,345.00.
    EXPECT_EQ(schedule.GetCellText(1, 1), "12345");
    model.SetUseImpliedDecimal(false);
    model.CommitCellText(2, 1, "12345");
    EXPECT_EQ(schedule.GetCellText(2, 1), "12,345.00");
}

struct CheckBoxKeyCase
{
    char key;
    bool handled;
    bool checked;
};

class CheckBoxKeyTest : public EditModelTest, public ::testing::WithParamInterface<CheckBoxKeyCase>
{
};

TEST_P(CheckBoxKeyTest, KeysStoreCheckedOrUnchecked)
{
    const CheckBoxKeyCase &c = GetParam();
    // The flag starts opposite to the state the case expects, so a handled key must change it and
    // an unhandled key must leave it alone.
    Bind({{"a", "", "", c.checked ? "" : "X"}});
    const bool before = schedule.GetChecked(4, 1);
    EXPECT_EQ(model.CheckBoxKey(4, 1, QChar(c.key)), c.handled) << c.key;
    EXPECT_EQ(schedule.GetChecked(4, 1), c.handled ? c.checked : before) << c.key;
}

// Space, 0, F and N in either case clear the flag; 1, T, X and Y in either case set it; other keys
// such as q and 2 are not handled.
INSTANTIATE_TEST_SUITE_P(Keys, CheckBoxKeyTest,
                         ::testing::Values(CheckBoxKeyCase{' ', true, false}, CheckBoxKeyCase{'0', true, false},
                                           CheckBoxKeyCase{'F', true, false}, CheckBoxKeyCase{'N', true, false},
                                           CheckBoxKeyCase{'f', true, false}, CheckBoxKeyCase{'n', true, false},
                                           CheckBoxKeyCase{'1', true, true}, CheckBoxKeyCase{'T', true, true},
                                           CheckBoxKeyCase{'X', true, true}, CheckBoxKeyCase{'Y', true, true},
                                           CheckBoxKeyCase{'t', true, true}, CheckBoxKeyCase{'x', true, true},
                                           CheckBoxKeyCase{'y', true, true}, CheckBoxKeyCase{'q', false, false},
                                           CheckBoxKeyCase{'2', false, true}));

TEST_F(EditModelTest, CheckBoxKeysOnlyActOnCheckBoxColumnsAndKeepTheTotal)
{
    Bind({{"a"}, {"b"}});
    // A check box key on a text column is refused and leaves the text unchanged.
    EXPECT_FALSE(model.CheckBoxKey(1, 1, u'x'));
    EXPECT_EQ(schedule.GetCellText(1, 1), "a");
    model.CheckBoxKey(4, 1, u'y');
    model.ToggleCheckBox(4, 2);
    // The check box footer counts checked rows: row 1 set by a key and row 2 by a toggle give 2,
    // and toggling row 2 back gives 1.
    EXPECT_EQ(model.FooterText(4), "2");
    model.ToggleCheckBox(4, 2);
    EXPECT_EQ(model.FooterText(4), "1");
}

TEST_F(EditModelTest, ACommitMarksModifiedRecalculatesTheRowAndSignalsOnlyThatRow)
{
    Bind({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    TColumnDef def;
    def.DataType = ctNumeric;
    def.Heading = "Double";
    def.Width = 12;
    def.Decimals = 2;
    def.ShowTotal = true;
    def.SetFormula("B*2");
    // Column 6 doubles Amount and shows a total; Modified is then cleared, so only the commit can
    // set it.
    schedule.InsertColumn(6, def);
    schedule.RecalcAll();
    schedule.SetModified(false);

    SignalLog log(model);
    model.CommitCellText(2, 2, "10");
    EXPECT_EQ(schedule.GetCellText(6, 2), "20.00");
    EXPECT_TRUE(schedule.Modified());
    // Only row 2 is repainted, with no reload, and CellCommitted names the committed cell.
    EXPECT_EQ(log.rows, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_EQ(log.reloads, 0);
    EXPECT_EQ(log.committed, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_GE(log.statuses, 1);
    // The footers hold the new totals: 1+10+3 is 14 for Amount, and twice that, 28, for the
    // formula column.
    EXPECT_EQ(model.FooterText(2), "14.00");
    EXPECT_EQ(model.FooterText(6), "28.00");
}

TEST_F(EditModelTest, AFormulaWithTotalsRepaintsTheWholeGrid)
{
    Bind({{"a", "1"}, {"b", "3"}});
    TColumnDef def;
    def.DataType = ctNumeric;
    def.Heading = "Share";
    def.Width = 12;
    def.Decimals = 2;
    def.SetFormula("B/B!");
    schedule.InsertColumn(6, def);
    schedule.RecalcAll();
    SignalLog log(model);
    model.CommitCellText(2, 2, "1");
    // The formula divides by the column total, so one commit can change every row, which the model
    // signals as the range 0 to 0; row 1 then shows 1 out of a total of 2.
    EXPECT_EQ(log.rows, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(schedule.GetCellText(6, 1), "0.50");
}

TEST_F(EditModelTest, AnUnchangedTextIsNoChangeButStillValidated)
{
    Bind({{"a", "1"}});
    SignalLog log(model);
    // Retyping the same text still sends CellCommitted, so the entry is still checked, but it
    // marks nothing modified and adds no undo step.
    model.CommitCellText(1, 1, "a");
    EXPECT_FALSE(schedule.Modified());
    EXPECT_FALSE(model.CanUndo());
    EXPECT_EQ(log.committed.size(), 1u);
}

TEST_F(EditModelTest, AChangedValueThatShowsTheSameIsStillAChange)
{
    Bind({{"a", "1.234"}});
    ASSERT_EQ(schedule.GetCellText(2, 1), "1.23");
    // 1.231 shows as 1.23 just like the stored 1.234, but the value differs, so it counts as a
    // change. Undoing it restores 1.234 exactly and clears Modified.
    model.CommitCellText(2, 1, "1.231");
    EXPECT_TRUE(schedule.Modified());
    ASSERT_TRUE(model.CanUndo());
    model.Undo();
    EXPECT_EQ(double(schedule.GetCellValue(2, 1)), 1.234);
    EXPECT_FALSE(schedule.Modified());
}

TEST_F(EditModelTest, EditTextOfHeadingsRowNumbersAndCheckBoxes)
{
    Bind({{"a", "", "", "X"}, {"b"}});
    // Row 0 holds the headings and column 0 the row numbers; a check box edits as X when checked
    // and as a blank when not.
    EXPECT_EQ(model.EditText(1, 0), "Name");
    EXPECT_EQ(model.EditText(0, 2), "2");
    EXPECT_EQ(model.EditText(4, 1), "X");
    EXPECT_EQ(model.EditText(4, 2), " ");
}
