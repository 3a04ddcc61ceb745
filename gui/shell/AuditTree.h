#pragma once

#include "audit/FileKind.h"

#include <QColor>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lm {

class TAudit;

// The explorer's tree of audit folders: two group nodes (level 0), the folders
// of the data location (level 1, each holding its TAudit), the nine file
// groups of a folder (level 2) and their files (level 3).
class TAuditTree : public QTreeWidget
{
    Q_OBJECT
public:
    enum TLevel { GroupLevel = 0, FolderLevel = 1, FileGroupLevel = 2, FileLevel = 3 };

    // How a node is drawn: the open folder and the open files bold, red while
    // modified and green otherwise (the colour only when not selected).
    struct TLook
    {
        bool bold = false;
        QColor colour;
    };
    // Whether a file is open in an editor: nothing when it is not, else whether it is modified.
    using TFileState = std::function<std::optional<bool>(const QString &path)>;

    explicit TAuditTree(QWidget *parent = nullptr);
    ~TAuditTree() override;

    void SetFileState(TFileState fileState) { m_fileState = std::move(fileState); }
    std::optional<bool> FileState(const QString &path) const;

    // Lists the folders of the data location anew: a folder named in the recent
    // work list under the first group, the others under the second; the most
    // recent one is opened at once. The caller has closed the open folder.
    void ScanAudits(const QString &dataLocation);
    // A folder made after the scan, under the second group.
    QTreeWidgetItem *AddFolder(std::unique_ptr<TAudit> audit);

    static int Level(const QTreeWidgetItem *item);
    QTreeWidgetItem *FolderNodeOf(QTreeWidgetItem *item) const;
    // The folder of a node of level 1 or more; nullptr for the group nodes.
    TAudit *AuditOf(const QTreeWidgetItem *item) const;
    static int GroupCodeOf(const QTreeWidgetItem *item);
    static QString GroupNameOf(const QTreeWidgetItem *item);
    static QString FilePathOf(const QTreeWidgetItem *item);
    static FileKind FileKindOfNode(const QTreeWidgetItem *item);

    QTreeWidgetItem *FolderNode(const TAudit *audit) const;
    // The node of the folder at `folderPath` (compared without regard to case).
    QTreeWidgetItem *FindFolderNode(const QString &folderPath) const;
    QTreeWidgetItem *GroupNode(QTreeWidgetItem *folderNode, int groupCode) const;
    QTreeWidgetItem *FileNode(QTreeWidgetItem *folderNode, const QString &path) const;

    // Rebuilds the folder's nodes from its files and expands it.
    void RefreshFolder(QTreeWidgetItem *folderNode);
    // The folder node goes under the first group, as its first child.
    void MoveToFirstGroup(QTreeWidgetItem *folderNode);

    TLook Look(const QTreeWidgetItem *item) const;
    // The hint of a node: a folder's description, nothing elsewhere.
    QString NodeHint(const QTreeWidgetItem *item) const;

    // False, after saying so, when an editor holds the file that a copy would replace.
    bool MayReplace(const QString &path) const;
    // A file node may be dropped on any node of another folder.
    bool CanDrop(const QTreeWidgetItem *source, const QTreeWidgetItem *target) const;
    // Copies the file into the target's folder (asking before it replaces one)
    // and rebuilds that folder's nodes; false when nothing was copied.
    bool DropFile(const QTreeWidgetItem *source, const QTreeWidgetItem *target);

protected:
    bool viewportEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QTreeWidgetItem *PlaceFolder(std::unique_ptr<TAudit> audit, QTreeWidgetItem *groupNode);
    void BuildNode(QTreeWidgetItem *folderNode);
    void FillNode(QTreeWidgetItem *folderNode);
    void NodeExpanded(QTreeWidgetItem *item);
    void ForgetFolders();

    std::vector<std::unique_ptr<TAudit>> m_audits;
    TFileState m_fileState;
};

} // namespace lm
