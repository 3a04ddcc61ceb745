/*
 * Checks the preview while the main window hosts it. Reports are opened from the command line or
 * the folder tree, and the preview's menus appear in the menu bar. The tests also cover the
 * question about an unsaved report when the folder closes or another page replaces the preview.
 * SetUp writes a two-page Summary.RPT into the Lakeshore Hospitality sample folder, and each test
 * reads back the hosted page, the page type and the preview's state.
 */
#include "gui/shell/MainWindowFixture.h"
#include "render/ReportSamples.h"
#include "reports/PreviewForm.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

namespace lm {
namespace {

// The main window with the preview made after it, as the program makes them.
class PreviewInMainWindowTest : public test::MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_preview = new TPreviewForm;
        // The report lives in a sample audit folder, so opening it also opens that audit.
        m_report = SamplePath(QStringLiteral("Lakeshore Hospitality.AUD/Summary.RPT"));
        ASSERT_TRUE(test::WritePagedReport(m_report, 2));
    }

    void TearDown() override
    {
        delete m_preview.data();
        MainWindowTest::TearDown();
    }

    // Looks through the menu bar's top-level actions for a visible one whose text matches exactly,
    // ampersand included.
    bool MenuShown(const QString &title) const
    {
        for (const QAction *action : m_window->menuBar()->actions())
            if (action->isVisible() && action->text() == title)
                return true;
        return false;
    }

    QPointer<TPreviewForm> m_preview;
    QString m_report;
};

TEST_F(PreviewInMainWindowTest, ReportFileOfTheCommandLineIsPreviewed)
{
    // A report file on the command line opens its audit and shows the report in the preview,
    // without the posting menu.
    m_window->OpenFromCommandLine(m_report);
    ASSERT_NE(CurrentAudit(), nullptr);
    EXPECT_EQ(m_window->HostedPage(), m_preview.data());
    EXPECT_EQ(m_window->PageType(), TPageType::ReportPreview);
    EXPECT_EQ(m_preview->ShownFile(), m_report);
    EXPECT_EQ(m_preview->StatusText(1), QStringLiteral("Summary (Saved)"));
    EXPECT_TRUE(MenuShown(QStringLiteral("&Page")));
    EXPECT_TRUE(MenuShown(QStringLiteral("&Zoom")));
    EXPECT_FALSE(MenuShown(QStringLiteral("Casewell")));
    // The editor recorded no opened file, so the report did not go to the editor.
    EXPECT_TRUE(m_editor.opened.isEmpty());

    // Esc in the main window leaves the preview for the explorer.
    m_window->LeavePage();
    // Leaving returns the window to the explorer, clears the preview and takes its menus away.
    EXPECT_EQ(m_window->PageType(), TPageType::Explorer);
    EXPECT_TRUE(m_preview->ShownFile().isEmpty());
    EXPECT_FALSE(MenuShown(QStringLiteral("&Page")));
}

TEST_F(PreviewInMainWindowTest, ReportNodeOfTheFolderIsPreviewed)
{
    QTreeWidgetItem *folder = FolderNode(QStringLiteral("Lakeshore Hospitality"));
    ASSERT_NE(folder, nullptr);
    Tree()->setCurrentItem(folder);
    // The folder is opened first so that its tree node holds the report's file node.
    m_window->OpenSelectedNode();
    QTreeWidgetItem *node = Tree()->FileNode(Tree()->FolderNode(CurrentAudit()), m_report);
    ASSERT_NE(node, nullptr);
    Tree()->setCurrentItem(node);
    m_window->OpenSelectedNode();
    EXPECT_EQ(m_window->HostedPage(), m_preview.data());
    EXPECT_EQ(m_preview->ShownFile(), m_report);
    EXPECT_EQ(m_preview->PageCount(), 2);
}

// An unsaved report is asked about when the folder closes, and "Don't Save" drops it.
TEST_F(PreviewInMainWindowTest, ClosingTheFolderAsksAboutAnUnsavedReport)
{
    m_window->OpenFromCommandLine(m_report);
    ASSERT_NE(CurrentAudit(), nullptr);
    const QString pending = SamplePath(QStringLiteral("Lakeshore Hospitality.AUD/Tax Detail DRAFT.RPT"));
    // A pending name makes the report unsaved, so the close has something to ask about.
    m_preview->ShowReport(m_report, pending, TWatermark::Draft);
    int asked = 0;
    // The runner counts questions and answers Don't Save.
    m_preview->SetDialogRunner([&asked](QDialog &) {
        ++asked;
        return int(QDialog::Rejected);
    });
    // The queued No answers any question put through the message recorder during the close.
    m_messages.choices.push_back(TAnswer::No);
    EXPECT_TRUE(CurrentAudit()->Close());
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFile::exists(pending));
    EXPECT_TRUE(m_preview->PendingName().isEmpty());
}

// A page with nothing of its own.
class TPlainPage : public TWorkbenchPage
{
public:
    // A worksheet with no menus or toolbar whose LeavePage always agrees, so it never holds up a
    // change of page.
    TPageType PageType() const override { return TPageType::Worksheet; }
    QList<QMenu *> PageMenus() const override { return {}; }
    QToolBar *PageToolBar() const override { return nullptr; }
    bool LeavePage() override { return true; }
};

TEST_F(PreviewInMainWindowTest, AnotherPageTakingThePlaceAsksAboutAnUnsavedReport)
{
    m_window->OpenFromCommandLine(m_report);
    const QString pending = SamplePath(QStringLiteral("Lakeshore Hospitality.AUD/Tax Detail DRAFT.RPT"));
    m_preview->ShowReport(m_report, pending, TWatermark::Draft);
    QStringList asked;
    m_preview->SetDialogRunner([&asked](QDialog &dialog) {
        asked << dialog.windowTitle();
        return int(QDialog::Accepted);
    });
    // Hosting a new page makes the preview leave, which runs the save question.
    auto *page = new TPlainPage;
    m_window->HostPage(page);
    // Pending events are processed before the checks.
    QApplication::processEvents();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Save Report")});
    // Accepting the save writes the report at the pending name.
    EXPECT_TRUE(QFile::exists(pending));
    EXPECT_TRUE(m_preview->ShownFile().isEmpty());
    EXPECT_EQ(m_window->HostedPage(), page);

    // A saved report goes without a question.
    m_window->OpenFromCommandLine(m_report);
    // After reopening, the shown report is saved, so hosting the page again asks nothing and the
    // count stays at one.
    m_window->HostPage(page);
    QApplication::processEvents();
    EXPECT_EQ(asked.size(), 1);
}

} // namespace
} // namespace lm
