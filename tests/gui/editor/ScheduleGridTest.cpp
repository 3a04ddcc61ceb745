/*
 * Drives a TScheduleGrid through simulated keys, mouse drags, clipboard text, dialogs and pixel
 * reads of its rendered viewport, and checks the effect on the TSchedule it shows. The fixture
 * builds a four-column schedule of every column type with three rows. It points the grid at that
 * schedule, shows it and waits for the window to become active, so key clicks reach the grid.
 * Tests then move the current cell with Go, type or click, and read the result back through the
 * schedule, the grid's model, its undo stack and the footer totals. Some tests swap in other
 * schedules, and those point the grid back at the fixture's schedule when they are done.
 */
#include "editor/ColumnLetterStrip.h"
#include "editor/DeleteConfirmDlg.h"
#include "editor/FindDlg.h"
#include "editor/ReplaceDlg.h"
#include "editor/ScheduleGrid.h"
#include "editor/ScheduleGridFooter.h"
#include "common/Dates.h"
#include "schedule/Schedule.h"
#include "support/RecordingMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

namespace lm {
namespace {

// Column numbers as the schedule counts them; column 0 is the row-number column that several tests
// click or render.
enum TestColumn { kCustomer = 1, kSold = 2, kAmount = 3, kExempt = 4 };

// Builds a column definition whose settings follow from its type. Numeric columns get two
// decimals, right justification and a footer total. Date columns get the mm/dd/yyyy format.
// Checkbox columns also show a total. Every other type is left-justified with no decimals.
TColumnDef Column(TColumnType type, const QString &heading, int width)
{
    TColumnDef def;
    def.DataType = type;
    def.Heading = heading;
    // Width narrows to uint16_t, so a width above 65535 would wrap; the widths used here are 20,
    // 10, 12 and 1.
    def.Width = uint16_t(width);
    def.Decimals = type == ctNumeric ? 2 : 0;
    def.DateFormat = type == ctDate ? QStringLiteral("mm/dd/yyyy") : QString();
    def.Justification = type == ctNumeric ? jRight : jLeft;
    def.ShowTotal = type == ctNumeric || type == ctCheckBox;
    return def;
}

// A small schedule of every column type, with a two-line heading over the date.
void BuildSchedule(TSchedule &schedule, int rows)
{
    schedule.AddColumn(Column(ctText, QStringLiteral("Customer"), 20));
    schedule.AddColumn(Column(ctDate, QStringLiteral("Date|Sold"), 10));
    schedule.AddColumn(Column(ctNumeric, QStringLiteral("Amount"), 12));
    schedule.AddColumn(Column(ctCheckBox, QStringLiteral("Exempt"), 1));
    for (int n = 1; n <= rows; ++n) {
        // AppendRow takes row by reference, and the loop fills whatever index it leaves there.
        int row = 0;
        schedule.AppendRow(row);
        schedule.SetCellText(kCustomer, row, QStringLiteral("Customer %1").arg(n));
        schedule.SetCellText(kAmount, row, QString::number(n * 10));
    }
    // Clears the modified flag that the cell writes above set, so a test can tell whether the
    // grid's own edits and their undo left the schedule modified.
    schedule.SetModified(false);
}

// Drags with the left button held, from one viewport point to another.
void Drag(QWidget *viewport, const QPoint &from, const QPoint &to)
{
    // QTest::mouseMove carries no held button, so the move is built by hand with Qt::LeftButton in
    // its buttons; without it the grid would see a plain hover rather than a drag.
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), viewport->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
}

class ScheduleGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // Set before the grid is built, so each test sees a fresh, empty temporary directory under
        // this variable.
        qputenv("LEVYMARCH_HOME", m_home.path().toLocal8Bit());
        BuildSchedule(m_schedule, 3);
        m_grid = std::make_unique<TScheduleGrid>();
        m_grid->resize(640, 400);
        m_grid->SetSchedule(&m_schedule);
        m_grid->show();
        m_grid->activateWindow();
        // Key clicks go to the focused widget of the active window, so every keyboard test depends
        // on the window becoming active here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_grid.get()));
        m_grid->setFocus();
    }

    // Types into the current cell and presses Enter, as the user does.
    void Type(const QString &text)
    {
        QTest::keyClicks(m_grid.get(), text);
        QTest::keyClick(m_grid.get(), Qt::Key_Return);
    }

    // Moves the current cell through the model directly, without keys, so no editor opens and no
    // selection is extended.
    void Go(int col, int row) { m_grid->Model().SetCurrentCell(col, row); }

    // Points are in viewport coordinates, the same ones Drag and the QTest mouse calls use on
    // viewport().
    QPoint CellCenter(int col, int row) const { return m_grid->CellRect(col, row).center(); }

    // Grabs only the viewport, so the footer and letter strip are not in the image, and pixel
    // coordinates match CellRect.
    QImage Render() const { return m_grid->viewport()->grab().toImage(); }

    // Members are destroyed in reverse order of declaration, so m_grid goes first and never
    // outlives the schedule it points at, and m_home's directory goes last.
    QTemporaryDir m_home;
    test::RecordingMessages m_messages;
    TSchedule m_schedule;
    std::unique_ptr<TScheduleGrid> m_grid;
};

TEST_F(ScheduleGridTest, TypedCellsOfEveryTypeAreStoredAndTotalled)
{
    // Enter commits each typed cell and moves one column to the right, so the four Type and key
    // calls below walk across row 1.
    Go(kCustomer, 1);
    Type(QStringLiteral("Acme Supply"));
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 1), QStringLiteral("Acme Supply"));
    EXPECT_EQ(m_grid->Model().CurrentCol(), kSold);

    Type(QStringLiteral("3/15/24"));
    EXPECT_EQ(m_schedule.GetDate(kSold, 1), EncodeDate(2024, 3, 15));

    Type(QStringLiteral("-12.5"));
    EXPECT_EQ(m_schedule.GetCellValue(kAmount, 1), -12.5L);
    // The footer sums the column: 20 + 30 - 12.5 = 37.50, shown with the column's two decimals.
    EXPECT_EQ(m_grid->Model().FooterText(kAmount), QStringLiteral("37.50"));

    EXPECT_EQ(m_grid->Model().CurrentCol(), kExempt);
    // A key on a checkbox cell sets the box straight away without opening an editor, as the
    // IsEditing check confirms.
    QTest::keyClick(m_grid.get(), Qt::Key_Y);
    EXPECT_TRUE(m_schedule.GetChecked(kExempt, 1));
    EXPECT_FALSE(m_grid->IsEditing());
    EXPECT_EQ(m_grid->Model().FooterText(kExempt), QStringLiteral("1"));
    // Column 0's footer holds "T", while the checkbox footer shows the count of checked boxes,
    // here 1.
    EXPECT_EQ(m_grid->Model().FooterText(0), QStringLiteral("T"));
    EXPECT_TRUE(m_schedule.Modified());
}

TEST_F(ScheduleGridTest, CheckBoxKeysStoreCheckedOrBlank)
{
    // Each key is pressed on the same cell in turn, so each expectation also checks that the key
    // overrides the value the previous key left.
    const struct
    {
        Qt::Key Key;
        bool Checked;
    } cases[] = {{Qt::Key_Y, true}, {Qt::Key_N, false}, {Qt::Key_1, true}, {Qt::Key_0, false},
                 {Qt::Key_X, true}, {Qt::Key_Space, false}, {Qt::Key_T, true}, {Qt::Key_F, false}};
    Go(kExempt, 2);
    for (const auto &c : cases) {
        QTest::keyClick(m_grid.get(), c.Key);
        EXPECT_EQ(m_schedule.GetChecked(kExempt, 2), c.Checked) << QTest::toString(c.Key);
    }
    // A letter outside the table neither opens an editor nor changes the box, which stays blank
    // from the Key_F case before it.
    QTest::keyClick(m_grid.get(), Qt::Key_A);
    EXPECT_FALSE(m_grid->IsEditing());
    EXPECT_FALSE(m_schedule.GetChecked(kExempt, 2));
}

TEST_F(ScheduleGridTest, ClickOnCheckBoxOfTheCurrentCellToggles)
{
    Go(kExempt, 1);
    // The cell is already current, so a single click toggles the box; the second click checks that
    // it toggles back.
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, CellCenter(kExempt, 1));
    EXPECT_TRUE(m_schedule.GetChecked(kExempt, 1));
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, CellCenter(kExempt, 1));
    EXPECT_FALSE(m_schedule.GetChecked(kExempt, 1));
}

TEST_F(ScheduleGridTest, EnterOnTheLastCellAppendsAndEscRemovesTheFreshBlankRow)
{
    Go(kExempt, 3);
    // Enter on the last column of the last row appends a row and moves to its first column.
    QTest::keyClick(m_grid.get(), Qt::Key_Return);
    EXPECT_EQ(m_schedule.RowCount(), 4);
    EXPECT_EQ(m_grid->Model().CurrentRow(), 4);
    EXPECT_EQ(m_grid->Model().CurrentCol(), kCustomer);

    QTest::keyClicks(m_grid.get(), QStringLiteral("Zed"));
    EXPECT_TRUE(m_grid->IsEditing());
    // Escape cancels the typed "Zed", and because the appended row was never given data it is
    // removed again, bringing the count back to 3.
    QTest::keyClick(m_grid.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_grid->IsEditing());
    EXPECT_EQ(m_schedule.RowCount(), 3);
}

TEST_F(ScheduleGridTest, EscKeepsARowThatHoldsData)
{
    Go(kCustomer, 2);
    QTest::keyClicks(m_grid.get(), QStringLiteral("Other"));
    // The row already held data, so Escape only drops the typed text and the row stays.
    QTest::keyClick(m_grid.get(), Qt::Key_Escape);
    EXPECT_EQ(m_schedule.RowCount(), 3);
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 2), QStringLiteral("Customer 2"));
}

TEST_F(ScheduleGridTest, BackspaceOnABlankRowRemovesItElseMovesBack)
{
    Go(kExempt, 3);
    QTest::keyClick(m_grid.get(), Qt::Key_Return);
    ASSERT_EQ(m_schedule.RowCount(), 4);
    // The fresh row is blank, so Backspace removes it and moves to the last column of the row
    // above.
    QTest::keyClick(m_grid.get(), Qt::Key_Backspace);
    EXPECT_EQ(m_schedule.RowCount(), 3);
    EXPECT_EQ(m_grid->Model().CurrentRow(), 3);
    EXPECT_EQ(m_grid->Model().CurrentCol(), kExempt);

    // On a row that holds data Backspace only moves left. From the first column, as at Customer
    // row 2, it wraps to the last column of the previous row.
    QTest::keyClick(m_grid.get(), Qt::Key_Backspace);
    EXPECT_EQ(m_grid->Model().CurrentCol(), kAmount);
    Go(kCustomer, 2);
    QTest::keyClick(m_grid.get(), Qt::Key_Backspace);
    EXPECT_EQ(m_grid->Model().CurrentRow(), 1);
    EXPECT_EQ(m_grid->Model().CurrentCol(), kExempt);
}

TEST_F(ScheduleGridTest, PasteOfABlockFromTheClipboard)
{
    Go(kCustomer, 2);
    // Tabs split columns and CRLF splits rows, so this block fills Customer, Sold and Amount of
    // rows 2 and 3. The empty field in the second line leaves that date blank.
    QGuiApplication::clipboard()->setText(QStringLiteral("North\t01/02/2024\t5\r\nSouth\t\t-7.25"));
    QTest::keyClick(m_grid.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 2), QStringLiteral("North"));
    EXPECT_EQ(m_schedule.GetDate(kSold, 2), EncodeDate(2024, 1, 2));
    EXPECT_EQ(m_schedule.GetCellValue(kAmount, 2), 5.0L);
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 3), QStringLiteral("South"));
    EXPECT_EQ(m_schedule.GetCellValue(kAmount, 3), -7.25L);
    // Rows 1 to 3 now hold 10, 5 and -7.25, so the total is 7.75.
    EXPECT_EQ(m_grid->Model().FooterText(kAmount), QStringLiteral("7.75"));

    // One Undo reverts both pasted rows, so the whole paste is a single undo step.
    m_grid->Undo();
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 2), QStringLiteral("Customer 2"));
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 3), QStringLiteral("Customer 3"));
}

TEST_F(ScheduleGridTest, CopyPutsTheSelectionOnTheClipboard)
{
    Go(kCustomer, 1);
    // Shift+Down extends the selection by one row within the Customer column only.
    QTest::keyClick(m_grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(m_grid.get(), Qt::Key_C, Qt::ControlModifier);
    // Selected rows are joined with CRLF, matching the format the paste test feeds in.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Customer 1\r\nCustomer 2"));
}

TEST_F(ScheduleGridTest, DeletedRowsComeBackWithUndo)
{
    // Clicking the row-number column selects the whole row, which is why the selection spans
    // columns 1 to kExempt.
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, CellCenter(0, 1));
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCenter(0, 2));
    const TGridRect selection = m_grid->Model().Selection();
    EXPECT_EQ(selection.Top, 1);
    EXPECT_EQ(selection.Bottom, 2);
    EXPECT_EQ(selection.Left, 1);
    EXPECT_EQ(selection.Right, kExempt);

    QStringList asked;
    TDeleteChoice preselection = TDeleteChoice::Cancel;
    // Stands in for the confirmation dialog: it records the captions and preselected choice it is
    // given and accepts the preselection, which is Rows here.
    m_grid->SetDeleteChooser([&](const QStringList &captions, TDeleteChoice preselected) {
        asked = captions;
        preselection = preselected;
        return preselected;
    });
    QTest::keyClick(m_grid.get(), Qt::Key_Delete);
    EXPECT_EQ(asked, QStringList({QStringLiteral("Rows [1.. 2]"), QStringLiteral("Columns [A..D]"),
                                  QStringLiteral("Cells [A1..D2]")}));
    EXPECT_EQ(preselection, TDeleteChoice::Rows);
    // Rows 1 and 2 are gone, so the remaining row is the former row 3.
    ASSERT_EQ(m_schedule.RowCount(), 1);
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 1), QStringLiteral("Customer 3"));

    EXPECT_TRUE(m_grid->CanUndo());
    m_grid->Undo();
    ASSERT_EQ(m_schedule.RowCount(), 3);
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 1), QStringLiteral("Customer 1"));
    EXPECT_EQ(m_schedule.GetCellValue(kAmount, 2), 20.0L);
    // Undo restores both rows with their amounts, so the total returns to 10 + 20 + 30.
    EXPECT_EQ(m_grid->Model().FooterText(kAmount), QStringLiteral("60.00"));
}

TEST_F(ScheduleGridTest, DeleteConfirmationCaptionsNameTheSelection)
{
    // The brace order of TGridRect is Left, Top, Right, Bottom, as the captions show: {1, 3, 3, 9}
    // covers columns A to C and rows 3 to 9.
    const struct
    {
        TGridRect Selection;
        QStringList Captions;
    } cases[] = {
        {{2, 5, 2, 5}, {"Row 5", "Column B", "Cell B5"}},
        {{1, 3, 3, 9}, {"Rows [3.. 9]", "Columns [A..C]", "Cells [A3..C9]"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TDeleteConfirmDlg::Captions(c.Selection), c.Captions);
    // The second argument is the column count. A selection covering all four columns preselects
    // Rows, and one covering only three preselects Cells.
    EXPECT_EQ(TDeleteConfirmDlg::Preselected({1, 1, 4, 1}, 4), TDeleteChoice::Rows);
    EXPECT_EQ(TDeleteConfirmDlg::Preselected({1, 1, 3, 1}, 4), TDeleteChoice::Cells);

    TDeleteConfirmDlg dialog;
    // A one-cell selection gives singular captions, so the row radio reads "Row 1".
    dialog.SetChoices(TDeleteConfirmDlg::Captions({1, 1, 1, 1}), TDeleteChoice::Cells);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Delete"));
    EXPECT_TRUE(dialog.CellRadio->isChecked());
    EXPECT_EQ(dialog.RowRadio->text(), QStringLiteral("Row 1"));
}

TEST_F(ScheduleGridTest, TypedCellEditIsUndone)
{
    Go(kAmount, 2);
    Type(QStringLiteral("99"));
    EXPECT_EQ(m_schedule.GetCellValue(kAmount, 2), 99.0L);
    m_grid->Undo();
    EXPECT_EQ(m_schedule.GetCellValue(kAmount, 2), 20.0L);
    EXPECT_EQ(m_grid->Model().FooterText(kAmount), QStringLiteral("60.00"));
    // Undoing the only edit leaves the schedule unmodified again, the state BuildSchedule set, so
    // the undo stack restores the modified flag as well.
    EXPECT_FALSE(m_schedule.Modified());
}

TEST_F(ScheduleGridTest, UndoWhileEditingOnlyCancelsTheEdit)
{
    Go(kCustomer, 1);
    QTest::keyClicks(m_grid.get(), QStringLiteral("Half typed"));
    // An open editor with changed text counts as something to undo even before it is committed.
    EXPECT_TRUE(m_grid->CanUndo());
    // Undo here only discards the open editor; the cell keeps its committed text.
    m_grid->Undo();
    EXPECT_FALSE(m_grid->IsEditing());
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 1), QStringLiteral("Customer 1"));
}

TEST_F(ScheduleGridTest, RedoWhileEditingCommitsTheEditorFirst)
{
    Go(kAmount, 2);
    Type(QStringLiteral("99"));
    m_grid->Undo();
    ASSERT_TRUE(m_grid->CanRedo());

    // An editor opened and left unchanged is no new edit: the redo goes ahead.
    m_grid->OpenEditor();
    m_grid->Redo();
    EXPECT_FALSE(m_grid->IsEditing());
    EXPECT_EQ(m_schedule.GetCellValue(kAmount, 2), 99.0L);
    // The redo restored 99 in row 2, so the total is 10 + 99 + 30 = 139.00.
    EXPECT_EQ(m_grid->Model().FooterText(kAmount), QStringLiteral("139.00"));

    // A changed text is a new edit, which leaves nothing to redo.
    m_grid->Undo();
    Go(kCustomer, 1);
    QTest::keyClicks(m_grid.get(), QStringLiteral("Half typed"));
    // Redo first commits "Half typed" as a new edit, and that new edit empties the redo stack, so
    // the undone 99 is not reapplied.
    m_grid->Redo();
    EXPECT_FALSE(m_grid->IsEditing());
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 1), QStringLiteral("Half typed"));
    EXPECT_EQ(m_schedule.GetCellValue(kAmount, 2), 20.0L);
    EXPECT_FALSE(m_grid->CanRedo());
}

TEST_F(ScheduleGridTest, HighlightAndRedlineKeys)
{
    Go(kCustomer, 2);
    const struct
    {
        Qt::Key Key;
        int Highlight;
    } cases[] = {{Qt::Key_1, 1}, {Qt::Key_2, 4}, {Qt::Key_3, 3}, {Qt::Key_4, 2}, {Qt::Key_0, 0}};
    for (const auto &c : cases) {
        QTest::keyClick(m_grid.get(), c.Key, Qt::ControlModifier);
        EXPECT_EQ(m_schedule.GetHighlight(2), c.Highlight) << QTest::toString(c.Key);
    }
    // Ctrl+K redlines the current row, which the render test below draws.
    QTest::keyClick(m_grid.get(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(m_schedule.IsRedlined(2));
}

TEST_F(ScheduleGridTest, AutoCompletionProposesFromTheSameColumn)
{
    m_schedule.SetCellText(kCustomer, 1, QStringLiteral("Florence"));
    m_schedule.SetCellText(kCustomer, 2, QStringLiteral("Flowers"));
    m_grid->SetUseAutoCompletion(true);
    Go(kCustomer, 3);
    QTest::keyClicks(m_grid.get(), QStringLiteral("Fl"));
    // The completion is proposed from rows above in the same column, with the untyped tail
    // selected so the next key replaces it.
    EXPECT_EQ(m_grid->Editor()->text(), QStringLiteral("Florence"));
    EXPECT_EQ(m_grid->Editor()->selectedText(), QStringLiteral("orence"));
    // Typing "ow" over the selected "orence" leaves "Flow", which now matches the row 2 entry
    // rather than the row 1 entry.
    QTest::keyClicks(m_grid.get(), QStringLiteral("ow"));
    EXPECT_EQ(m_grid->Editor()->text(), QStringLiteral("Flowers"));
    QTest::keyClick(m_grid.get(), Qt::Key_Return);
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 3), QStringLiteral("Flowers"));
}

TEST_F(ScheduleGridTest, EditorLengthIsTheColumnWidth)
{
    Go(kSold, 1);
    // Plus opens an editor on the date cell, and its maximum length is the column's width of 10.
    QTest::keyClick(m_grid.get(), Qt::Key_Plus);
    ASSERT_TRUE(m_grid->IsEditing());
    EXPECT_EQ(m_grid->Editor()->maxLength(), 10);
    m_grid->CancelEdit();
    Go(kCustomer, 1);
    // Shift+Return opens the editor holding the cell's current text, not an empty one.
    QTest::keyClick(m_grid.get(), Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_TRUE(m_grid->IsEditing());
    EXPECT_EQ(m_grid->Editor()->maxLength(), 20);
    EXPECT_EQ(m_grid->Editor()->text(), QStringLiteral("Customer 1"));
}

TEST_F(ScheduleGridTest, ReadOnlyColumnsOpenNoEditor)
{
    TColumnDef def = m_schedule.ColumnDef(kCustomer);
    def.ReadOnly = true;
    m_schedule.SetColumnDef(kCustomer, def);
    Go(kCustomer, 1);
    // A read-only column swallows the key without opening an editor, and the stored text is
    // unchanged.
    QTest::keyClicks(m_grid.get(), QStringLiteral("x"));
    EXPECT_FALSE(m_grid->IsEditing());
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 1), QStringLiteral("Customer 1"));
}

TEST_F(ScheduleGridTest, GotoRowAsksWithTheCurrentRow)
{
    for (int n = 4; n <= 40; ++n) {
        int row = 0;
        m_schedule.AppendRow(row);
    }
    // Reload makes the grid pick up the 37 rows appended directly to the schedule, without which
    // row 37 would be out of range.
    m_grid->Reload();
    QString title;
    QString label;
    QString prefilled;
    // The prompt hook receives the title and label and a text prefilled with the current row, then
    // answers "37" and accepts.
    m_grid->SetTextPrompt([&](const QString &t, const QString &l, QString &text) {
        title = t;
        label = l;
        prefilled = text;
        text = QStringLiteral("37");
        return true;
    });
    QTest::keyClick(m_grid.get(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(title, QStringLiteral("Goto Row"));
    EXPECT_EQ(label, QStringLiteral("Enter row number: "));
    EXPECT_EQ(prefilled, QStringLiteral("1"));
    EXPECT_EQ(m_grid->Model().CurrentRow(), 37);
    EXPECT_FALSE(m_grid->CellRect(kCustomer, 37).isNull()); // scrolled into view
}

TEST_F(ScheduleGridTest, FindDialogMovesToTheMatchingRow)
{
    Go(kCustomer, 1);
    m_grid->ShowFind();
    // The find dialog is a shared instance, so it outlives this test and is hidden at the end.
    TFindDlg &find = TFindDlg::Shared();
    EXPECT_EQ(find.windowTitle(), QStringLiteral("Find"));
    // The search runs as the text changes and ignores case, since lower-case "customer 3" finds
    // "Customer 3".
    find.TextEdit->setText(QStringLiteral("customer 3"));
    EXPECT_EQ(m_grid->Model().CurrentRow(), 3);
    // The broader text matches from the top, landing on row 1, and Ctrl+N steps on to the next
    // match at row 2.
    find.TextEdit->setText(QStringLiteral("customer"));
    EXPECT_EQ(m_grid->Model().CurrentRow(), 1);
    QTest::keyClick(m_grid.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(m_grid->Model().CurrentRow(), 2);
    find.hide();
}

TEST_F(ScheduleGridTest, AnnotationMemoStoresTheNote)
{
    // Double-clicking a row number opens the row's annotation memo.
    QTest::mouseDClick(m_grid->viewport(), Qt::LeftButton, {}, CellCenter(0, 2));
    QPlainTextEdit *memo = m_grid->AnnotationMemo();
    ASSERT_FALSE(memo->isHidden());
    // The memo sits one pixel right of the row-number column and starts below the top of the row
    // it belongs to.
    EXPECT_EQ(memo->x(), m_grid->RowNumberWidth() + 1);
    EXPECT_GT(memo->y(), m_grid->CellRect(0, 2).top());
    QTest::keyClicks(memo, QStringLiteral("Called the taxpayer"));
    // Escape closes the memo and stores its text as the row's note.
    QTest::keyClick(memo, Qt::Key_Escape);
    EXPECT_TRUE(memo->isHidden());
    EXPECT_EQ(m_schedule.GetNote(2), QStringLiteral("Called the taxpayer"));
}

TEST_F(ScheduleGridTest, ClipboardCommandsActOnTheOpenMemo)
{
    m_schedule.SetCellText(kCustomer, 1, QStringLiteral("Grid text"));
    Go(kCustomer, 1);
    m_grid->ShowAnnotation();
    QGuiApplication::clipboard()->setText(QStringLiteral("Memo text"));
    // While the memo is open, paste goes into the memo and leaves the grid cell untouched.
    m_grid->PasteFromClipboard();
    EXPECT_EQ(m_grid->AnnotationMemo()->toPlainText(), QStringLiteral("Memo text"));
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 1), QStringLiteral("Grid text"));
}

TEST_F(ScheduleGridTest, RowNumberTooltipShowsTheNote)
{
    m_schedule.SetNote(2, QStringLiteral("Invoice copy on file"));
    const QPoint pos = CellCenter(0, 2);
    // A tooltip help event over the row number shows the row's note as the tooltip text.
    QHelpEvent help(QEvent::ToolTip, pos, m_grid->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(m_grid->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Invoice copy on file"));
    QToolTip::hideText();
}

TEST_F(ScheduleGridTest, DraggingAHeadingBorderSetsTheDisplayWidth)
{
    const QRect heading = m_grid->CellRect(kCustomer, 0);
    // QRect::right() is left + width - 1, so right() + 1 is the first pixel past the cell, where
    // the column border lies.
    const QPoint border(heading.right() + 1, heading.center().y());
    Drag(m_grid->viewport(), border, border + QPoint(30, 0));
    // The 30-pixel drag widens both the grid column and the schedule's stored display width by 30.
    EXPECT_EQ(m_grid->ColumnWidth(kCustomer), heading.width() + 30);
    EXPECT_EQ(m_schedule.DisplayWidth(kCustomer), heading.width() + 30);
}

TEST_F(ScheduleGridTest, DraggingARowNumberMovesTheRow)
{
    // Row 1 dropped on row 3 shifts rows 2 and 3 up, and the current row follows the moved row to
    // 3.
    Drag(m_grid->viewport(), CellCenter(0, 1), CellCenter(0, 3));
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 3), QStringLiteral("Customer 1"));
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 1), QStringLiteral("Customer 2"));
    EXPECT_EQ(m_grid->Model().CurrentRow(), 3);
    m_grid->Undo();
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 1), QStringLiteral("Customer 1"));
}

TEST_F(ScheduleGridTest, DraggingAHeadingMovesTheColumn)
{
    // Amount dropped on Customer's heading takes the first place, and Customer moves one place
    // right.
    Drag(m_grid->viewport(), CellCenter(kAmount, 0), CellCenter(kCustomer, 0));
    EXPECT_EQ(m_schedule.ColumnHeading(kCustomer), QStringLiteral("Amount"));
    EXPECT_EQ(m_schedule.ColumnHeading(kSold), QStringLiteral("Customer"));
}

TEST_F(ScheduleGridTest, SizeColumnToFitMeasuresTheWidestText)
{
    const QString wide(20, u'W');
    m_schedule.SetCellText(kCustomer, 2, wide);
    m_grid->SizeColumnToFit(kCustomer);
    // The fitted width is the advance of the widest text in the column's font plus a margin on
    // each side.
    const int expected = QFontMetrics(m_grid->font()).horizontalAdvance(wide)
                         + 2 * m_grid->Margin();
    EXPECT_EQ(m_schedule.DisplayWidth(kCustomer), expected);
    EXPECT_EQ(m_grid->ColumnWidth(kCustomer), expected);
}

TEST_F(ScheduleGridTest, FooterDoubleClickMovesItToTheTop)
{
    TScheduleGridFooter *footer = m_grid->Footer();
    EXPECT_GT(footer->y(), m_grid->viewport()->geometry().bottom());
    // A double-click on the footer moves it above the viewport, yet below the column letter strip.
    QTest::mouseDClick(footer, Qt::LeftButton);
    EXPECT_TRUE(m_grid->FooterOnTop());
    EXPECT_LT(footer->y(), m_grid->viewport()->geometry().top());
    EXPECT_LT(m_grid->LetterStrip()->y(), footer->y());
}

// Headings with "|" stack their pieces in bands from the bottom up.
TEST_F(ScheduleGridTest, TwoLineHeadingPutsSingleLinesInTheLowerBand)
{
    const int band = m_grid->DefaultRowHeight();
    // "Date|Sold" splits into two pieces, so the heading takes two row-height bands.
    EXPECT_EQ(m_grid->HeadingHeight(), 2 * band);
    const QImage image = Render();
    const QColor face = m_grid->FixedColor();
    auto inkIn = [&](const QRect &rect) {
        // The count skips the border rows at the top and bottom and 5 pixels at each side, and
        // counts pixels whose gray value is below 100 as ink.
        int ink = 0;
        for (int y = rect.top() + 1; y < rect.bottom(); ++y)
            for (int x = rect.left() + 5; x < rect.right() - 5; ++x)
                if (qGray(image.pixel(x, y)) < 100)
                    ++ink;
        return ink;
    };
    const QRect customer = m_grid->CellRect(kCustomer, 0);
    const QRect sold = m_grid->CellRect(kSold, 0);
    // The single-line Customer heading leaves the upper band empty and draws in the lower band,
    // while the two-line Sold heading draws in both.
    EXPECT_EQ(inkIn(QRect(customer.left(), customer.top(), customer.width(), band)), 0);
    EXPECT_GT(inkIn(QRect(customer.left(), customer.top() + band, customer.width(), band)), 0);
    EXPECT_GT(inkIn(QRect(sold.left(), sold.top(), sold.width(), band)), 0);
    EXPECT_GT(inkIn(QRect(sold.left(), sold.top() + band, sold.width(), band)), 0);
    // The empty upper band is painted in the grid's fixed color.
    EXPECT_EQ(QColor(image.pixel(customer.left() + 5, customer.top() + 2)), face);
}

// A right-aligned heading too wide for its column shows its beginning and an ellipsis, not its end.
TEST_F(ScheduleGridTest, AHeadingThatDoesNotFitIsElidedAtItsEnd)
{
    const QString heading = QStringLiteral("Gross Sale Amount Before Credits");
    const QRect cell = m_grid->CellRect(kAmount, 0);
    // Elides to the cell width less a margin on each side, the room the heading text would have to
    // fit in.
    const QString elided = QFontMetrics(m_grid->font())
                               .elidedText(heading, Qt::ElideRight, cell.width() - 2 * m_grid->Margin());
    ASSERT_NE(elided, heading);
    ASSERT_TRUE(elided.startsWith(QStringLiteral("Gross")));

    m_schedule.SetColumnHeading(kAmount, heading);
    const QImage shown = Render().copy(cell);
    m_schedule.SetColumnHeading(kAmount, elided);
    // Showing the full heading must draw the same pixels as showing its elided text.
    EXPECT_TRUE(Render().copy(cell) == shown);
    // A tail of the same length must draw differently, which rules out the heading being cut from
    // its start.
    m_schedule.SetColumnHeading(kAmount, heading.right(elided.size()));
    EXPECT_FALSE(Render().copy(cell) == shown);
}

TEST_F(ScheduleGridTest, RenderShowsEvenRowTintNegativesInRedAndRedlines)
{
    m_schedule.SetCellText(kAmount, 3, QStringLiteral("-1234.56"));
    // Rounded to the column's two decimals this value shows as zero, and the test expects no red
    // in its cell, unlike the real negative in row 3.
    m_schedule.SetCellText(kAmount, 1, QStringLiteral("-0.00005"));
    m_schedule.ToggleRedline(2);
    Go(kExempt, 1);
    const QImage image = Render();

    const QRect even = m_grid->CellRect(kCustomer, 2);
    // Even rows carry a tint and odd rows stay white; the sample is taken near the right edge,
    // just inside the top border.
    EXPECT_EQ(QColor(image.pixel(even.right() - 2, even.top() + 1)), QColor(208, 255, 255));
    const QRect odd = m_grid->CellRect(kCustomer, 3);
    EXPECT_EQ(QColor(image.pixel(odd.right() - 2, odd.top() + 1)), QColor(Qt::white));

    auto redPixels = [&](const QRect &rect) {
        int red = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = image.pixel(x, y);
                // A pixel counts as red when its red channel is high and its green and blue are
                // both low, which tolerates anti-aliased text.
                if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                    ++red;
            }
        return red;
    };
    EXPECT_GT(redPixels(m_grid->CellRect(kAmount, 3)), 0);
    EXPECT_EQ(redPixels(m_grid->CellRect(kAmount, 1)), 0);

    // The redline runs at two thirds of the row height, over the row number too.
    const int lineY = even.top() + (2 * m_grid->DefaultRowHeight()) / 3;
    EXPECT_EQ(QColor(image.pixel(m_grid->CellRect(0, 2).left() + 1, lineY)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(even.left() + 1, lineY)), QColor(Qt::red));
    EXPECT_NE(QColor(image.pixel(odd.left() + 1, odd.top() + (2 * m_grid->DefaultRowHeight()) / 3)),
              QColor(Qt::red));
}

TEST_F(ScheduleGridTest, RowKeysInsertDeleteAndFillDown)
{
    Go(kCustomer, 2);
    // Insert appends a row at the end and moves to it, rather than inserting at row 2.
    QTest::keyClick(m_grid.get(), Qt::Key_Insert);
    EXPECT_EQ(m_schedule.RowCount(), 4);
    EXPECT_EQ(m_grid->Model().CurrentRow(), 4);

    Go(kAmount, 2);
    // Ctrl+Insert puts a blank row at the current row and pushes the old row 2 down, leaving the
    // current row at 2.
    QTest::keyClick(m_grid.get(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(m_schedule.RowCount(), 5);
    EXPECT_EQ(m_grid->Model().CurrentRow(), 2);
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 2), QString());
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 3), QStringLiteral("Customer 2"));

    // Ctrl+Delete removes the current blank row, so the old row 2 moves back up.
    QTest::keyClick(m_grid.get(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(m_schedule.RowCount(), 4);
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 2), QStringLiteral("Customer 2"));

    Go(kCustomer, 1);
    QTest::keyClick(m_grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(m_grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    // The selection covers rows 1 to 3 of Customer, and Ctrl+D copies the top cell into the rows
    // below it. Row 4, the blank row appended earlier, is outside the selection and stays empty.
    QTest::keyClick(m_grid.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 3), QStringLiteral("Customer 1"));
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 4), QString());
}

TEST_F(ScheduleGridTest, DittoKeyCompletesTheTypedStartFromTheCellAbove)
{
    m_grid->SetDittoKey(QStringLiteral("F8"));
    Go(kCustomer, 2);
    QTest::keyClicks(m_grid.get(), QStringLiteral("Cu"));
    // The ditto key completes the typed start from the cell above, commits it and moves to the
    // next column.
    QTest::keyClick(m_grid.get(), Qt::Key_F8);
    EXPECT_FALSE(m_grid->IsEditing());
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 2), QStringLiteral("Customer 1"));
    EXPECT_EQ(m_grid->Model().CurrentCol(), kSold);

    // With the ditto key moved to F13, F8 no longer acts, so row 3 keeps its text.
    m_grid->SetDittoKey(QStringLiteral("F13"));
    Go(kCustomer, 3);
    QTest::keyClick(m_grid.get(), Qt::Key_F8);
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 3), QStringLiteral("Customer 3"));
}

TEST_F(ScheduleGridTest, TabAndShiftArrowsMoveAndExtend)
{
    Go(kCustomer, 1);
    QTest::keyClick(m_grid.get(), Qt::Key_Tab);
    EXPECT_EQ(m_grid->Model().CurrentCol(), kSold);
    // Shift+arrows extend the selection from the anchor while the current cell stays at Sold.
    QTest::keyClick(m_grid.get(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(m_grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    const TGridRect selection = m_grid->Model().Selection();
    EXPECT_EQ(selection.Left, kSold);
    EXPECT_EQ(selection.Right, kAmount);
    EXPECT_EQ(selection.Bottom, 2);
    EXPECT_EQ(m_grid->Model().CurrentCol(), kSold);
    // The first status text names the selection by column letters and rows.
    EXPECT_EQ(m_grid->Model().StatusTexts().value(0), QStringLiteral("B1..C2"));
}

TEST_F(ScheduleGridTest, MovePromptsAskWithTheirTitles)
{
    QStringList asked;
    m_grid->SetTextPrompt([&](const QString &title, const QString &label, QString &text) {
        asked << title << label << text;
        // Answers row 3 to the row prompt and column C to the column prompt.
        text = title == QStringLiteral("Move Row") ? QStringLiteral("3") : QStringLiteral("C");
        return true;
    });
    Go(kCustomer, 1);
    m_grid->MoveRowPrompt();
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 3), QStringLiteral("Customer 1"));
    // The column prompt is prefilled with the current column's letter, "A". Moving Customer to C
    // leaves the headings Sold, Amount and Customer, so kAmount now holds Customer.
    m_grid->MoveColumnPrompt();
    EXPECT_EQ(m_schedule.ColumnHeading(kAmount), QStringLiteral("Customer"));
    EXPECT_EQ(asked, QStringList({"Move Row", "Enter new row number: ", "1", "Move Column",
                                  "Enter new column letter: ", "A"}));
}

TEST_F(ScheduleGridTest, ReplaceAllWithoutPromptsReplacesWholeCells)
{
    m_schedule.SetCellText(kCustomer, 2, QStringLiteral("acme"));
    m_schedule.SetCellText(kCustomer, 3, QStringLiteral("Acme Supply"));
    Go(kCustomer, 1);
    m_grid->ShowReplace();
    TReplaceDlg &replace = TReplaceDlg::Shared();
    EXPECT_EQ(replace.windowTitle(), QStringLiteral("Find and Replace"));
    EXPECT_FALSE(replace.CaseSensitiveCheck->isChecked());
    EXPECT_FALSE(replace.PartialMatchesCheck->isChecked());
    EXPECT_TRUE(replace.PromptCheck->isChecked());
    EXPECT_TRUE(replace.StartAtTopCheck->isChecked());
    replace.FindEdit->setText(QStringLiteral("ACME"));
    replace.ReplaceEdit->setText(QStringLiteral("Apex"));
    // With prompting off, Replace All runs without asking and closes the dialog.
    replace.PromptCheck->setChecked(false);
    QTest::mouseClick(replace.ReplaceAllButton, Qt::LeftButton);
    EXPECT_TRUE(replace.isHidden());
    // Matching ignores case but must cover the whole cell, since partial matches are off, so
    // "acme" is replaced and "Acme Supply" is not.
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 2), QStringLiteral("Apex"));
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 3), QStringLiteral("Acme Supply"));
    // Restores the default, because the shared dialog keeps its state into later tests.
    replace.PromptCheck->setChecked(true);
}

TEST_F(ScheduleGridTest, SwitchingSchedulesRestoresTheView)
{
    for (int n = 4; n <= 300; ++n) {
        int row = 0;
        m_schedule.AppendRow(row);
    }
    m_grid->Reload();
    Go(kAmount, 250);
    const int top = m_grid->TopRow();
    EXPECT_GT(top, 200);

    // A local schedule; the grid is pointed back at m_schedule before the test ends.
    TSchedule other;
    BuildSchedule(other, 2);
    m_grid->SetSchedule(&other);
    EXPECT_EQ(m_grid->TopRow(), 1);
    m_grid->SetSchedule(&m_schedule);
    EXPECT_EQ(m_grid->TopRow(), top);
    EXPECT_EQ(m_grid->Model().CurrentRow(), 250);
    EXPECT_EQ(m_grid->Model().CurrentCol(), kAmount);
    // The scroll bar counts from 0 while rows count from 1, so its value is one less than the top
    // row.
    EXPECT_EQ(m_grid->verticalScrollBar()->value(), top - 1);
}

TEST_F(ScheduleGridTest, EachScheduleComesBackAtItsOwnScrollPosition)
{
    for (int n = 4; n <= 300; ++n) {
        int row = 0;
        m_schedule.AppendRow(row);
    }
    m_grid->Reload();
    TSchedule other;
    BuildSchedule(other, 40);
    // The assertions read back 15 as the current row and 10 as the top row from this view
    // position.
    other.ViewPosition() = TViewPosition{15, kCustomer, 10, 1};
    Go(kAmount, 250);
    m_grid->ScrollTo(240, 1);
    ASSERT_EQ(m_grid->TopRow(), 240);

    // The grid scrolled far down: the shorter schedule's range must not clamp it into a position of its own.
    m_grid->SetSchedule(&other);
    EXPECT_EQ(m_grid->TopRow(), 10);
    EXPECT_EQ(m_grid->Model().CurrentRow(), 15);
    // Switching schedules saves the grid's view into the schedule being left and applies the one
    // stored in the schedule being shown.
    EXPECT_EQ(other.ViewPosition().TopRow, 10);
    EXPECT_EQ(m_schedule.ViewPosition().TopRow, 240);

    m_grid->SetSchedule(&m_schedule);
    EXPECT_EQ(m_grid->TopRow(), 240);
    EXPECT_EQ(m_grid->verticalScrollBar()->value(), 239);
    EXPECT_EQ(m_grid->Model().CurrentRow(), 250);
    EXPECT_EQ(other.ViewPosition().TopRow, 10);
}

TEST_F(ScheduleGridTest, KeysStepOverHiddenColumnsAndOpenNoEditorOnOne)
{
    TColumnDef def = m_schedule.ColumnDef(kSold);
    def.Hidden = true;
    m_schedule.SetColumnDef(kSold, def);
    m_grid->Reload();
    // A hidden column is laid out with zero width.
    ASSERT_EQ(m_grid->ColumnWidth(kSold), 0);
    Go(kCustomer, 1);
    // Right, Left and Tab all skip the hidden Sold column in both directions.
    QTest::keyClick(m_grid.get(), Qt::Key_Right);
    EXPECT_EQ(m_grid->Model().CurrentCol(), kAmount);
    QTest::keyClick(m_grid.get(), Qt::Key_Left);
    EXPECT_EQ(m_grid->Model().CurrentCol(), kCustomer);
    QTest::keyClick(m_grid.get(), Qt::Key_Tab);
    EXPECT_EQ(m_grid->Model().CurrentCol(), kAmount);

    // Reached some other way, the hidden cell takes no typing.
    Go(kSold, 1);
    QTest::keyClicks(m_grid.get(), QStringLiteral("1"));
    QTest::keyClick(m_grid.get(), Qt::Key_Plus);
    // Neither a digit nor Plus opens an editor on a cell of a hidden column.
    EXPECT_FALSE(m_grid->IsEditing());
    EXPECT_TRUE(m_schedule.GetCellText(kSold, 1).isEmpty());
}

TEST_F(ScheduleGridTest, AScheduleWithoutColumnsTakesNoTyping)
{
    TSchedule empty;
    m_grid->SetSchedule(&empty);
    QTest::keyClicks(m_grid.get(), QStringLiteral("x"));
    QTest::keyClick(m_grid.get(), Qt::Key_Plus);
    QTest::keyClick(m_grid.get(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_FALSE(m_grid->IsEditing());
    QTest::keyClick(m_grid.get(), Qt::Key_Right);
    QTest::keyClick(m_grid.get(), Qt::Key_End);
    EXPECT_FALSE(m_grid->IsEditing());
    // Points the grid back at the fixture's schedule before the local one goes out of scope.
    m_grid->SetSchedule(&m_schedule);
}

TEST_F(ScheduleGridTest, ACellEnteredIsSignalledForSingleEditsOnly)
{
    std::vector<std::pair<int, int>> entered;
    QObject::connect(m_grid.get(), &TScheduleGrid::CellEntered,
                     [&](int col, int row) { entered.push_back({col, row}); });
    Go(kCustomer, 1);
    Type(QStringLiteral("Typed"));
    Go(kExempt, 2);
    // "x" on a checkbox sets the box without an editor, and it still counts as a single entered
    // cell.
    QTest::keyClicks(m_grid.get(), QStringLiteral("x"));
    Go(kCustomer, 2);
    m_grid->Ditto();
    EXPECT_EQ(entered, (std::vector<std::pair<int, int>>{{kCustomer, 1}, {kExempt, 2}, {kCustomer, 2}}));

    Go(kCustomer, 1);
    // Fill down and the two undos that follow add no signal, so the count stays at the three
    // single edits above.
    m_grid->FillDown();
    m_grid->Undo();
    // The first Undo reverts the fill and the second the ditto on row 2. Row 3 is read afterwards
    // to show the fill is gone.
    m_grid->Undo();
    EXPECT_EQ(m_schedule.GetCellText(kCustomer, 3), QStringLiteral("Customer 3"));
    EXPECT_EQ(entered.size(), 3u);
}

TEST_F(ScheduleGridTest, AutoCompletionStopsLookingOnceATypedStartFindsNothing)
{
    m_schedule.SetCellText(kCustomer, 1, QStringLiteral("Florence"));
    m_grid->SetUseAutoCompletion(true);
    Go(kCustomer, 3);
    // "Fl" completes to "Florence" with "orence" selected, and the "z" replaces that selection. No
    // name starts with "Flz", so the text is left as typed.
    QTest::keyClicks(m_grid.get(), QStringLiteral("Flz"));
    EXPECT_EQ(m_grid->Editor()->text(), QStringLiteral("Flz"));
    // Taking the miss back looks again.
    QTest::keyClick(m_grid.get(), Qt::Key_Backspace);
    QTest::keyClicks(m_grid.get(), QStringLiteral("o"));
    EXPECT_EQ(m_grid->Editor()->text(), QStringLiteral("Florence"));
    // Cancels the open editor so that nothing is committed after the test ends.
    m_grid->CancelEdit();
}

TEST_F(ScheduleGridTest, WrapTextMakesRowsTallEnoughForTheirText)
{
    m_schedule.SetCellText(kCustomer, 1, QStringLiteral("Wide words wrapping"));
    m_schedule.SetCellText(kCustomer, 2, QStringLiteral("Ok"));
    TColumnDef def = m_schedule.ColumnDef(kCustomer);
    // A 60-pixel display width is too narrow for row 1's text on one line.
    def.DisplayWidth = 60;
    m_schedule.SetColumnDef(kCustomer, def);
    m_grid->Reload();
    m_grid->SetWrapText(true);
    // Row 1 grows to about two lines, with a 2-pixel allowance, while the short text of row 2
    // keeps the default height.
    EXPECT_GT(m_grid->CellRect(kCustomer, 1).height(), 2 * m_grid->DefaultRowHeight() - 2);
    EXPECT_EQ(m_grid->CellRect(kCustomer, 2).height(), m_grid->DefaultRowHeight());
    m_grid->SetWrapText(false);
    EXPECT_EQ(m_grid->CellRect(kCustomer, 1).height(), m_grid->DefaultRowHeight());
}

TEST_F(ScheduleGridTest, RenderShowsMarkersCheckBoxesAndAnnotations)
{
    TColumnDef def = m_schedule.ColumnDef(kCustomer);
    def.ReadOnly = true;
    m_schedule.SetColumnDef(kCustomer, def);
    def = m_schedule.ColumnDef(kAmount);
    def.Significance = csTaxMeasure;
    m_schedule.SetColumnDef(kAmount, def);
    m_schedule.SetChecked(kExempt, 2, true);
    m_schedule.SetNote(3, QStringLiteral("See invoice"));
    m_grid->Reload();
    Go(kSold, 1);
    const QImage image = Render();

    const QRect customer = m_grid->CellRect(kCustomer, 0);
    // A read-only column shows red at the top-left of its heading.
    EXPECT_EQ(QColor(image.pixel(customer.left() + 1, customer.top() + 1)), QColor(Qt::red));
    const QRect amount = m_grid->CellRect(kAmount, 0);
    // A column marked as a tax measure shows blue at the top-right of its heading, and no
    // read-only red at its left.
    EXPECT_EQ(QColor(image.pixel(amount.right() - 1, amount.top() + 1)), QColor(Qt::blue));
    EXPECT_NE(QColor(image.pixel(amount.left() + 1, amount.top() + 1)), QColor(Qt::red));

    // The checked box carries a red cross through its centre; the blank one none.
    const QRect checked = m_grid->CellRect(kExempt, 2);
    const int h = m_grid->DefaultRowHeight();
    // The centre is taken within the first row-height band of the cell, where the box is drawn.
    const QPoint middle(checked.left() + checked.width() / 2, checked.top() + h / 2);
    EXPECT_EQ(QColor(image.pixel(middle)).red(), 255);
    EXPECT_LT(QColor(image.pixel(middle)).green(), 80);
    const QRect blank = m_grid->CellRect(kExempt, 1);
    EXPECT_NE(QColor(image.pixel(blank.left() + blank.width() / 2, blank.top() + h / 2)), QColor(Qt::red));

    const QRect annotated = m_grid->CellRect(0, 3);
    // A row with a note shows blue at the top-right of its row-number cell.
    EXPECT_EQ(QColor(image.pixel(annotated.right() - 1, annotated.top() + 1)), QColor(0, 0, 255));
}

TEST_F(ScheduleGridTest, RenderShowsSortMarkersSeparatorsAndTheLockedCorner)
{
    ASSERT_TRUE(m_schedule.Sort(QStringLiteral("c")));
    TColumnDef def = m_schedule.ColumnDef(kSold);
    def.Separator = true;
    m_schedule.SetColumnDef(kSold, def);
    TScheduleProperties props = m_schedule.Properties();
    props.LockColumns = true;
    m_schedule.SetProperties(props);
    m_grid->Reload();
    const QImage image = Render();

    // Descending on the right-justified Amount: the marker sits 3 pixels from the left edge.
    const QRect amount = m_grid->CellRect(kAmount, 0);
    auto markerPixels = [&](int left, int right) {
        int count = 0;
        for (int y = amount.top(); y <= amount.bottom(); ++y)
            for (int x = left; x <= right; ++x)
                if (QColor(image.pixel(x, y)) == QColor(64, 64, 64))
                    ++count;
        return count;
    };
    // Only the sorted column carries a marker, so the unsorted Customer column shows none near its
    // right edge.
    EXPECT_GT(markerPixels(amount.left() + 3, amount.left() + 3 + m_grid->DefaultRowHeight()), 0);
    const QRect customer = m_grid->CellRect(kCustomer, 0);
    EXPECT_EQ(markerPixels(customer.right() - 3 - m_grid->DefaultRowHeight(), customer.right()), 0);

    const QRect sold = m_grid->CellRect(kSold, 3);
    // The separator draws a black line on the column's right edge in data rows. In the heading it
    // is found one pixel further in.
    EXPECT_EQ(QColor(image.pixel(sold.right(), sold.center().y())), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(sold.right() - 1, m_grid->CellRect(kSold, 0).center().y())), QColor(Qt::black));
    // With locked columns the top-left corner of the viewport is painted red.
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(Qt::red));
}

TEST_F(ScheduleGridTest, SampleScheduleTakesATypedAmountIntoItsTotal)
{
    TSchedule sample;
    // The sample's path comes from the LM_SAMPLE_AUDITS build definition, and the test stops if
    // the file does not load.
    ASSERT_TRUE(sample.LoadFromFile(QStringLiteral(LM_SAMPLE_AUDITS "/Prairie Hardware.AUD/Purchases Without Tax.SCD")));
    m_grid->SetSchedule(&sample);
    int col = 0;
    // Looks for the first numeric column that shows a total and that the grid can edit, so the
    // typed amount lands in a totalled cell.
    for (int c = 1; c <= sample.ColCount() && col == 0; ++c)
        if (sample.ColumnType(c) == ctNumeric && sample.ColumnDef(c).ShowTotal && !m_grid->Model().IsColumnReadOnly(c))
            col = c;
    ASSERT_GT(col, 0);
    // Expected total: the old total, minus row 1's old value, plus the typed 1234.5.
    const long double total = sample.ColumnTotal(col) - sample.GetCellValue(col, 1) + 1234.5L;
    Go(col, 1);
    Type(QStringLiteral("1234.5"));
    EXPECT_EQ(sample.GetCellValue(col, 1), 1234.5L);
    // The footer must match the schedule's own number formatting of that total, with surrounding
    // spaces trimmed.
    EXPECT_EQ(m_grid->Model().FooterText(col), sample.FormatNumber(col, total).trimmed());
    EXPECT_FALSE(Render().isNull());
}

} // namespace
} // namespace lm
