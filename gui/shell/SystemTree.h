#pragma once

#include "audit/FileKind.h"

#include <QTreeWidget>

namespace lm {

// The explorer's tree of the state system folder: a root "System (<state>)"
// with "Configuration" and the groups of tables, templates and attachments.
class TSystemTree : public QTreeWidget
{
    Q_OBJECT
public:
    enum TGroupCode { ConfigurationNode = 0, Tables = 9, ScheduleTemplates = 10, DocumentTemplates = 11,
                      FormTemplates = 12, ReportTemplates = 13, Attachments = 14, WorksheetTemplates = 16 };

    explicit TSystemTree(QWidget *parent = nullptr);

    // Rebuilds the tree from the current state's system folder.
    void Build();

    static int Level(const QTreeWidgetItem *item);
    static int GroupCodeOf(const QTreeWidgetItem *item);
    static QString FilePathOf(const QTreeWidgetItem *item);
    static FileKind FileKindOfNode(const QTreeWidgetItem *item);

protected:
    // Esc clears the selection; the main window then leaves its page.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void AddGroup(QTreeWidgetItem *root, const QString &caption, int groupCode, const QString &folder,
                  const QStringList &patterns);
};

} // namespace lm
