/*
 * Checks how a hosted workbench page takes over the main window, through the main window fixture.
 * Its menus merge into the menu bar, its toolbar replaces the main one, and Esc asks the page
 * through LeavePage whether it may go before the explorer comes back. The local page type counts
 * each leave request and answers with a flag the test sets, so both outcomes of Esc can be driven.
 * The menu bar is compared as a list of each visible menu with its first item, which tells two
 * menus with the same title apart.
 */
#include "MainWindowFixture.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

using namespace lm;
using lm::test::MainWindowTest;

namespace {

// A page with a File menu of its own, one more menu and a toolbar, that leaves when allowed.
class TTestPage : public TWorkbenchPage
{
public:
    // The menus and toolbar are parented to the page, so they go when the page is destroyed. Each
    // gets one action, so MenuTitles always finds a first item to read.
    TTestPage()
        : m_fileMenu(new QMenu(QStringLiteral("&File"), this)), m_menu(new QMenu(QStringLiteral("&Grid"), this)),
          m_toolBar(new QToolBar(this))
    {
        m_fileMenu->addAction(QStringLiteral("Save"));
        m_menu->addAction(QStringLiteral("Fill Down"));
        m_toolBar->addAction(QStringLiteral("Save"));
    }
    TPageType PageType() const override { return TPageType::ScheduleEditor; }
    QList<QMenu *> PageMenus() const override { return {m_fileMenu, m_menu}; }
    QToolBar *PageToolBar() const override { return m_toolBar; }
    // Counts every call, so a test can tell that Esc reached the page, and returns mayLeave, so a
    // test can refuse or allow leaving.
    bool LeavePage() override
    {
        ++leaveRequests;
        return mayLeave;
    }
    int leaveRequests = 0;
    bool mayLeave = true;
    QMenu *m_fileMenu;
    QMenu *m_menu;
    QToolBar *m_toolBar;
};

// The menus the user sees, in order, each with the first item of its menu.
QStringList MenuTitles(QMenuBar *bar)
{
    QStringList titles;
    // Hidden bar entries are skipped. Every visible entry must open a menu with at least one item,
    // since the first item's text is read without a check.
    for (const QAction *action : bar->actions())
        if (action->isVisible())
            titles << action->text() + u':' + action->menu()->actions().value(0)->text();
    return titles;
}

} // namespace

TEST_F(MainWindowTest, AHostedPageBringsItsMenusAndToolbarAndEscLeavesIt)
{
    // Taken before hosting, so later checks can compare against the main window's own five menus,
    // with File first and Help last.
    const QStringList mainMenus = MenuTitles(m_window->menuBar());
    ASSERT_EQ(mainMenus.size(), 5);
    EXPECT_TRUE(mainMenus[0].startsWith(QStringLiteral("&File:")));
    EXPECT_TRUE(mainMenus[4].startsWith(QStringLiteral("&Help:")));
    EXPECT_EQ(m_window->PageType(), TPageType::Explorer);

    auto *page = new TTestPage;
    m_window->HostPage(page);
    EXPECT_EQ(m_window->HostedPage(), page);
    EXPECT_EQ(m_window->PageType(), TPageType::ScheduleEditor);
    // The page's File menu stands in for the main one; its other menu comes before Help.
    EXPECT_EQ(MenuTitles(m_window->menuBar()),
              (QStringList{QStringLiteral("&File:Save"), mainMenus[1], mainMenus[2], mainMenus[3],
                           QStringLiteral("&Grid:Fill Down"), mainMenus[4]}));
    // The page's toolbar becomes the active one and is shown, the main toolbar is hidden, and the
    // page itself is visible.
    EXPECT_EQ(m_window->ActiveToolBar(), page->m_toolBar);
    EXPECT_TRUE(page->m_toolBar->isVisible());
    EXPECT_FALSE(m_window->MainToolBar()->isVisible());
    EXPECT_TRUE(page->isVisible());
    // Hosting the same page again changes nothing.
    m_window->HostPage(page);
    // Hosting again must add nothing. The bar then holds seven entries (five main, the page's File
    // and Grid) but shows six, because the main File entry is hidden rather than removed while the
    // page's File is shown.
    EXPECT_EQ(MenuTitles(m_window->menuBar()).size(), mainMenus.size() + 1);
    EXPECT_EQ(m_window->menuBar()->actions().size(), mainMenus.size() + 2);

    // A page that keeps the user stays.
    page->mayLeave = false;
    // Esc sent to the window itself, while the page refuses: the page is asked once and stays
    // hosted.
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    EXPECT_EQ(page->leaveRequests, 1);
    EXPECT_EQ(m_window->HostedPage(), page);

    page->mayLeave = true;
    // Esc from the explorer tree also reaches the page. This time it may leave, so the window
    // restores its own menus, its toolbar and the explorer page type, and hides the page and its
    // toolbar.
    QTest::keyClick(Tree(), Qt::Key_Escape);
    EXPECT_EQ(page->leaveRequests, 2);
    EXPECT_EQ(m_window->HostedPage(), nullptr);
    EXPECT_EQ(m_window->PageType(), TPageType::Explorer);
    EXPECT_EQ(MenuTitles(m_window->menuBar()), mainMenus);
    EXPECT_EQ(m_window->ActiveToolBar(), m_window->MainToolBar());
    EXPECT_TRUE(m_window->MainToolBar()->isVisible());
    EXPECT_FALSE(page->m_toolBar->isVisible());
    EXPECT_FALSE(page->isVisible());
}

TEST_F(MainWindowTest, TheToolbarFollowsTheButtonsAndTextLabelsItems)
{
    // Both actions are found by caption, and the rest of the test needs both.
    QAction *buttons = m_window->FindAction(QStringLiteral("&Buttons"));
    QAction *labels = m_window->FindAction(QStringLiteral("&Text Labels"));
    ASSERT_TRUE(buttons && labels);
    EXPECT_EQ(m_window->MainToolBar()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // Text Labels turns captions off, so the style goes from text under icon to icon only. Buttons
    // then hides the toolbar, and Text Labels is disabled while it is hidden.
    labels->trigger();
    EXPECT_EQ(m_window->MainToolBar()->toolButtonStyle(), Qt::ToolButtonIconOnly);
    buttons->trigger();
    EXPECT_FALSE(m_window->MainToolBar()->isVisible());
    EXPECT_FALSE(labels->isEnabled());

    // A hosted page's toolbar takes over the hidden state and the captions setting.
    auto *page = new TTestPage;
    // The page's toolbar starts hidden and icon-only, taking both settings from the main toolbar.
    // Triggering Buttons again shows the active page toolbar, not the main one.
    m_window->HostPage(page);
    EXPECT_FALSE(page->m_toolBar->isVisible());
    EXPECT_EQ(page->m_toolBar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    buttons->trigger();
    EXPECT_TRUE(page->m_toolBar->isVisible());
    // The main toolbar's tooltips are read by position. value() gives an empty string past the
    // end, so a shorter toolbar fails the comparison instead of crashing.
    QStringList hints;
    for (const QAction *action : m_window->MainToolBar()->actions())
        hints << action->toolTip();
    EXPECT_EQ(hints.value(3), QStringLiteral("Edit Schedules"));
    EXPECT_EQ(hints.value(9), QStringLiteral("Generate Report"));
}

// Esc in the system tab's tree does two things: it clears the tree's current item, and it asks the
// hosted page to leave. Here the page allows it, so the window returns to the explorer.
TEST_F(MainWindowTest, EscInTheSystemTreeClearsItsSelection)
{
    QTreeWidget *tree = m_window->Explorer()->SystemTree();
    m_window->Explorer()->Tabs()->setCurrentIndex(TExplorerPanel::kSystemTab);
    // Selects the second child of the first top-level item, so there is a selection for Esc to
    // clear.
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    auto *page = new TTestPage;
    m_window->HostPage(page);
    QTest::keyClick(tree, Qt::Key_Escape);
    EXPECT_EQ(tree->currentItem(), nullptr);
    EXPECT_EQ(page->leaveRequests, 1);
    EXPECT_EQ(m_window->PageType(), TPageType::Explorer);
}
