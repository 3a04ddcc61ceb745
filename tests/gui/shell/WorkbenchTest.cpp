/*
 * Uses the main window fixture with the program's schedule editor page. It opens a schedule node
 * from the explorer, leaves with Esc, and returns through View > Schedules. It also makes a
 * schedule through File > New > Schedule from a state template picked in a dialog, which a runner
 * drives instead of the user. Closing the window must close every open schedule and the folder and
 * report no errors.
 */
#include "MainWindowFixture.h"

#include "editor/ScheduleEditorPage.h"
#include "editor/ScheduleGrid.h"
#include "editor/TemplateListDlg.h"
#include "schedule/Schedule.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QTest>

using namespace lm;
using lm::test::MainWindowTest;

// The main window with the program's own schedule editor in place of the stand-in.
TEST_F(MainWindowTest, AScheduleOpenedFromTheExplorerIsShownInTheScheduleEditor)
{
    // The fixture's m_editor is unregistered first, so schedules go to the page made next.
    UnregisterFolderClient(&m_editor);
    // Made while the main window exists, the page registers itself with it.
    auto *editor = new TScheduleEditorPage;
    // The bar size before hosting, so the test can check that the editor adds menus and Esc takes
    // them away again.
    const int mainMenus = m_window->menuBar()->actions().size();

    QTreeWidgetItem *folder = FolderNode(QStringLiteral("Lakeshore Hospitality"));
    folder->setExpanded(true);
    // The third child of the folder's group 1.
    QTreeWidgetItem *schedule = Tree()->GroupNode(folder, 1)->child(2);
    const QString path = TAuditTree::FilePathOf(schedule);
    Tree()->setCurrentItem(schedule);
    m_window->OpenSelectedNode();

    EXPECT_EQ(m_window->HostedPage(), editor);
    EXPECT_EQ(m_window->PageType(), TPageType::ScheduleEditor);
    EXPECT_TRUE(editor->IsFileOpen(path));
    EXPECT_GT(m_window->menuBar()->actions().size(), mainMenus);
    EXPECT_EQ(m_window->ActiveToolBar(), editor->PageToolBar());
    // The open schedule's node is drawn bold in green, 0,128,0.
    const TAuditTree::TLook look = Tree()->Look(Tree()->FileNode(FolderNode(QStringLiteral("Lakeshore Hospitality")), path));
    EXPECT_TRUE(look.bold);
    EXPECT_EQ(look.colour, QColor(0, 128, 0));

    // Esc leaves the editor's page for the explorer; the schedule stays open.
    QTest::keyClick(Tree(), Qt::Key_Escape);
    EXPECT_EQ(m_window->PageType(), TPageType::Explorer);
    EXPECT_EQ(m_window->menuBar()->actions().size(), mainMenus);
    EXPECT_TRUE(editor->IsFileOpen(path));

    // View > Schedules brings it back.
    m_window->FindAction(QStringLiteral("&Schedules"))->trigger();
    EXPECT_EQ(m_window->HostedPage(), editor);

    // Closing the window closes the schedule and the folder.
    EXPECT_TRUE(m_window->close());
    EXPECT_FALSE(editor->IsFileOpen(path));
    EXPECT_EQ(CurrentAudit(), nullptr);
    EXPECT_TRUE(m_messages.errors.isEmpty());
}

TEST_F(MainWindowTest, FileNewScheduleMakesAScheduleOfTheOpenFolderFromAStateTemplate)
{
    UnregisterFolderClient(&m_editor);
    auto *editor = new TScheduleEditorPage;
    {
        // A template with one text column and a title is saved in the state system folder, so the
        // template list can offer it as "Expenses".
        TSchedule expenses;
        expenses.InsertColumnOfType(1, ctText, "Payee", 20);
        expenses.SetTitle("Expense Detail");
        ASSERT_TRUE(expenses.SaveTemplate(QDir(StateSystemFolder()).filePath(QStringLiteral("Expenses.STF"))));
    }
    QAction *newMenu = m_window->FindAction(QStringLiteral("New"));
    ASSERT_NE(newMenu, nullptr);
    ASSERT_NE(newMenu->menu(), nullptr);
    QAction *newSchedule = nullptr;
    // The Schedule item is found by text in the New submenu. It stays disabled until a folder is
    // open.
    for (QAction *action : newMenu->menu()->actions())
        if (action->text() == u"Schedule")
            newSchedule = action;
    ASSERT_NE(newSchedule, nullptr);
    EXPECT_FALSE(newSchedule->isEnabled()) << "no folder open";

    Tree()->setCurrentItem(FolderNode(QStringLiteral("Lakeshore Hospitality")));
    m_window->OpenSelectedNode();
    ASSERT_NE(CurrentAudit(), nullptr);
    const QString folderPath = CurrentAudit()->FolderPath();
    QStringList listed;
    // The runner stands in for showing the dialog. It records every listed template name, selects
    // Expenses, clicks Create, and returns the dialog's result as the outcome.
    m_window->SetDialogRunner([&listed](QDialog &dialog) {
        auto *templates = qobject_cast<TTemplateListDlg *>(&dialog);
        EXPECT_NE(templates, nullptr);
        if (!templates)
            return int(QDialog::Rejected);
        QTreeWidget *list = templates->List();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            listed << list->topLevelItem(i)->text(0);
            if (list->topLevelItem(i)->text(0) == u"Expenses")
                list->setCurrentItem(list->topLevelItem(i));
        }
        templates->CreateButton()->click();
        return dialog.result();
    });
    ASSERT_TRUE(newSchedule->isEnabled());
    newSchedule->trigger();

    EXPECT_TRUE(listed.contains(QStringLiteral("Expenses"))) << listed.join(u',').toStdString();
    EXPECT_EQ(m_window->HostedPage(), editor);
    // The new schedule is named after the template and saved in the open folder. Its tab shows
    // that name, and its grid keeps the template's title.
    const QString path = QDir(folderPath).filePath(QStringLiteral("Expenses.SCD"));
    EXPECT_TRUE(editor->IsFileOpen(path));
    EXPECT_EQ(editor->TabBar()->tabText(editor->CurrentIndex()), u"Expenses");
    EXPECT_EQ(editor->Grid()->Schedule()->Title(), u"Expense Detail");
    EXPECT_TRUE(m_messages.errors.isEmpty()) << m_messages.errors.join(u';').toStdString();

    EXPECT_TRUE(m_window->close());
    EXPECT_FALSE(editor->IsFileOpen(path));
}
