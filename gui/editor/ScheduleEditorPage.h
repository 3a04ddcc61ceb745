#pragma once

#include "audit/FolderClients.h"
#include "common/EditorWindow.h"
#include "common/WorkbenchPage.h"
#include "findings/OpenSchedules.h"

namespace lm {

// The schedule editor: one tab per open schedule (schedules, filing detail,
// tax paid files, templates and system tables), its menus, toolbar and status
// bar. It registers itself with the audit folder (open, release, recovery),
// with the findings (open schedules count with their unsaved edits) and with
// the main window (timed saves, shutdown, the tree's open-file marks).
class TScheduleEditorPage : public TWorkbenchPage, public IEditorWindow, public IFolderClient, public IOpenSchedules
{
    Q_OBJECT
public:
    explicit TScheduleEditorPage(QWidget *parent = nullptr);
    ~TScheduleEditorPage() override;

    // TWorkbenchPage
    TPageType PageType() const override { return TPageType::ScheduleEditor; }
    QList<QMenu *> PageMenus() const override;
    QToolBar *PageToolBar() const override;
    bool LeavePage() override;

    // IEditorWindow
    TWorkbenchPage *Page() override { return this; }
    bool IsFileOpen(const QString &path) const override;
    bool IsFileModified(const QString &path) const override;
    void AutoSaveAll() override;
    bool CloseAll() override;

    // IFolderClient: opening a file shows it in its tab and hosts the page.
    bool HandlesKind(FileKind kind) const override;
    bool MayCloseFolder() override;
    bool ReleaseFile(const QString &path) override;
    bool OpenFile(const QString &path) override;
    bool OpenRecovered(const QString &tempPath) override;

    // IOpenSchedules
    const TSchedule *OpenSchedule(const QString &path) const override;
};

} // namespace lm
