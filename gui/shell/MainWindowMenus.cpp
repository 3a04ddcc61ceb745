// The main window's menus, toolbar and the audit tree's popup.

#include "shell/MainWindow.h"

#include "audit/Audit.h"
#include "common/IniFile.h"
#include "common/Messages.h"
#include "common/ProgramFolders.h"
#include "editor/TemplateListDlg.h"
#include "findings/NewPenaltyDlg.h"
#include "findings/PICalculatorForm.h"
#include "reports/ReportGenCommand.h"
#include "shell/AuditTree.h"
#include "shell/Configuration.h"
#include "shell/ConfigurationFiles.h"
#include "shell/ExplorerPanel.h"
#include "shell/HelpTargets.h"
#include "shell/ShellIcons.h"
#include "shell/Splash.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QToolBar>

namespace lm {

namespace {

// Group codes of the audit folder's file groups.
constexpr int kSchedulesGroup = 1;
constexpr int kDocumentsGroup = 2;
constexpr int kFilingDetailGroup = 3;
constexpr int kFormsGroup = 4;
constexpr int kReportsGroup = 5;
constexpr int kAttachmentsGroup = 6;
constexpr int kTaxPaidGroup = 7;
// Nodes of the PDF group get no New... item in the audit tree popup.
constexpr int kPdfGroup = 8;

// The section of the program INI that holds both web addresses read below.
const QString kHelpSection = QStringLiteral("Help");

// The deployment's web addresses, kept in the program INI.
QString DeploymentAddress(const QString &key, const QString &fallback)
{
    // The INI is loaded anew on every call, so an edited address is used the next time a help item
    // is chosen, without a restart.
    TIniFile ini;
    ini.Load(ProgramIniPath());
    // The fallback is passed on to Value, and surrounding whitespace is trimmed from whatever
    // comes back, so a stray space in the INI does not spoil the address.
    return ini.Value(kHelpSection, key, fallback).trimmed();
}

QString OnlineHelpAddress()
{
    return DeploymentAddress(QStringLiteral("OnlineHelpURL"), QStringLiteral("https://help.levymarch.invalid/lm4/"));
}

QString HomePageAddress()
{
    return DeploymentAddress(QStringLiteral("HomePageURL"), QStringLiteral("https://www.aldmere.invalid/"));
}

// The help file of the program folder: LM4.CHM, else LM4.HLP; empty when neither exists.
QString HelpFile()
{
    // The names are tried in order, so the CHM is returned when both files are present. A valid
    // HelpTargetUrl is the test that the file can be used.
    for (const QString &name : {QStringLiteral("LM4.CHM"), QStringLiteral("LM4.HLP")})
        if (HelpTargetUrl(ProgramFilePath(name)).isValid())
            return ProgramFilePath(name);
    return QString();
}

QString HelpManual()
{
    // Only builds the path; FillHelpMenu checks it with HelpTargetUrl before enabling the manual's
    // item.
    return ProgramFilePath(QStringLiteral("Levymarch 4 Help.PDF"));
}

// The first calculator of the desktop found on the path.
QString CalculatorProgram()
{
    // The first match in this list order wins on PATH, e.g. with both kcalc and xcalc installed,
    // the kcalc path is returned.
    for (const char *name : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(name));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

// Depth-first search through actions and their submenus, comparing captions without ampersands and
// trimmed, so "E&xit" matches an item shown as "Exit". Returns the first match in menu order, or
// nullptr.
QAction *FindIn(const QList<QAction *> &actions, const QString &caption)
{
    for (QAction *action : actions) {
        if (WithoutAmpersands(action->text()) == WithoutAmpersands(caption))
            return action;
        if (action->menu())
            if (QAction *found = FindIn(action->menu()->actions(), caption))
                return found;
    }
    return nullptr;
}

} // namespace

QString WithoutAmpersands(QString caption)
{
    // The caption is taken by value, so removing the mnemonic marks changes only the copy, e.g. "
    // &Reports... " gives "Reports...".
    return caption.remove(u'&').trimmed();
}

// Items given no action stay in the menu but are disabled; this is how entries with no handler,
// such as Open > Audit Folder, appear. The connection has this window as context, so it ends when
// the window is destroyed.
QAction *TMainWindow::AddItem(QMenu *menu, const QString &caption, const std::function<void()> &action)
{
    QAction *item = menu->addAction(caption);
    if (action)
        connect(item, &QAction::triggered, this, action);
    else
        item->setEnabled(false);
    return item;
}

// Searches the menu bar first and then the main toolbar, so when a caption is in both, the menu
// item is returned. m_mainToolBar is dereferenced, so CreateToolBar must have run.
QAction *TMainWindow::FindAction(const QString &caption) const
{
    if (QAction *found = FindIn(menuBar()->actions(), caption))
        return found;
    return FindIn(m_mainToolBar->actions(), caption);
}

// Builds the File, View, Tools, Set Up and Help menus. Actions that need an open audit go into
// m_folderActions, which UpdateMenuStates switches. Set Up items and Customize Help go into
// m_configurationActions.
void TMainWindow::CreateMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    QMenu *newMenu = file->addMenu(QStringLiteral("New"));
    AddItem(newMenu, QStringLiteral("Audit Folder"), [this] { NewAuditFolder(); });
    // New > Audit Folder is kept out of m_folderActions so a folder can be created while none is
    // open.
    m_folderActions << AddItem(newMenu, QStringLiteral("Schedule"), [this] { NewSchedule(); });
    for (const char *caption : {"Document", "Form", "Worksheet"})
        AddItem(newMenu, QLatin1String(caption));
    m_folderActions << AddItem(newMenu, QStringLiteral("Tax Credit Schedule"),
                               [this] { NewPenaltyFile(TNewPenaltyKind::TaxPaid); })
                    << AddItem(newMenu, QStringLiteral("Local Penalty Schedule"),
                               [this] { NewPenaltyFile(TNewPenaltyKind::FilingDetail); })
                    << AddItem(newMenu, QStringLiteral("Other Non-LM File"), [this] { AttachFile(); })
                    << AddItem(newMenu, QStringLiteral("Attachment"), [this] { AttachFile(); });
    QMenu *open = file->addMenu(QStringLiteral("Open"));
    AddItem(open, QStringLiteral("Audit Folder"));
    // Each Open entry passes its file group's code to SelectGroupOfOpenFolder; Audit Folder and
    // Attachment get no handler.
    m_folderActions << AddItem(open, QStringLiteral("Schedule"), [this] { SelectGroupOfOpenFolder(kSchedulesGroup); })
                    << AddItem(open, QStringLiteral("Document"), [this] { SelectGroupOfOpenFolder(kDocumentsGroup); })
                    << AddItem(open, QStringLiteral("Form"), [this] { SelectGroupOfOpenFolder(kFormsGroup); })
                    << AddItem(open, QStringLiteral("Tax Credit Schedule"),
                               [this] { SelectGroupOfOpenFolder(kTaxPaidGroup); })
                    << AddItem(open, QStringLiteral("Filing Detail"),
                               [this] { SelectGroupOfOpenFolder(kFilingDetailGroup); })
                    << AddItem(open, QStringLiteral("Report"), [this] { SelectGroupOfOpenFolder(kReportsGroup); });
    AddItem(open, QStringLiteral("Attachment"));
    file->addSeparator();
    m_folderActions << AddItem(file, QStringLiteral("Print Report.."), [this] { NewReport(); });
    file->addSeparator();
    // Refreshes the folder of the tree's current node. When that node belongs to no folder
    // (FolderNodeOf gives null), the current audit's folder node is used instead.
    AddItem(file, QStringLiteral("Refresh Audit Folder"), [this] {
        TAuditTree *tree = m_explorer->AuditTree();
        QTreeWidgetItem *node = tree->FolderNodeOf(tree->currentItem());
        RefreshFolderOf(node ? node : tree->FolderNode(CurrentAudit()));
    });
    AddItem(file, QStringLiteral("Refresh All Folders"), [this] { RefreshAll(); });
    file->addSeparator();
    AddItem(file, QStringLiteral("E&xit"), [this] { close(); });
    // File and View recompute their enabled states each time they are about to show, since an
    // audit can be opened or closed between showings.
    connect(file, &QMenu::aboutToShow, this, &TMainWindow::UpdateMenuStates);

    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    QMenu *toolbars = view->addMenu(QStringLiteral("&Toolbars"));
    // Buttons, Text Labels and Explorer Bar start checked, which matches the visible toolbar with
    // text labels and the visible explorer.
    m_buttonsAction = toolbars->addAction(QStringLiteral("&Buttons"));
    m_buttonsAction->setCheckable(true);
    m_buttonsAction->setChecked(true);
    m_textLabelsAction = toolbars->addAction(QStringLiteral("&Text Labels"));
    m_textLabelsAction->setCheckable(true);
    m_textLabelsAction->setChecked(true);
    m_explorerBarAction = toolbars->addAction(QStringLiteral("E&xplorer Bar"));
    m_explorerBarAction->setCheckable(true);
    m_explorerBarAction->setChecked(true);
    m_autoHideAction = toolbars->addAction(QStringLiteral("Auto Hide"));
    m_autoHideAction->setCheckable(true);
    // Hiding the buttons also disables Text Labels. m_activeToolBar is null-checked because it is
    // set only at the end of CreateToolBar.
    connect(m_buttonsAction, &QAction::toggled, this, [this](bool on) {
        if (m_activeToolBar)
            m_activeToolBar->setVisible(on);
        m_textLabelsAction->setEnabled(on);
    });
    connect(m_textLabelsAction, &QAction::toggled, this, [this](bool on) {
        if (m_activeToolBar)
            m_activeToolBar->setToolButtonStyle(on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    });
    connect(m_explorerBarAction, &QAction::toggled, this, [this](bool on) { m_explorer->setVisible(on); });
    view->addSeparator();
    m_folderActions << AddItem(view, QStringLiteral("Taxpayer &Information"), [this] { ShowTaxpayerPage(); })
                    << AddItem(view, QStringLiteral("Filing Details/&Penalties"),
                               [this] { SelectGroupOfOpenFolder(kFilingDetailGroup); })
                    << AddItem(view, QStringLiteral("&Reports..."), [this] { SelectGroupOfOpenFolder(kReportsGroup); })
                    << AddItem(view, QStringLiteral("&Schedules"), [this] { ShowScheduleEditor(); });
    AddItem(view, QStringLiteral("&Forms"));
    AddItem(view, QStringLiteral("&Documents"));
    view->addSeparator();
    AddItem(view, QStringLiteral("Ta&xpayers On File..."));
    connect(view, &QMenu::aboutToShow, this, &TMainWindow::UpdateMenuStates);

    QMenu *tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    m_folderActions << AddItem(tools, QStringLiteral("&Report Generator"), [this] { NewReport(); });
    // The Calculator item is enabled each time Tools opens, and only when a calculator is found on
    // PATH at that moment.
    QAction *calculator = AddItem(tools, QStringLiteral("&Calculator"), [this] { RunCalculator(); });
    AddItem(tools, QStringLiteral("&Interest Calculator"), [this] { InterestCalculator().Execute(); });
    AddItem(tools, QStringLiteral("Statistical Calculator"));
    AddItem(tools, QStringLiteral("&Print Tax Table"));
    m_corvaleAction = AddItem(tools, QStringLiteral("Import Corvale Tax Rate Table..."));
    m_corvaleAction->setVisible(false);
    connect(tools, &QMenu::aboutToShow, this, [calculator] { calculator->setEnabled(!CalculatorProgram().isEmpty()); });

    QMenu *setUp = menuBar()->addMenu(QStringLiteral("Set &Up"));
    // Each Set Up entry carries the configuration tab it opens.
    const std::pair<const char *, int> setUpItems[] = {
        {"&District...", DistrictTab}, {"&User...", UserTab}, {"&Update...", UpdateTab}, {"&Mirror...", MirrorTab},
        {"&Editor Preferences...", EditorTab}, {"&Report Settings...", ReportsTab}, {"&Options...", OptionsTab},
    };
    for (const auto &[caption, tab] : setUpItems)
        m_configurationActions << AddItem(setUp, QLatin1String(caption), [this, tab = tab] {
            // While no opener is set, choosing the item does nothing.
            if (m_configurationOpener)
                m_configurationOpener(tab);
        });

    m_helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    AddItem(m_helpMenu, QStringLiteral("Levymarch Online Help (Web)..."), [] { OpenHelpTarget(OnlineHelpAddress()); });
    AddItem(m_helpMenu, QStringLiteral("Levymarch &Help"), [] { OpenHelpTarget(HelpFile()); });
    AddItem(m_helpMenu, QStringLiteral("Help Manual - PDF Format"), [] { OpenHelpTarget(HelpManual()); });
    AddItem(m_helpMenu, QStringLiteral("&Aldmere Home Page"), [] { OpenHelpTarget(HomePageAddress()); });
    m_helpMenu->addSeparator();
    AddItem(m_helpMenu, QStringLiteral("Connect to Remote Support..."));
    AddItem(m_helpMenu, QStringLiteral("Disconnect Remote Support"));
    // Customize Help is also the anchor above which FillHelpMenu inserts the custom help entries.
    m_customizeHelpAction = AddItem(m_helpMenu, QStringLiteral("&Customize Help..."), [this] {
        if (m_configurationOpener)
            m_configurationOpener(HelpTab);
    });
    m_configurationActions << m_customizeHelpAction;
    AddItem(m_helpMenu, QStringLiteral("&About..."), [this] { ShowAbout(); });
    // FillHelpMenu runs each time Help is about to show, so the file checks and the custom entries
    // are redone on every opening.
    connect(m_helpMenu, &QMenu::aboutToShow, this, &TMainWindow::FillHelpMenu);

    // Every Set Up item and Customize Help starts disabled, even though each has a handler.
    for (QAction *action : std::as_const(m_configurationActions))
        action->setEnabled(false);
}

// Builds the fixed top toolbar from a table. Taxpayer and New Report have their own handlers,
// buttons with a group code select that file group of the open folder, and the rest are disabled.
// FindAction and the View toggles rely on the members set here.
void TMainWindow::CreateToolBar()
{
    m_mainToolBar = new QToolBar(QStringLiteral("Main"), this);
    m_mainToolBar->setObjectName(QStringLiteral("MainToolBar"));
    m_mainToolBar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, m_mainToolBar);
    struct TButton
    {
        const char *caption;
        const char *hint;
        TShellIcon icon;
        int groupCode; // 0: the button has no action (shown disabled)
    };
    const TButton buttons[] = {
        {"Select Audit", "Select Audit", TShellIcon::AuditFolder, 0},
        {"Read Floppy", "Copy Audit From Floppy", TShellIcon::Open, 0},
        {"Taxpayer", "Taxpayer Information", TShellIcon::File, 0},
        {"Schedules", "Edit Schedules", TShellIcon::Schedule, kSchedulesGroup},
        {"Penalties", "Edit Penalties", TShellIcon::Schedule, kFilingDetailGroup},
        {"Credits", "Edit Tax Credits", TShellIcon::Schedule, kTaxPaidGroup},
        {"Forms", "Edit Forms", TShellIcon::Document, kFormsGroup},
        {"Documents", "Edit Documents", TShellIcon::Document, kDocumentsGroup},
        {"Reports", "View Reports", TShellIcon::Report, kReportsGroup},
        {"New Report", "Generate Report", TShellIcon::New, 0},
    };
    for (const TButton &button : buttons) {
        QAction *action = m_mainToolBar->addAction(ShellIcon(button.icon), QLatin1String(button.caption));
        action->setToolTip(QLatin1String(button.hint));
        // Captions are checked before groupCode because Taxpayer and New Report have group code 0
        // yet do have actions. By contrast, "Select Audit" falls through to the disabled case.
        if (QLatin1String(button.caption) == u"New Report") {
            connect(action, &QAction::triggered, this, &TMainWindow::NewReport);
            m_folderActions << action;
            continue;
        }
        if (QLatin1String(button.caption) == u"Taxpayer") {
            connect(action, &QAction::triggered, this, &TMainWindow::ShowTaxpayerPage);
            m_folderActions << action;
            continue;
        }
        if (button.groupCode == 0) {
            action->setEnabled(false);
            continue;
        }
        const int groupCode = button.groupCode;
        connect(action, &QAction::triggered, this, [this, groupCode] { SelectGroupOfOpenFolder(groupCode); });
        m_folderActions << action;
    }
    // Matches the checked default of the Text Labels toggle.
    m_mainToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_activeToolBar = m_mainToolBar;
    // Applies the initial enabled states, so folder buttons start disabled while no audit is open.
    UpdateMenuStates();
}

// Enables every action in m_folderActions while an audit is current and disables them otherwise.
// For example, with no audit, Print Report.. and the Schedules button are greyed.
void TMainWindow::UpdateMenuStates()
{
    const bool open = CurrentAudit() != nullptr;
    for (QAction *action : std::as_const(m_folderActions))
        action->setEnabled(open);
}

void TMainWindow::FillHelpMenu()
{
    UpdateMenuStates();
    // FindAction looks these items up by caption, so renaming either menu item also means changing
    // these strings.
    FindAction(QStringLiteral("Levymarch &Help"))->setEnabled(!HelpFile().isEmpty());
    FindAction(QStringLiteral("Help Manual - PDF Format"))->setEnabled(HelpTargetUrl(HelpManual()).isValid());
    // The previous custom entries and their separators are removed and deleted before the rebuild,
    // so repeated openings do not stack duplicates.
    for (QAction *action : std::as_const(m_customHelpActions)) {
        m_helpMenu->removeAction(action);
        delete action;
    }
    m_customHelpActions.clear();
    if (!Configuration().IsChecked(QStringLiteral("UseCustomHelp")))
        return;
    QList<QAction *> items;
    for (const TConfiguration::THelpItem &item : Configuration().HelpItems()) {
        // Blank captions are skipped. The command is copied into the lambda so the action does not
        // depend on the configuration's list.
        if (item.caption.trimmed().isEmpty())
            continue;
        auto *action = new QAction(item.caption, m_helpMenu);
        const QString command = item.command;
        connect(action, &QAction::triggered, this, [command] { OpenHelpTarget(command); });
        items << action;
    }
    // Both separators are added even when items is empty.
    auto *before = new QAction(m_helpMenu);
    before->setSeparator(true);
    auto *after = new QAction(m_helpMenu);
    after->setSeparator(true);
    m_customHelpActions << before << items << after;
    // Inserted just above Customize Help, in this order: separator, items, separator.
    m_helpMenu->insertActions(m_customizeHelpAction, m_customHelpActions);
}

void TMainWindow::ShowAbout()
{
    QMessageBox box(this);
    box.setWindowTitle(QStringLiteral("About Levymarch 4"));
    box.setIconPixmap(TSplash::Picture(ProgramVersion()).scaledToWidth(230, Qt::SmoothTransformation));
    // Builds the text from ProgramVersion and the configuration value ExeDate.
    box.setText(QStringLiteral("Program version: ") + ProgramVersion() + QStringLiteral(" (Build ")
                + Configuration().Value(QStringLiteral("ExeDate")) + QStringLiteral(")\n")
                + QStringLiteral("Proxy support enabled."));
    box.exec();
}

void TMainWindow::RunCalculator()
{
    const QString program = CalculatorProgram();
    // The calculator is looked up again at click time. The same error is shown when none is on
    // PATH and when startDetached fails.
    if (program.isEmpty() || !QProcess::startDetached(program, {}))
        ShowError(QStringLiteral("No calculator program was found on this computer."));
}

TNewPenaltyDlg &TMainWindow::NewPenaltyDialog()
{
    // Created on first use with this window as its Qt parent, which deletes it with the window;
    // later calls reuse the same dialog.
    if (!m_newPenaltyDlg)
        m_newPenaltyDlg = new TNewPenaltyDlg(this);
    return *m_newPenaltyDlg;
}

TPICalculatorForm &TMainWindow::InterestCalculator()
{
    if (!m_interestCalculator)
        m_interestCalculator = new TPICalculatorForm(this);
    return *m_interestCalculator;
}

TReportGenCommand &TMainWindow::ReportGeneration()
{
    // Owned by a unique_ptr rather than a Qt parent. On first use, its report-setup hook is wired
    // to open the Reports configuration tab when an opener is set.
    if (!m_reportGeneration) {
        m_reportGeneration = std::make_unique<TReportGenCommand>(this);
        m_reportGeneration->SetReportSetupOpener([this] {
            if (m_configurationOpener)
                m_configurationOpener(ReportsTab);
        });
    }
    return *m_reportGeneration;
}

void TMainWindow::NewReport()
{
    if (TAudit *audit = CurrentAudit())
        ReportGeneration().Run(*audit);
}

void TMainWindow::NewPenaltyFile(TNewPenaltyKind kind)
{
    TAudit *audit = CurrentAudit();
    if (!audit)
        return;
    // An empty path from the dialog ends the method with nothing refreshed or opened.
    const QString path = NewPenaltyDialog().Execute(kind, *audit);
    if (path.isEmpty())
        return;
    TAuditTree *tree = m_explorer->AuditTree();
    QTreeWidgetItem *folderNode = tree->FolderNode(audit);
    // The folder must be refreshed before FileNode is called, since the new file has no node until
    // the folder is rebuilt.
    tree->RefreshFolder(folderNode);
    if (QTreeWidgetItem *fileNode = tree->FileNode(folderNode, path))
        tree->setCurrentItem(fileNode);
    // The explorer is hidden only when opening the file succeeded.
    if (OpenFileByKind(path, FileKindOf(path)))
        HideExplorerAfterOpening();
}

void TMainWindow::NewSchedule()
{
    if (!CurrentAudit())
        return;
    // The chosen template is opened as fkScheduleTemplate, and the explorer is hidden only when
    // that succeeds.
    const QString path = ChooseScheduleTemplate(m_dialogRunner, this);
    if (!path.isEmpty() && OpenFileByKind(path, fkScheduleTemplate))
        HideExplorerAfterOpening();
}

void TMainWindow::ShowAuditTreeMenu(const QPoint &position)
{
    TAuditTree *tree = m_explorer->AuditTree();
    QTreeWidgetItem *item = tree->itemAt(position);
    // A right-click on empty space shows no menu.
    if (!item)
        return;
    // The clicked node is made current before the menu runs, so handlers that read the tree's
    // current item see it.
    tree->setCurrentItem(item);
    QMenu *menu = AuditTreeMenu(item);
    menu->exec(tree->viewport()->mapToGlobal(position));
    // The menu is freed with deleteLater after exec has returned, not while it may still be
    // handling its own events.
    menu->deleteLater();
}

// Builds a menu that depends on the node's level. Group level gets Refresh All; folder level gets
// refresh, close and backup deletion; file groups get New...; files get delete, rename and maybe
// import. Disabled common entries follow a separator. The caller owns the returned menu.
QMenu *TMainWindow::AuditTreeMenu(QTreeWidgetItem *item)
{
    auto *menu = new QMenu(this);
    TAuditTree *tree = m_explorer->AuditTree();
    const int level = TAuditTree::Level(item);
    if (level == TAuditTree::GroupLevel)
        AddItem(menu, QStringLiteral("Refresh All"), [this] { RefreshAll(); });
    if (level == TAuditTree::FolderLevel) {
        // The audit pointer is captured rather than the node, and its folder node is looked up
        // again at click time.
        TAudit *audit = tree->AuditOf(item);
        AddItem(menu, QStringLiteral("&Refresh"),
                [this, audit] { RefreshFolderOf(m_explorer->AuditTree()->FolderNode(audit)); });
        AddItem(menu, QStringLiteral("Close All"), [this] { CloseOpenFolder(); });
        AddItem(menu, QStringLiteral("&Delete Backup Files"), [this, audit] {
            audit->DeleteBackupFiles();
            RefreshFolderOf(m_explorer->AuditTree()->FolderNode(audit));
        });
    }
    if (level == TAuditTree::FileGroupLevel && TAuditTree::GroupCodeOf(item) != kPdfGroup) {
        const int groupCode = TAuditTree::GroupCodeOf(item);
        // Attaching works only in the current audit. For another audit's Attachments group, the
        // code falls through to the disabled New... below.
        if (groupCode == kAttachmentsGroup && tree->AuditOf(item) == CurrentAudit()) {
            AddItem(menu, QStringLiteral("New..."), [this] { AttachFile(); });
        } else if (groupCode == kFilingDetailGroup || groupCode == kTaxPaidGroup) {
            TAudit *audit = tree->AuditOf(item);
            const TNewPenaltyKind kind =
                groupCode == kTaxPaidGroup ? TNewPenaltyKind::TaxPaid : TNewPenaltyKind::FilingDetail;
            // The audit's folder is activated first because NewPenaltyFile works on CurrentAudit.
            // If activation fails, nothing is created.
            AddItem(menu, QStringLiteral("New..."), [this, audit, kind] {
                if (ActivateFolderNode(m_explorer->AuditTree()->FolderNode(audit)))
                    NewPenaltyFile(kind);
            });
        } else {
            AddItem(menu, QStringLiteral("New..."));
        }
    }
    if (level == TAuditTree::FileLevel) {
        // The node may be rebuilt while the menu is up (a timed save): its folder and path are kept.
        TAudit *audit = tree->AuditOf(item);
        const QString path = TAuditTree::FilePathOf(item);
        AddItem(menu, QStringLiteral("Delete File"), [this, audit, path] { DeleteFileNode(audit, path); });
        AddItem(menu, QStringLiteral("Rename File"), [this, audit, path] { RenameFileNode(audit, path); });
        static const QStringList importable{QStringLiteral("TXT"), QStringLiteral("CSV"), QStringLiteral("WK1"),
                                            QStringLiteral("DBF"), QStringLiteral("MDB"), QStringLiteral("XLS"),
                                            QStringLiteral("WB1"), QStringLiteral("WB2"), QStringLiteral("WB3")};
        // The suffix is compared in upper case, so both data.csv and DATA.CSV get Import File..; a
        // file with no suffix never matches.
        if (importable.contains(QFileInfo(TAuditTree::FilePathOf(item)).suffix().toUpper()))
            AddItem(menu, QStringLiteral("Import File.."), [this, audit, path] { ImportFileNode(audit, path); });
    }
    menu->addSeparator();
    // These common entries have no handler and always show disabled.
    for (const char *caption : {"E-Mail Audit", "Close File", "E-Mail File", "Compress Audit"})
        AddItem(menu, QLatin1String(caption));
    return menu;
}

} // namespace lm
