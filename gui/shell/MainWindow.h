#pragma once

#include "audit/FileKind.h"
#include "common/DialogRunner.h"
#include "common/WorkbenchHost.h"
#include "common/WorkbenchPage.h"
#include "findings/NewPenaltyForm.h"
#include "shell/DataLocation.h"

#include <QMainWindow>
#include <QPointer>
#include <QToolBar>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTimer;
class QTreeWidgetItem;

namespace lm {

class IEditorWindow;
class IShellAsker;
class IStateChooser;
class TAudit;
class TExplorerPanel;
class TNewPenaltyDlg;
class TPICalculatorForm;
class TReportGenCommand;

// A caption as the user reads it: without its accelerator marks.
QString WithoutAmpersands(QString caption);

// The single frame of the program: the explorer on the left, the page area on
// the right (the logo, or one hosted page with its menus and toolbar), the
// main menu and toolbar, the status bar and the auto-save timer.
class TMainWindow : public QMainWindow, public IWorkbenchHost
{
    Q_OBJECT
public:
    // The tabs of the configuration page that the Set Up and Help menus open.
    enum TConfigurationTab { GeneralTab = 0, DistrictTab, UserTab, UpdateTab, MirrorTab, EditorTab, ReportsTab,
                             HelpTab, OptionsTab };

    explicit TMainWindow(QWidget *parent = nullptr);
    ~TMainWindow() override;

    // IWorkbenchHost
    void HostPage(TWorkbenchPage *page) override;
    void ShowExplorerView() override;
    void ShowStatus(const QString &text) override;
    void FolderFilesChanged() override;
    void AddEditorWindow(IEditorWindow *editor) override;

    // Start-up, once the window is shown: configuration (`chooser` names the
    // state at the first run), kill-file list, logo, `closeSplash`, menu
    // settings, data location and audit scan, the file of the command line.
    // False when the program cannot go on.
    bool RunStartUp(IStateChooser &chooser, const QString &fileToOpen, const std::function<void()> &closeSplash = {});
    // A file named on the command line or handed over by a later launch.
    void OpenFromCommandLine(const QString &path);

    // The explorer.
    bool SetDataLocation(const QString &path);
    QString DataLocation() const { return m_dataLocation; }
    void ScanAudits();
    void OpenSelectedNode();
    void OpenSystemNode(QTreeWidgetItem *item);
    void BrowseDataLocation();
    void ChooseHistoryEntry(const QString &folder);
    const TDataLocationHistory &DataLocationHistory() const { return m_history; }
    // The popup of the audit tree for a node (built anew each time).
    QMenu *AuditTreeMenu(QTreeWidgetItem *item);
    TExplorerPanel *Explorer() const { return m_explorer; }

    // Pages.
    void LeavePage();
    void MergeMenu(const QList<QMenu *> &menus);
    void SetToolbar(QToolBar *toolBar);
    TPageType PageType() const { return m_pageType; }
    TWorkbenchPage *HostedPage() const { return m_hostedPage; }
    QToolBar *MainToolBar() const { return m_mainToolBar; }
    QToolBar *ActiveToolBar() const { return m_activeToolBar; }
    QLabel *StatusPanel() const { return m_statusPanel; }

    // Takes up the applied configuration: the auto-save timer and the logo's colour.
    void ApplyConfiguration();
    // The configuration page at a tab; without one the Set Up items stay disabled.
    void SetConfigurationOpener(std::function<void(int tab)> opener);
    // Shows the file associations window when it should ask; run at start-up.
    void SetFileAssociationsCheck(std::function<void()> check);
    // Tests give their own dialogs; nullptr restores the program's.
    void SetAsker(IShellAsker *asker);
    // Runs the window's own QDialogs (the template list); tests fill and accept them without a modal loop.
    void SetDialogRunner(TDialogRunner runner) { m_dialogRunner = std::move(runner); }

    // The item of the main menu or toolbar with this caption (ampersands
    // counted), searched through every submenu; nullptr when none.
    QAction *FindAction(const QString &caption) const;

    // The findings' dialogs, made when first needed and kept.
    TNewPenaltyDlg &NewPenaltyDialog();
    TPICalculatorForm &InterestCalculator();
    // "New Report" with its dialog, status and messages windows, made when first needed and kept.
    TReportGenCommand &ReportGeneration();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Window parts (MainWindowMenus.cpp holds the menus and the toolbar).
    void CreateMenus();
    void CreateToolBar();
    void UpdateMenuStates();
    void FillHelpMenu();
    QAction *AddItem(QMenu *menu, const QString &caption, const std::function<void()> &action = {});

    // Start-up and shutdown.
    void RestorePlacement();
    void SaveWindowSettings();
    bool MayLeaveConfiguration();
    void RestoreMenuSettings();
    void LoadBackgroundLogo();

    // The explorer.
    bool ActivateFolderNode(QTreeWidgetItem *folderNode);
    void ShowCurrentTaxpayer();
    bool OpenFileByKind(const QString &path, FileKind kind);
    void OpenWithDesktop(const QString &path);
    void InstallTemplate(const QString &path);
    void SelectGroupOfOpenFolder(int groupCode);
    void RefreshAll();
    void RefreshFolderOf(QTreeWidgetItem *item);
    void CloseOpenFolder();
    void DeleteFileNode(TAudit *audit, const QString &path);
    // "Import File..": the folder is opened and the file handed to the schedule editor's import.
    void ImportFileNode(TAudit *audit, const QString &path);
    void RenameFileNode(TAudit *audit, const QString &path);
    void AttachFile();
    void NewAuditFolder();
    void ShowAuditTreeMenu(const QPoint &position);
    void HideExplorerAfterOpening();
    void ShowExplorerPanel(bool visible);
    void RestoreExplorerWidth();
    void ShowScheduleEditor();
    void ShowTaxpayerPage();
    void ShowAbout();
    void RunCalculator();
    // A group's filing detail or a tax paid column for the open folder, opened in the schedule editor.
    void NewPenaltyFile(TNewPenaltyKind kind);
    void NewReport();
    // A new schedule of the open folder from a template of the state, opened in the schedule editor.
    void NewSchedule();
    bool IsMirrorFolder(const QString &folder) const;
    IShellAsker &Asker() const;

    TExplorerPanel *m_explorer;
    QSplitter *m_splitter;
    QStackedWidget *m_pageArea;
    QLabel *m_logo;
    QLabel *m_statusPanel;
    QLabel *m_userPanel;
    QTimer *m_autoSave;
    QToolBar *m_mainToolBar = nullptr;
    QPointer<QToolBar> m_activeToolBar;
    QPointer<TWorkbenchPage> m_hostedPage;
    TPageType m_pageType = TPageType::Explorer;
    QList<QPointer<QMenu>> m_mergedMenus;
    QList<QAction *> m_replacedMenus; // main menus hidden while a page's menu of the same title stands in
    std::vector<IEditorWindow *> m_editors;
    QString m_dataLocation;
    TDataLocationHistory m_history;
    int m_explorerWidth = 185;
    bool m_closing = false;
    bool m_closed = false;

    std::function<void(int)> m_configurationOpener;
    std::function<void()> m_fileAssociationsCheck;
    std::unique_ptr<IShellAsker> m_dialogAsker;
    IShellAsker *m_asker = nullptr;
    TDialogRunner m_dialogRunner = ExecDialog;

    // Menu items whose state follows the open folder and the settings.
    QAction *m_buttonsAction = nullptr;
    QAction *m_textLabelsAction = nullptr;
    QAction *m_explorerBarAction = nullptr;
    QAction *m_autoHideAction = nullptr;
    QAction *m_corvaleAction = nullptr;
    QMenu *m_helpMenu = nullptr;
    QAction *m_customizeHelpAction = nullptr;
    QList<QAction *> m_customHelpActions;
    QList<QAction *> m_folderActions;
    QList<QAction *> m_configurationActions;

    TNewPenaltyDlg *m_newPenaltyDlg = nullptr;
    TPICalculatorForm *m_interestCalculator = nullptr;
    std::unique_ptr<TReportGenCommand> m_reportGeneration;
};

} // namespace lm
