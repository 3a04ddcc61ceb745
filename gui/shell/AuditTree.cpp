/*
 * Builds and keeps the explorer's audit tree: each folder node carries the address of a TAudit
 * owned by m_audits, its group nodes are made by BuildNode, and its file nodes are made only when
 * the folder is first expanded or refreshed. Nodes keep their group code, caption, file path and
 * kind in custom item roles, and the static getters read them back, so any node can be traced to
 * its folder by climbing to level 1. Drawing asks Look on every paint, through the delegate,
 * whether a folder is current or a file is open in an editor, so a viewport update is enough to
 * recolour nodes. Dragging a file node onto another folder copies the file there and rebuilds that
 * folder's nodes.
 */
#include "shell/AuditTree.h"

#include "audit/Audit.h"
#include "audit/AuditFolderList.h"
#include "audit/FolderClients.h"
#include "common/FileUtils.h"
#include "common/Messages.h"
#include "shell/Configuration.h"
#include "shell/RecentWorkList.h"
#include "shell/ShellIcons.h"

#include <QDir>
#include <QDragMoveEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace lm {

namespace {

// Roles under which nodes store their data: the TAudit address on folder nodes, code and caption
// on group nodes of level 2, path and kind on file nodes, and whether a folder's file nodes have
// been made.
constexpr int kAuditRole = Qt::UserRole;
constexpr int kGroupCodeRole = Qt::UserRole + 1;
constexpr int kGroupNameRole = Qt::UserRole + 2;
constexpr int kPathRole = Qt::UserRole + 3;
constexpr int kKindRole = Qt::UserRole + 4;
constexpr int kFilledRole = Qt::UserRole + 5;

// Colours that Look gives the open folder and open files: red while modified, this green when
// saved.
const QColor kModifiedColour(Qt::red);
const QColor kSavedColour(0, 128, 0);

// Draws the nodes as TAuditTree::Look says.
class TLookDelegate : public QStyledItemDelegate
{
public:
    // The delegate is parented to the tree, so the tree deletes it.
    explicit TLookDelegate(TAuditTree *tree) : QStyledItemDelegate(tree), m_tree(tree) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Look is asked again on every paint, so repainting the viewport is enough to show a
        // changed current folder or editor state.
        const TAuditTree::TLook look = m_tree->Look(m_tree->itemFromIndex(index));
        option->font.setBold(look.bold);
        if (look.colour.isValid() && !(option->state & QStyle::State_Selected))
            option->palette.setColor(QPalette::Text, look.colour);
    }

private:
    TAuditTree *m_tree;
};

// cleanPath drops doubled and trailing separators and resolves "." and ".." before the caseless
// compare, so "C:/Data/A/" and "c:/data/a" name the same folder.
bool SameFolder(const QString &a, const QString &b)
{
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

} // namespace

TAuditTree::TAuditTree(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setItemDelegate(new TLookDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Copy is the default action; dropEvent handles drops itself and does not pass them to
    // QTreeWidget, so the tree's own item moving does not run.
    setDefaultDropAction(Qt::CopyAction);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Folder nodes get their file nodes only when expanded, through NodeExpanded.
    connect(this, &QTreeWidget::itemExpanded, this, &TAuditTree::NodeExpanded);
}

TAuditTree::~TAuditTree()
{
    ForgetFolders();
}

void TAuditTree::ForgetFolders()
{
    // The current audit is set to nullptr first when it is one of the owned TAudit objects, so it
    // is not left pointing at one that clear() destroys.
    for (const auto &audit : m_audits)
        if (CurrentAudit() == audit.get())
            SetCurrentAudit(nullptr);
    m_audits.clear();
}

std::optional<bool> TAuditTree::FileState(const QString &path) const
{
    // Without a callback every file counts as not open in an editor.
    return m_fileState ? m_fileState(path) : std::nullopt;
}

void TAuditTree::ScanAudits(const QString &dataLocation)
{
    // Nodes go before the audits they point to: clear() deletes every node, then ForgetFolders
    // releases the TAudit objects, so no remaining node holds a freed address.
    clear();
    ForgetFolders();
    // Top-level node 0 takes recent folders and node 1 the others; AddFolder relies on node 1
    // existing, so ScanAudits must run before it.
    for (const QString &caption : {QStringLiteral("Recent Audits"), QStringLiteral("Other Audits")}) {
        auto *group = new QTreeWidgetItem(this, QStringList{caption});
        group->setIcon(0, ShellIcon(TShellIcon::TreeGroup));
        group->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled);
    }
    // Folders match recent entries by name without regard to case; only the list's first entry is
    // activated.
    const QStringList recent = RecentWork().Items();
    QTreeWidgetItem *mostRecent = nullptr;
    for (const TAuditFolderInfo &info : ListAuditFolders(dataLocation)) {
        auto audit = std::make_unique<TAudit>(info.Path);
        const QString name = audit->FolderName();
        // PlaceFolder makes each new node current, so the last folder listed ends up selected.
        QTreeWidgetItem *node =
            PlaceFolder(std::move(audit), topLevelItem(recent.contains(name, Qt::CaseInsensitive) ? 0 : 1));
        if (!recent.isEmpty() && name.compare(recent.first(), Qt::CaseInsensitive) == 0)
            mostRecent = node;
    }
    topLevelItem(0)->setExpanded(true);
    // Activating the most recent folder does not change the tree's selection.
    if (mostRecent)
        AuditOf(mostRecent)->Activate();
}

QTreeWidgetItem *TAuditTree::AddFolder(std::unique_ptr<TAudit> audit)
{
    // Needs the second group node made by ScanAudits.
    return PlaceFolder(std::move(audit), topLevelItem(1));
}

QTreeWidgetItem *TAuditTree::PlaceFolder(std::unique_ptr<TAudit> audit, QTreeWidgetItem *groupNode)
{
    auto *node = new QTreeWidgetItem(groupNode);
    // The node holds only the TAudit's address; m_audits owns the object, so the address stays
    // valid until ForgetFolders or destruction.
    node->setData(0, kAuditRole, QVariant::fromValue(reinterpret_cast<quintptr>(audit.get())));
    node->setIcon(0, ShellIcon(TShellIcon::AuditFolder));
    node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled);
    m_audits.push_back(std::move(audit));
    // Makes the group nodes; file nodes wait for expansion.
    BuildNode(node);
    setCurrentItem(node);
    return node;
}

int TAuditTree::Level(const QTreeWidgetItem *item)
{
    // Starts at -1 so a top-level node is 0: file, group, folder, top group is four steps, level
    // 3. A null item gives -1.
    int level = -1;
    for (; item; item = item->parent())
        ++level;
    return level;
}

QTreeWidgetItem *TAuditTree::FolderNodeOf(QTreeWidgetItem *item) const
{
    // Climbs from a group or file node to its level-1 ancestor; a top-level node or null gives
    // nullptr.
    while (item && Level(item) > FolderLevel)
        item = item->parent();
    return item && Level(item) == FolderLevel ? item : nullptr;
}

TAudit *TAuditTree::AuditOf(const QTreeWidgetItem *item) const
{
    // const_cast only because FolderNodeOf takes a non-const item; nothing is changed.
    const QTreeWidgetItem *node = FolderNodeOf(const_cast<QTreeWidgetItem *>(item));
    return node ? reinterpret_cast<TAudit *>(node->data(0, kAuditRole).value<quintptr>()) : nullptr;
}

int TAuditTree::GroupCodeOf(const QTreeWidgetItem *item)
{
    // A node without the role gives 0, as toInt() does on an empty QVariant.
    return item ? item->data(0, kGroupCodeRole).toInt() : 0;
}

QString TAuditTree::GroupNameOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kGroupNameRole).toString() : QString();
}

QString TAuditTree::FilePathOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kPathRole).toString() : QString();
}

FileKind TAuditTree::FileKindOfNode(const QTreeWidgetItem *item)
{
    // A node without a stored kind gives FileKind(0).
    return item ? FileKind(item->data(0, kKindRole).toInt()) : fkOther;
}

QTreeWidgetItem *TAuditTree::FolderNode(const TAudit *audit) const
{
    if (!audit)
        return nullptr;
    // Linear search over both groups' folder nodes, comparing the stored audit address.
    for (int group = 0; group < topLevelItemCount(); ++group)
        for (int i = 0; i < topLevelItem(group)->childCount(); ++i)
            if (AuditOf(topLevelItem(group)->child(i)) == audit)
                return topLevelItem(group)->child(i);
    return nullptr;
}

QTreeWidgetItem *TAuditTree::FindFolderNode(const QString &folderPath) const
{
    // Matches by path through m_audits, then looks up that audit's node.
    for (const auto &audit : m_audits)
        if (SameFolder(audit->FolderPath(), folderPath))
            return FolderNode(audit.get());
    return nullptr;
}

QTreeWidgetItem *TAuditTree::GroupNode(QTreeWidgetItem *folderNode, int groupCode) const
{
    // First child with the code; a null folder node gives nullptr.
    for (int i = 0; folderNode && i < folderNode->childCount(); ++i)
        if (GroupCodeOf(folderNode->child(i)) == groupCode)
            return folderNode->child(i);
    return nullptr;
}

QTreeWidgetItem *TAuditTree::FileNode(QTreeWidgetItem *folderNode, const QString &path) const
{
    // Searches every group of the folder, caseless on the path; the first match wins.
    for (int group = 0; folderNode && group < folderNode->childCount(); ++group) {
        QTreeWidgetItem *groupNode = folderNode->child(group);
        for (int i = 0; i < groupNode->childCount(); ++i)
            if (FilePathOf(groupNode->child(i)).compare(path, Qt::CaseInsensitive) == 0)
                return groupNode->child(i);
    }
    return nullptr;
}

void TAuditTree::BuildNode(QTreeWidgetItem *folderNode)
{
    TAudit *audit = AuditOf(folderNode);
    // Every child goes, file nodes included, and the filled flag is reset, so the next expansion
    // or FillNode makes the file nodes again.
    qDeleteAll(folderNode->takeChildren());
    folderNode->setData(0, kFilledRole, false);
    // A folder of kind 3 only shows its name with the suffix and gets no group nodes; NodeExpanded
    // and RefreshFolder skip filling it.
    if (audit->FolderKind() == 3) {
        folderNode->setText(0, audit->FolderName() + QStringLiteral("(Compressed)"));
        return;
    }
    folderNode->setText(0, audit->FolderName());
    // The audit's groups must be filled before Groups() is read.
    if (!audit->TreeFilled())
        audit->FillTree();
    for (const TFileGroup &group : audit->Groups()) {
        auto *groupNode = new QTreeWidgetItem(folderNode, QStringList{group.Caption});
        groupNode->setData(0, kGroupCodeRole, group.GroupCode);
        groupNode->setData(0, kGroupNameRole, group.Caption);
        groupNode->setIcon(0, ShellIcon(TShellIcon::FileGroup));
        // Group nodes take drops but cannot be dragged; only file nodes can.
        groupNode->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled);
    }
}

void TAuditTree::FillNode(QTreeWidgetItem *folderNode)
{
    TAudit *audit = AuditOf(folderNode);
    // FillTree runs every time, unlike in BuildNode, so a refresh reads the folder's files again.
    audit->FillTree();
    for (const TFileGroup &group : audit->Groups()) {
        QTreeWidgetItem *groupNode = GroupNode(folderNode, group.GroupCode);
        // A group with no node from the last BuildNode is skipped.
        if (!groupNode)
            continue;
        qDeleteAll(groupNode->takeChildren());
        for (const TFileSpec &file : group.Files) {
            auto *fileNode = new QTreeWidgetItem(groupNode, QStringList{group.FileCaption(file)});
            fileNode->setData(0, kPathRole, file.Path);
            fileNode->setData(0, kKindRole, int(file.Kind));
            fileNode->setIcon(0, FileKindIcon(file.Kind));
            fileNode->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled
                               | Qt::ItemIsDropEnabled);
        }
        const int count = groupNode->childCount();
        // The caption counts the files: a group captioned X with 3 files reads "X (3)", with none
        // just "X".
        groupNode->setText(0, count > 0 ? QStringLiteral("%1 (%2)").arg(group.Caption).arg(count) : group.Caption);
        groupNode->setExpanded(true);
    }
    // Set last, so a folder counts as filled only after all its groups are.
    folderNode->setData(0, kFilledRole, true);
}

void TAuditTree::NodeExpanded(QTreeWidgetItem *item)
{
    // Fills a folder on its first expansion only; a filled or kind-3 folder is left as is.
    if (Level(item) == FolderLevel && !item->data(0, kFilledRole).toBool() && AuditOf(item)->FolderKind() != 3)
        FillNode(item);
}

void TAuditTree::RefreshFolder(QTreeWidgetItem *folderNode)
{
    if (!folderNode)
        return;
    // FillNode runs before setExpanded, so the expansion signal finds the folder filled and does
    // not fill it a second time.
    BuildNode(folderNode);
    if (AuditOf(folderNode)->FolderKind() != 3)
        FillNode(folderNode);
    folderNode->setExpanded(true);
}

void TAuditTree::MoveToFirstGroup(QTreeWidgetItem *folderNode)
{
    QTreeWidgetItem *first = topLevelItem(0);
    if (!folderNode || !first || folderNode->parent() == first)
        return;
    // Moving the item keeps its children and stored audit, so pointers to the folder node stay
    // valid.
    folderNode->parent()->removeChild(folderNode);
    first->insertChild(0, folderNode);
    first->setExpanded(true);
}

TAuditTree::TLook TAuditTree::Look(const QTreeWidgetItem *item) const
{
    TLook look;
    // Group and file group nodes keep the default look; a null item is level -1 and does too.
    switch (Level(item)) {
    case FolderLevel: {
        const TAudit *audit = AuditOf(item);
        if (audit && audit == CurrentAudit()) {
            look.bold = true;
            look.colour = audit->Modified() ? kModifiedColour : kSavedColour;
        }
        break;
    }
    case FileLevel: {
        // A file is marked only while an editor holds it.
        const std::optional<bool> modified = FileState(FilePathOf(item));
        if (modified) {
            look.bold = true;
            look.colour = *modified ? kModifiedColour : kSavedColour;
        }
        break;
    }
    default:
        break;
    }
    return look;
}

QString TAuditTree::NodeHint(const QTreeWidgetItem *item) const
{
    TAudit *audit = Level(item) == FolderLevel ? AuditOf(item) : nullptr;
    return audit ? audit->Describe() : QString();
}

bool TAuditTree::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QTreeWidget::viewportEvent(event);
    // Every tooltip event is consumed so the base class shows none of its own; an empty hint hides
    // one left from another node.
    auto *help = static_cast<QHelpEvent *>(event);
    const QString hint = NodeHint(itemAt(help->pos()));
    if (hint.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), hint, viewport());
    return true;
}

bool TAuditTree::CanDrop(const QTreeWidgetItem *source, const QTreeWidgetItem *target) const
{
    // Level() of a null source is -1, so it fails too; the target may be a folder, group or file
    // node, since AuditOf climbs to its folder.
    if (Level(source) != FileLevel || !target || Level(target) < FolderLevel)
        return false;
    const TAudit *from = AuditOf(source);
    const TAudit *to = AuditOf(target);
    // A copy into the same folder is refused.
    return from && to && from != to;
}

bool TAuditTree::MayReplace(const QString &path) const
{
    // An editor holding the file would write its own copy over the new one.
    if (!FileState(path))
        return true;
    ShowError(QFileInfo(path).fileName() + QStringLiteral(" is open in its editor: close it before replacing it."));
    return false;
}

bool TAuditTree::DropFile(const QTreeWidgetItem *source, const QTreeWidgetItem *target)
{
    if (!CanDrop(source, target))
        return false;
    TAudit *to = AuditOf(target);
    const QString sourcePath = FilePathOf(source);
    const QString name = QFileInfo(sourcePath).fileName();
    // FindFileCaseless finds a file of the same name in another case, which is then replaced under
    // its own spelling instead of getting a second copy beside it.
    const QString existing = FindFileCaseless(to->FilePath(name));
    const bool replacing = QFileInfo::exists(existing);
    // The editor check comes before the question, so the user is not asked to confirm a copy that
    // would then be refused.
    if (replacing && !MayReplace(existing))
        return false;
    if (replacing && !Confirm(name + QStringLiteral(" will be overwritten!") + QStringLiteral("\r\n")
                              + QStringLiteral("Continue?")))
        return false;
    const QString targetPath = replacing ? existing : to->FilePath(name);
    // Whether a backup is kept follows the UseBackups setting.
    if (!CopyFileSafely(sourcePath, targetPath, Configuration().IsChecked(QStringLiteral("UseBackups")))) {
        ShowError(QStringLiteral("%1 could not be copied to %2.").arg(sourcePath, to->FolderPath()));
        return false;
    }
    // Only the target folder's nodes are rebuilt; the source folder is unchanged.
    NotifyFileChanged(targetPath);
    RefreshFolder(FolderNode(to));
    return true;
}

void TAuditTree::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags started in this tree from a file node are taken.
    if (event->source() == this && Level(currentItem()) == FileLevel)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TAuditTree::dragMoveEvent(QDragMoveEvent *event)
{
    const bool allowed =
        event->source() == this && CanDrop(currentItem(), itemAt(event->position().toPoint()));
    if (allowed) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TAuditTree::dropEvent(QDropEvent *event)
{
    QTreeWidgetItem *target = itemAt(event->position().toPoint());
    // Checked again at the drop, for the node under the drop point.
    if (event->source() != this || !CanDrop(currentItem(), target)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Accepting as a copy without calling the base class leaves the source node in place; DropFile
    // then rebuilds the target folder.
    DropFile(currentItem(), target);
}

} // namespace lm
