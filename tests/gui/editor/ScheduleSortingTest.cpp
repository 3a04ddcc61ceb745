/*
 * Checks the schedule editor page's row sorting on a five-row schedule saved into a fresh program
 * folder. Sorting is driven three ways: the F7 prompt, double-clicks on a column heading, and
 * shift- and ctrl-clicks that build and trim the sort keys. Each test starts from the rows in
 * m_original and reads results back through Rows, Column or Amounts. A prompt runs modally, so
 * Press returns only after it closes; AnswerNextPrompt must therefore arm its polling timer before
 * the key that opens the prompt. Stored sort keys use upper case for an ascending column and lower
 * case for a descending one.
 */
#include "editor/ScheduleEditorPage.h"
#include "editor/ScheduleGrid.h"
#include "gui/support/PageMenus.h"
#include "gui/support/SampleFolder.h"
#include "schedule/Schedule.h"
#include "support/RecordingMessages.h"
#include "support/ScheduleRows.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace lm {
namespace {

// Schedule columns are numbered from 1 and sort keys name them by letter, so customer is A, amount
// is B and invoice is C.
enum { kCustomer = 1, kAmount = 2, kInvoice = 3 };

// What an input prompt showed.
struct TPromptSeen
{
    // Title and Label are the prompt's caption and text; Shown is what the box held on opening,
    // before it was cleared, which is how the tests read back the current sort keys.
    QString Title;
    QString Label;
    QString Shown;
};

// A schedule of its own in a fresh program folder, open in the editor page.
class ScheduleSortingTest : public ::testing::Test
{
protected:
    // Builds text, numeric and text columns and the rows Birch 20, alder 10, Cedar 20, Birch 10,
    // alder 30, leaving the invoice column blank; the lower-case alder lets the tests show that
    // sorting ignores case.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // Keeps the home setting in effect before the test so that TearDown can restore it.
        m_home = test::UseFreshRuntimeAndHome(m_root);
        TSchedule schedule;
        schedule.InsertColumnOfType(kCustomer, ctText, "Customer", 20);
        schedule.InsertColumnOfType(kAmount, ctNumeric, "Amount", 12);
        schedule.InsertColumnOfType(kInvoice, ctText, "Invoice", 8);
        for (const QStringList &row : {QStringList{"Birch", "20"}, QStringList{"alder", "10"},
                                       QStringList{"Cedar", "20"}, QStringList{"Birch", "10"},
                                       QStringList{"alder", "30"}})
            test::AppendCells(schedule, row);
        const QString path = QDir(m_root.path()).filePath("Invoices.SCD");
        // The page opens the schedule from disk, so it must be saved before OpenFile.
        ASSERT_TRUE(schedule.SaveToFile(path));

        m_page = std::make_unique<TScheduleEditorPage>();
        m_page->resize(800, 500);
        m_page->show();
        // The page must be the active window and the grid must have the focus, because Press sends
        // keys to whichever widget holds the focus.
        QApplication::setActiveWindow(m_page.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_page.get()));
        ASSERT_TRUE(m_page->OpenFile(path));
        Grid()->setFocus();
    }

    void TearDown() override
    {
        // The page is destroyed first, while the fresh home is still in effect, and only then is
        // the saved home variable put back.
        m_page.reset();
        qputenv("LEVYMARCH_HOME", m_home);
    }

    TScheduleGrid *Grid() const { return m_page->Grid(); }
    QWidget *Viewport() const { return Grid()->viewport(); }
    // Row 0 is the heading row, so this is the centre of column col's heading, where the mouse
    // tests click.
    QPoint Heading(int col) const { return Grid()->CellRect(col, 0).center(); }

    // The rows top to bottom as customer and amount: "alder10".
    QStringList Rows() const
    {
        const TSchedule *schedule = Grid()->Schedule();
        QStringList rows;
        // Rows run from 1 to RowCount; amounts go through double and QString::number, so 20 prints
        // as "20".
        for (int row = 1; row <= schedule->RowCount(); ++row)
            rows << schedule->GetCellText(kCustomer, row)
                        + QString::number(double(schedule->GetCellValue(kAmount, row)));
        return rows;
    }

    // The text of column col, top to bottom, one entry per row.
    QStringList Column(int col) const
    {
        QStringList cells;
        for (int row = 1; row <= Grid()->Schedule()->RowCount(); ++row)
            cells << Grid()->Schedule()->GetCellText(col, row);
        return cells;
    }

    // The amount column alone, formatted as in Rows, for checks where only the amount order
    // matters.
    QStringList Amounts() const
    {
        QStringList amounts;
        for (int row = 1; row <= Grid()->Schedule()->RowCount(); ++row)
            amounts << QString::number(double(Grid()->Schedule()->GetCellValue(kAmount, row)));
        return amounts;
    }

    // Keys go where the application sends them: to the widget with the focus.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A closed prompt leaves no active window here: there is no window
        // manager to hand the activation back to the page.
        if (!QApplication::activeWindow()) {
            // Reactivating the page is not enough on its own; the grid must take the focus again,
            // or focusWidget below would be null.
            QApplication::setActiveWindow(m_page.get());
            Grid()->setFocus();
        }
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // keyClick runs synchronously, so a key that opens a prompt returns only after the prompt
        // is closed.
        QTest::keyClick(focus, Qt::Key(key), modifiers);
    }

    // Answers the next input prompt as the user does: clears the box, types
    // the answer and presses the key (Enter, or Esc to cancel).
    void AnswerNextPrompt(const QString &answer, TPromptSeen &seen, Qt::Key key = Qt::Key_Return)
    {
        // Owned by the page, so that it cannot outlive the test.
        auto *poll = new QTimer(m_page.get());
        // Polls every 10 ms; the timer still fires inside the prompt's modal loop, so a tick finds
        // the dialog once it is shown.
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll, answer, key, &seen] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            // Ticks before the prompt opens, or while some other modal window is up, do nothing
            // and the timer keeps polling.
            if (!dialog)
                return;
            // Stopping first means only one prompt is answered; deleteLater is used because the
            // timer is being deleted from within its own slot.
            poll->stop();
            poll->deleteLater();
            // Captured before the box is cleared, so Shown holds what the prompt offered; seen is
            // held by reference and must outlive the prompt.
            seen = {dialog->windowTitle(), dialog->labelText(), dialog->textValue()};
            QLineEdit *box = dialog->findChild<QLineEdit *>();
            // The prompt can open already filled with the current keys, so the box is emptied
            // before the answer is typed.
            box->clear();
            QTest::keyClicks(box, answer);
            // Return accepts and Escape cancels; either key ends the modal loop, and the pending
            // Press then returns.
            QTest::keyClick(box, key);
        });
        poll->start();
    }

    QAction *MenuAction(const QString &menu, const QString &caption) const
    {
        return test::PageMenuAction(*m_page, menu, caption);
    }

    // Row order as saved in SetUp, customer then amount, against which undo is checked.
    const QStringList m_original = {"Birch20", "alder10", "Cedar20", "Birch10", "alder30"};
    // Records the messages shown while the test runs; the F7 test expects there to be none.
    test::RecordingMessages m_messages;
    QTemporaryDir m_root;
    std::unique_ptr<TScheduleEditorPage> m_page;

private:
    // Home setting in effect before SetUp, restored in TearDown.
    QByteArray m_home;
};

TEST_F(ScheduleSortingTest, F7AsksForTheKeysAndUndoPutsTheRowsBack)
{
    QAction *sort = MenuAction("&Column", "Sort...");
    ASSERT_NE(sort, nullptr);
    EXPECT_TRUE(sort->isEnabled());
    EXPECT_EQ(sort->shortcut(), QKeySequence(Qt::Key_F7));

    TPromptSeen seen;
    // In "a-b", a "-" before a letter marks that column descending whatever the letter's case, so
    // A sorts ascending and B descending: alder30 comes before alder10.
    AnswerNextPrompt("a-b", seen);
    Press(Qt::Key_F7);
    EXPECT_EQ(seen.Title, "Sort");
    EXPECT_EQ(seen.Label, "Enter column(s) to sort by:");
    EXPECT_EQ(seen.Shown, "");
    // Customers in case-blind ascending order, and within each customer the amounts descending.
    const QStringList byCustomer = {"alder30", "alder10", "Birch20", "Birch10", "Cedar20"};
    EXPECT_EQ(Rows(), byCustomer);
    // The " *" after the tab name marks unsaved changes, and undo clears it.
    EXPECT_EQ(m_page->TabBar()->tabText(0), "Invoices *");

    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Rows(), m_original);
    EXPECT_EQ(m_page->TabBar()->tabText(0), "Invoices");

    AnswerNextPrompt("a-b", seen);
    Press(Qt::Key_F7);
    // This prompt first shows the current keys, stored as "Ab" and written as "A-B". "-BA-" then
    // sorts by B descending and A ascending, and the trailing "-" with no letter is ignored: 30
    // first, then the two 20s as Birch before Cedar, then the two 10s as alder before Birch.
    AnswerNextPrompt("-BA-", seen);
    Press(Qt::Key_F7);
    EXPECT_EQ(seen.Shown, "A-B");
    EXPECT_EQ(Rows(), QStringList({"alder30", "Birch20", "Cedar20", "alder10", "Birch10"}));
    // Undo restores both the earlier row order and the earlier keys.
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Rows(), byCustomer);
    EXPECT_EQ(Grid()->Schedule()->SortKeys(), "Ab");

    // A cancelled prompt and an answer naming no column change nothing.
    AnswerNextPrompt("b", seen, Qt::Key_Escape);
    // Shown proves the prompt opened and offered the keys before it was cancelled.
    Press(Qt::Key_F7);
    EXPECT_EQ(seen.Shown, "A-B");
    EXPECT_EQ(Rows(), byCustomer);
    // The schedule has only three columns, so D names none and the sort is skipped without a
    // message.
    AnswerNextPrompt("D", seen);
    Press(Qt::Key_F7);
    EXPECT_EQ(Rows(), byCustomer);
    EXPECT_EQ(Grid()->Schedule()->SortKeys(), "Ab");
    EXPECT_TRUE(m_messages.Empty());
}

TEST_F(ScheduleSortingTest, DoubleClickingAHeadingSortsUpThenDownAndUndoes)
{
    // A double-click on a heading sorts by that column alone, ascending; a second double-click on
    // the same heading makes it descending, leaving the keys "a".
    QTest::mouseDClick(Viewport(), Qt::LeftButton, Qt::NoModifier, Heading(kCustomer));
    EXPECT_EQ(Column(kCustomer), QStringList({"alder", "alder", "Birch", "Birch", "Cedar"}));
    QTest::mouseDClick(Viewport(), Qt::LeftButton, Qt::NoModifier, Heading(kCustomer));
    EXPECT_EQ(Column(kCustomer), QStringList({"Cedar", "Birch", "Birch", "alder", "alder"}));
    EXPECT_EQ(Grid()->Schedule()->SortKeys(), "a");

    // Undo takes back only the last sort, so both the order and the keys return to ascending "A".
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Column(kCustomer), QStringList({"alder", "alder", "Birch", "Birch", "Cedar"}));
    EXPECT_EQ(Grid()->Schedule()->SortKeys(), "A");
    // The heading stays where it was.
    EXPECT_EQ(Grid()->Schedule()->ColumnHeading(kCustomer), "Customer");
}

TEST_F(ScheduleSortingTest, ShiftClicksBuildTheKeysAndCtrlClicksTakeThemOutWithoutUndo)
{
    // A cell edit first puts something on the undo stack, so that the final check can show the
    // clicks leave Undo disabled.
    Grid()->Model().SetCurrentCell(kInvoice, 1);
    for (const char c : {'x', '1'})
        QTest::keyClick(QApplication::focusWidget(), c);
    Press(Qt::Key_Return);
    ASSERT_EQ(Column(kInvoice).value(0), "x1");
    ASSERT_TRUE(MenuAction("&Edit", "Undo")->isEnabled());

    // Shift-click adds a column to the keys, ascending: amount alone first, then customer as a
    // second key that orders tied amounts, giving alder10, Birch10, Birch20, Cedar20.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ShiftModifier, Heading(kAmount));
    EXPECT_EQ(Amounts(), QStringList({"10", "10", "20", "20", "30"}));
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ShiftModifier, Heading(kCustomer));
    EXPECT_EQ(Rows(), QStringList({"alder10", "Birch10", "Birch20", "Cedar20", "alder30"}));
    // Clicked again: descending, and last.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ShiftModifier, Heading(kAmount));
    // The keys are now A then b, which gives the same rows as the F7 test's first sort.
    EXPECT_EQ(Grid()->Schedule()->SortKeys(), "Ab");
    EXPECT_EQ(Rows(), QStringList({"alder30", "alder10", "Birch20", "Birch10", "Cedar20"}));

    // Ctrl-click removes customer from the keys, leaving amount descending, "b".
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ControlModifier, Heading(kCustomer));
    EXPECT_EQ(Grid()->Schedule()->SortKeys(), "b");
    EXPECT_EQ(Amounts(), QStringList({"30", "20", "20", "10", "10"}));
    // A plain click sorts nothing.
    const QStringList rows = Rows();
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, Heading(kCustomer));
    EXPECT_EQ(Rows(), rows);

    // Undo is disabled after the clicks, yet the edit stays in the one row that now holds x1, and
    // the tab still shows unsaved changes.
    EXPECT_FALSE(MenuAction("&Edit", "Undo")->isEnabled());
    EXPECT_EQ(m_page->TabBar()->tabText(0), "Invoices *");
    EXPECT_EQ(Column(kInvoice).count("x1"), 1);
}

} // namespace
} // namespace lm
