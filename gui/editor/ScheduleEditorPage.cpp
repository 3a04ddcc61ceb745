/*
 * Hosts open schedules as tabs over one shared TScheduleGrid inside a workbench page. m_documents
 * owns the schedules, and tab i always shows document i. Switching tabs rebinds the grid through
 * TabChanged, while the grid's StatusChanged signal drives the tab's modified mark, the status
 * panels and command enabling. Commands that need a bound schedule are collected in
 * m_scheduleCommands and enabled together by UpdateCommands. File choosers and dialogs go through
 * replaceable askers and a dialog runner, and most commands close the grid's cell editor before
 * they change, save or close a schedule.
 */
#include "editor/ScheduleEditorPage.h"

#include "audit/Audit.h"
#include "common/FileDialogs.h"
#include "common/IniFile.h"
#include "common/Messages.h"
#include "common/ProgramFolders.h"
#include "common/WorkbenchHost.h"
#include "editor/ColPropertyDlg.h"
#include "editor/EntryCheck.h"
#include "editor/ScheduleGrid.h"
#include "editor/SchedulePropDlg.h"
#include "editor/TemplateListDlg.h"
#include "schedule/Schedule.h"
#include "schedule/SystemTables.h"
#include "shell/Configuration.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace lm {

namespace {

// Section and key in the program INI that hold the Wrap Text Columns choice as Y or N.
const QString kSettingsSection = QStringLiteral("EditForm");
const QString kWrapTextKey = QStringLiteral("Wrap Text");

// Reads the INI afresh on each call; a missing key falls back to N, and any value other than
// exactly Y means wrap is off.
bool WrapTextSetting()
{
    TIniFile ini;
    ini.Load(ProgramIniPath());
    return ini.Value(kSettingsSection, kWrapTextKey, QStringLiteral("N")) == u"Y";
}

void StoreWrapTextSetting(bool on)
{
    TIniFile ini;
    // An INI that cannot be read is not written over with one value.
    if (ini.Load(ProgramIniPath()) == TIniFile::TLoad::Unreadable)
        return;
    ini.SetValue(kSettingsSection, kWrapTextKey, on ? QStringLiteral("Y") : QStringLiteral("N"));
    ini.Save(ProgramIniPath());
}

} // namespace

// The exporter is given a lambda that reads m_saveFileAsker when it runs, so a later
// SetSaveFileAsker also changes how exports ask for a file name.
TScheduleEditorPage::TScheduleEditorPage(QWidget *parent)
    : TWorkbenchPage(parent), m_saveFileAsker(AskSaveFileWithDialog), m_openFileAsker(AskOpenFileWithDialog),
      m_importer(this),
      m_exporter(this, [this](const QString &title, const QString &filter, const QString &suffix,
                              const QString &proposed) { return m_saveFileAsker(title, filter, suffix, proposed); })
{
    setObjectName(QStringLiteral("ScheduleEditor"));
    setWindowTitle(QStringLiteral("Schedule Editor "));
    m_tabs = new QTabBar(this);
    m_tabs->setExpanding(false);
    m_tabs->setDocumentMode(true);
    // The one grid that shows whichever tab is current; switching tabs rebinds it rather than
    // making another.
    m_grid = new TScheduleGrid(this);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_statusBar);

    connect(m_tabs, &QTabBar::currentChanged, this, &TScheduleEditorPage::TabChanged);
    // The status, the tab's mark and the commands follow StatusChanged, once per command.
    connect(m_grid, &TScheduleGrid::CellEntered, this, &TScheduleEditorPage::CheckEnteredCell);
    // A move of the current cell changes only the status texts, not the tab mark or the commands.
    connect(m_grid, &TScheduleGrid::CurrentCellChanged, this, [this] { RefreshStatus(); });
    connect(m_grid, &TScheduleGrid::StatusChanged, this, [this] {
        RefreshTab(CurrentIndex());
        RefreshStatus();
        UpdateCommands();
    });

    // Save As of any document asks through the same replaceable asker, with the schedule filter
    // and the SCD suffix.
    m_documents.SetSaveAsAsker([this](const QString &proposed) {
        return m_saveFileAsker(QStringLiteral("Save As"), QStringLiteral("Schedule Files (*.SCD)"),
                               QStringLiteral("SCD"), proposed);
    });
    // These listeners keep the grid in step with the list: a save of the shown schedule marks its
    // model saved, and a close unbinds the grid from it.
    m_documents.SetSavedListener([this](TScheduleDocument &document) { DocumentSaved(document); });
    m_documents.SetClosingListener([this](TScheduleDocument &document) { DocumentClosing(document); });

    // The menus must exist before the lines below, which read m_wrapTextAction and call
    // UpdateCommands on actions made there.
    BuildMenus();
    BuildToolBar();
    {
        // Blocked so that loading the stored choice does not fire ToggleWrapText, which would
        // write the same value back to the INI.
        const QSignalBlocker blocker(m_wrapTextAction);
        m_wrapTextAction->setChecked(WrapTextSetting());
    }
    // The toggled signal was blocked, so the grid is told the loaded value directly.
    m_grid->SetWrapText(m_wrapTextAction->isChecked());
    // With the editor open F8 reaches the grid, which keeps the caret's place;
    // otherwise the Edit menu's Ditto and Repeat take it.
    m_grid->SetDittoKey(QStringLiteral("F8"));
    // Run with no schedule bound, so every schedule command starts disabled.
    UpdateCommands();
    RefreshStatus();

    RegisterFolderClient(this);
    SetOpenSchedules(this);
    if (IWorkbenchHost *host = WorkbenchHost())
        host->AddEditorWindow(this);
}

TScheduleEditorPage::~TScheduleEditorPage()
{
    UnregisterFolderClient(this);
    SetOpenSchedules(nullptr);
    // The grid goes before the schedules it is bound to.
    m_grid->SetSchedule(nullptr);
}

QList<QMenu *> TScheduleEditorPage::PageMenus() const
{
    return m_menus;
}

QToolBar *TScheduleEditorPage::PageToolBar() const
{
    return m_toolBar;
}

// Always lets the page go; only an open cell edit is closed on the way.
bool TScheduleEditorPage::LeavePage()
{
    if (m_grid->IsEditing())
        m_grid->CloseEditor();
    return true;
}

// ---- menus and tool bar

QAction *TScheduleEditorPage::AddCommand(QMenu *menu, const QString &caption, const QKeySequence &shortcut,
                                         std::function<void()> handler)
{
    // Each command made here joins m_scheduleCommands, so UpdateCommands enables it only while a
    // schedule is bound. Commands that must work without one, such as New, Import and Exit, are
    // added straight to their menu instead.
    auto *action = new QAction(caption, this);
    action->setShortcut(shortcut);
    // Menu shortcuts act while the focus is anywhere in the page, before the grid's own keys.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, std::move(handler));
    // Added to the page as well as to the menu, so its shortcut works from the page whether or not
    // the menu is shown.
    addAction(action);
    menu->addAction(action);
    m_scheduleCommands << action;
    return action;
}

// A disabled placeholder. It is kept out of m_scheduleCommands, so UpdateCommands never enables
// it.
QAction *TScheduleEditorPage::AddUnavailable(QMenu *menu, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setEnabled(false);
    return action;
}

// The submenu itself stays enabled, so its disabled items can still be seen.
QMenu *TScheduleEditorPage::AddUnavailableMenu(QMenu *menu, const QString &caption, const QStringList &items)
{
    QMenu *submenu = menu->addMenu(caption);
    for (const QString &item : items)
        AddUnavailable(submenu, item);
    return submenu;
}

// The order matters: BuildColumnMenu makes m_wrapTextAction and BuildGridPopup makes the split and
// join actions that UpdateCommands uses.
void TScheduleEditorPage::BuildMenus()
{
    BuildFileMenu();
    BuildEditMenu();
    BuildSearchMenu();
    BuildRowMenu();
    BuildColumnMenu();
    BuildGridPopup();
    // Each top menu refreshes its enabling just before it opens, which covers changes that emit no
    // StatusChanged, such as the open audit changing.
    for (QMenu *menu : std::as_const(m_menus))
        connect(menu, &QMenu::aboutToShow, this, &TScheduleEditorPage::UpdateCommands);
}

void TScheduleEditorPage::BuildFileMenu()
{
    auto *menu = new QMenu(QStringLiteral("&File"), this);
    m_menus << menu;
    // New is not a schedule command; UpdateCommands enables it by whether an audit is open.
    m_newAction = menu->addAction(QStringLiteral("&New.."));
    connect(m_newAction, &QAction::triggered, this, [this] { NewFromTemplate(); });
    // The file list of the audit's schedules belongs to the main window's explorer.
    AddUnavailable(menu, QStringLiteral("&Open.."));
    AddCommand(menu, QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SaveCurrent(); });
    AddCommand(menu, QStringLiteral("Save &As.."), QKeySequence(), [this] { SaveCurrentAs(); });
    AddCommand(menu, QStringLiteral("&Close"), QKeySequence(), [this] { CloseCurrent(); });
    AddCommand(menu, QStringLiteral("C&lose All"), QKeySequence(), [this] { CloseAll(); });
    // The Restore submenu is cleared and refilled each time it opens.
    m_restoreMenu = menu->addMenu(QStringLiteral("&Restore"));
    connect(m_restoreMenu, &QMenu::aboutToShow, this, &TScheduleEditorPage::FillRestoreMenu);
    AddCommand(menu, QStringLiteral("Save As &Template..."), QKeySequence(), [this] { SaveCurrentAsTemplate(); });
    menu->addSeparator();
    AddUnavailable(menu, QStringLiteral("&Print..."));
    // Import makes a new tab, so it needs no open schedule.
    QAction *import = menu->addAction(QStringLiteral("&Import..."));
    connect(import, &QAction::triggered, this, [this] { AskAndImportFile(); });
    QMenu *exportMenu = menu->addMenu(QStringLiteral("&Export"));
    // One Export item per kind. Each lambda captures its kind by value, so each item exports its
    // own format.
    for (const TScheduleExporter::TKind kind :
         {TScheduleExporter::Csv, TScheduleExporter::FixedText, TScheduleExporter::Dbf, TScheduleExporter::Wk1,
          TScheduleExporter::Access, TScheduleExporter::Excel})
        AddCommand(exportMenu, TScheduleExporter::Caption(kind), QKeySequence(), [this, kind] { ExportCurrent(kind); });
    AddUnavailable(menu, QStringLiteral("S&ummarize..."));
    AddUnavailable(menu, QStringLiteral("Block Projection..."));
    AddUnavailable(menu, QStringLiteral("Recalculate"));
    menu->addSeparator();
    QAction *exit = menu->addAction(QStringLiteral("E&xit"));
    // Closes the top-level window that holds the page, not only the page.
    connect(exit, &QAction::triggered, this, [this] { window()->close(); });
}

void TScheduleEditorPage::BuildEditMenu()
{
    auto *menu = new QMenu(QStringLiteral("&Edit"), this);
    m_menus << menu;
    m_cellAction = AddCommand(menu, QStringLiteral("Cell"), QKeySequence(), [this] {
        m_grid->setFocus();
        m_grid->OpenEditor();
    });
    // Undo checks CanUndo again when triggered, because the action's enabled state is refreshed
    // only on status changes and when a menu opens; Redo below does the same with CanRedo.
    m_undoAction = AddCommand(menu, QStringLiteral("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] {
        if (m_grid->CanUndo())
            m_grid->Undo();
    });
    m_redoAction = AddCommand(menu, QStringLiteral("Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y), [this] {
        if (m_grid->CanRedo())
            m_grid->Redo();
    });
    menu->addSeparator();
    AddCommand(menu, QStringLiteral("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X), [this] { m_grid->CutToClipboard(); });
    AddCommand(menu, QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] { m_grid->CopyToClipboard(); });
    AddCommand(menu, QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
               [this] { m_grid->PasteFromClipboard(); });
    AddCommand(menu, QStringLiteral("Select All"), QKeySequence(), [this] { m_grid->SelectAll(); });
    menu->addSeparator();
    AddCommand(menu, QStringLiteral("Ditto"), QKeySequence(Qt::Key_F8), [this] { m_grid->Ditto(); });
    AddCommand(menu, QStringLiteral("Repeat"), QKeySequence(Qt::SHIFT | Qt::Key_F8), [this] { m_grid->Repeat(); });
    AddUnavailable(menu, QStringLiteral("Lookup"));
    AddUnavailable(menu, QStringLiteral("Record View"));
    menu->addSeparator();
    // Not a schedule command: it starts checked and toggles the grid footer even with no schedule
    // bound.
    QAction *showTotals = menu->addAction(QStringLiteral("Show Totals"));
    showTotals->setCheckable(true);
    showTotals->setChecked(true);
    connect(showTotals, &QAction::toggled, m_grid, &TScheduleGrid::SetFooterVisible);
    AddUnavailable(menu, QStringLiteral("Show Property Bar"));
    AddUnavailable(menu, QStringLiteral("Show Tax Inspector"));
    menu->addSeparator();
    AddCommand(menu, QStringLiteral("Properties..."), QKeySequence(Qt::CTRL | Qt::Key_H),
               [this] { EditCurrentScheduleProperties(); });
}

void TScheduleEditorPage::BuildSearchMenu()
{
    auto *menu = new QMenu(QStringLiteral("&Search"), this);
    m_menus << menu;
    AddCommand(menu, QStringLiteral("Find in Column..."), QKeySequence(Qt::CTRL | Qt::Key_F),
               [this] { m_grid->ShowFind(); });
    AddCommand(menu, QStringLiteral("Find Next"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { m_grid->FindNext(); });
    AddCommand(menu, QStringLiteral("Find and Replace..."), QKeySequence(Qt::CTRL | Qt::Key_R),
               [this] { m_grid->ShowReplace(); });
    AddCommand(menu, QStringLiteral("Goto Row..."), QKeySequence(Qt::CTRL | Qt::Key_G),
               [this] { m_grid->GotoRowPrompt(); });
    AddUnavailable(menu, QStringLiteral("Select Contiguous Like Values"));
}

void TScheduleEditorPage::BuildRowMenu()
{
    auto *menu = new QMenu(QStringLiteral("&Row"), this);
    m_menus << menu;
    AddCommand(menu, QStringLiteral("Insert Row"), QKeySequence(Qt::CTRL | Qt::Key_Insert),
               [this] { m_grid->InsertRowBeforeCurrent(); });
    AddCommand(menu, QStringLiteral("Append Row"), QKeySequence(Qt::Key_Insert), [this] { m_grid->InsertRowAtEnd(); });
    AddCommand(menu, QStringLiteral("Move Row"), QKeySequence(), [this] { m_grid->MoveRowPrompt(); });
    // Deleting rows goes through the page so the editor is closed before the model changes.
    AddCommand(menu, QStringLiteral("Delete Row(s)"), QKeySequence(), [this] { DeleteSelectedRows(); });
    AddCommand(menu, QStringLiteral("Redline Row(s)"), QKeySequence(Qt::CTRL | Qt::Key_K),
               [this] { m_grid->ToggleRedlineSelection(); });
    menu->addSeparator();
    AddUnavailable(menu, QStringLiteral("Add Blank Rows"));
    AddUnavailable(menu, QStringLiteral("Remove Blank Rows"));
    AddUnavailableMenu(menu, QStringLiteral("Group "),
                       {QStringLiteral("Redlined Rows"), QStringLiteral("Highlighted Rows"),
                        QStringLiteral("Annotated Rows")});
    const QStringList moveTargets = {QStringLiteral("LM &Swap File"), QStringLiteral("&New Schedule"),
                                     QStringLiteral("&Clipboard")};
    AddUnavailableMenu(menu, QStringLiteral("Cut Rows To"), moveTargets);
    AddUnavailableMenu(menu, QStringLiteral("Copy Rows To"), moveTargets);
    const QStringList pasteSources = {QStringLiteral("LM &Swap File"), QStringLiteral("&Clipboard"),
                                      QStringLiteral("&File...")};
    AddUnavailableMenu(menu, QStringLiteral("Paste Rows From"), pasteSources);
    AddUnavailableMenu(menu, QStringLiteral("Paste Rows to Bottom"), pasteSources);
    menu->addSeparator();
    // Ctrl+A is taken by Annotate; Select All has no shortcut.
    AddCommand(menu, QStringLiteral("Annotate"), QKeySequence(Qt::CTRL | Qt::Key_A), [this] { m_grid->ShowAnnotation(); });
    QMenu *highlight = menu->addMenu(QStringLiteral("Highlight"));
    // Each entry pairs a caption with the index passed to SetHighlightSelection and the digit used
    // with Ctrl. These follow different orders: Red sends index 4 on Ctrl+2, and Blue sends 2 on
    // Ctrl+4.
    const struct
    {
        const char *caption;
        int index;
        Qt::Key key;
    } colours[] = {{"None", 0, Qt::Key_0}, {"Yellow", 1, Qt::Key_1}, {"Red", 4, Qt::Key_2},
                   {"Blue", 2, Qt::Key_4}, {"Green", 3, Qt::Key_3}};
    for (const auto &colour : colours) {
        // Copied out so the lambda holds an int instead of a reference into this local array,
        // which ends with the function.
        const int index = colour.index;
        AddCommand(highlight, QLatin1String(colour.caption), QKeySequence(Qt::CTRL | colour.key),
                   [this, index] { m_grid->SetHighlightSelection(index); });
    }
    AddUnavailable(menu, QStringLiteral("Show Tax Inspector"));
}

void TScheduleEditorPage::BuildColumnMenu()
{
    auto *menu = new QMenu(QStringLiteral("&Column"), this);
    m_menus << menu;
    AddCommand(menu, QStringLiteral("New Column..."), QKeySequence(Qt::CTRL | Qt::Key_I), [this] { m_grid->NewColumn(); });
    AddCommand(menu, QStringLiteral("Duplicate Column"), QKeySequence(), [this] { m_grid->DuplicateColumn(); });
    AddCommand(menu, QStringLiteral("Move Column..."), QKeySequence(), [this] { m_grid->MoveColumnPrompt(); });
    AddCommand(menu, QStringLiteral("Delete Column(s)"), QKeySequence(), [this] { DeleteSelectedColumns(); });
    menu->addSeparator();
    AddUnavailable(menu, QStringLiteral("&Hide Column"));
    AddUnavailable(menu, QStringLiteral("&Unhide Column"));
    AddUnavailable(menu, QStringLiteral("Protect Column (Read Only)"));
    AddUnavailable(menu, QStringLiteral("Unprotect Column "));
    menu->addSeparator();
    AddCommand(menu, QStringLiteral("Size Column to Fit"), QKeySequence(), [this] { SizeSelectedColumns(); });
    AddCommand(menu, QStringLiteral("Size All Columns"), QKeySequence(Qt::CTRL | Qt::Key_W),
               [this] { m_grid->SizeAllColumns(); });
    // Not made by AddCommand, so it stays enabled without a schedule. It reacts to toggled, so
    // setChecked fires it as well, which is why the constructor blocks its signals.
    m_wrapTextAction = menu->addAction(QStringLiteral("Wrap Text Columns"));
    m_wrapTextAction->setCheckable(true);
    connect(m_wrapTextAction, &QAction::toggled, this, &TScheduleEditorPage::ToggleWrapText);
    menu->addSeparator();
    // Fill Down runs only after the user confirms.
    AddCommand(menu, QStringLiteral("Fill Down"), QKeySequence(Qt::CTRL | Qt::Key_D), [this] { AskFillDown(); });
    AddCommand(menu, QStringLiteral("Insert Se&quence Numbers"), QKeySequence(Qt::CTRL | Qt::Key_Q),
               [this] { m_grid->InsertSequenceNumbers(); });
    AddUnavailable(menu, QStringLiteral("Insert Audit Periods"));
    QMenu *convert = menu->addMenu(QStringLiteral("Con&vert Case"));
    AddCommand(convert, QStringLiteral("To Uppercase"), QKeySequence(), [this] { m_grid->ConvertCase(TCaseMode::Upper); });
    AddCommand(convert, QStringLiteral("To Lowercase"), QKeySequence(), [this] { m_grid->ConvertCase(TCaseMode::Lower); });
    AddCommand(convert, QStringLiteral("Capitalize Words"), QKeySequence(),
               [this] { m_grid->ConvertCase(TCaseMode::Capitalize); });
    menu->addSeparator();
    AddUnavailable(menu, QStringLiteral("Calculate"));
    AddUnavailable(menu, QStringLiteral("Show Total"));
    AddCommand(menu, QStringLiteral("Sort..."), QKeySequence(Qt::Key_F7), [this] { m_grid->SortPrompt(); });
    AddCommand(menu, QStringLiteral("Properties..."), QKeySequence(Qt::CTRL | Qt::Key_P),
               [this] { m_grid->EditColumnProperties(); });
}

void TScheduleEditorPage::BuildGridPopup()
{
    m_gridPopup = new QMenu(this);
    QMenu *menu = m_gridPopup;
    // The Column menu's items own these keys; the pop-up only shows them, so that a key has one action.
    const auto withKeys = [](const QString &caption, const QKeySequence &keys) {
        return caption + u'\t' + keys.toString(QKeySequence::NativeText);
    };
    menu->addAction(withKeys(QStringLiteral("Properties"), QKeySequence(Qt::CTRL | Qt::Key_P)), this,
                    [this] { m_grid->EditColumnProperties(); });
    menu->addAction(withKeys(QStringLiteral("New Column"), QKeySequence(Qt::CTRL | Qt::Key_I)), this,
                    [this] { m_grid->NewColumn(); });
    menu->addAction(QStringLiteral("Duplicate Column"), this, [this] { m_grid->DuplicateColumn(); });
    QMenu *remove = menu->addMenu(QStringLiteral("&Delete"));
    // Closes the editor, then passes the whole selection rectangle to the model's cell deletion.
    remove->addAction(QStringLiteral("Ce&lls"), this, [this] {
        m_grid->CloseEditor();
        m_grid->Model().DeleteGridCells(m_grid->Model().Selection());
    });
    remove->addAction(QStringLiteral("&Column(s)"), this, [this] { DeleteSelectedColumns(); });
    remove->addAction(QStringLiteral("&Row(s)"), this, [this] { DeleteSelectedRows(); });
    menu->addAction(QStringLiteral("&Fill Down"), this, [this] { AskFillDown(); });
    menu->addAction(QStringLiteral("&Trim Spaces"), this, [this] { m_grid->TrimColumn(); });
    // Kept as members so that UpdateCommands can enable Split by the current column's type and
    // Join by the selection's width.
    m_splitAction = menu->addAction(QStringLiteral("&Split Column"), this, [this] { m_grid->SplitColumn(); });
    m_joinAction = menu->addAction(QStringLiteral("&Join Columns"), this, [this] { m_grid->JoinColumns(); });
    menu->addSeparator();
    AddUnavailableMenu(menu, QStringLiteral("Cu&t"),
                       {QStringLiteral("LM &Swap File"), QStringLiteral("&New Schedule"), QStringLiteral("&Clipboard")});
    AddUnavailableMenu(menu, QStringLiteral("&Copy "),
                       {QStringLiteral("LM &Swap Fille"), QStringLiteral("&New Schedule"), QStringLiteral("&Clipboard")});
    const QStringList pasteSources = {QStringLiteral("LM &Swap File"), QStringLiteral("&Clipboard"),
                                      QStringLiteral("&File...")};
    AddUnavailableMenu(menu, QStringLiteral("&Paste"), pasteSources);
    AddUnavailableMenu(menu, QStringLiteral("Paste Rows to Bottom"), pasteSources);
    menu->addSeparator();
    AddUnavailable(menu, QStringLiteral("&Hide Column"));
    AddUnavailable(menu, QStringLiteral("&Unhide Column"));
    AddUnavailable(menu, QStringLiteral("Select Like Values (Contiguous)"));
    menu->addAction(QStringLiteral("Select All"), this, [this] { m_grid->SelectAll(); });

    connect(menu, &QMenu::aboutToShow, this, &TScheduleEditorPage::UpdateCommands);
    // Pop-up items are not schedule commands; instead the pop-up opens only while a schedule is
    // bound.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The grid reports the position relative to its viewport, so it is mapped from there to
        // screen coordinates.
        if (m_grid->Schedule())
            m_gridPopup->popup(m_grid->viewport()->mapToGlobal(pos));
    });
}

void TScheduleEditorPage::BuildToolBar()
{
    m_toolBar = new QToolBar(QStringLiteral("Schedule Editor"), this);
    // Built hidden; PageToolBar hands it to the host.
    m_toolBar->hide();
    // A null handler makes a disabled button that is kept out of m_scheduleCommands; a real
    // handler makes the button a schedule command.
    const auto addButton = [this](const QString &caption, const QString &hint, std::function<void()> handler) {
        QAction *action = m_toolBar->addAction(caption);
        action->setToolTip(hint);
        if (handler) {
            connect(action, &QAction::triggered, this, std::move(handler));
            m_scheduleCommands << action;
        } else {
            action->setEnabled(false);
        }
    };
    // Like the New menu item, enabled by whether an audit is open rather than by a bound schedule.
    m_newButton = m_toolBar->addAction(QStringLiteral("New"));
    m_newButton->setToolTip(QStringLiteral("New Schedule"));
    connect(m_newButton, &QAction::triggered, this, [this] { NewFromTemplate(); });
    // Import always stays enabled, since it opens a new tab.
    QAction *import = m_toolBar->addAction(QStringLiteral("Import"));
    import->setToolTip(QStringLiteral("Import"));
    connect(import, &QAction::triggered, this, [this] { AskAndImportFile(); });
    addButton(QStringLiteral("Open"), QStringLiteral("Open Schedule"), nullptr);
    addButton(QStringLiteral("Save"), QStringLiteral("Save Schedule"), [this] { SaveCurrent(); });
    addButton(QStringLiteral("Save All"), QStringLiteral("Save All Schedules"), [this] { SaveAll(); });
    addButton(QStringLiteral("Close"), QStringLiteral("Close Schedule"), [this] { CloseCurrent(); });
    addButton(QStringLiteral("Close All"), QStringLiteral("Close All Schedules"), [this] { CloseAll(); });
    m_toolBar->addSeparator();
    addButton(QStringLiteral("Print"), QStringLiteral("Print Schedule"), nullptr);
    addButton(QStringLiteral("Append"), QStringLiteral("Append Row"), [this] { m_grid->InsertRowAtEnd(); });
    addButton(QStringLiteral("Insert"), QStringLiteral("Insert Row"), [this] { m_grid->InsertRowBeforeCurrent(); });
    addButton(QStringLiteral("Col Prop"), QStringLiteral("Column Properties"), [this] { m_grid->EditColumnProperties(); });
    addButton(QStringLiteral("Sch Prop"), QStringLiteral("Schedule Properties"), [this] { EditCurrentScheduleProperties(); });
}

// Rebuilt each time it opens from the current document's restore choices; with no current tab the
// menu stays empty.
void TScheduleEditorPage::FillRestoreMenu()
{
    m_restoreMenu->clear();
    const int index = CurrentIndex();
    if (index < 0)
        return;
    for (const TRestoreChoice &choice : m_documents.At(index).RestoreChoices()) {
        const QString file = choice.Path;
        // The path is captured by value, and the current tab is looked up again when the item is
        // chosen rather than taken from fill time.
        m_restoreMenu->addAction(choice.Caption, this, [this, file] {
            const int current = CurrentIndex();
            if (current < 0)
                return;
            m_grid->CloseEditor();
            TScheduleDocument &document = m_documents.At(current);
            // A failed restore leaves the grid, its history and the tab as they were.
            if (!document.RestoreFrom(file))
                return;
            // The schedule was reloaded in place: its undo history belonged to the replaced content.
            m_grid->Model().ClearHistory();
            RefreshTab(current);
            RefreshStatus();
        });
    }
}

// First sets every schedule command by whether a schedule is bound, then narrower rules override
// single actions. The order matters: the later calls on Cell, Undo and Redo overwrite the blanket
// value.
void TScheduleEditorPage::UpdateCommands()
{
    const bool open = m_grid->Schedule() != nullptr;
    for (QAction *action : std::as_const(m_scheduleCommands))
        action->setEnabled(open);
    m_restoreMenu->setEnabled(open);
    m_cellAction->setEnabled(open && !m_grid->IsEditing());
    m_undoAction->setEnabled(open && m_grid->CanUndo());
    m_redoAction->setEnabled(open && m_grid->CanRedo());
    const TSchedule *schedule = m_grid->Schedule();
    const TGridRect selection = m_grid->Model().Selection();
    // The schedule pointer may be null; open short-circuits before it is dereferenced.
    m_splitAction->setEnabled(open && schedule->ColumnType(m_grid->Model().CurrentCol()) == ctText);
    // Join needs at least two selected columns: for example, Left 2 and Right 3 enables it, and a
    // single column does not.
    m_joinAction->setEnabled(open && selection.Right > selection.Left);
    // A new schedule goes into the open audit folder.
    m_newAction->setEnabled(CurrentAudit() != nullptr);
    m_newButton->setEnabled(CurrentAudit() != nullptr);
}

// ---- tabs

int TScheduleEditorPage::CurrentIndex() const
{
    // Tabs and documents share indexes. No tab (-1), or a tab beyond the document count, gives -1.
    const int index = m_tabs->currentIndex();
    return index >= 0 && index < m_documents.Count() ? index : -1;
}

int TScheduleEditorPage::AddTab(int index)
{
    // The tab goes in at the document's own index, so tab i shows document i. QTabBar appends
    // instead if the index is past its count, and the position it used is returned.
    const int tab = m_tabs->insertTab(index, m_documents.At(index).Caption());
    RefreshTab(tab);
    return tab;
}

void TScheduleEditorPage::ShowTab(int index)
{
    // setCurrentIndex signals only on a real change, so for the tab that is already current
    // TabChanged is called directly to rebind and refresh.
    if (m_tabs->currentIndex() == index)
        TabChanged(index);
    else
        m_tabs->setCurrentIndex(index);
}

void TScheduleEditorPage::TabChanged(int index)
{
    // An index of -1 or out of range unbinds the grid.
    TSchedule *schedule = index >= 0 && index < m_documents.Count() ? &m_documents.At(index).Schedule() : nullptr;
    // Rebinding only on a real change leaves the editor and preferences alone when the same
    // schedule is shown again. Preferences are applied after SetSchedule.
    if (m_grid->Schedule() != schedule) {
        // What was typed belongs to the schedule the grid still shows.
        if (m_grid->IsEditing())
            m_grid->CloseEditor();
        m_grid->SetSchedule(schedule);
        if (schedule)
            ApplyPreferences();
    }
    if (schedule)
        m_grid->setFocus();
    RefreshStatus();
    UpdateCommands();
    // Tells listeners that the page's commands may have changed.
    emit PageCommandsChanged();
}

void TScheduleEditorPage::RefreshTab(int index)
{
    // Guards against -1 from CurrentIndex and against the tab and document counts differing for a
    // moment while a tab opens or closes.
    if (index < 0 || index >= m_documents.Count() || index >= m_tabs->count())
        return;
    const TScheduleDocument &document = m_documents.At(index);
    // A modified document shows its caption followed by " *", for example "Payroll *".
    m_tabs->setTabText(index, document.Caption() + (document.Modified() ? QStringLiteral(" *") : QString()));
    m_tabs->setTabToolTip(index, document.Path());
}

void TScheduleEditorPage::RefreshTabs()
{
    for (int i = 0; i < m_documents.Count(); ++i)
        RefreshTab(i);
}

void TScheduleEditorPage::RefreshStatus()
{
    // With no schedule bound the list is empty, so every existing panel is blanked but kept.
    const QStringList texts = m_grid->Schedule() ? m_grid->Model().StatusTexts() : QStringList();
    // Panels are only ever added. Within one growth round, the panel made last stretches: going
    // from 0 to 3 texts gives panels 0 and 1 stretch 0 and panel 2 stretch 1.
    while (m_statusPanels.size() < texts.size()) {
        auto *panel = new QLabel(m_statusBar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(m_statusPanels.size()));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setContentsMargins(4, 0, 4, 0);
        m_statusBar->addPermanentWidget(panel, m_statusPanels.size() + 1 == texts.size() ? 1 : 0);
        m_statusPanels << panel;
    }
    for (int i = 0; i < m_statusPanels.size(); ++i)
        m_statusPanels[i]->setText(i < texts.size() ? texts[i] : QString());
}

void TScheduleEditorPage::ApplyPreferences()
{
    const TConfiguration &config = Configuration();
    m_grid->Model().SetUseImpliedDecimal(config.IsChecked(QStringLiteral("UseImpliedDecimal")));
    m_grid->SetUseAutoCompletion(config.IsChecked(QStringLiteral("UseAutoCompletion")));
    QFont font(config.Value(QStringLiteral("EditorFontName")));
    // A missing size falls back to 10 points, and any size is held within 6 to 72, so 100 becomes
    // 72.
    font.setPointSize(qBound(6, config.IntValue(QStringLiteral("EditorFontSize"), 10), 72));
    m_grid->SetGridFont(font);
}

void TScheduleEditorPage::Activate()
{
    IWorkbenchHost *host = WorkbenchHost();
    // With no documents the page does not host itself and sends the user to the explorer view.
    if (m_documents.Count() == 0) {
        if (host)
            host->ShowExplorerView();
        return;
    }
    if (host)
        host->HostPage(this);
    ApplyPreferences();
    m_grid->setFocus();
}

void TScheduleEditorPage::CheckEnteredCell(int col, int row)
{
    if (TSchedule *schedule = m_grid->Schedule()) {
        // An empty text means the entry passes; otherwise the user gets a beep and a warning.
        const QString problem = CheckEntry(*schedule, col, row);
        if (!problem.isEmpty()) {
            QApplication::beep();
            ShowWarning(problem);
        }
    }
}

void TScheduleEditorPage::DocumentSaved(TScheduleDocument &document)
{
    // Only the shown schedule's model is marked saved; other documents are not bound to the grid.
    if (m_grid->Schedule() == &document.Schedule())
        m_grid->Model().MarkSaved();
}

void TScheduleEditorPage::DocumentClosing(TScheduleDocument &document)
{
    // Unbinds the grid while the document still exists, so the grid never points at a closed
    // schedule.
    if (m_grid->Schedule() == &document.Schedule())
        m_grid->SetSchedule(nullptr);
}

void TScheduleEditorPage::AfterFolderFilesChanged()
{
    if (IWorkbenchHost *host = WorkbenchHost())
        host->FolderFilesChanged();
}

// ---- opening

bool TScheduleEditorPage::OpenScheduleAt(const QString &path, int row)
{
    // Open may return the index of a document already open; only an index at or past the old count
    // is new and gets a tab. For example, with two documents open, a match gives 0 or 1, and a new
    // file gives 2.
    const int before = m_documents.Count();
    const int index = m_documents.Open(path);
    if (index < 0)
        return false;
    if (index >= before)
        AddTab(index);
    TSchedule &schedule = m_documents.At(index).Schedule();
    // Binding may give an empty schedule its blank row: that is no change of the user's.
    const bool modified = schedule.Modified();
    ShowTab(index);
    Activate();
    schedule.SetModified(modified);
    // Rows count from 1; 0, or a row beyond the schedule's end, keeps the current cell, and the
    // current column is kept in every case.
    if (row > 0 && row <= schedule.RowCount())
        m_grid->Model().SetCurrentCell(m_grid->Model().CurrentCol(), row);
    RefreshTab(index);
    RefreshStatus();
    AfterFolderFilesChanged();
    return true;
}

bool TScheduleEditorPage::OpenFile(const QString &path)
{
    return OpenScheduleAt(path, 0);
}

bool TScheduleEditorPage::OpenRecovered(const QString &tempPath)
{
    // A recovered file always gets a new tab; its modified flag is not reset here, unlike in
    // OpenScheduleAt.
    const int index = m_documents.OpenRecovered(tempPath);
    if (index < 0)
        return false;
    AddTab(index);
    ShowTab(index);
    Activate();
    RefreshTab(index);
    return true;
}

bool TScheduleEditorPage::HandlesKind(FileKind kind) const
{
    return kind == fkSchedule || kind == fkFilingDetail || kind == fkTaxPaid || kind == fkScheduleTemplate
           || kind == fkSystemTable;
}

const TSchedule *TScheduleEditorPage::OpenSchedule(const QString &path) const
{
    return m_documents.FindOpen(path);
}

bool TScheduleEditorPage::IsFileOpen(const QString &path) const
{
    return m_documents.IndexOf(path) >= 0;
}

bool TScheduleEditorPage::IsFileModified(const QString &path) const
{
    const int index = m_documents.IndexOf(path);
    return index >= 0 && m_documents.At(index).Modified();
}

// ---- saving and closing

void TScheduleEditorPage::SetSaveFileAsker(TSaveFileAsker asker)
{
    m_saveFileAsker = std::move(asker);
}

void TScheduleEditorPage::SetOpenFileAsker(TOpenFileAsker asker)
{
    m_openFileAsker = std::move(asker);
}

void TScheduleEditorPage::SetDialogRunner(TDialogRunner runner)
{
    m_importer.SetDialogRunner(runner);
    m_exporter.SetDialogRunner(runner);
    // The runner is copied into the column editor lambda here and moved into m_dialogRunner only
    // after that; moving it first would leave the lambda an empty runner.
    m_grid->SetColumnDefEditor([this, runner](const TColumnDef &def, TColumnDef &newDef) {
        return EditColumnDef(def, newDef, runner, m_grid);
    });
    m_dialogRunner = std::move(runner);
}

bool TScheduleEditorPage::EditCurrentScheduleProperties()
{
    TSchedule *schedule = m_grid->Schedule();
    if (!schedule)
        return false;
    m_grid->CloseEditor();
    // Returns false when no schedule is bound or the dialog returns false, leaving the grid
    // untouched in that case.
    if (!EditScheduleProperties(*schedule, SystemTables().AuditTypes(), m_dialogRunner, this))
        return false;
    // The header changed outside the undo history; locks and titles show in the grid and status.
    m_grid->Model().ForgetSavedState();
    m_grid->Reload();
    RefreshTab(CurrentIndex());
    RefreshStatus();
    UpdateCommands();
    return true;
}

// ---- import and export

bool TScheduleEditorPage::NewFromTemplate()
{
    // A new schedule needs an open audit; an empty template path means the choice was dropped, and
    // nothing opens.
    if (!CurrentAudit())
        return false;
    m_grid->CloseEditor();
    const QString path = ChooseScheduleTemplate(m_dialogRunner, this);
    return !path.isEmpty() && OpenFile(path);
}

bool TScheduleEditorPage::AskAndImportFile()
{
    const TAudit *audit = CurrentAudit();
    // The chooser starts in the audit's folder when an audit is open, and otherwise in a default
    // place.
    const QString path = m_openFileAsker(
        QStringLiteral("Import File"),
        QStringLiteral("Import File Types (*.dbf *.wk1 *.xls *.txt *.csv *.mdb *.wb1 *.wb2)"),
        audit ? audit->FolderPath() : QString());
    return !path.isEmpty() && ImportFile(path);
}

bool TScheduleEditorPage::ImportFile(const QString &path)
{
    m_grid->CloseEditor();
    std::unique_ptr<TSchedule> schedule = m_importer.Import(path);
    // After a failed import Activate still runs, which sends the user to the explorer view if no
    // schedule is open.
    if (!schedule) {
        Activate();
        return false;
    }
    const int index = m_documents.OpenImported(std::move(schedule));
    AddTab(index);
    ShowTab(index);
    Activate();
    // Imported columns are sized to fit their data once the grid shows them.
    m_grid->SizeAllColumns();
    RefreshTab(index);
    RefreshStatus();
    UpdateCommands();
    return true;
}

bool TScheduleEditorPage::ExportCurrent(TScheduleExporter::TKind kind)
{
    const int index = CurrentIndex();
    if (index < 0)
        return false;
    m_grid->CloseEditor();
    const bool exported = m_exporter.Export(kind, m_documents.At(index).Schedule());
    // The host is told of folder changes whether or not the export succeeded.
    AfterFolderFilesChanged();
    return exported;
}

bool TScheduleEditorPage::SaveCurrent()
{
    const int index = CurrentIndex();
    if (index < 0)
        return false;
    m_grid->CloseEditor();
    // The tab mark and status are refreshed whether or not the save succeeded.
    const bool saved = m_documents.Save(index);
    RefreshTab(index);
    RefreshStatus();
    AfterFolderFilesChanged();
    return saved;
}

bool TScheduleEditorPage::SaveCurrentAs()
{
    const int index = CurrentIndex();
    if (index < 0)
        return false;
    m_grid->CloseEditor();
    const bool saved = m_documents.SaveAs(index);
    RefreshTab(index);
    RefreshStatus();
    AfterFolderFilesChanged();
    return saved;
}

bool TScheduleEditorPage::SaveAll()
{
    m_grid->CloseEditor();
    const bool saved = m_documents.SaveAll();
    RefreshTabs();
    RefreshStatus();
    AfterFolderFilesChanged();
    return saved;
}

void TScheduleEditorPage::AutoSaveAll()
{
    // Unlike SaveAll, this leaves the cell editor open and refreshes no tabs or status.
    m_documents.AutoSaveAll();
}

bool TScheduleEditorPage::SaveCurrentAsTemplate()
{
    const int index = CurrentIndex();
    if (index < 0)
        return false;
    m_grid->CloseEditor();
    // The proposed name is the document's caption inside the state system folder.
    const QString proposed = QDir(StateSystemFolder()).filePath(m_documents.At(index).Caption());
    const QString chosen = m_saveFileAsker(QStringLiteral("Save As Template"), QStringLiteral("Template Files (*.STF)"),
                                           QString(), proposed);
    if (chosen.isEmpty())
        return false;
    // A non-empty returned path counts as success.
    const bool saved = !m_documents.SaveAsTemplate(index, chosen).isEmpty();
    AfterFolderFilesChanged();
    return saved;
}

bool TScheduleEditorPage::CloseTab(int index)
{
    // Whether the tab was current is taken before closing, since the index changes meaning once
    // the tab is removed.
    const bool wasCurrent = index == CurrentIndex();
    if (wasCurrent)
        m_grid->CloseEditor();
    // Close may refuse, for example if the user declines; the tab then stays and is refreshed.
    if (!m_documents.Close(index)) {
        RefreshTab(index);
        RefreshStatus();
        return false;
    }
    // The document leaves the list before the tab is removed, so a currentChanged raised by
    // removeTab reaches TabChanged with lists that already match.
    m_tabs->removeTab(index);
    AfterFolderFilesChanged();
    // Closing the last tab unbinds the grid and returns the user to the explorer view.
    if (m_documents.Count() == 0) {
        TabChanged(-1);
        if (IWorkbenchHost *host = WorkbenchHost())
            host->ShowExplorerView();
        return true;
    }
    // Closing another tab leaves the user where they are.
    if (wasCurrent)
        ShowTab(qMax(index - 1, 0));
    return true;
}

bool TScheduleEditorPage::CloseCurrent()
{
    const int index = CurrentIndex();
    return index >= 0 && CloseTab(index);
}

bool TScheduleEditorPage::CloseAll()
{
    // Closes the current tab, or tab 0 when none is current, until none are left. It stops at the
    // first refusal and leaves the rest open.
    while (m_documents.Count() > 0)
        if (!CloseTab(qMax(CurrentIndex(), 0)))
            return false;
    return true;
}

bool TScheduleEditorPage::MayCloseFolder()
{
    // The folder may close only once every schedule has closed.
    return CloseAll();
}

bool TScheduleEditorPage::ReleaseFile(const QString &path)
{
    const int index = m_documents.IndexOf(path);
    // A file that is not open counts as released.
    return index < 0 || CloseTab(index);
}

// ---- commands

void TScheduleEditorPage::keyPressEvent(QKeyEvent *event)
{
    // Esc that the grid left alone (no cell being edited): back to the main window's view.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (IWorkbenchHost *host = WorkbenchHost())
            host->ShowExplorerView();
        event->accept();
        return;
    }
    TWorkbenchPage::keyPressEvent(event);
}

void TScheduleEditorPage::ToggleWrapText(bool on)
{
    // Each toggle is written to the INI at once.
    m_grid->SetWrapText(on);
    StoreWrapTextSetting(on);
}

void TScheduleEditorPage::DeleteSelectedRows()
{
    m_grid->CloseEditor();
    const TGridRect selection = m_grid->Model().Selection();
    // Deletes every row from the selection's top to its bottom, both included.
    m_grid->Model().DeleteGridRows(selection.Top, selection.Bottom);
}

void TScheduleEditorPage::DeleteSelectedColumns()
{
    m_grid->CloseEditor();
    const TGridRect selection = m_grid->Model().Selection();
    m_grid->Model().DeleteGridColumns(selection.Left, selection.Right);
}

void TScheduleEditorPage::SizeSelectedColumns()
{
    const TGridRect selection = m_grid->Model().Selection();
    // Sizes each column from the selection's left to its right, both included.
    for (int col = selection.Left; col <= selection.Right; ++col)
        m_grid->SizeColumnToFit(col);
}

void TScheduleEditorPage::AskFillDown()
{
    if (Confirm(QStringLiteral("Do fill down?")))
        m_grid->FillDown();
}

} // namespace lm
