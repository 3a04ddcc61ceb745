#include "MainWindowFixture.h"

#include "editor/ScheduleEditorPage.h"

#include <QMenuBar>
#include <QTest>

using namespace lm;
using lm::test::MainWindowTest;

// The main window with the program's own schedule editor in place of the stand-in.
TEST_F(MainWindowTest, AScheduleOpenedFromTheExplorerIsShownInTheScheduleEditor)
{
    UnregisterFolderClient(&m_editor);
    // Made while the main window exists, the page registers itself with it.
    auto *editor = new TScheduleEditorPage;
    const int mainMenus = m_window->menuBar()->actions().size();

    QTreeWidgetItem *folder = FolderNode(QStringLiteral("Lakeshore Hospitality"));
    folder->setExpanded(true);
    QTreeWidgetItem *schedule = Tree()->GroupNode(folder, 1)->child(2);
    const QString path = TAuditTree::FilePathOf(schedule);
    Tree()->setCurrentItem(schedule);
    m_window->OpenSelectedNode();

    EXPECT_EQ(m_window->HostedPage(), editor);
    EXPECT_EQ(m_window->PageType(), TPageType::ScheduleEditor);
    EXPECT_TRUE(editor->IsFileOpen(path));
    EXPECT_GT(m_window->menuBar()->actions().size(), mainMenus);
    EXPECT_EQ(m_window->ActiveToolBar(), editor->PageToolBar());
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
