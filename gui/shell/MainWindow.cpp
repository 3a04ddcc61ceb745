/*
 * Runs the main window: it hosts the explorer panel beside a stack of workbench pages, swapping in
 * each page's menus and toolbar, and drives opening, refreshing and editing the audit folders
 * shown in the explorer's tree. Tree clicks pass through OpenSelectedNode, which activates the
 * folder, reselects the node after the folder's nodes are rebuilt and hands files to the client
 * for their kind or to the desktop. Registered editors answer whether a file is open and modified,
 * which the tree uses for drawing and which is checked before a file is replaced, renamed or
 * deleted. Start-up inserts the window's own steps into the start-up sequence, and closing asks
 * the configuration page, each editor and the open audit in turn before the placement is saved.
 */
#include "shell/MainWindow.h"

#include "audit/Audit.h"
#include "audit/AuditFolderList.h"
#include "audit/FolderClients.h"
#include "common/ConfiguredColour.h"
#include "common/EditorWindow.h"
#include "common/FileUtils.h"
#include "common/IniFile.h"
#include "common/Messages.h"
#include "common/ProgramFolders.h"
#include "common/ScheduleImportTarget.h"
#include "reports/ReportGenCommand.h"
#include "shell/AuditTree.h"
#include "shell/BootLog.h"
#include "shell/Configuration.h"
#include "shell/ConfigurationFiles.h"
#include "shell/ExplorerPanel.h"
#include "shell/ShellAsker.h"
#include "shell/StartUpSequence.h"
#include "shell/States.h"
#include "shell/SystemTree.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace lm {

namespace {

// Ini sections: window placement, explorer width, and the Auto Hide choice.
const QString kPlacementSection = QStringLiteral("TMainForm");
const QString kExplorerSection = QStringLiteral("MainForm");
const QString kMenuSection = QStringLiteral("Menu Settings");
// Used when the ini has no explorer width or a non-positive one.
constexpr int kDefaultExplorerWidth = 185;

// The kinds whose folder is opened before the file.
bool IsFolderFileKind(FileKind kind)
{
    switch (kind) {
    case fkSchedule:
    case fkDocument:
    case fkFilingDetail:
    case fkForm:
    case fkReport:
    case fkTaxPaid:
    case fkPdf:
    case fkWorksheet:
    case fkAuditInfo:
        return true;
    default:
        return false;
    }
}

bool IsTemplateKind(FileKind kind)
{
    // Command-line files of these kinds are installed into the state system folder instead of
    // opened.
    return kind == fkScheduleTemplate || kind == fkDocumentTemplate || kind == fkFormTemplate
        || kind == fkWorksheetTemplate;
}

// The real spelling of an existing path, else its absolute form.
QString FullLongPath(const QString &path)
{
    const QFileInfo info(path);
    // canonicalFilePath() is empty for a path that does not exist, hence the fallback.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Base against which a relative data location is expanded.
    return documents.isEmpty() ? QDir::homePath() : documents;
}

} // namespace

TMainWindow::TMainWindow(QWidget *parent)
    : QMainWindow(parent),
      m_explorer(new TExplorerPanel),
      m_splitter(new QSplitter(Qt::Horizontal, this)),
      m_pageArea(new QStackedWidget),
      m_logo(new QLabel),
      m_statusPanel(new QLabel),
      m_userPanel(new QLabel),
      m_autoSave(new QTimer(this)),
      m_dialogAsker(std::make_unique<TDialogShellAsker>(this))
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Levymarch 4"));
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setAutoFillBackground(true);
    m_pageArea->addWidget(m_logo);
    m_splitter->addWidget(m_explorer);
    m_splitter->addWidget(m_pageArea);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setCollapsible(0, true);
    // Filtered for the mouse entering the handle, which brings back a folded explorer.
    m_splitter->handle(1)->installEventFilter(this);
    setCentralWidget(m_splitter);
    m_autoSave->setObjectName(QStringLiteral("AutoSaveTimer"));
    statusBar()->addWidget(m_statusPanel, 1);
    statusBar()->addPermanentWidget(m_userPanel);

    TAuditTree *tree = m_explorer->AuditTree();
    // The first editor holding the path answers; nullopt when none does.
    tree->SetFileState([this](const QString &path) -> std::optional<bool> {
        for (IEditorWindow *editor : m_editors)
            if (editor->IsFileOpen(path))
                return editor->IsFileModified(path);
        return std::nullopt;
    });
    // Queued: opening rebuilds the folder's nodes, the clicked one among them.
    connect(tree, &QTreeWidget::itemActivated, this, [this] { OpenSelectedNode(); }, Qt::QueuedConnection);
    connect(tree, &QTreeWidget::itemClicked, this, [this] { OpenSelectedNode(); }, Qt::QueuedConnection);
    connect(tree, &QWidget::customContextMenuRequested, this, &TMainWindow::ShowAuditTreeMenu);
    TSystemTree *systemTree = m_explorer->SystemTree();
    connect(systemTree, &QTreeWidget::itemActivated, this, &TMainWindow::OpenSystemNode);
    connect(systemTree, &QTreeWidget::itemClicked, this, &TMainWindow::OpenSystemNode);
    connect(m_explorer, &TExplorerPanel::BrowseRequested, this, &TMainWindow::BrowseDataLocation);
    connect(m_explorer, &TExplorerPanel::HistoryChosen, this, &TMainWindow::ChooseHistoryEntry);
    connect(m_explorer, &TExplorerPanel::CloseRequested, this, [this] { ShowExplorerPanel(false); });
    connect(m_autoSave, &QTimer::timeout, this, [this] {
        for (IEditorWindow *editor : m_editors)
            editor->AutoSaveAll();
    });

    // The state listener may outlive the window; the QPointer turns a late call into nothing.
    QPointer<TMainWindow> self(this);
    AddStateListener([self] {
        if (self)
            self->m_explorer->SystemTree()->Build();
    });

    // CreateMenus and CreateToolBar run first: ShowExplorerView calls SetToolbar, which reads
    // m_buttonsAction and m_textLabelsAction and shows m_mainToolBar.
    CreateMenus();
    CreateToolBar();
    RestorePlacement();
    ShowExplorerView();
    SetWorkbenchHost(this);
    BootLog(QStringLiteral("MainForm created."));
}

TMainWindow::~TMainWindow()
{
    // Cleared only when it still names this window.
    if (WorkbenchHost() == this)
        SetWorkbenchHost(nullptr);
}

// ---- page hosting

void TMainWindow::HostPage(TWorkbenchPage *page)
{
    // Hosting the page already shown does nothing, so its menus are not merged twice.
    if (!page || page == m_hostedPage)
        return;
    // A page is added to the stack once, so its PageCommandsChanged is connected once; the handler
    // merges only while that page is the hosted one.
    if (m_pageArea->indexOf(page) < 0) {
        m_pageArea->addWidget(page);
        connect(page, &TWorkbenchPage::PageCommandsChanged, this, [this, page] {
            if (page == m_hostedPage) {
                MergeMenu(page->PageMenus());
                SetToolbar(page->PageToolBar());
            }
        });
    }
    m_pageArea->setCurrentWidget(page);
    m_hostedPage = page;
    m_pageType = page->PageType();
    MergeMenu(page->PageMenus());
    SetToolbar(page->PageToolBar());
    // Repaints the audit tree so node looks match the current state.
    m_explorer->AuditTree()->viewport()->update();
}

void TMainWindow::MergeMenu(const QList<QMenu *> &menus)
{
    // Undoes the last merge: takes off the page menus still alive (the QPointer is null for
    // deleted ones) and shows the main menus they hid.
    for (const QPointer<QMenu> &menu : std::as_const(m_mergedMenus))
        if (menu)
            menuBar()->removeAction(menu->menuAction());
    m_mergedMenus.clear();
    for (QAction *replaced : std::as_const(m_replacedMenus))
        replaced->setVisible(true);
    m_replacedMenus.clear();
    // A page's menu takes the place of the main menu of the same title (its File
    // menu holds its own Exit); the page's other menus stand before Help.
    const QList<QAction *> mainMenus = menuBar()->actions();
    for (QMenu *menu : menus) {
        QAction *before = m_helpMenu ? m_helpMenu->menuAction() : nullptr;
        for (QAction *mainMenu : mainMenus) {
            if (WithoutAmpersands(mainMenu->text()) == WithoutAmpersands(menu->title())) {
                before = mainMenu;
                mainMenu->setVisible(false);
                m_replacedMenus << mainMenu;
                break;
            }
        }
        menuBar()->insertAction(before, menu->menuAction());
        m_mergedMenus << menu;
    }
}

void TMainWindow::SetToolbar(QToolBar *toolBar)
{
    // Same toolbar: nothing to do.
    if (toolBar == m_activeToolBar)
        return;
    // Visibility follows the Buttons choice, not the old toolbar's state.
    const bool visible = m_buttonsAction->isChecked();
    if (m_activeToolBar) {
        // The main toolbar stays in the window and is only hidden; page toolbars are taken out.
        if (m_activeToolBar != m_mainToolBar)
            removeToolBar(m_activeToolBar);
        m_activeToolBar->hide();
    }
    m_activeToolBar = toolBar;
    // With nullptr no toolbar is shown.
    if (!toolBar)
        return;
    if (toolBar != m_mainToolBar)
        addToolBar(Qt::TopToolBarArea, toolBar);
    toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    toolBar->setToolButtonStyle(m_textLabelsAction->isChecked() ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    toolBar->setVisible(visible);
}

void TMainWindow::ShowExplorerView()
{
    // Updates are off while the page, menus and toolbar change, so the window is repainted once at
    // the end.
    setUpdatesEnabled(false);
    m_pageArea->setCurrentWidget(m_logo);
    m_hostedPage = nullptr;
    MergeMenu({});
    SetToolbar(m_mainToolBar);
    m_pageType = TPageType::Explorer;
    m_explorer->Tabs()->setCurrentIndex(TExplorerPanel::kAuditTab);
    // Focus only goes to a visible tree.
    if (m_explorer->AuditTree()->isVisible())
        m_explorer->AuditTree()->setFocus();
    setUpdatesEnabled(true);
    m_explorer->AuditTree()->viewport()->update();
}

void TMainWindow::LeavePage()
{
    if (!m_hostedPage) {
        ShowExplorerView();
        return;
    }
    // A page that returns false stays shown.
    if (m_hostedPage->LeavePage())
        ShowExplorerView();
}

void TMainWindow::ShowStatus(const QString &text)
{
    m_statusPanel->setText(text);
}

void TMainWindow::FolderFilesChanged()
{
    TAuditTree *tree = m_explorer->AuditTree();
    QTreeWidgetItem *folderNode = tree->FolderNode(CurrentAudit());
    if (folderNode) {
        // Path and membership are read before RefreshFolder deletes the folder's child nodes;
        // afterwards the selection is found again by path, or falls back to the folder node when
        // the file is gone or a group or the folder was selected.
        const QString selectedPath = TAuditTree::FilePathOf(tree->currentItem());
        const bool selectedInFolder = tree->FolderNodeOf(tree->currentItem()) == folderNode;
        tree->RefreshFolder(folderNode);
        if (selectedInFolder) {
            QTreeWidgetItem *again = selectedPath.isEmpty() ? nullptr : tree->FileNode(folderNode, selectedPath);
            tree->setCurrentItem(again ? again : folderNode);
        }
    }
    tree->viewport()->update();
}

void TMainWindow::AddEditorWindow(IEditorWindow *editor)
{
    // Each editor is listed once, however often it is added.
    if (editor && std::find(m_editors.begin(), m_editors.end(), editor) == m_editors.end())
        m_editors.push_back(editor);
}

// ---- start-up and shutdown

bool TMainWindow::RunStartUp(IStateChooser &chooser, const QString &fileToOpen,
                             const std::function<void()> &closeSplash)
{
    TStartUpSequence sequence(chooser);
    // ApplyToWindow builds the system tree and applies the configuration before the KillFileList
    // step.
    sequence.InsertBefore(QStringLiteral("KillFileList"),
                          {QStringLiteral("ApplyToWindow"), {}, [this] {
                               m_explorer->SystemTree()->Build();
                               ApplyConfiguration();
                           }, {}});
    sequence.InsertBefore(QStringLiteral("CaseWorkingFolder"),
                          {QStringLiteral("BackgroundLogo"), QStringLiteral("Loading Background Logo.."),
                           [this] { LoadBackgroundLogo(); }, {}});
    sequence.InsertBefore(QStringLiteral("CaseWorkingFolder"),
                          {QStringLiteral("CloseSplash"), QStringLiteral("Closing splash screen"), [closeSplash] {
                               if (closeSplash)
                                   closeSplash();
                               BootLog(QStringLiteral("Processing Windows message queue.."));
                               // Handles pending events so the splash screen's closing takes
                               // effect before the next steps.
                               QApplication::processEvents();
                           }, {}});
    sequence.InsertBefore(QStringLiteral("CaseWorkingFolder"),
                          {QStringLiteral("MenuSettings"), {}, [this] { RestoreMenuSettings(); },
                           QStringLiteral("Application loaded successfully.")});
    // Counted after the inserts above, so the four steps below are appended in this order:
    // associations, data location, command-line file, taxpayer line. The command-line file needs
    // the tree scanned by DataLocation to find its folder.
    const size_t end = sequence.Steps().size();
    sequence.Insert(end, {QStringLiteral("FileAssociations"), QStringLiteral("Checking file associations.."), [this] {
                              if (m_fileAssociationsCheck)
                                  m_fileAssociationsCheck();
                          }, {}});
    sequence.Insert(end + 1, {QStringLiteral("DataLocation"), QStringLiteral("Setting Data Location.."),
                              [this] { SetDataLocation(QString()); }, {}});
    sequence.Insert(end + 2, {QStringLiteral("CommandLineFile"), {}, [this, fileToOpen] {
                                  if (!fileToOpen.isEmpty())
                                      OpenFromCommandLine(fileToOpen);
                              }, {}});
    sequence.Insert(end + 3, {QStringLiteral("CurrentTaxpayer"), {}, [this] { ShowCurrentTaxpayer(); }, {}});
    return sequence.Run();
}

void TMainWindow::RestorePlacement()
{
    TIniFile ini;
    ini.Load(ProgramIniPath());
    m_explorerWidth = ini.Value(kExplorerSection, QStringLiteral("Explorer")).toInt();
    // A missing or non-positive width falls back to the default.
    if (m_explorerWidth <= 0)
        m_explorerWidth = kDefaultExplorerWidth;
    m_splitter->setSizes({m_explorerWidth, 1000});

    const int state = ini.Value(kPlacementSection, QStringLiteral("WindowState"), QStringLiteral("0")).toInt();
    // State 2 is what SaveWindowSettings writes for a maximized window; the saved size and
    // position are then not used.
    if (state == 2) {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    const QRect available = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1280, 800);
    // Width and height are held between 400 by 300 and the primary screen's free area: a saved
    // width of 3000 on a 1920 pixel area becomes 1920, one of 100 becomes 400.
    const int width = qBound(400, ini.Value(kPlacementSection, QStringLiteral("Width"), QStringLiteral("1024")).toInt(),
                             qMax(400, available.width()));
    const int height = qBound(300, ini.Value(kPlacementSection, QStringLiteral("Height"), QStringLiteral("700")).toInt(),
                              qMax(300, available.height()));
    resize(width, height);
    if (!ini.HasKey(kPlacementSection, QStringLiteral("Left"))) {
        // Without a saved Left the window is centred: 1024 by 700 on a 1920 by 1040 area at the
        // origin goes to (448, 170).
        move(available.left() + (available.width() - width) / 2, available.top() + (available.height() - height) / 2);
        return;
    }
    // A window saved on a monitor that is gone comes back onto the screen.
    const QPoint saved(ini.Value(kPlacementSection, QStringLiteral("Left")).toInt(),
                       ini.Value(kPlacementSection, QStringLiteral("Top")).toInt());
    bool onScreen = false;
    // Only the saved top-left point is checked against each screen; off every screen the window
    // moves to the primary area's corner.
    for (const QScreen *screen : QApplication::screens())
        onScreen = onScreen || screen->availableGeometry().contains(saved);
    move(onScreen ? saved : available.topLeft());
}

void TMainWindow::SaveWindowSettings()
{
    TIniFile ini;
    // An ini that cannot be read is left alone instead of being rewritten with only these keys.
    if (ini.Load(ProgramIniPath()) == TIniFile::TLoad::Unreadable)
        return;
    // 0 normal, 1 minimized, 2 maximized; only a normal window saves its geometry, so otherwise
    // the last normal size and position stay in the ini.
    const int state = isMaximized() ? 2 : isMinimized() ? 1 : 0;
    ini.SetValue(kPlacementSection, QStringLiteral("WindowState"), QString::number(state));
    if (state == 0) {
        ini.SetValue(kPlacementSection, QStringLiteral("Left"), QString::number(x()));
        ini.SetValue(kPlacementSection, QStringLiteral("Top"), QString::number(y()));
        ini.SetValue(kPlacementSection, QStringLiteral("Height"), QString::number(height()));
        ini.SetValue(kPlacementSection, QStringLiteral("Width"), QString::number(width()));
    }
    ini.SetValue(kMenuSection, QStringLiteral("AutoHide"), m_autoHideAction->isChecked() ? QStringLiteral("1")
                                                                                          : QStringLiteral("0"));
    // The width is taken only while the explorer shows and is not folded; otherwise the width
    // remembered before folding is saved.
    if (m_explorer->isVisible() && m_splitter->sizes().value(0) > 0)
        m_explorerWidth = m_splitter->sizes().value(0);
    ini.SetValue(kExplorerSection, QStringLiteral("Explorer"), QString::number(m_explorerWidth));
    if (!ini.Save(ProgramIniPath()))
        ShowError(QStringLiteral("The window settings could not be saved in %1.").arg(ProgramIniPath()));
}

void TMainWindow::RestoreMenuSettings()
{
    TIniFile ini;
    ini.Load(ProgramIniPath());
    m_autoHideAction->setChecked(IsTrueText(ini.Value(kMenuSection, QStringLiteral("AutoHide"), QStringLiteral("0"))));
}

void TMainWindow::LoadBackgroundLogo()
{
    QPalette palette = m_logo->palette();
    palette.setColor(QPalette::Window, ColourOfNumber(Configuration().BackgroundColour()));
    m_logo->setPalette(palette);
    // Cleared first, so removing the setting or a failed load leaves no old image.
    m_logo->setPixmap(QPixmap());
    const QString name = Configuration().Value(QStringLiteral("BackgroundImage")).trimmed();
    if (name.isEmpty())
        return;
    const QString bare = QFileInfo(name).fileName();
    // Tried in this order: the name as configured, its bare name in the state system folder, then
    // in the program folder. The first existing file ends the search even when it cannot be read
    // as an image.
    for (const QString &candidate : {name, QDir(StateSystemFolder()).filePath(bare), ProgramFilePath(bare)}) {
        const QString path = FindFileCaseless(candidate);
        if (!QFileInfo(path).isFile())
            continue;
        QImageReader reader(path);
        const QImage image = reader.read();
        if (!image.isNull())
            m_logo->setPixmap(QPixmap::fromImage(image));
        return;
    }
}

void TMainWindow::ApplyConfiguration()
{
    const TAppliedConfiguration &applied = AppliedConfiguration();
    // At least a minute: a configured 30000 ms runs every 60000 ms.
    m_autoSave->setInterval(qMax(60000, applied.autoSaveMilliseconds));
    if (applied.autoSaveEnabled)
        m_autoSave->start();
    else
        m_autoSave->stop();
    LoadBackgroundLogo();
    // The action shows only when StateIndex() is kAlabama.
    m_corvaleAction->setVisible(StateIndex() == kAlabama);
    // A data location changed in the configuration window is taken up at once.
    if (!m_dataLocation.isEmpty()) {
        const QString configured = QDir::cleanPath(
            QDir(ExpandDataLocation(Configuration().DataLocationFolder(), DocumentsFolder())).absolutePath());
        // If the switch is refused or fails, the configuration is set back to the location still
        // in use.
        if (configured != m_dataLocation && !SetDataLocation(configured))
            Configuration().SetValue(QStringLiteral("DataLocation"), m_dataLocation);
    }
}

void TMainWindow::closeEvent(QCloseEvent *event)
{
    // Once all have agreed, a later close event passes without asking again.
    if (m_closed) {
        event->accept();
        return;
    }
    // m_closing makes queued tree clicks do nothing while the questions below run their message
    // loops; each refusal clears it and keeps the window open.
    m_closing = true;
    if (!MayLeaveConfiguration()) {
        m_closing = false;
        event->ignore();
        return;
    }
    // The configuration page is asked first, then each editor, then the open audit; settings are
    // saved only after all have agreed.
    for (IEditorWindow *editor : m_editors) {
        if (!editor->CloseAll()) {
            m_closing = false;
            event->ignore();
            return;
        }
    }
    if (CurrentAudit() && !CurrentAudit()->Close()) {
        m_closing = false;
        event->ignore();
        return;
    }
    SaveWindowSettings();
    ShowExplorerView();
    m_closed = true;
    event->accept();
}

// Changes made on the configuration page are saved or dropped as when the page
// is left; asked first, so that a refusal leaves the editors' files open.
bool TMainWindow::MayLeaveConfiguration()
{
    for (int i = 0; i < m_pageArea->count(); ++i) {
        auto *page = qobject_cast<TWorkbenchPage *>(m_pageArea->widget(i));
        // Only Configuration pages are asked; the first refusal stops the close.
        if (page && page->PageType() == TPageType::Configuration && !page->LeavePage())
            return false;
    }
    return true;
}

void TMainWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape leaves the hosted page, or just shows the explorer view when none is hosted.
    if (event->key() == Qt::Key_Escape) {
        LeavePage();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool TMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // With Auto Hide the explorer comes back when the mouse reaches the splitter.
    if (watched == m_splitter->handle(1) && event->type() == QEvent::Enter && m_splitter->sizes().value(0) == 0
        && m_explorerBarAction->isChecked())
        RestoreExplorerWidth();
    return QMainWindow::eventFilter(watched, event);
}

// ---- the explorer

bool TMainWindow::IsMirrorFolder(const QString &folder) const
{
    const QString mirror = MirrorFolderPath().trimmed();
    // An empty mirror setting matches no folder; paths are compared cleaned and caseless.
    return !mirror.isEmpty()
        && QDir::cleanPath(mirror).compare(QDir::cleanPath(folder), Qt::CaseInsensitive) == 0;
}

bool TMainWindow::SetDataLocation(const QString &path)
{
    // The open audit must close first; a refusal leaves the location unchanged.
    if (CurrentAudit() && !CurrentAudit()->Close())
        return false;
    const QString given = path.isEmpty() ? Configuration().DataLocationFolder() : path;
    const QString location = QDir::cleanPath(QDir(ExpandDataLocation(given, DocumentsFolder())).absolutePath());
    // A missing folder is made, with its parents.
    if (!QFileInfo(location).isDir() && !QDir().mkpath(location)) {
        ShowError(QStringLiteral("The data location %1 cannot be made.").arg(location));
        return false;
    }
    m_dataLocation = location;
    // The new location is stored and saved before the tree is rescanned.
    Configuration().SetValue(QStringLiteral("DataLocation"), location);
    BootLog(QStringLiteral("Updating  "));
    SaveConfiguration();
    m_explorer->ShowDataLocation(location, IsMirrorFolder(location));
    BootLog(QStringLiteral("Scanning Audits.."));
    ScanAudits();
    return true;
}

void TMainWindow::ScanAudits()
{
    if (CurrentAudit() && !CurrentAudit()->Close())
        return;
    m_explorer->AuditTree()->ScanAudits(m_dataLocation);
    ShowCurrentTaxpayer();
}

void TMainWindow::BrowseDataLocation()
{
    const QString folder = Asker().AskFolder(QStringLiteral("Select Data Location"), m_dataLocation);
    // An empty folder does nothing.
    if (folder.isEmpty())
        return;
    if (IsMirrorFolder(folder)) {
        if (!Confirm(QStringLiteral("The selected folder is the same as the mirror folder.")
                     + QStringLiteral("Continuing will disable mirror function!")))
            return;
        // Mirroring is switched off before the location changes.
        Configuration().SetChecked(QStringLiteral("UseMirror"), false);
    }
    if (!SetDataLocation(folder))
        return;
    // The history grows only when the change went through.
    m_history.Add(folder);
    m_explorer->ShowHistory(m_history.Items());
}

void TMainWindow::ChooseHistoryEntry(const QString &folder)
{
    if (!SetDataLocation(folder))
        return;
    m_history.Add(folder);
    m_explorer->ShowHistory(m_history.Items());
}

bool TMainWindow::ActivateFolderNode(QTreeWidgetItem *folderNode)
{
    TAuditTree *tree = m_explorer->AuditTree();
    TAudit *audit = tree->AuditOf(folderNode);
    // Read before Activate, so a folder that becomes current now is told apart from one already
    // open.
    const bool wasOpen = audit && audit == CurrentAudit();
    // A null node gives a null audit and fails here; the taxpayer line is still refreshed.
    if (!audit || !audit->Activate()) {
        ShowCurrentTaxpayer();
        return false;
    }
    // A folder opened now may have taken recovered files: its nodes are built anew.
    if (!wasOpen) {
        AddRecentWork(audit->FolderName());
        // The node is moved, not rebuilt, so folderNode stays valid for the caller; only its
        // children are remade by RefreshFolder.
        tree->MoveToFirstGroup(folderNode);
        tree->RefreshFolder(folderNode);
    }
    folderNode->setExpanded(true);
    ShowCurrentTaxpayer();
    return true;
}

void TMainWindow::ShowCurrentTaxpayer()
{
    const TAudit *audit = CurrentAudit();
    m_explorer->StatusLine()->setText(audit ? audit->GetTaxpayerField(QStringLiteral("DBA")) : QString());
    m_explorer->AuditTree()->viewport()->update();
    UpdateMenuStates();
}

void TMainWindow::OpenSelectedNode()
{
    TAuditTree *tree = m_explorer->AuditTree();
    QTreeWidgetItem *item = tree->currentItem();
    // Nothing opens while the window is closing or when no node is current; top-level group nodes
    // open nothing.
    if (!item || m_closing)
        return;
    const int level = TAuditTree::Level(item);
    if (level == TAuditTree::GroupLevel)
        return;
    // The node's data is copied now: ActivateFolderNode may rebuild the folder's children and
    // delete item.
    const int groupCode = TAuditTree::GroupCodeOf(item);
    const QString path = TAuditTree::FilePathOf(item);
    const FileKind kind = TAuditTree::FileKindOfNode(item);
    QTreeWidgetItem *folderNode = tree->FolderNodeOf(item);
    if (!ActivateFolderNode(folderNode))
        return;
    // The folder's nodes were rebuilt: select the same node again.
    QTreeWidgetItem *again = folderNode;
    if (level == TAuditTree::FileGroupLevel)
        again = tree->GroupNode(folderNode, groupCode);
    else if (level == TAuditTree::FileLevel)
        again = tree->FileNode(folderNode, path);
    tree->setCurrentItem(again ? again : folderNode);
    if (level == TAuditTree::FolderLevel)
        ShowTaxpayerPage();
    // The explorer folds away only when the file was opened.
    if (level == TAuditTree::FileLevel && OpenFileByKind(path, kind))
        HideExplorerAfterOpening();
}

// The taxpayer page takes the open folder's TAXPAYER.INI.
void TMainWindow::ShowTaxpayerPage()
{
    TAudit *audit = CurrentAudit();
    IFolderClient *page = FolderClientFor(fkAuditInfo);
    if (audit && page)
        page->OpenFile(audit->FilePath(QStringLiteral("TAXPAYER.INI")));
}

// Files of a kind that no window of this program takes are not opened: their node is only selected.
bool TMainWindow::OpenFileByKind(const QString &path, FileKind kind)
{
    if (kind == fkOther || kind == fkPdf || kind == fkNoExtension) {
        if (!QFileInfo(path).isFile()) {
            ShowError(QStringLiteral("The attachment file cannot be located."));
            return false;
        }
        OpenWithDesktop(path);
        return true;
    }
    // Other kinds go to the window registered for the kind; false when there is none or it does
    // not open the file.
    IFolderClient *client = FolderClientFor(kind);
    return client && client->OpenFile(path);
}

void TMainWindow::ImportFileNode(TAudit *audit, const QString &path)
{
    QTreeWidgetItem *folderNode = m_explorer->AuditTree()->FolderNode(audit);
    // The audit must have a node in the tree and activate; a missing file stops only after that.
    if (!folderNode || !ActivateFolderNode(folderNode))
        return;
    if (!QFileInfo(path).isFile()) {
        ShowError(QStringLiteral("The attachment file cannot be located."));
        return;
    }
    for (IEditorWindow *editor : m_editors) {
        // Only the first editor that takes schedule imports is tried, whether or not its import
        // succeeds.
        if (auto *target = dynamic_cast<IScheduleImportTarget *>(editor)) {
            if (target->ImportFile(path))
                HideExplorerAfterOpening();
            return;
        }
    }
}

void TMainWindow::OpenWithDesktop(const QString &path)
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        ShowError(QStringLiteral("No program of the desktop opens %1.").arg(path));
}

// The explorer folds away to the splitter's edge, which stays to bring it back.
void TMainWindow::HideExplorerAfterOpening()
{
    // Nothing to fold without Auto Hide or when already folded.
    if (!m_autoHideAction->isChecked() || m_splitter->sizes().value(0) == 0)
        return;
    m_explorerWidth = m_explorer->width();
    const QList<int> sizes = m_splitter->sizes();
    // The explorer's share goes to the page area: sizes {185, 900} become {0, 1085}.
    m_splitter->setSizes({0, sizes.value(0) + sizes.value(1)});
}

void TMainWindow::ShowExplorerPanel(bool visible)
{
    m_explorer->setVisible(visible);
    m_explorerBarAction->setChecked(visible);
    // Shown again after being folded, the explorer gets back its remembered width.
    if (visible && m_splitter->sizes().value(0) == 0)
        RestoreExplorerWidth();
}

void TMainWindow::RestoreExplorerWidth()
{
    const QList<int> sizes = m_splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    // A total of 1085 with a remembered 185 gives {185, 900}; a remembered width over the total
    // leaves the page area at 0.
    m_splitter->setSizes({m_explorerWidth, qMax(0, total - m_explorerWidth)});
}

void TMainWindow::OpenSystemNode(QTreeWidgetItem *item)
{
    const int level = TSystemTree::Level(item);
    // A level-1 node opens only the configuration, at its General tab, and only when an opener is
    // set.
    if (level == 1 && TSystemTree::GroupCodeOf(item) == TSystemTree::ConfigurationNode) {
        if (m_configurationOpener)
            m_configurationOpener(GeneralTab);
        return;
    }
    if (level != 2)
        return;
    const QString path = TSystemTree::FilePathOf(item);
    const FileKind kind = TSystemTree::FileKindOfNode(item);
    // Tables and schedule or report templates go to their windows; the other templates open
    // nothing; any other existing file goes to the desktop.
    if (kind == fkSystemTable || kind == fkScheduleTemplate || kind == fkReportTemplate) {
        if (IFolderClient *client = FolderClientFor(kind))
            client->OpenFile(path);
        return;
    }
    if (kind == fkDocumentTemplate || kind == fkFormTemplate || kind == fkWorksheetTemplate)
        return;
    if (QFileInfo(path).isFile())
        OpenWithDesktop(path);
}

void TMainWindow::OpenFromCommandLine(const QString &path)
{
    // Resolved to its real spelling, which FindFolderNode and FileNode compare against.
    const QString full = FullLongPath(path);
    const FileKind kind = FileKindOf(full);
    TAuditTree *tree = m_explorer->AuditTree();
    // For these kinds the file's own folder is activated when it is an audit folder of the data
    // location; otherwise the open audit is closed, and a refusal stops here.
    if (IsFolderFileKind(kind)) {
        QTreeWidgetItem *folderNode = tree->FindFolderNode(QFileInfo(full).absolutePath());
        if (folderNode) {
            tree->setCurrentItem(folderNode);
            if (!ActivateFolderNode(folderNode))
                return;
        } else if (CurrentAudit() && !CurrentAudit()->Close()) {
            return;
        }
        ShowCurrentTaxpayer();
    }
    // A folder path opens like a click on its node, but only for a folder of the data location.
    if (kind == fkAuditFolder) {
        QTreeWidgetItem *folderNode = tree->FindFolderNode(full);
        if (!folderNode) {
            ShowError(QStringLiteral("%1 is not an audit folder of the data location %2.").arg(full, m_dataLocation));
            return;
        }
        tree->setCurrentItem(folderNode);
        OpenSelectedNode();
        return;
    }
    if (kind == fkSchedule || kind == fkFilingDetail || kind == fkTaxPaid) {
        if (!QFileInfo(full).isFile()) {
            ShowError(QStringLiteral("File not found - ") + full);
            return;
        }
        // Opened even when its folder is not in the tree; the node is selected only when it is
        // under the open folder.
        OpenFileByKind(full, kind);
        if (QTreeWidgetItem *fileNode = tree->FileNode(tree->FolderNode(CurrentAudit()), full))
            tree->setCurrentItem(fileNode);
        return;
    }
    if (IsTemplateKind(kind)) {
        InstallTemplate(full);
        return;
    }
    // Other kinds, the remaining folder kinds included, go to the window for their kind, if there
    // is one.
    if (IFolderClient *client = FolderClientFor(kind))
        client->OpenFile(full);
}

void TMainWindow::InstallTemplate(const QString &path)
{
    const QString folder = StateSystemFolder();
    const QString name = QFileInfo(path).fileName();
    if (folder.isEmpty() || !QFileInfo(path).isFile()) {
        ShowError(QStringLiteral("File not found - ") + path);
        return;
    }
    const QString existing = FindFileCaseless(QDir(folder).filePath(name));
    // A file already in place (same canonical path) is not copied onto itself.
    if (QFileInfo(existing).canonicalFilePath() == QFileInfo(path).canonicalFilePath())
        return;
    const bool replacing = QFileInfo::exists(existing);
    if (replacing && !Confirm(QStringLiteral("Template ") + name + QStringLiteral(" already exists, overwrite?")))
        return;
    const QString target = replacing ? existing : QDir(folder).filePath(name);
    // No backup is kept for templates.
    if (!CopyFileSafely(path, target, false)) {
        ShowError(QStringLiteral("%1 could not be copied to %2.").arg(path, folder));
        return;
    }
    m_explorer->SystemTree()->Build();
    ShowInformation(name + QStringLiteral(" template added."));
}

void TMainWindow::SelectGroupOfOpenFolder(int groupCode)
{
    TAuditTree *tree = m_explorer->AuditTree();
    QTreeWidgetItem *folderNode = tree->FolderNode(CurrentAudit());
    // With no open audit both lookups give nullptr and nothing happens.
    QTreeWidgetItem *group = tree->GroupNode(folderNode, groupCode);
    if (!group)
        return;
    ShowExplorerPanel(true);
    m_explorer->Tabs()->setCurrentIndex(TExplorerPanel::kAuditTab);
    folderNode->setExpanded(true);
    group->setExpanded(true);
    tree->setCurrentItem(group);
}

void TMainWindow::RefreshAll()
{
    // A refused close leaves the tree as it is.
    if (CurrentAudit() && !CurrentAudit()->Close())
        return;
    ScanAudits();
    ShowExplorerView();
}

void TMainWindow::RefreshFolderOf(QTreeWidgetItem *item)
{
    TAuditTree *tree = m_explorer->AuditTree();
    QTreeWidgetItem *folderNode = tree->FolderNodeOf(item);
    if (!folderNode)
        return;
    tree->RefreshFolder(folderNode);
    tree->setCurrentItem(folderNode);
}

void TMainWindow::CloseOpenFolder()
{
    // A refused close is not reported; the taxpayer line is refreshed either way.
    if (CurrentAudit())
        CurrentAudit()->Close();
    ShowCurrentTaxpayer();
}

// Nodes are named by their folder and path, not held: letting go of a file, a
// timed save or a question's message loop rebuilds the folder's nodes.
void TMainWindow::DeleteFileNode(TAudit *audit, const QString &path)
{
    TAuditTree *tree = m_explorer->AuditTree();
    const QString name = QFileInfo(path).fileName();
    if (!audit || !Confirm(QStringLiteral("OK to delete ") + name + QStringLiteral("?")))
        return;
    // The editor holding the file lets go of it first (saving as it must).
    if (tree->FileState(path)) {
        IFolderClient *client = FolderClientFor(FileKindOf(path));
        if (client && !client->ReleaseFile(path))
            return;
    }
    audit->DeleteFile(name);
    QTreeWidgetItem *folderNode = tree->FolderNode(audit);
    tree->RefreshFolder(folderNode);
    // The file's node is gone, so the folder node is selected.
    tree->setCurrentItem(folderNode);
}

void TMainWindow::RenameFileNode(TAudit *audit, const QString &path)
{
    TAuditTree *tree = m_explorer->AuditTree();
    const QFileInfo file(path);
    if (!audit)
        return;
    const std::optional<QString> typed =
        Asker().AskText(QStringLiteral("Rename File"), QStringLiteral("New File Name"), file.completeBaseName());
    // A cancelled question, a blank name or the unchanged name does nothing.
    if (!typed || typed->trimmed().isEmpty() || *typed == file.completeBaseName())
        return;
    // Renaming a file held by an editor is refused.
    if (tree->FileState(file.filePath())) {
        ShowError(file.fileName() + QStringLiteral(" is open in its editor: close it before renaming it."));
        return;
    }
    const QString suffix = file.suffix().isEmpty() ? QString() : u'.' + file.suffix();
    // The extension is kept: renaming "Notes.txt" to "Final" gives "Final.txt"; for "a.b.txt" the
    // name offered is "a.b".
    const QString newName = typed->trimmed() + suffix;
    // A name with a slash or backslash could point outside the folder and is refused.
    if (newName.contains(u'/') || newName.contains(u'\\') || !audit->RenameFile(file.fileName(), newName)) {
        ShowError(QStringLiteral("%1 could not be renamed to %2.").arg(file.fileName(), newName));
        return;
    }
    QTreeWidgetItem *folderNode = tree->FolderNode(audit);
    tree->RefreshFolder(folderNode);
    QTreeWidgetItem *renamed = tree->FileNode(folderNode, audit->FilePath(newName));
    tree->setCurrentItem(renamed ? renamed : folderNode);
}

void TMainWindow::AttachFile()
{
    TAudit *audit = CurrentAudit();
    if (!audit)
        return;
    const QString start = QDir(StateSystemFolder()).filePath(QStringLiteral("Attachments"));
    const QString source = Asker().AskOpenFile(QStringLiteral("Select Template"), QStringLiteral("All Files (*)"), start);
    if (source.isEmpty())
        return;
    const QString name = QFileInfo(source).fileName();
    const QString existing = FindFileCaseless(audit->FilePath(name));
    // Choosing the file already in the folder skips the copy but still refreshes and opens it.
    if (QFileInfo(existing).canonicalFilePath() != QFileInfo(source).canonicalFilePath()) {
        const bool replacing = QFileInfo::exists(existing);
        // The editor check comes before the question, as in DropFile.
        if (replacing && !m_explorer->AuditTree()->MayReplace(existing))
            return;
        if (replacing
            && !Confirm(name + QStringLiteral(" will be overwritten!") + QStringLiteral("\r\n") + QStringLiteral("Continue?")))
            return;
        const QString target = replacing ? existing : audit->FilePath(name);
        if (!CopyFileSafely(source, target, Configuration().IsChecked(QStringLiteral("UseBackups")))) {
            ShowError(QStringLiteral("%1 could not be copied to %2.").arg(source, audit->FolderPath()));
            return;
        }
        NotifyFileChanged(target);
    }
    FolderFilesChanged();
    // Looked up caselessly again, since a replaced file keeps its existing spelling.
    OpenWithDesktop(FindFileCaseless(audit->FilePath(name)));
}

void TMainWindow::NewAuditFolder()
{
    std::unique_ptr<TAudit> audit = CreateAuditFolder(m_dataLocation);
    if (!audit)
        return;
    TAuditTree *tree = m_explorer->AuditTree();
    // AddFolder places it under the second group; OpenSelectedNode activates it, which moves it to
    // the first.
    QTreeWidgetItem *node = tree->AddFolder(std::move(audit));
    tree->setCurrentItem(node);
    OpenSelectedNode();
}

void TMainWindow::ShowScheduleEditor()
{
    if (!CurrentAudit())
        return;
    // Each editor with a schedule editor page is hosted in turn; with several, the last stays
    // shown.
    for (IEditorWindow *editor : m_editors)
        if (editor->Page() && editor->Page()->PageType() == TPageType::ScheduleEditor)
            HostPage(editor->Page());
}

void TMainWindow::SetConfigurationOpener(std::function<void(int tab)> opener)
{
    m_configurationOpener = std::move(opener);
    // Configuration actions are enabled only while an opener is set.
    for (QAction *action : std::as_const(m_configurationActions))
        action->setEnabled(bool(m_configurationOpener));
}

void TMainWindow::SetFileAssociationsCheck(std::function<void()> check)
{
    m_fileAssociationsCheck = std::move(check);
}

void TMainWindow::SetAsker(IShellAsker *asker)
{
    m_asker = asker;
}

IShellAsker &TMainWindow::Asker() const
{
    // Without an asker set, the window's own dialog asker answers.
    return m_asker ? *m_asker : *m_dialogAsker;
}

} // namespace lm
