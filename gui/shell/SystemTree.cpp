/*
 * Builds the explorer tree of the current state's system folder: a root, a Configuration node, and
 * one group per kind of system file, filled from the folder's matching files. Every item carries
 * its group code in an item data role, and file items also their path and FileKind. The static
 * helpers read these back and answer a null item with -1, an empty path or fkOther.
 */
#include "shell/SystemTree.h"

#include "common/FileUtils.h"
#include "common/ProgramFolders.h"
#include "shell/ShellIcons.h"
#include "shell/States.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

namespace lm {

namespace {

// Item data roles of column 0, written by Build and AddGroup and read by the static helpers.
constexpr int kGroupCodeRole = Qt::UserRole + 1;
constexpr int kPathRole = Qt::UserRole + 3;
constexpr int kKindRole = Qt::UserRole + 4;

} // namespace

TSystemTree::TSystemTree(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TSystemTree::Build()
{
    clear();
    const int state = StateIndex();
    auto *root = new QTreeWidgetItem(this, QStringList{QStringLiteral("System (") + StateName(state) + u')'});
    root->setIcon(0, ShellIcon(TShellIcon::TreeGroup));
    // -1 tells the root apart from Configuration, whose code is 0.
    root->setData(0, kGroupCodeRole, -1);
    auto *configuration = new QTreeWidgetItem(root, QStringList{QStringLiteral("Configuration")});
    configuration->setIcon(0, ShellIcon(TShellIcon::Configuration));
    configuration->setData(0, kGroupCodeRole, int(ConfigurationNode));

    const QString folder = StateSystemFolder();
    AddGroup(root, QStringLiteral("Tables"), Tables, folder, {QStringLiteral("*.tab")});
    AddGroup(root, QStringLiteral("Schedule Templates"), ScheduleTemplates, folder, {QStringLiteral("*.STF")});
    AddGroup(root, QStringLiteral("Document Templates"), DocumentTemplates, folder, {QStringLiteral("*.WTF")});
    AddGroup(root, QStringLiteral("Worksheet Templates"), WorksheetTemplates, folder, {QStringLiteral("*.TST")});
    AddGroup(root, QStringLiteral("Form Templates"), FormTemplates, folder, {QStringLiteral("*.FTF")});
    AddGroup(root, QStringLiteral("Report Templates"), ReportTemplates, folder, {QStringLiteral("*.ATF")});
    // Found with FindFileCaseless; with no system folder it stays empty, and the group gets no
    // files.
    const QString attachments =
        folder.isEmpty() ? QString() : FindFileCaseless(QDir(folder).filePath(QStringLiteral("Attachments")));
    // An empty pattern list sets no name filter, so every file of the folder is listed.
    AddGroup(root, QStringLiteral("Attachments"), Attachments, attachments, {});

    root->setExpanded(true);
    // Of the groups only Tables starts open.
    for (int i = 0; i < root->childCount(); ++i)
        root->child(i)->setExpanded(GroupCodeOf(root->child(i)) == Tables);
}

void TSystemTree::AddGroup(QTreeWidgetItem *root, const QString &caption, int groupCode, const QString &folder,
                           const QStringList &patterns)
{
    auto *group = new QTreeWidgetItem(root, QStringList{caption});
    group->setIcon(0, ShellIcon(TShellIcon::FileGroup));
    group->setData(0, kGroupCodeRole, groupCode);
    // The group node is added before this check, so every group shows even when its folder is
    // missing.
    if (folder.isEmpty())
        return;
    QDir dir(folder);
    dir.setNameFilters(patterns);
    const QStringList names = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        const FileKind kind = FileKindOf(path);
        // Only the last suffix is dropped: "a.b.tab" shows as "a.b".
        auto *file = new QTreeWidgetItem(group, QStringList{QFileInfo(name).completeBaseName()});
        file->setIcon(0, FileKindIcon(kind));
        file->setData(0, kGroupCodeRole, groupCode);
        file->setData(0, kPathRole, path);
        file->setData(0, kKindRole, int(kind));
    }
}

int TSystemTree::Level(const QTreeWidgetItem *item)
{
    // Starts at -1 so the root counts as 0, groups as 1 and files as 2; a null item gives -1.
    int level = -1;
    for (; item; item = item->parent())
        ++level;
    return level;
}

int TSystemTree::GroupCodeOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kGroupCodeRole).toInt() : -1;
}

QString TSystemTree::FilePathOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kPathRole).toString() : QString();
}

FileKind TSystemTree::FileKindOfNode(const QTreeWidgetItem *item)
{
    return item ? FileKind(item->data(0, kKindRole).toInt()) : fkOther;
}

void TSystemTree::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        clearSelection();
        setCurrentItem(nullptr);
        // Ignored so that Esc also reaches the parent widget.
        event->ignore();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

} // namespace lm
