/*
 * Drives the schedule editor page the way a user does, with real key clicks and menu actions on a
 * private copy of a sample audit folder. The tests cover typing into grid cells, saving with
 * backups and the ".LM$" autosave file, close prompts, undo and redo, tabs, restore, menus, status
 * panels and footer totals. The fixture gives each test a fresh runtime and home folder, turns
 * backups and timed saves on, and makes the page the active window so that key clicks reach its
 * focus widget. RecordingMessages collects the questions, warnings and errors the page raises and
 * hands back the scripted answers and choices. TearDown puts the configuration and the home
 * variable back.
 */
#include "audit/Audit.h"
#include "common/FileUtils.h"
#include "common/IniFile.h"
#include "common/ProgramFolders.h"
#include "editor/ScheduleEditorPage.h"
#include "editor/ScheduleGrid.h"
#include "editor/ScheduleGridFooter.h"
#include "findings/OpenSchedules.h"
#include "gui/support/PageMenus.h"
#include "gui/support/SampleFolder.h"
#include "schedule/Schedule.h"
#include "schedule/SystemTables.h"
#include "shell/Configuration.h"
#include "support/RecordingMessages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace lm {
namespace {

using test::RecordingMessages;

// Column numbers are 1-based: the ditto test walks columns from 1 and indexes its list with
// kCustomer - 1.
constexpr int kCustomer = 3;   // C: a Text column of the sample Sales Journal
constexpr int kSaleAmount = 5; // E: a Numeric column with a total

// A program folder and a copy of a sample audit folder of their own, and the
// editor page shown as the only window.
class ScheduleEditorPageTest : public ::testing::Test
{
protected:
    // The old configuration values are read before they are changed, and the page is built only
    // after the folder copy exists.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // The returned previous home value is written back to LEVYMARCH_HOME in TearDown.
        m_home = test::UseFreshRuntimeAndHome(m_root);
        // Both settings are kept as raw strings so that TearDown can restore them exactly with
        // SetValue.
        m_backups = Configuration().Value("UseBackups");
        m_timedSaves = Configuration().Value("UseTimedSaves");
        // The save tests rely on these being on: a save with backups leaves a ".bk1" file, and
        // AutoSaveAll writes a ".LM$" file.
        Configuration().SetChecked("UseBackups", true);
        Configuration().SetChecked("UseTimedSaves", true);

        // Each test edits its own copy, so saves never touch the sample folder. An empty path
        // means the copy failed.
        m_folder = test::CopySampleFolder(m_root, QStringLiteral("Lakeshore Hospitality.AUD"));
        ASSERT_FALSE(m_folder.isEmpty());

        m_page = std::make_unique<TScheduleEditorPage>();
        m_page->resize(1000, 600);
        m_page->show();
        // QTest key clicks go to the focus widget, which exists only in an active window, so the
        // wait must succeed before any test types.
        QApplication::setActiveWindow(m_page.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_page.get()));
    }

    void TearDown() override
    {
        // The commit hook is cleared here as well, so a test that stops before its own reset
        // cannot make later saves fail. The page is destroyed before the current audit is cleared.
        SetCommitStepHook(nullptr);
        m_page.reset();
        SetCurrentAudit(nullptr);
        Configuration().SetValue("UseBackups", m_backups);
        Configuration().SetValue("UseTimedSaves", m_timedSaves);
        qputenv("LEVYMARCH_HOME", m_home);
    }

    QString SalesJournal() const { return QDir(m_folder).filePath("Sales Journal.SCD"); }

    TScheduleGrid *Grid() const { return m_page->Grid(); }

    // Keys go where the application sends them: to the widget with the focus.
    static QWidget *Focus()
    {
        QWidget *focus = QApplication::focusWidget();
        EXPECT_NE(focus, nullptr);
        return focus;
    }

    // Selects the cell through the model, then sends each character as a Latin-1 key and finishes
    // with Return to commit it. The focus widget is looked up again for every key because typing
    // may start an editor that takes the focus. Only plain ASCII text is used, since other
    // characters have no Latin-1 key.
    void TypeIntoCell(int col, int row, const QString &text)
    {
        Grid()->Model().SetCurrentCell(col, row);
        Grid()->setFocus();
        for (const QChar ch : text)
            QTest::keyClick(Focus(), ch.toLatin1());
        QTest::keyClick(Focus(), Qt::Key_Return);
    }

    QAction *MenuAction(const QString &menuCaption, const QString &caption) const
    {
        return test::PageMenuAction(*m_page, menuCaption, caption);
    }

    // Separators are skipped so that lists compare item captions only.
    static QStringList Captions(const QMenu *menu)
    {
        QStringList captions;
        for (const QAction *action : menu->actions())
            if (!action->isSeparator())
                captions << action->text();
        return captions;
    }

    // Reads a fresh TSchedule from disk, so the result shows what was written and not the editor's
    // copy in memory. A missing or unreadable file yields "<unreadable>", which makes the
    // comparison fail instead of crashing.
    static QString CellOnDisk(const QString &path, int col, int row)
    {
        TSchedule schedule;
        return schedule.LoadFromFile(path) ? schedule.GetCellText(col, row) : QStringLiteral("<unreadable>");
    }

    // The temporary folder holds the copied audit folder, the home and the runtime, and it is
    // deleted with the fixture after TearDown.
    QTemporaryDir m_root;
    QString m_folder;
    std::unique_ptr<TScheduleEditorPage> m_page;

private:
    QByteArray m_home;
    QString m_backups;
    QString m_timedSaves;
};

TEST_F(ScheduleEditorPageTest, TypedCellsAreSavedWithCtrlSAndTheOldFileBecomesTheBackup)
{
    RecordingMessages messages;
    // This is read before the file is opened, so it is the original content that the backup should
    // later hold.
    const QString before = CellOnDisk(SalesJournal(), kCustomer, 1);
    ASSERT_TRUE(m_page->OpenFile(SalesJournal()));
    ASSERT_EQ(m_page->TabBar()->count(), 1);
    EXPECT_EQ(m_page->TabBar()->tabText(0), "Sales Journal");
    // The grid must show the same schedule object that the page keeps for that path.
    ASSERT_EQ(Grid()->Schedule(), m_page->OpenSchedule(SalesJournal()));

    TypeIntoCell(kCustomer, 1, "Acme Catering");
    TypeIntoCell(kSaleAmount, 1, "150");
    const TSchedule *schedule = Grid()->Schedule();
    EXPECT_EQ(schedule->GetCellText(kCustomer, 1), "Acme Catering");
    // The Numeric column stores the typed "150" as the long double 150.0.
    EXPECT_EQ(schedule->GetCellValue(kSaleAmount, 1), 150.0L);
    EXPECT_TRUE(schedule->Modified());
    EXPECT_EQ(m_page->TabBar()->tabText(0), "Sales Journal *");
    // The lookup should ignore case: the path is upper-cased and only the folder extension is
    // turned back to lower case, yet the file is still found as modified.
    EXPECT_TRUE(m_page->IsFileModified(SalesJournal().toUpper().replace(".AUD", ".aud")));

    QTest::keyClick(Focus(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(schedule->Modified());
    EXPECT_EQ(m_page->TabBar()->tabText(0), "Sales Journal");
    EXPECT_EQ(CellOnDisk(SalesJournal(), kCustomer, 1), "Acme Catering");
    // The save keeps the file as it was before the save in ".bk1", and the autosave file is gone
    // afterwards.
    EXPECT_EQ(CellOnDisk(SalesJournal() + ".bk1", kCustomer, 1), before);
    EXPECT_FALSE(QFile::exists(SalesJournal() + ".LM$"));
    EXPECT_TRUE(messages.Empty()) << messages.errors.join("; ").toStdString();
}

TEST_F(ScheduleEditorPageTest, ClosingAModifiedScheduleAsksAndNoDiscardsTheEdit)
{
    RecordingMessages messages;
    const QString before = CellOnDisk(SalesJournal(), kCustomer, 1);
    ASSERT_TRUE(m_page->OpenFile(SalesJournal()));
    TypeIntoCell(kCustomer, 1, "Typed");
    // The autosave file must exist first, so that the discard below can be seen to remove it.
    m_page->AutoSaveAll();
    ASSERT_TRUE(QFile::exists(SalesJournal() + ".LM$"));

    QAction *close = MenuAction("&File", "&Close");
    ASSERT_NE(close, nullptr);
    // Each choice answers one question. Cancel must leave the tab open, and No must close it
    // without saving.
    messages.choices = {TAnswer::Cancel};
    close->trigger();
    EXPECT_EQ(m_page->TabBar()->count(), 1);
    messages.choices = {TAnswer::No};
    close->trigger();
    // The same question, with its trailing space, is asked once for each close attempt.
    EXPECT_EQ(messages.questions, QStringList({"Save changes to Sales Journal? ", "Save changes to Sales Journal? "}));
    EXPECT_EQ(m_page->TabBar()->count(), 0);
    EXPECT_EQ(Grid()->Schedule(), nullptr);
    EXPECT_FALSE(m_page->IsFileOpen(SalesJournal()));
    // Discarding leaves the file unchanged and deletes the autosave file.
    EXPECT_EQ(CellOnDisk(SalesJournal(), kCustomer, 1), before);
    EXPECT_FALSE(QFile::exists(SalesJournal() + ".LM$"));
}

TEST_F(ScheduleEditorPageTest, AFailedSaveKeepsTheMarkAndCloseAllAsksAgain)
{
    RecordingMessages messages;
    ASSERT_TRUE(m_page->OpenFile(SalesJournal()));
    TypeIntoCell(kCustomer, 1, "Typed");
    // The hook receives the name of each commit step. Returning true for "replace" makes that step
    // fail, which produces the input/output error expected below.
    SetCommitStepHook([](const QString &step) { return step == u"replace"; });
    QTest::keyClick(Focus(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(messages.errors, QStringList({"The file Sales Journal.SCD cannot be saved. Input/output error. Its changes are kept in the editor."}));
    EXPECT_EQ(m_page->TabBar()->tabText(0), "Sales Journal *");
    // Because the save failed, the autosave file still guards the unsaved edit.
    EXPECT_TRUE(QFile::exists(SalesJournal() + ".LM$"));

    messages.choices = {TAnswer::Yes};
    // Yes asks to save, but the hook still fails the save, so CloseAll returns false and the tab
    // stays open.
    EXPECT_FALSE(m_page->CloseAll());
    EXPECT_EQ(m_page->TabBar()->count(), 1);
    EXPECT_TRUE(QFile::exists(SalesJournal() + ".LM$"));
    SetCommitStepHook(nullptr);

    messages.choices = {TAnswer::Yes};
    // With the hook cleared, the same answer saves the edit, closes the tab and removes the
    // autosave file.
    EXPECT_TRUE(m_page->CloseAll());
    EXPECT_EQ(CellOnDisk(SalesJournal(), kCustomer, 1), "Typed");
    EXPECT_FALSE(QFile::exists(SalesJournal() + ".LM$"));
}

TEST_F(ScheduleEditorPageTest, UndoingBackToTheSaveClearsTheModifiedMark)
{
    RecordingMessages messages;
    ASSERT_TRUE(m_page->OpenFile(SalesJournal()));
    TypeIntoCell(kCustomer, 1, "Saved");
    ASSERT_TRUE(m_page->SaveCurrent());
    TypeIntoCell(kCustomer, 2, "Unsaved");
    EXPECT_TRUE(Grid()->Schedule()->Modified());

    // The first undo removes only the row 2 edit and returns the schedule to its saved state, so
    // the modified mark and the " *" on the tab clear.
    QTest::keyClick(Focus(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Grid()->Schedule()->GetCellText(kCustomer, 1), "Saved");
    EXPECT_FALSE(Grid()->Schedule()->Modified());
    EXPECT_EQ(m_page->TabBar()->tabText(0), "Sales Journal");
    // One step further the schedule differs from its file again.
    QTest::keyClick(Focus(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Grid()->Schedule()->Modified());
}

TEST_F(ScheduleEditorPageTest, CtrlYRedoesATypedCellUndoneWithCtrlZAndTheSaveKeepsIt)
{
    RecordingMessages messages;
    ASSERT_TRUE(m_page->OpenFile(SalesJournal()));
    const QString before = Grid()->Schedule()->GetCellText(kCustomer, 2);
    // Redo is disabled right after opening, because nothing has been undone yet.
    EXPECT_FALSE(MenuAction("&Edit", "Redo")->isEnabled());
    EXPECT_EQ(MenuAction("&Edit", "Redo")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
    TypeIntoCell(kCustomer, 2, "Redone");

    QTest::keyClick(Focus(), Qt::Key_Z, Qt::ControlModifier);
    // EditText reads the text the model shows, which undo must bring back to the cell's original
    // value.
    EXPECT_EQ(Grid()->Model().EditText(kCustomer, 2), before);
    EXPECT_TRUE(MenuAction("&Edit", "Redo")->isEnabled());
    QTest::keyClick(Focus(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Grid()->Model().EditText(kCustomer, 2), "Redone");
    EXPECT_TRUE(Grid()->Schedule()->Modified());
    // After the redo nothing is left to redo, so the item is disabled again.
    EXPECT_FALSE(MenuAction("&Edit", "Redo")->isEnabled());

    QTest::keyClick(Focus(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(CellOnDisk(SalesJournal(), kCustomer, 2), "Redone");
}

TEST_F(ScheduleEditorPageTest, TabsFollowTheOpenFilesAndAnOpenFileIsNotReadAgain)
{
    RecordingMessages messages;
    const QString lodging = QDir(m_folder).filePath("Lodging Receipts.SCD");
    ASSERT_TRUE(m_page->OpenFile(SalesJournal()));
    ASSERT_TRUE(m_page->OpenFile(lodging));
    EXPECT_EQ(m_page->TabBar()->count(), 2);
    EXPECT_EQ(m_page->TabBar()->tabText(1), "Lodging Receipts");
    EXPECT_EQ(Grid()->Schedule(), m_page->OpenSchedule(lodging));

    TypeIntoCell(1, 1, "X");
    // A lower-case path still selects the open Sales Journal tab without adding a third one, and
    // moves to row 3. Lodging keeps its unsaved "X", so it was not read again from disk.
    ASSERT_TRUE(m_page->OpenScheduleAt(SalesJournal().toLower(), 3));
    EXPECT_EQ(m_page->TabBar()->count(), 2);
    EXPECT_EQ(m_page->TabBar()->currentIndex(), 0);
    EXPECT_EQ(Grid()->Model().CurrentRow(), 3);
    EXPECT_TRUE(m_page->IsFileModified(lodging));

    // The findings read the open schedule with its edits.
    TSchedule copy;
    // LoadScheduleCopy returns the open schedule's contents, including edits that are not yet
    // saved.
    ASSERT_TRUE(LoadScheduleCopy(lodging, copy));
    EXPECT_EQ(copy.GetCellText(1, 1), "X");

    m_page->TabBar()->setCurrentIndex(1);
    EXPECT_EQ(Grid()->Schedule(), m_page->OpenSchedule(lodging));
    EXPECT_FALSE(m_page->OpenFile(QDir(m_folder).filePath("Missing.SCD")));
    // The error names only the file, not its folder.
    EXPECT_EQ(messages.errors, QStringList({"File not found - Missing.SCD"}));
}

TEST_F(ScheduleEditorPageTest, ReleasingAnotherTabsFileKeepsTheCurrentTab)
{
    RecordingMessages messages;
    const QString lodging = QDir(m_folder).filePath("Lodging Receipts.SCD");
    const QString assets = QDir(m_folder).filePath("Fixed Asset Purchases.SCD");
    ASSERT_TRUE(m_page->OpenFile(SalesJournal()));
    ASSERT_TRUE(m_page->OpenFile(lodging));
    ASSERT_TRUE(m_page->OpenFile(assets));
    ASSERT_EQ(m_page->CurrentIndex(), 2);

    // Releasing the first tab moves the current index from 2 to 1, but the same schedule stays
    // shown.
    EXPECT_TRUE(m_page->ReleaseFile(SalesJournal()));
    EXPECT_EQ(m_page->TabBar()->count(), 2);
    EXPECT_EQ(m_page->TabBar()->tabText(m_page->CurrentIndex()), "Fixed Asset Purchases");
    EXPECT_EQ(Grid()->Schedule(), m_page->OpenSchedule(assets));

    // Closing the current tab shows the one to its left.
    EXPECT_TRUE(m_page->CloseCurrent());
    EXPECT_EQ(Grid()->Schedule(), m_page->OpenSchedule(lodging));
}

TEST_F(ScheduleEditorPageTest, DittoWithF8ActsOnceWithAndWithoutTheEditor)
{
    RecordingMessages messages;
    ASSERT_TRUE(m_page->OpenFile(SalesJournal()));
    // Ditto on a row must change only the customer column; the whole row is compared so that a
    // second action in the next column would show.
    TSchedule &schedule = *Grid()->Schedule();
    const auto rowTexts = [&](int row) {
        QStringList texts;
        for (int col = 1; col <= schedule.ColCount(); ++col)
            texts << schedule.GetCellText(col, row);
        return texts;
    };
    const QString above = schedule.GetCellText(kCustomer, 1);
    // A second ditto would also fill the cell the first one advanced to.
    for (const bool editing : {false, true}) {
        const int row = editing ? 3 : 2;
        QStringList expected = rowTexts(row);
        // Without an editor, ditto copies the cell above. With an editor open after typing 'Q',
        // the typed text keeps its place and the rest comes from the cell above: "Acme Catering"
        // becomes "Qcme Catering". Row 2 already holds the value from row 1, so above also fits
        // row 3.
        expected[kCustomer - 1] = editing ? "Q" + above.mid(1) : above;
        Grid()->Model().SetCurrentCell(kCustomer, row);
        Grid()->setFocus();
        if (editing) {
            QTest::keyClick(Focus(), 'Q');
            ASSERT_TRUE(Grid()->IsEditing());
        }
        QTest::keyClick(Focus(), Qt::Key_F8);
        EXPECT_FALSE(Grid()->IsEditing());
        EXPECT_EQ(rowTexts(row), expected) << editing;
        // After the ditto the cursor stays on the same row and moves to a column right of the
        // customer column.
        EXPECT_EQ(Grid()->Model().CurrentRow(), row);
        EXPECT_GT(Grid()->Model().CurrentCol(), kCustomer);
    }
}

TEST_F(ScheduleEditorPageTest, TheMenusCarryTheirCaptionsAndOnlyWorkingItemsAreEnabled)
{
    QMenu *file = m_page->PageMenus().value(0);
    ASSERT_NE(file, nullptr);
    // Menu captions keep their '&' accelerator markers and are compared in order.
    EXPECT_EQ(Captions(file), QStringList({"&New..", "&Open..", "&Save", "Save &As..", "&Close", "C&lose All",
                                           "&Restore", "Save As &Template...", "&Print...", "&Import...", "&Export",
                                           "S&ummarize...", "Block Projection...", "Recalculate", "E&xit"}));
    QStringList titles;
    for (const QMenu *menu : m_page->PageMenus())
        titles << menu->title();
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&Search", "&Row", "&Column"}));

    // Nothing open: the schedule commands wait for a schedule.
    EXPECT_FALSE(MenuAction("&File", "&Save")->isEnabled());
    // Import makes its own tab.
    EXPECT_TRUE(MenuAction("&File", "&Import...")->isEnabled());
    ASSERT_TRUE(m_page->OpenFile(SalesJournal()));
    EXPECT_TRUE(MenuAction("&File", "&Save")->isEnabled());
    EXPECT_EQ(MenuAction("&File", "&Save")->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(MenuAction("&Search", "Find and Replace...")->shortcut(), QKeySequence("Ctrl+R"));
    // These items stay disabled even with a schedule open.
    for (const char *later : {"&Print...", "S&ummarize...", "Block Projection...", "&New.."})
        EXPECT_FALSE(MenuAction("&File", later)->isEnabled()) << later;
    EXPECT_TRUE(MenuAction("&Column", "Properties...")->isEnabled());
    // Undo is disabled right after opening, because opening a file is not an undoable edit.
    EXPECT_FALSE(MenuAction("&Edit", "Undo")->isEnabled());

    QStringList buttons;
    // Each toolbar button is compared as its text and tooltip joined by '|'.
    for (const QAction *action : m_page->PageToolBar()->actions())
        if (!action->isSeparator())
            buttons << action->text() + "|" + action->toolTip();
    EXPECT_EQ(buttons, QStringList({"New|New Schedule", "Import|Import", "Open|Open Schedule", "Save|Save Schedule",
                                    "Save All|Save All Schedules", "Close|Close Schedule",
                                    "Close All|Close All Schedules", "Print|Print Schedule", "Append|Append Row",
                                    "Insert|Insert Row", "Col Prop|Column Properties",
                                    "Sch Prop|Schedule Properties"}));
}

TEST_F(ScheduleEditorPageTest, TheStatusBarShowsTheGridsPanels)
{
    ASSERT_TRUE(m_page->OpenFile(SalesJournal()));
    const QStringList expected = Grid()->Model().StatusTexts();
    QStringList shown;
    // The panels are found by the object name prefix "StatusPanel" and must match the grid model's
    // status texts in order.
    for (const QLabel *panel : m_page->findChildren<QLabel *>(QRegularExpression("^StatusPanel")))
        shown << panel->text();
    EXPECT_EQ(shown, expected);
    TypeIntoCell(kCustomer, 1, "Typed");
    EXPECT_TRUE(m_page->findChild<QLabel *>("StatusPanel3")->text().contains("Modified"));
}

TEST_F(ScheduleEditorPageTest, RestoreReloadsTheBackupChosenFromTheMenu)
{
    RecordingMessages messages;
    const QString before = CellOnDisk(SalesJournal(), kCustomer, 1);
    ASSERT_TRUE(m_page->OpenFile(SalesJournal()));
    TypeIntoCell(kCustomer, 1, "Saved");
    ASSERT_TRUE(m_page->SaveCurrent());
    TypeIntoCell(kCustomer, 1, "Typed");

    QAction *restore = MenuAction("&File", "&Restore");
    ASSERT_NE(restore, nullptr);
    // The Restore submenu is filled when it is about to show, so the signal is emitted by hand
    // before its items are read.
    emit restore->menu()->aboutToShow();
    const QStringList captions = Captions(restore->menu());
    ASSERT_EQ(captions.size(), 2);
    EXPECT_TRUE(captions[0].startsWith("Last Saved &Version (")) << captions[0].toStdString();
    EXPECT_TRUE(captions[1].startsWith("&Backup (")) << captions[1].toStdString();

    messages.answers = {true};
    // The second item is the backup, which holds the original text because the save above created
    // it. The answer true confirms that the edits will be abandoned.
    restore->menu()->actions()[1]->trigger();
    EXPECT_EQ(messages.questions, QStringList({"All changes will be abandoned!\r\nOK to proceed?"}));
    EXPECT_EQ(Grid()->Schedule()->GetCellText(kCustomer, 1), before);
    EXPECT_EQ(Grid()->Model().EditText(kCustomer, 1), before);
    // A restored schedule differs from its saved file, so the tab stays marked, and the undo
    // history is cleared.
    EXPECT_EQ(m_page->TabBar()->tabText(0), "Sales Journal *");
    EXPECT_FALSE(Grid()->CanUndo());
}

TEST_F(ScheduleEditorPageTest, TheAuditFolderHandsItsUnsavedScheduleToThePage)
{
    RecordingMessages messages;
    {
        TSchedule schedule;
        ASSERT_TRUE(schedule.LoadFromFile(SalesJournal()));
        schedule.SetCellText(kCustomer, 1, "Unsaved work");
        // Writing the edited schedule as ".LM$" leaves unsaved work beside the real file.
        ASSERT_TRUE(schedule.SaveToFile(SalesJournal() + ".LM$"));
    }
    TAudit audit(m_folder);
    messages.answers = {true};
    // Activating the folder asks whether to recover the unsaved work, and the answer true accepts
    // it.
    ASSERT_TRUE(audit.Activate());
    ASSERT_EQ(m_page->TabBar()->count(), 1);
    EXPECT_EQ(m_page->TabBar()->tabText(0), "Sales Journal *");
    EXPECT_EQ(Grid()->Schedule()->GetCellText(kCustomer, 1), "Unsaved work");
    // The recovered schedule keeps the real ".SCD" name, so a save goes to the file and not to the
    // autosave file.
    EXPECT_EQ(Grid()->Schedule()->FileName(), SalesJournal());
    // Until it is saved the work stays recoverable after a crash.
    EXPECT_EQ(CellOnDisk(SalesJournal() + ".LM$", kCustomer, 1), "Unsaved work");

    // Closing the folder asks to save the schedule first.
    messages.choices = {TAnswer::Yes};
    // Closing the folder asks about the modified schedule. Yes saves it into the ".SCD" file and
    // deletes the ".LM$" file.
    ASSERT_TRUE(audit.Close());
    EXPECT_EQ(m_page->TabBar()->count(), 0);
    EXPECT_EQ(CellOnDisk(SalesJournal(), kCustomer, 1), "Unsaved work");
    EXPECT_FALSE(QFile::exists(SalesJournal() + ".LM$"));
}

TEST_F(ScheduleEditorPageTest, SaveAsAsksThroughTheFileAskerAndRenamesTheTab)
{
    RecordingMessages messages;
    ASSERT_TRUE(m_page->OpenFile(SalesJournal()));
    QStringList asked;
    // The asker gets the title, the filter, the default suffix and the proposed path, which is the
    // current file. The path it returns is where the page saves.
    m_page->SetSaveFileAsker([&](const QString &title, const QString &filter, const QString &suffix,
                                 const QString &proposed) {
        asked << title << filter << suffix << proposed;
        return QDir(m_folder).filePath("Journal Copy.SCD");
    });
    ASSERT_TRUE(m_page->SaveCurrentAs());
    EXPECT_EQ(asked, QStringList({"Save As", "Schedule Files (*.SCD)", "SCD", SalesJournal()}));
    EXPECT_EQ(m_page->TabBar()->tabText(0), "Journal Copy");
    EXPECT_TRUE(QFile::exists(QDir(m_folder).filePath("Journal Copy.SCD")));
    // The renamed file is found as open even when the path is given in a different case.
    EXPECT_TRUE(m_page->IsFileOpen(QDir(m_folder).filePath("journal copy.scd")));
}

TEST_F(ScheduleEditorPageTest, WrapTextColumnsIsKeptInTheProgramSettings)
{
    QAction *wrap = MenuAction("&Column", "Wrap Text Columns");
    ASSERT_NE(wrap, nullptr);
    // The fresh home starts without the setting, so wrapping is off at first.
    EXPECT_FALSE(wrap->isChecked());
    wrap->trigger();
    EXPECT_TRUE(Grid()->WrapText());
    TIniFile ini;
    ini.Load(ProgramIniPath());
    // Toggling writes "Y" under EditForm / Wrap Text in the program settings file, and a page
    // built later reads it back.
    EXPECT_EQ(ini.Value("EditForm", "Wrap Text"), "Y");

    TScheduleEditorPage second;
    EXPECT_TRUE(second.Grid()->WrapText());
}

TEST_F(ScheduleEditorPageTest, ATypedUnknownTaxCodeIsReportedAndKept)
{
    RecordingMessages messages;
    // The state system folder is an empty folder in the temporary root, and the default tables
    // come from the folder set when the tests are built. The tax codes are read from these tables
    // once they are loaded.
    QDir(m_root.path()).mkpath("ST");
    SetStateSystemFolder(m_root.filePath("ST"));
    SetDefaultTablesFolder(QStringLiteral(LM_DEFAULT_FOLDER));
    SystemTables().LoadSystemTables();
    const QString validate = Configuration().Value("ValidateData");
    // Data validation is what makes a typed tax code be checked.
    Configuration().SetChecked("ValidateData", true);

    ASSERT_TRUE(m_page->OpenFile(SalesJournal()));
    const int codeCol = Grid()->Schedule()->ColumnBySignificance(csTaxCode);
    ASSERT_GT(codeCol, 0);
    TypeIntoCell(codeCol, 1, "QQ");
    // An unknown code gives one warning, and the typed value is still stored.
    EXPECT_EQ(messages.warnings, QStringList({"QQ is not a valid tax code."}));
    EXPECT_EQ(Grid()->Schedule()->GetCellText(codeCol, 1), "QQ");

    // Commands over many rows and undo write without a warning per row.
    Grid()->Model().SetCurrentCell(codeCol, 1);
    // Fill down writes the code into every row down to the last, and undo takes it back, all
    // without adding any warning.
    Grid()->FillDown();
    const int rows = Grid()->Schedule()->RowCount();
    ASSERT_GT(rows, 2);
    EXPECT_EQ(Grid()->Schedule()->GetCellText(codeCol, rows), "QQ");
    Grid()->Undo();
    EXPECT_NE(Grid()->Schedule()->GetCellText(codeCol, rows), "QQ");
    EXPECT_EQ(messages.warnings.size(), 1);
    // Ditto is a single edit: it is checked.
    Grid()->Model().SetCurrentCell(codeCol, 2);
    // Ditto writes one cell, so it is validated and raises the second warning.
    Grid()->Ditto();
    EXPECT_EQ(Grid()->Schedule()->GetCellText(codeCol, 2), "QQ");
    EXPECT_EQ(messages.warnings.size(), 2);

    // The settings and tables are put back so that later tests see the defaults.
    Configuration().SetValue("ValidateData", validate);
    SetStateSystemFolder(QString());
    SetDefaultTablesFolder(QString());
    SystemTables().LoadSystemTables();
}

TEST_F(ScheduleEditorPageTest, ATemplateOpensAsANewScheduleWhoseFirstSaveAsksForAName)
{
    RecordingMessages messages;
    const QString templatePath = m_root.filePath("Sales Journal.STF");
    {
        TSchedule schedule;
        ASSERT_TRUE(schedule.LoadFromFile(SalesJournal()));
        // The template is made from the sample schedule and stored outside the audit folder.
        ASSERT_TRUE(schedule.SaveTemplate(templatePath));
    }
    TAudit audit(m_folder);
    // With a current audit, the new schedule's proposed file lies in that audit's folder.
    SetCurrentAudit(&audit);
    ASSERT_TRUE(m_page->OpenFile(templatePath));
    // A template opens as a new, unnamed schedule, here captioned "Sales Journal2".
    EXPECT_EQ(m_page->TabBar()->tabText(0), "Sales Journal2");

    QStringList proposed;
    // An empty returned path cancels the save.
    m_page->SetSaveFileAsker([&](const QString &, const QString &, const QString &, const QString &path) {
        proposed << path;
        return QString();
    });
    TypeIntoCell(kCustomer, 1, "First");
    // The first save of the new schedule asks for a name, proposing one in the audit folder.
    // Because it is cancelled, SaveCurrent returns false, nothing is written and the tab keeps its
    // mark.
    EXPECT_FALSE(m_page->SaveCurrent());
    EXPECT_EQ(proposed, QStringList({QDir(m_folder).filePath("Sales Journal2.SCD")}));
    EXPECT_FALSE(QFile::exists(QDir(m_folder).filePath("Sales Journal2.SCD")));
    EXPECT_EQ(m_page->TabBar()->tabText(0), "Sales Journal2 *");
}

TEST_F(ScheduleEditorPageTest, ShowTotalsHidesAndShowsTheFooter)
{
    ASSERT_TRUE(m_page->OpenFile(SalesJournal()));
    // The page is resized and shown again so that the viewport height is measured on a laid-out
    // page.
    m_page->resize(900, 600);
    m_page->show();
    QAction *showTotals = MenuAction("&Edit", "Show Totals");
    ASSERT_NE(showTotals, nullptr);
    // Totals are shown by default.
    EXPECT_TRUE(showTotals->isChecked());
    const int viewportHeight = Grid()->viewport()->height();

    showTotals->trigger();
    EXPECT_FALSE(Grid()->FooterVisible());
    EXPECT_FALSE(Grid()->Footer()->isVisible());
    // Hiding the footer gives its height to the grid viewport. Showing it again must restore
    // exactly the original height.
    EXPECT_GT(Grid()->viewport()->height(), viewportHeight);

    showTotals->trigger();
    EXPECT_TRUE(Grid()->Footer()->isVisible());
    EXPECT_EQ(Grid()->viewport()->height(), viewportHeight);
}

} // namespace
} // namespace lm
