/*
 * Tests the main window's explorer through the MainWindowTest fixture. This covers the audit tree
 * of sample folders, the system tree, the data location and its history, the tree's popup menus,
 * opening from the command line, closing, and the auto-save timer. The fixture provides recording
 * helpers. m_editor collects opened, imported and modified paths, CloseAll calls and autosaves.
 * m_messages collects questions, informations and errors, and gives back queued answers and
 * choices. m_asker hands out queued folders, files and texts to the window's pickers. Tests click
 * nodes, trigger actions or call the window's methods, then check tree captions, files on disk and
 * the program ini.
 */
#include "MainWindowFixture.h"

#include "common/IniFile.h"
#include "config/ConfigurationPage.h"
#include "shell/SystemTree.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QSplitter>
#include <QTest>
#include <QTimer>

using namespace lm;
using lm::test::MainWindowTest;

namespace {

// Captions of the menu's actions with separators left out, so expected lists name only visible
// commands.
QStringList ActionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

// The item is scrolled into view first, so the centre of its rectangle lies inside the viewport.
// Events are then processed so that work queued by the click has run before the test checks
// anything.
void ClickNode(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    QApplication::processEvents();
}

} // namespace

TEST_F(MainWindowTest, TheAuditTreeListsTheFoldersAndTheirGroupsWithCounts)
{
    // The tree has two top-level groups, Recent Audits and Other Audits.
    ASSERT_EQ(Tree()->topLevelItemCount(), 2);
    EXPECT_EQ(Tree()->topLevelItem(0)->text(0), QStringLiteral("Recent Audits"));
    EXPECT_EQ(Tree()->topLevelItem(1)->text(0), QStringLiteral("Other Audits"));
    // Folders are listed without their .AUD suffix.
    EXPECT_EQ(ChildTexts(Tree()->topLevelItem(1)),
              (QStringList{QStringLiteral("Lakeshore Hospitality"), QStringLiteral("Prairie Hardware")}));
    EXPECT_EQ(m_window->Explorer()->DataLocationLabel()->toolTip(), QStringLiteral("Current Data Location"));
    EXPECT_EQ(m_window->DataLocation(), HomePath(QStringLiteral("Sample Audits")));

    QTreeWidgetItem *folder = FolderNode(QStringLiteral("Lakeshore Hospitality"));
    ASSERT_NE(folder, nullptr);
    // The groups exist before the folder is opened; their files come when it is expanded.
    EXPECT_EQ(folder->child(0)->text(0), QStringLiteral("Schedules"));
    // Expanding loads the files. Group captions then gain a count in brackets, e.g. the three
    // schedules give "Schedules (3)".
    folder->setExpanded(true);
    EXPECT_EQ(ChildTexts(folder),
              (QStringList{QStringLiteral("Schedules (3)"), QStringLiteral("Documents"), QStringLiteral("Forms"),
                           QStringLiteral("Worksheets"), QStringLiteral("Filing Detail (2)"),
                           QStringLiteral("Tax Paid/Credits (1)"), QStringLiteral("Reports"), QStringLiteral("PDFs"),
                           QStringLiteral("Attachments (1)")}));
    EXPECT_EQ(ChildTexts(folder->child(0)),
              (QStringList{QStringLiteral("Fixed Asset Purchases"), QStringLiteral("Lodging Receipts"),
                           QStringLiteral("Sales Journal")}));
    // The ninth group, Attachments, holds the sample's CSV export.
    EXPECT_EQ(ChildTexts(folder->child(8)), QStringList{QStringLiteral("Taxpayer Sales Export.csv")});
    // A folder node's hint starts with the taxpayer's name and the DBA line, separated by "\r\n".
    // A group node has no hint.
    EXPECT_TRUE(Tree()->NodeHint(folder).startsWith(
        QStringLiteral("Lakeshore Hospitality Group LLC\r\nDBA: Lake Shore Inn")));
    EXPECT_TRUE(Tree()->NodeHint(folder->child(0)).isEmpty());
    EXPECT_TRUE(m_messages.Empty());
}

TEST_F(MainWindowTest, OpeningAFolderNodeActivatesItAndShowsItsDba)
{
    QTreeWidgetItem *folder = FolderNode(QStringLiteral("Lakeshore Hospitality"));
    // A single click on a folder node makes it the current audit.
    ClickNode(Tree(), folder);
    ASSERT_NE(CurrentAudit(), nullptr);
    EXPECT_EQ(CurrentAudit()->FolderName(), QStringLiteral("Lakeshore Hospitality"));
    // The status line shows the open folder's DBA name.
    EXPECT_EQ(m_window->Explorer()->StatusLine()->text(), QStringLiteral("Lake Shore Inn"));
    EXPECT_EQ(m_window->Explorer()->StatusLine()->toolTip(), QStringLiteral("Current Taxpayer"));
    // The folder moved to the top of the recent ones, in the tree and in the list.
    EXPECT_EQ(ChildTexts(Tree()->topLevelItem(0)), QStringList{QStringLiteral("Lakeshore Hospitality")});
    EXPECT_EQ(RecentWork().Items().value(0), QStringLiteral("Lakeshore Hospitality"));
    const TAuditTree::TLook look = Tree()->Look(FolderNode(QStringLiteral("Lakeshore Hospitality")));
    EXPECT_TRUE(look.bold);
    // The open folder is drawn bold and dark green; the other folder is not bold.
    EXPECT_EQ(look.colour, QColor(0, 128, 0));
    EXPECT_FALSE(Tree()->Look(FolderNode(QStringLiteral("Prairie Hardware"))).bold);

    // The next scan opens the most recent folder at once.
    m_window->ScanAudits();
    ASSERT_NE(CurrentAudit(), nullptr);
    EXPECT_EQ(CurrentAudit()->FolderName(), QStringLiteral("Lakeshore Hospitality"));
    EXPECT_EQ(ChildTexts(Tree()->topLevelItem(0)), QStringList{QStringLiteral("Lakeshore Hospitality")});
    EXPECT_TRUE(m_messages.Empty());
}

TEST_F(MainWindowTest, OpeningAFileNodeHandsItToItsEditorAndMarksIt)
{
    QTreeWidgetItem *folder = FolderNode(QStringLiteral("Lakeshore Hospitality"));
    folder->setExpanded(true);
    // The third schedule, Sales Journal, in name order.
    QTreeWidgetItem *schedule = folder->child(0)->child(2);
    const QString path = TAuditTree::FilePathOf(schedule);
    ASSERT_TRUE(path.endsWith(QStringLiteral("Sales Journal.SCD")));
    ClickNode(Tree(), schedule);
    // Clicking a schedule hands its path to the editor, and its folder becomes the current audit.
    EXPECT_EQ(m_editor.opened, QStringList{path});
    EXPECT_NE(CurrentAudit(), nullptr);

    // The node is looked up again by path instead of reusing the earlier pointer.
    QTreeWidgetItem *again = Tree()->FileNode(FolderNode(QStringLiteral("Lakeshore Hospitality")), path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Tree()->currentItem(), again);
    TAuditTree::TLook look = Tree()->Look(again);
    EXPECT_TRUE(look.bold);
    EXPECT_EQ(look.colour, QColor(0, 128, 0));
    // Look is worked out when asked, so once the editor reports the file as modified, the same
    // node turns red.
    m_editor.modified << path;
    look = Tree()->Look(again);
    EXPECT_EQ(look.colour, QColor(Qt::red));
}

TEST_F(MainWindowTest, WithAutoHideOpeningAFileFoldsTheExplorerAway)
{
    auto *splitter = m_window->findChild<QSplitter *>();
    ASSERT_NE(splitter, nullptr);
    m_window->FindAction(QStringLiteral("Auto Hide"))->setChecked(true);
    QTreeWidgetItem *folder = FolderNode(QStringLiteral("Prairie Hardware"));
    folder->setExpanded(true);
    // GroupNode number 1 is the Schedules group; its first schedule is opened.
    ClickNode(Tree(), Tree()->GroupNode(folder, 1)->child(0));
    ASSERT_EQ(m_editor.opened.size(), 1);
    // With Auto Hide on, opening a file shrinks the splitter's first pane, the explorer, to zero
    // width.
    EXPECT_EQ(splitter->sizes().value(0), 0);

    // The mouse on the splitter's edge brings it back.
    QEvent enter(QEvent::Enter);
    // An Enter event sent to the splitter handle gives the pane its width back.
    QApplication::sendEvent(splitter->handle(1), &enter);
    EXPECT_GT(splitter->sizes().value(0), 0);
}

TEST_F(MainWindowTest, TheSystemTreeListsItsGroupsInOrder)
{
    const QTreeWidget *tree = m_window->Explorer()->SystemTree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    const QTreeWidgetItem *root = tree->topLevelItem(0);
    // The system root's caption includes the state in brackets.
    EXPECT_EQ(root->text(0), QStringLiteral("System (Arizona)"));
    EXPECT_EQ(ChildTexts(root),
              (QStringList{QStringLiteral("Configuration"), QStringLiteral("Tables"),
                           QStringLiteral("Schedule Templates"), QStringLiteral("Document Templates"),
                           QStringLiteral("Worksheet Templates"), QStringLiteral("Form Templates"),
                           QStringLiteral("Report Templates"), QStringLiteral("Attachments")}));
    // The root and the Tables group start expanded; Report Templates does not.
    EXPECT_TRUE(root->isExpanded());
    EXPECT_TRUE(root->child(1)->isExpanded());
    EXPECT_FALSE(root->child(6)->isExpanded());
    EXPECT_TRUE(ChildTexts(root->child(1)).contains(QStringLiteral("Tax Rates")));
    EXPECT_TRUE(ChildTexts(root->child(6)).contains(QStringLiteral("PENALTY")));

    // A table opens in the schedule editor.
    QTreeWidgetItem *table = root->child(1)->child(0);
    // Opening a table node hands the table's file to the schedule editor.
    m_window->OpenSystemNode(table);
    EXPECT_EQ(m_editor.opened, QStringList{TSystemTree::FilePathOf(table)});
}

TEST_F(MainWindowTest, TheBrowseHistoryKeepsTenDistinctFoldersMostRecentFirst)
{
    QDir root(m_root.path());
    QStringList folders;
    // Eleven folders, one more than the history holds.
    for (int i = 1; i <= 11; ++i) {
        folders << root.filePath(QStringLiteral("locations/L%1").arg(i));
        ASSERT_TRUE(root.mkpath(folders.last()));
    }
    // The same folder is queued for two browses, and it appears only once in the history.
    m_asker.folders = {folders[0], folders[0]};
    m_window->BrowseDataLocation();
    m_window->BrowseDataLocation();
    EXPECT_EQ(m_window->DataLocationHistory().Items(), QStringList{folders[0]});
    EXPECT_EQ(m_window->DataLocation(), folders[0]);
    EXPECT_EQ(Configuration().Value(QStringLiteral("DataLocation")), folders[0]);
    // The new location holds no audits, so Other Audits is empty.
    EXPECT_EQ(Tree()->topLevelItem(1)->childCount(), 0);

    for (int i = 1; i < 11; ++i)
        m_asker.folders.push_back(folders[i]);
    for (int i = 1; i < 11; ++i)
        m_window->BrowseDataLocation();
    const QStringList history = m_window->DataLocationHistory().Items();
    // Ten more browses fill the history to its limit of ten. The first folder drops off, the
    // newest is first, and the oldest kept is folders[1].
    ASSERT_EQ(history.size(), 10);
    EXPECT_EQ(history.first(), folders[10]);
    EXPECT_EQ(history.last(), folders[1]);
    // The history menu has one action for each of the ten entries.
    EXPECT_EQ(m_window->Explorer()->HistoryMenu()->actions().size(), 10);

    // Choosing an entry of the menu moves it to the top.
    m_window->Explorer()->HistoryMenu()->actions().at(9)->trigger();
    EXPECT_EQ(m_window->DataLocation(), folders[1]);
    EXPECT_EQ(m_window->DataLocationHistory().Items().first(), folders[1]);
    EXPECT_TRUE(m_messages.Empty());
}

TEST_F(MainWindowTest, ADataLocationChangedInTheConfigurationIsTakenUp)
{
    const QString other = QDir(m_root.path()).filePath(QStringLiteral("other"));
    Configuration().SetValue(QStringLiteral("DataLocation"), other);
    // The new location is taken up, and its directory is created if it does not exist.
    m_window->ApplyConfiguration();
    EXPECT_EQ(m_window->DataLocation(), other);
    EXPECT_TRUE(QFileInfo(other).isDir());
    EXPECT_EQ(Tree()->topLevelItem(1)->childCount(), 0);
}

TEST_F(MainWindowTest, TheMirrorFolderAsDataLocationAsksAndTurnsMirroringOff)
{
    const QString mirror = QDir(m_root.path()).filePath(QStringLiteral("mirror"));
    ASSERT_TRUE(QDir().mkpath(mirror));
    Configuration().SetValue(QStringLiteral("MirrorFolder"), mirror);
    // Mirroring is switched on with the mirror folder set to the same directory that is picked
    // below.
    Configuration().SetChecked(QStringLiteral("UseMirror"), true);
    const QString before = m_window->DataLocation();

    m_asker.folders = {mirror, mirror};
    // The first browse answers no: the location and the mirror setting stay as they were. The
    // second answers yes: the location switches and UseMirror is cleared.
    m_messages.answers = {false, true};
    m_window->BrowseDataLocation();
    EXPECT_EQ(m_window->DataLocation(), before);
    EXPECT_TRUE(Configuration().IsChecked(QStringLiteral("UseMirror")));
    m_window->BrowseDataLocation();
    EXPECT_EQ(m_window->DataLocation(), mirror);
    EXPECT_FALSE(Configuration().IsChecked(QStringLiteral("UseMirror")));
    ASSERT_EQ(m_messages.questions.size(), 2);
    EXPECT_EQ(m_messages.questions[0], QStringLiteral("The selected folder is the same as the mirror folder."
                                                      "Continuing will disable mirror function!"));
    // With the data location set to the mirror folder, the location label is drawn in red.
    EXPECT_EQ(m_window->Explorer()->DataLocationLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));
}

TEST_F(MainWindowTest, ThePopupOffersWhatTheNodeAllows)
{
    QTreeWidgetItem *folder = FolderNode(QStringLiteral("Lakeshore Hospitality"));
    folder->setExpanded(true);
    // The window returns a new menu, owned here by a unique_ptr, for the node it is given.
    const std::unique_ptr<QMenu> onGroup(m_window->AuditTreeMenu(Tree()->topLevelItem(0)));
    EXPECT_EQ(ActionTexts(onGroup.get()).first(), QStringLiteral("Refresh All"));
    const std::unique_ptr<QMenu> onFolder(m_window->AuditTreeMenu(folder));
    EXPECT_EQ(ActionTexts(onFolder.get()).mid(0, 3),
              (QStringList{QStringLiteral("&Refresh"), QStringLiteral("Close All"),
                           QStringLiteral("&Delete Backup Files")}));

    // GroupNode takes a group number, not a child position; these tests expect 8 to be the PDFs
    // group, 1 the Schedules group and 6 the group holding the CSV file.
    QTreeWidgetItem *pdfs = Tree()->GroupNode(folder, 8);
    QTreeWidgetItem *schedules = Tree()->GroupNode(folder, 1);
    ASSERT_TRUE(pdfs && schedules);
    const std::unique_ptr<QMenu> onPdfs(m_window->AuditTreeMenu(pdfs));
    const std::unique_ptr<QMenu> onSchedules(m_window->AuditTreeMenu(schedules));
    // New... appears for the Schedules group but not for the PDFs group.
    EXPECT_FALSE(ActionTexts(onPdfs.get()).contains(QStringLiteral("New...")));
    EXPECT_TRUE(ActionTexts(onSchedules.get()).contains(QStringLiteral("New...")));

    QTreeWidgetItem *csv = Tree()->GroupNode(folder, 6)->child(0);
    const std::unique_ptr<QMenu> onCsv(m_window->AuditTreeMenu(csv));
    // This is the full command list for a non-schedule file node.
    EXPECT_EQ(ActionTexts(onCsv.get()),
              (QStringList{QStringLiteral("Delete File"), QStringLiteral("Rename File"), QStringLiteral("Import File.."),
                           QStringLiteral("E-Mail Audit"), QStringLiteral("Close File"), QStringLiteral("E-Mail File"),
                           QStringLiteral("Compress Audit")}));
    // Every E-Mail command in the file's menu is disabled.
    for (QAction *action : onCsv->actions()) {
        if (action->text().startsWith(QStringLiteral("E-Mail"))) {
            EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
        }
    }
}

TEST_F(MainWindowTest, ImportFileHandsTheFileToTheScheduleEditor)
{
    QTreeWidgetItem *folder = FolderNode(QStringLiteral("Lakeshore Hospitality"));
    folder->setExpanded(true);
    QTreeWidgetItem *csv = Tree()->GroupNode(folder, 6)->child(0);
    const std::unique_ptr<QMenu> menu(m_window->AuditTreeMenu(csv));
    // Index 2 counts every action, including any separators; the assertion that follows confirms
    // the action's caption.
    QAction *import = menu->actions().at(2);
    ASSERT_EQ(import->text(), QStringLiteral("Import File.."));
    EXPECT_TRUE(import->isEnabled());
    import->trigger();
    // Importing passes the file's full path to the schedule editor and opens the file's folder as
    // the current audit.
    EXPECT_EQ(m_editor.imported,
              QStringList{SamplePath(QStringLiteral("Lakeshore Hospitality.AUD/Taxpayer Sales Export.csv"))});
    EXPECT_EQ(CurrentAudit() ? CurrentAudit()->FolderName() : QString(), QStringLiteral("Lakeshore Hospitality"));
}

TEST_F(MainWindowTest, RenameAndDeleteOfAFileNode)
{
    QTreeWidgetItem *folder = FolderNode(QStringLiteral("Lakeshore Hospitality"));
    folder->setExpanded(true);
    QTreeWidgetItem *csv = Tree()->GroupNode(folder, 6)->child(0);
    // The queued text becomes the new base name, and the .csv extension is kept.
    m_asker.texts = {QStringLiteral("Exported Sales")};
    const std::unique_ptr<QMenu> rename(m_window->AuditTreeMenu(csv));
    rename->actions().at(1)->trigger();
    const QString renamed = SamplePath(QStringLiteral("Lakeshore Hospitality.AUD/Exported Sales.csv"));
    EXPECT_TRUE(QFileInfo::exists(renamed));
    EXPECT_FALSE(QFileInfo::exists(SamplePath(QStringLiteral("Lakeshore Hospitality.AUD/Taxpayer Sales Export.csv"))));
    // The folder node is fetched again after the rename before the renamed file's node is looked
    // up.
    folder = FolderNode(QStringLiteral("Lakeshore Hospitality"));
    ASSERT_EQ(Tree()->currentItem(), Tree()->FileNode(folder, renamed));

    // The first delete is declined and the file stays; the second is confirmed and the file is
    // removed.
    m_messages.answers = {false, true};
    const std::unique_ptr<QMenu> keep(m_window->AuditTreeMenu(Tree()->currentItem()));
    keep->actions().at(0)->trigger();
    EXPECT_TRUE(QFileInfo::exists(renamed));
    const std::unique_ptr<QMenu> remove(m_window->AuditTreeMenu(Tree()->currentItem()));
    remove->actions().at(0)->trigger();
    EXPECT_FALSE(QFileInfo::exists(renamed));
    // The delete confirmation names the file by its current name.
    EXPECT_EQ(m_messages.questions.value(0), QStringLiteral("OK to delete Exported Sales.csv?"));
    // The group is empty once its only file is gone.
    EXPECT_EQ(Tree()->GroupNode(FolderNode(QStringLiteral("Lakeshore Hospitality")), 6)->childCount(), 0);
}

TEST_F(MainWindowTest, AnOpenFileIsReleasedByItsEditorThenDeleted)
{
    QTreeWidgetItem *folder = FolderNode(QStringLiteral("Lakeshore Hospitality"));
    folder->setExpanded(true);
    // OpenSelectedNode acts on the tree's current item, here the Sales Journal schedule.
    Tree()->setCurrentItem(Tree()->GroupNode(folder, 1)->child(2));
    m_window->OpenSelectedNode();
    const QString path = SamplePath(QStringLiteral("Lakeshore Hospitality.AUD/Sales Journal.SCD"));
    ASSERT_EQ(m_editor.opened, QStringList{path});
    QTreeWidgetItem *node = Tree()->FileNode(FolderNode(QStringLiteral("Lakeshore Hospitality")), path);
    ASSERT_NE(node, nullptr);

    // One confirmation is enough: the editor releases the open file, the file is deleted, and the
    // selection moves to the folder node.
    m_messages.answers = {true};
    const std::unique_ptr<QMenu> popup(m_window->AuditTreeMenu(node));
    popup->actions().at(0)->trigger();
    EXPECT_TRUE(m_editor.opened.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
    folder = FolderNode(QStringLiteral("Lakeshore Hospitality"));
    EXPECT_EQ(Tree()->currentItem(), folder);
    EXPECT_EQ(Tree()->FileNode(folder, path), nullptr);
    EXPECT_TRUE(m_messages.errors.isEmpty());
}

// A timed save may rebuild the folder's nodes while the popup is up.
TEST_F(MainWindowTest, ThePopupActsOnItsFileAfterTheNodesWereRebuilt)
{
    ClickNode(Tree(), FolderNode(QStringLiteral("Lakeshore Hospitality")));
    ASSERT_NE(CurrentAudit(), nullptr);
    QTreeWidgetItem *folder = FolderNode(QStringLiteral("Lakeshore Hospitality"));
    const std::unique_ptr<QMenu> rename(m_window->AuditTreeMenu(Tree()->GroupNode(folder, 6)->child(0)));
    // The nodes are rebuilt after the popup was created, yet its rename still acts on the file it
    // was created for.
    m_window->FolderFilesChanged();
    m_asker.texts = {QStringLiteral("Exported Sales")};
    rename->actions().at(1)->trigger();
    const QString renamed = SamplePath(QStringLiteral("Lakeshore Hospitality.AUD/Exported Sales.csv"));
    EXPECT_TRUE(QFileInfo::exists(renamed));
    EXPECT_EQ(Tree()->currentItem(), Tree()->FileNode(folder, renamed));

    const std::unique_ptr<QMenu> remove(m_window->AuditTreeMenu(Tree()->currentItem()));
    // The same holds for delete, with the rebuild happening between creating the popup and
    // triggering it.
    m_window->FolderFilesChanged();
    m_messages.answers = {true};
    remove->actions().at(0)->trigger();
    EXPECT_FALSE(QFileInfo::exists(renamed));
    EXPECT_EQ(Tree()->currentItem(), folder);
    EXPECT_TRUE(m_messages.errors.isEmpty());
}

TEST_F(MainWindowTest, AnAttachmentDoesNotReplaceAFileOpenInItsEditor)
{
    ClickNode(Tree(), FolderNode(QStringLiteral("Lakeshore Hospitality")));
    ASSERT_NE(CurrentAudit(), nullptr);
    const QString target = SamplePath(QStringLiteral("Lakeshore Hospitality.AUD/Sales Journal.SCD"));
    QFile original(target);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();
    // The source name differs from the open schedule's name only in case, and it is still treated
    // as the same file.
    const QString source = QDir(m_root.path()).filePath(QStringLiteral("SALES JOURNAL.SCD"));
    QFile other(source);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("another schedule");
    other.close();
    // Marks the target as open in the editor before the attachment is chosen.
    m_editor.opened << target;

    m_asker.files = {source};
    m_window->FindAction(QStringLiteral("Attachment"))->trigger();
    // The replacement is refused with an error and no question. The file's contents are unchanged,
    // and no file with the .LM$ suffix is left beside it.
    EXPECT_EQ(m_messages.errors,
              QStringList{QStringLiteral("Sales Journal.SCD is open in its editor: close it before replacing it.")});
    EXPECT_TRUE(m_messages.questions.isEmpty());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), before);
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".LM$")));
}

// Documents, forms, reports and worksheets have no window here: their nodes are only selected.
TEST_F(MainWindowTest, AFileOfAKindWithoutAWindowIsNotOpened)
{
    // Auto Hide is switched on, yet the explorer keeps its width because the RTF file is never
    // opened.
    m_window->FindAction(QStringLiteral("Auto Hide"))->setChecked(true);
    const QString letter = SamplePath(QStringLiteral("Lakeshore Hospitality.AUD/Closing Letter.RTF"));
    QFile file(letter);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1 }");
    file.close();
    ClickNode(Tree(), FolderNode(QStringLiteral("Lakeshore Hospitality")));
    QTreeWidgetItem *folder = FolderNode(QStringLiteral("Lakeshore Hospitality"));
    QTreeWidgetItem *node = Tree()->FileNode(folder, letter);
    ASSERT_NE(node, nullptr);
    Tree()->setCurrentItem(node);
    // The RTF node stays selected and nothing is handed to the editor.
    m_window->OpenSelectedNode();
    EXPECT_EQ(Tree()->currentItem(), Tree()->FileNode(folder, letter));
    EXPECT_GT(m_window->findChild<QSplitter *>()->sizes().value(0), 0);

    CurrentAudit()->Close();
    // From the command line, the letter's folder is opened as the current audit while the editor
    // still receives nothing.
    m_window->OpenFromCommandLine(letter);
    ASSERT_NE(CurrentAudit(), nullptr);
    EXPECT_EQ(CurrentAudit()->FolderName(), QStringLiteral("Lakeshore Hospitality"));
    EXPECT_TRUE(m_editor.opened.isEmpty());
    EXPECT_TRUE(m_messages.Empty());
}

TEST_F(MainWindowTest, AFileDroppedOnAnotherFolderIsCopiedThere)
{
    QTreeWidgetItem *from = FolderNode(QStringLiteral("Lakeshore Hospitality"));
    QTreeWidgetItem *to = FolderNode(QStringLiteral("Prairie Hardware"));
    from->setExpanded(true);
    QTreeWidgetItem *schedule = Tree()->GroupNode(from, 1)->child(2);
    // A drop is refused onto a group of the same folder, for a group node dragged onto a folder,
    // and onto a top-level group. A file dropped on another folder is allowed.
    EXPECT_FALSE(Tree()->CanDrop(schedule, from->child(3)));
    EXPECT_FALSE(Tree()->CanDrop(from->child(0), to));
    EXPECT_FALSE(Tree()->CanDrop(schedule, Tree()->topLevelItem(0)));
    ASSERT_TRUE(Tree()->CanDrop(schedule, to));

    // The drop copies the file, leaving the original in place, and the copy gets a node under the
    // target folder.
    ASSERT_TRUE(Tree()->DropFile(schedule, to));
    const QString copy = SamplePath(QStringLiteral("Prairie Hardware.AUD/Sales Journal.SCD"));
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_TRUE(QFileInfo::exists(SamplePath(QStringLiteral("Lakeshore Hospitality.AUD/Sales Journal.SCD"))));
    EXPECT_NE(Tree()->FileNode(to, copy), nullptr);
    EXPECT_TRUE(m_messages.Empty());

    // A second drop asks before it replaces the copy.
    m_messages.answers = {false};
    EXPECT_FALSE(Tree()->DropFile(schedule, to));
    EXPECT_EQ(m_messages.questions, QStringList{QStringLiteral("Sales Journal.SCD will be overwritten!\r\nContinue?")});
}

TEST_F(MainWindowTest, ClosingSavesThePlacementAndTheMenuSettings)
{
    // The Auto Hide setting is expected to be saved with the menu settings.
    m_window->FindAction(QStringLiteral("Auto Hide"))->setChecked(true);
    m_window->resize(900, 640);
    ClickNode(Tree(), FolderNode(QStringLiteral("Prairie Hardware")));
    ASSERT_NE(CurrentAudit(), nullptr);
    // Closing closes the open audit and asks the editor to close everything exactly once.
    EXPECT_TRUE(m_window->close());
    EXPECT_EQ(CurrentAudit(), nullptr);
    EXPECT_EQ(m_editor.closeAllCalls, 1);

    TIniFile ini;
    ASSERT_EQ(ini.Load(ProgramIniPath()), TIniFile::TLoad::Loaded);
    // The placement is saved under the TMainForm section: the state, 900 by 640, and a Left key.
    EXPECT_EQ(ini.Value(QStringLiteral("TMainForm"), QStringLiteral("WindowState")), QStringLiteral("0"));
    EXPECT_EQ(ini.Value(QStringLiteral("TMainForm"), QStringLiteral("Width")), QStringLiteral("900"));
    EXPECT_EQ(ini.Value(QStringLiteral("TMainForm"), QStringLiteral("Height")), QStringLiteral("640"));
    EXPECT_TRUE(ini.HasKey(QStringLiteral("TMainForm"), QStringLiteral("Left")));
    EXPECT_EQ(ini.Value(QStringLiteral("Menu Settings"), QStringLiteral("AutoHide")), QStringLiteral("1"));
    // The explorer's width is saved under MainForm and must be positive.
    EXPECT_GT(ini.Value(QStringLiteral("MainForm"), QStringLiteral("Explorer")).toInt(), 0);
    // The configuration written at start-up is still there.
    EXPECT_TRUE(ini.HasSection(QStringLiteral("Configuration")));
}

TEST_F(MainWindowTest, AnEditorThatRefusesToCloseKeepsTheWindowOpen)
{
    // The window does not close while the editor refuses, and it stays visible.
    m_editor.allowClose = false;
    EXPECT_FALSE(m_window->close());
    EXPECT_TRUE(m_window->isVisible());
}

TEST_F(MainWindowTest, ClosingAsksWhetherToSaveTheConfigurationChanges)
{
    TConfigurationPage page;
    page.ShowTab(TConfigurationPage::GeneralTab);
    auto *division = page.findChild<QLineEdit *>(QStringLiteral("Division"));
    ASSERT_NE(division, nullptr);
    // Typing into the configuration page's Division field leaves an unsaved change.
    QTest::keyClicks(division, QStringLiteral("Audits"));
    m_window->ShowExplorerView();

    // Cancel at the save question keeps the window open, and the editor's CloseAll is not called.
    m_messages.choices = {TAnswer::Cancel};
    EXPECT_FALSE(m_window->close());
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(m_messages.questions, QStringList{QStringLiteral("Save the changes to the configuration?")});
    EXPECT_EQ(m_editor.closeAllCalls, 0);

    // Yes saves the typed Division value and lets the window close.
    m_messages.choices = {TAnswer::Yes};
    EXPECT_TRUE(m_window->close());
    EXPECT_EQ(Configuration().Value(QStringLiteral("Division")), QStringLiteral("Audits"));
    EXPECT_EQ(m_editor.closeAllCalls, 1);
}

TEST_F(MainWindowTest, AScheduleOnTheCommandLineOpensItsFolderAndTheSchedule)
{
    const QString schedule = SamplePath(QStringLiteral("Prairie Hardware.AUD/Purchases Without Tax.SCD"));
    // A schedule path given on the command line opens its folder and hands the schedule to the
    // editor.
    m_window->OpenFromCommandLine(schedule);
    ASSERT_NE(CurrentAudit(), nullptr);
    EXPECT_EQ(CurrentAudit()->FolderName(), QStringLiteral("Prairie Hardware"));
    EXPECT_EQ(m_editor.opened, QStringList{schedule});
    EXPECT_EQ(m_window->Explorer()->StatusLine()->text(), QStringLiteral("Prairie Hardware"));

    // A schedule outside every listed folder closes the open one and still opens.
    const QString outside = QDir(m_root.path()).filePath(QStringLiteral("Loose.SCD"));
    ASSERT_TRUE(QFile::copy(schedule, outside));
    // Opening a schedule outside every listed folder closes the current audit but still opens the
    // schedule.
    m_window->OpenFromCommandLine(outside);
    EXPECT_EQ(CurrentAudit(), nullptr);
    EXPECT_EQ(m_editor.opened.last(), outside);

    // An audit folder is opened.
    m_window->OpenFromCommandLine(SamplePath(QStringLiteral("Lakeshore Hospitality.AUD")));
    ASSERT_NE(CurrentAudit(), nullptr);
    EXPECT_EQ(CurrentAudit()->FolderName(), QStringLiteral("Lakeshore Hospitality"));
    EXPECT_TRUE(m_messages.Empty());
}

TEST_F(MainWindowTest, ATemplateOnTheCommandLineIsInstalledAfterAsking)
{
    const QString source = QDir(m_root.path()).filePath(QStringLiteral("Extra.STF"));
    // The template is a copy of a schedule file saved with the .STF extension.
    ASSERT_TRUE(QFile::copy(SamplePath(QStringLiteral("Prairie Hardware.AUD/Purchases Without Tax.SCD")), source));
    // The template is copied into the state's folder under home and reported with an information
    // message.
    m_window->OpenFromCommandLine(source);
    EXPECT_TRUE(QFileInfo::exists(HomePath(QStringLiteral("AZ/Extra.STF"))));
    EXPECT_EQ(m_messages.informations, QStringList{QStringLiteral("Extra.STF template added.")});
    // The system tree's Schedule Templates group then lists it without its extension.
    const QTreeWidgetItem *templates = m_window->Explorer()->SystemTree()->topLevelItem(0)->child(2);
    EXPECT_TRUE(ChildTexts(templates).contains(QStringLiteral("Extra")));

    // Opening the same template again asks before overwriting; declining adds no second
    // information message.
    m_messages.answers = {false};
    m_window->OpenFromCommandLine(source);
    EXPECT_EQ(m_messages.questions, QStringList{QStringLiteral("Template Extra.STF already exists, overwrite?")});
    EXPECT_EQ(m_messages.informations.size(), 1);
}

TEST_F(MainWindowTest, CommandsWithoutAWindowAreDisabled)
{
    // These commands are disabled because no window has been provided for them.
    for (const char *caption : {"Select Audit", "New Report", "&Report Generator", "Ta&xpayers On File...",
                                "Connect to Remote Support..."}) {
        QAction *action = m_window->FindAction(QLatin1String(caption));
        ASSERT_NE(action, nullptr) << caption;
        EXPECT_FALSE(action->isEnabled()) << caption;
    }
    // The Set Up items wait for the configuration page.
    EXPECT_FALSE(m_window->FindAction(QStringLiteral("&Options..."))->isEnabled());
    int openedTab = -1;
    // Once an opener is set, the Set Up commands are enabled and pass their tab to it.
    m_window->SetConfigurationOpener([&openedTab](int tab) { openedTab = tab; });
    QAction *options = m_window->FindAction(QStringLiteral("&Options..."));
    ASSERT_TRUE(options->isEnabled());
    options->trigger();
    EXPECT_EQ(openedTab, int(TMainWindow::OptionsTab));
    m_window->FindAction(QStringLiteral("&Customize Help..."))->trigger();
    EXPECT_EQ(openedTab, int(TMainWindow::HelpTab));
    // Folder commands follow the open folder.
    QAction *taxpayer = m_window->FindAction(QStringLiteral("Taxpayer &Information"));
    ASSERT_NE(taxpayer, nullptr);
    // Folder commands stay disabled until a folder is opened.
    EXPECT_FALSE(taxpayer->isEnabled());
    EXPECT_FALSE(m_window->FindAction(QStringLiteral("Schedules"))->isEnabled());
    ClickNode(Tree(), FolderNode(QStringLiteral("Prairie Hardware")));
    EXPECT_TRUE(taxpayer->isEnabled());
    // The fourth toolbar action is Schedules; triggering it selects the open folder's Schedules
    // group.
    QAction *schedules = m_window->MainToolBar()->actions().at(3);
    ASSERT_EQ(schedules->text(), QStringLiteral("Schedules"));
    EXPECT_TRUE(schedules->isEnabled());
    schedules->trigger();
    EXPECT_EQ(Tree()->currentItem(), Tree()->GroupNode(FolderNode(QStringLiteral("Prairie Hardware")), 1));
    // "Close All" of the popup closes the folder, and the folder commands follow.
    const std::unique_ptr<QMenu> popup(m_window->AuditTreeMenu(FolderNode(QStringLiteral("Prairie Hardware"))));
    // The popup's second action closes the folder, which disables the folder commands and clears
    // the status line.
    popup->actions().at(1)->trigger();
    EXPECT_EQ(CurrentAudit(), nullptr);
    EXPECT_FALSE(schedules->isEnabled());
    EXPECT_FALSE(taxpayer->isEnabled());
    EXPECT_TRUE(m_window->Explorer()->StatusLine()->text().isEmpty());
}

TEST_F(MainWindowTest, TheAutoSaveTimerAsksTheEditors)
{
    auto *timer = m_window->findChild<QTimer *>(QStringLiteral("AutoSaveTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    // 600000 milliseconds is ten minutes.
    EXPECT_EQ(timer->interval(), 600000);
    // Invoking the timer's timeout signal directly runs one autosave without waiting for the
    // interval.
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
    EXPECT_EQ(m_editor.autoSaves, 1);
}
