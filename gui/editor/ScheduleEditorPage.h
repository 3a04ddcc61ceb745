#pragma once

#include "audit/FolderClients.h"
#include "common/DialogRunner.h"
#include "common/EditorWindow.h"
#include "common/ScheduleImportTarget.h"
#include "common/WorkbenchPage.h"
#include "editor/ScheduleDocumentList.h"
#include "findings/OpenSchedules.h"
#include "interchange/ScheduleExporter.h"
#include "interchange/ScheduleImporter.h"

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTabBar;
class QToolBar;

namespace lm {

class TScheduleGrid;

// The schedule editor: one tab per open schedule (schedules, filing detail,
// tax paid files, templates and system tables), its menus, toolbar and status
// bar. It registers itself with the audit folder (open, release, recovery),
// with the findings (open schedules count with their unsaved edits) and with
// the main window (timed saves, shutdown, the tree's open-file marks).
class TScheduleEditorPage : public TWorkbenchPage, public IEditorWindow, public IFolderClient, public IOpenSchedules,
                            public IScheduleImportTarget
{
    Q_OBJECT
public:
    // Asks for the name to save under: the dialog's title, filter, default
    // suffix and the proposed path; empty when the user cancelled.
    using TSaveFileAsker = TScheduleExporter::TSaveFileAsker;
    // Asks for a file to read: the dialog's title, filter and starting folder;
    // empty when the user cancelled.
    using TOpenFileAsker = std::function<QString(const QString &title, const QString &filter, const QString &folder)>;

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

    // Opens the file (or selects its tab) and makes `row` current when the
    // schedule has that many rows; false when the file could not be read.
    bool OpenScheduleAt(const QString &path, int row = 0);
    // The file dialogs; tests answer them without a window.
    void SetSaveFileAsker(TSaveFileAsker asker);
    void SetOpenFileAsker(TOpenFileAsker asker);
    // The import, export and properties dialogs; tests fill and accept them without a modal loop.
    void SetDialogRunner(TDialogRunner runner);
    // Edit → Properties...: the Schedule Properties dialog on the current
    // schedule; the grid reloads after OK.
    bool EditCurrentScheduleProperties();

    // File → New..: the state's schedule templates; the chosen one opens as a
    // new schedule of the open audit folder. False without an audit or a choice.
    bool NewFromTemplate();

    // IScheduleImportTarget: the import dialogs for the file, then the result
    // opens in a new "Untitled" tab. The page is hosted again afterwards.
    bool ImportFile(const QString &path) override;
    // File → Import...: asks for the file first.
    bool AskAndImportFile();
    // File → Export: the current schedule to a file of the kind.
    bool ExportCurrent(TScheduleExporter::TKind kind);

    TScheduleGrid *Grid() const { return m_grid; }
    QTabBar *TabBar() const { return m_tabs; }
    TScheduleDocumentList &Documents() { return m_documents; }
    // The current tab's index, or -1 without schedules.
    int CurrentIndex() const;

    // The commands of the File menu on the current tab.
    bool SaveCurrent();
    bool SaveCurrentAs();
    bool SaveAll();
    bool CloseCurrent();
    bool SaveCurrentAsTemplate();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void BuildMenus();
    void BuildFileMenu();
    void BuildEditMenu();
    void BuildSearchMenu();
    void BuildRowMenu();
    void BuildColumnMenu();
    void BuildGridPopup();
    void BuildToolBar();
    QAction *AddCommand(QMenu *menu, const QString &caption, const QKeySequence &shortcut,
                        std::function<void()> handler);
    // An item whose window or tool the editor does not have: shown, never enabled.
    QAction *AddUnavailable(QMenu *menu, const QString &caption);
    QMenu *AddUnavailableMenu(QMenu *menu, const QString &caption, const QStringList &items);
    void FillRestoreMenu();

    int AddTab(int index);
    void ShowTab(int index);
    void TabChanged(int index);
    void RefreshTab(int index);
    void RefreshTabs();
    void RefreshStatus();
    void UpdateCommands();
    void ApplyPreferences();
    // A single edit's entry check: the first problem with a beep and a warning.
    void CheckEnteredCell(int col, int row);
    void DocumentSaved(TScheduleDocument &document);
    void DocumentClosing(TScheduleDocument &document);
    void AfterFolderFilesChanged();
    bool CloseTab(int index);
    void Activate();
    void ToggleWrapText(bool on);
    void DeleteSelectedRows();
    void DeleteSelectedColumns();
    void SizeSelectedColumns();
    void AskFillDown();

    TScheduleDocumentList m_documents;
    TSaveFileAsker m_saveFileAsker;
    TOpenFileAsker m_openFileAsker;
    TDialogRunner m_dialogRunner = ExecDialog;
    TScheduleImporter m_importer;
    TScheduleExporter m_exporter;
    TScheduleGrid *m_grid = nullptr;
    QTabBar *m_tabs = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QList<QLabel *> m_statusPanels;
    QToolBar *m_toolBar = nullptr;
    QList<QMenu *> m_menus;
    QMenu *m_restoreMenu = nullptr;
    QMenu *m_gridPopup = nullptr;
    // Enabled only while a schedule is open.
    QList<QAction *> m_scheduleCommands;
    QAction *m_cellAction = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QAction *m_splitAction = nullptr;
    QAction *m_joinAction = nullptr;
    QAction *m_wrapTextAction = nullptr;
    QAction *m_newAction = nullptr;
    QAction *m_newButton = nullptr;
};

} // namespace lm
