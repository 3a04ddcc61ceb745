/*
 * Runs the report preview page: a scroll area holding a page view, a status bar with a saved-state
 * panel and a page panel, and a toolbar and menus whose report commands are enabled only while a
 * report file is open. ShowReport and ShowFile open a file into m_document, ShowPage reads one
 * page into the view, and ApplyZoom sizes it; each change of state then calls UpdateCommands and
 * UpdateStatus to refresh commands and panels. A non-empty pending name marks a generated report
 * still to be saved, and LeavePage, the hide handler, CloseReport and folder closing all pass
 * through AskAndSave before ClearPreview drops it. Dialogs are reached only through replaceable
 * asker functions.
 */
#include "reports/PreviewForm.h"

#include "ReportRenderer.h"
#include "audit/Audit.h"
#include "common/FileDialogs.h"
#include "common/FileUtils.h"
#include "common/Messages.h"
#include "common/ProgramFolders.h"
#include "common/WorkbenchHost.h"
#include "reports/ReportPageView.h"
#include "reports/SaveReportForm.h"
#include "shell/Configuration.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace lm {

namespace {

// The one preview that ReportPreview() returns; the constructor sets it and the destructor clears
// it only while it still points at the object being destroyed.
TPreviewForm *g_preview = nullptr;

// ZoomIn multiplies and ZoomOut divides by this step, clamped to the smallest and largest zoom;
// from 1.0, one ZoomIn gives 1.25 and two give 1.5625. ApplyZoom clamps fitted values to the same
// range.
constexpr double kZoomStep = 1.25;
constexpr double kSmallestZoom = 0.1;
constexpr double kLargestZoom = 8.0;
constexpr int kPageMargin = 10; // pixels of background around the page
// Passed as the last page when the user prints all pages, so that range does not depend on the
// page count.
constexpr int kAllPagesEnd = 9999;

// Filters handed to the save and open file askers; the default suffix is passed to them
// separately.
const QString kReportFilter = QStringLiteral("Report Files (*.rpt)");
const QString kPdfFilter = QStringLiteral("PDF Files (*.pdf)");

// Default text asker: returns nullopt on Cancel, so an accepted empty line is told apart from
// cancelling.
std::optional<QString> AskTextWithDialog(const QString &caption, const QString &prompt, const QString &initial)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

// All pages are 1 to 9999; the printing stops at the last page.
bool AskPrinterWithDialog(QPrinter &printer, int pageCount, int &fromPage, int &toPage)
{
    // The dialog's maximum is at least 1, so the minimum never exceeds it when the report has no
    // pages.
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setMinMax(1, qMax(1, pageCount));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    // On cancel, fromPage and toPage keep the caller's values.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    fromPage = 1;
    toPage = kAllPagesEnd;
    // Only an explicit page range chosen in the dialog overrides 1 to kAllPagesEnd; any other
    // print range prints the whole report.
    if (printer.printRange() == QPrinter::PageRange) {
        fromPage = printer.fromPage();
        toPage = printer.toPage();
    }
    return true;
}

void OpenWithDesktopViewer(const QString &path)
{
    // Hands the file to the desktop's default handler for its type.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString NameWithoutFolderAndExtension(const QString &path)
{
    // completeBaseName drops only the last extension: "C:/Audit/Report.v2.rpt" gives "Report.v2".
    return QFileInfo(path).completeBaseName();
}

bool SamePath(const QString &a, const QString &b)
{
    // Both paths are made absolute, then compared ignoring case, so "x.RPT" and "./X.rpt" in the
    // working folder count as the same file.
    return QFileInfo(a).absoluteFilePath().compare(QFileInfo(b).absoluteFilePath(), Qt::CaseInsensitive) == 0;
}

} // namespace

TPreviewForm *ReportPreview()
{
    return g_preview;
}

// Starts with the dialog-based askers; the Set...Asker setters replace them.
TPreviewForm::TPreviewForm(QWidget *parent)
    : TWorkbenchPage(parent), m_saveFileAsker(AskSaveFileWithDialog), m_openFileAsker(AskOpenFileWithDialog),
      m_textAsker(AskTextWithDialog), m_printAsker(AskPrinterWithDialog), m_fileViewer(OpenWithDesktopViewer),
      m_dialogRunner(ExecDialog)
{
    setObjectName(QStringLiteral("Preview"));
    setWindowTitle(QStringLiteral("Report Preview"));
    // setWidgetResizable(false) lets the view keep the size the zoom gives it, so scroll bars
    // appear when it is larger than the viewport.
    m_view = new TReportPageView;
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    // Key presses arrive at the scroll area, and wheel and resize events at its viewport, so both
    // are filtered by eventFilter.
    m_scroll->installEventFilter(this);
    m_scroll->viewport()->installEventFilter(this);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    m_savedPanel = new QLabel(m_statusBar);
    m_pagePanel = new QLabel(m_statusBar);
    // The saved panel stretches on the left; the page panel stays at the right edge.
    m_statusBar->addWidget(m_savedPanel, 1);
    m_statusBar->addPermanentWidget(m_pagePanel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_statusBar);

    // The save dialog is built once and prepared again before each use in AskAndSave.
    m_saveForm = new TSaveReportForm(this);
    // The actions must exist before UpdateCommands, which enables them and reads m_postButton and
    // m_postItem.
    BuildActions();
    UpdateCommands();
    UpdateStatus();

    // Registered as the program's preview, as a folder client and as an editor window; the
    // destructor undoes the first two.
    g_preview = this;
    RegisterFolderClient(this);
    if (IWorkbenchHost *host = WorkbenchHost())
        host->AddEditorWindow(this);
}

TPreviewForm::~TPreviewForm()
{
    UnregisterFolderClient(this);
    if (g_preview == this)
        g_preview = nullptr;
}

// Connects through a lambda that calls the member pointer, so any parameterless TPreviewForm
// method can be a command; an empty shortcut leaves the item without a key.
QAction *TPreviewForm::AddAction(QMenu *menu, const QString &caption, void (TPreviewForm::*slot)(),
                                 const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(caption);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    return action;
}

QAction *TPreviewForm::AddButton(const QString &caption, const QString &hint, void (TPreviewForm::*slot)())
{
    QAction *action = m_toolBar->addAction(caption);
    action->setToolTip(hint);
    connect(action, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    return action;
}

// Each button or item that needs an open report goes into m_documentActions, so UpdateCommands
// enables or disables them together; Open and Close are left out because they work without a
// report.
void TPreviewForm::BuildActions()
{
    m_toolBar = new QToolBar(QStringLiteral("Preview"), this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Starts hidden; PageToolBar() hands it out.
    m_toolBar->hide();
    m_documentActions << AddButton(QStringLiteral("Save"), QStringLiteral("Save Report"), &TPreviewForm::SaveReport)
                      << AddButton(QStringLiteral("Cancel"), QStringLiteral("Abandon Report"),
                                   &TPreviewForm::CancelReport)
                      << AddButton(QStringLiteral("Print"), QStringLiteral("Print Report"), &TPreviewForm::PrintReport);
    m_toolBar->addSeparator();
    m_documentActions << AddButton(QStringLiteral("First"), QStringLiteral("First Page"), &TPreviewForm::FirstPage)
                      << AddButton(QStringLiteral("Prev"), QStringLiteral("Previous Page"), &TPreviewForm::PreviousPage)
                      << AddButton(QStringLiteral("Next"), QStringLiteral("Next Page"), &TPreviewForm::NextPage)
                      << AddButton(QStringLiteral("Last"), QStringLiteral("Last Page"), &TPreviewForm::LastPage);
    m_toolBar->addSeparator();
    m_documentActions << AddButton(QStringLiteral("Zoom In"), QStringLiteral("Zoom In"), &TPreviewForm::ZoomIn)
                      << AddButton(QStringLiteral("Zoom Out"), QStringLiteral("Zoom Out"), &TPreviewForm::ZoomOut)
                      << AddButton(QStringLiteral("Full Page"), QStringLiteral("Full Page Height"),
                                   &TPreviewForm::FullPage)
                      << AddButton(QStringLiteral("Full Width"), QStringLiteral("Full Page Width"),
                                   &TPreviewForm::FullWidth);
    m_toolBar->addSeparator();
    m_documentActions << AddButton(QStringLiteral("Create PDF"), QStringLiteral("Convert to PDF Format"),
                                   &TPreviewForm::CreatePdf);
    // Posting to the case-management service comes with that service: the
    // command shows where it applies and stays disabled.
    m_postButton = m_toolBar->addAction(QStringLiteral("Post"));
    m_postButton->setToolTip(QStringLiteral("Post Assessments to Casewell"));

    auto *file = new QMenu(QStringLiteral("&File"), this);
    AddAction(file, QStringLiteral("&Open..."), &TPreviewForm::OpenReport);
    m_documentActions << AddAction(file, QStringLiteral("&Save As..."), &TPreviewForm::SaveReport)
                      << AddAction(file, QStringLiteral("&Print..."), &TPreviewForm::PrintReport, Qt::Key_F11)
                      << AddAction(file, QStringLiteral("Save as PDF"), &TPreviewForm::CreatePdf);
    file->addSeparator();
    AddAction(file, QStringLiteral("&Close"), &TPreviewForm::CloseReport);

    // The posting menu and its item stay outside m_documentActions; UpdateCommands shows them only
    // when posting applies.
    m_casewellMenu = new QMenu(QStringLiteral("Casewell"), this);
    m_postItem = m_casewellMenu->addAction(QStringLiteral("Post Assessments"));

    auto *page = new QMenu(QStringLiteral("&Page"), this);
    m_documentActions << AddAction(page, QStringLiteral("&Next Page"), &TPreviewForm::NextPage)
                      << AddAction(page, QStringLiteral("&Previous Page"), &TPreviewForm::PreviousPage)
                      << AddAction(page, QStringLiteral("&First Page"), &TPreviewForm::FirstPage)
                      << AddAction(page, QStringLiteral("&Last Page"), &TPreviewForm::LastPage)
                      << AddAction(page, QStringLiteral("Goto Page.."), &TPreviewForm::GotoPage,
                                   QKeySequence(Qt::CTRL | Qt::Key_G));

    auto *zoom = new QMenu(QStringLiteral("&Zoom"), this);
    m_documentActions << AddAction(zoom, QStringLiteral("Zoom &In"), &TPreviewForm::ZoomIn,
                                   QKeySequence(Qt::CTRL | Qt::Key_I))
                      << AddAction(zoom, QStringLiteral("Zoom &Out"), &TPreviewForm::ZoomOut,
                                   QKeySequence(Qt::CTRL | Qt::Key_O))
                      << AddAction(zoom, QStringLiteral("Page &Width"), &TPreviewForm::FullWidth)
                      << AddAction(zoom, QStringLiteral("&Full Page"), &TPreviewForm::FullPage);

    // PageMenus() returns the menus in this order, and Action() searches them in the same order.
    m_menus = {file, m_casewellMenu, page, zoom};
}

// Searches the toolbar first, then the menus in m_menus order, comparing exact text: "Print" finds
// the toolbar button and "&Print..." the File menu item.
QAction *TPreviewForm::Action(const QString &caption) const
{
    for (QAction *action : m_toolBar->actions())
        if (action->text() == caption)
            return action;
    for (QMenu *menu : m_menus)
        for (QAction *action : menu->actions())
            if (action->text() == caption)
                return action;
    return nullptr;
}

// Visibility and enabling are set apart: the posting commands are shown by m_postingApplies but
// disabled on every call here, and PageCommandsChanged tells listeners to refresh.
void TPreviewForm::UpdateCommands()
{
    const bool shown = m_document.IsOpen();
    for (QAction *action : std::as_const(m_documentActions))
        action->setEnabled(shown);
    m_postButton->setVisible(m_postingApplies);
    m_casewellMenu->menuAction()->setVisible(m_postingApplies);
    m_postButton->setEnabled(false);
    m_postItem->setEnabled(false);
    emit PageCommandsChanged();
}

// Panel 1 is the saved panel; any other number reads the page panel.
QString TPreviewForm::StatusText(int panel) const
{
    return panel == 1 ? m_savedPanel->text() : m_pagePanel->text();
}

// For an open report the page panel reads, for example, " Page 3 of 12", and the saved panel names
// either the shown file with " (Saved)" or the pending name as not yet saved.
void TPreviewForm::UpdateStatus()
{
    if (!m_document.IsOpen()) {
        m_savedPanel->clear();
        m_pagePanel->clear();
        return;
    }
    m_pagePanel->setText(QStringLiteral(" Page %1 of %2").arg(CurrentPage()).arg(PageCount()));
    m_savedPanel->setText(m_pendingName.isEmpty()
                              ? NameWithoutFolderAndExtension(ShownFile()) + QStringLiteral(" (Saved)")
                              : QStringLiteral("Audit Results Not Saved for ")
                                    + NameWithoutFolderAndExtension(m_pendingName));
}

// Empty when no audit is current; the askers then receive an empty proposed path or folder.
QString TPreviewForm::AuditFolder() const
{
    return CurrentAudit() ? CurrentAudit()->FolderPath() : QString();
}

// LastReport.RPT in the program folder is the file ReportGenCommand shows after generating;
// CreatePdf proposes no PDF name beside it.
bool TPreviewForm::IsLastReport(const QString &path) const
{
    return SamePath(path, ProgramFilePath(QStringLiteral("LastReport.RPT")));
}

// ---- showing

void TPreviewForm::ShowReport(const QString &file, const QString &pendingName, TWatermark watermark)
{
    // A missing file leaves the preview's state untouched.
    if (!QFileInfo(file).isFile()) {
        ShowInformation(QStringLiteral("No report was generated."));
        return;
    }
    const TAudit *audit = CurrentAudit();
    // The pending name and posting flag are set before ShowFile, so its UpdateCommands sees the
    // new report's values; both are restored if the file cannot be opened, keeping the former
    // report's state as it was.
    const QString formerPending = m_pendingName;
    const bool formerPostingApplies = m_postingApplies;
    m_pendingName = pendingName;
    // Posting applies only for a case-managed primary audit whose report carries a Final or
    // Revised watermark; with no current audit it is false.
    m_postingApplies = audit && audit->CaseManaged() && audit->Primary()
                       && (watermark == TWatermark::Final || watermark == TWatermark::Revised);
    // A newly generated report starts fitted to the viewport's width.
    m_fitWidth = true;
    m_fullPage = false;
    if (ShowFile(file))
        return;
    m_pendingName = formerPending;
    m_postingApplies = formerPostingApplies;
    // ShowFile returned before updating anything, so commands and status are refreshed here with
    // the restored values.
    UpdateCommands();
    UpdateStatus();
}

// Shows `file` from its first page and hosts the page; a file that cannot be
// read is refused with its reason and the former report stays shown.
bool TPreviewForm::ShowFile(const QString &file)
{
    // Opened into a local document first, so a failed open leaves m_document and the shown page
    // intact.
    TReportDocument opened;
    if (!opened.Open(file)) {
        ShowError(opened.ErrorText());
        return false;
    }
    // The view holds a pointer to m_document (see ShowPage), so after this assignment its old page
    // no longer belongs to the document and it is cleared at once.
    m_document = opened;
    m_view->Clear();
    if (IWorkbenchHost *host = WorkbenchHost())
        host->HostPage(this);
    ShowPage(0);
    ApplyZoom();
    UpdateCommands();
    m_scroll->setFocus();
    return true;
}

void TPreviewForm::ShowPage(int index)
{
    if (!m_document.IsOpen())
        return;
    // The index is clamped into the report: with 12 pages, -1 becomes 0 and 20 becomes 11; a
    // report of 0 pages keeps index 0.
    m_pageIndex = qBound(0, index, qMax(0, PageCount() - 1));
    TReportPage page;
    // A page that fails to read is reported, yet the view still receives the default page, so it
    // never keeps showing the former one.
    if (PageCount() > 0 && !m_document.ReadPage(m_pageIndex, page))
        ShowError(m_document.ErrorText());
    // Page sizes can differ, so the zoom is applied again and the view scrolled to the page's top.
    m_view->SetPage(&m_document, page);
    ApplyZoom();
    m_scroll->verticalScrollBar()->setValue(0);
    UpdateStatus();
}

// Returns to the no-report state; the pending name and posting flag go too, so nothing asks to
// save afterwards.
void TPreviewForm::ClearPreview()
{
    m_document.Close();
    m_pendingName.clear();
    m_postingApplies = false;
    m_pageIndex = 0;
    m_view->Clear();
    UpdateCommands();
    UpdateStatus();
}

// Unlike ShowReport, this resets neither the pending name, the posting flag nor the fit mode.
bool TPreviewForm::OpenFile(const QString &path)
{
    return ShowFile(path);
}

bool TPreviewForm::IsFileOpen(const QString &path) const
{
    return m_document.IsOpen() && SamePath(path, ShownFile());
}

// Closing the folder is refused only when an unsaved report's save failed.
bool TPreviewForm::MayCloseFolder()
{
    return LeavePage();
}

// A shown file that is deleted or renamed is let go of without asking.
bool TPreviewForm::ReleaseFile(const QString &path)
{
    // Paths match by SamePath, so a rename differing only in case still releases the file; the
    // result is true whether or not the file was shown.
    if (IsFileOpen(path)) {
        ClearPreview();
        if (IWorkbenchHost *host = WorkbenchHost())
            host->ShowExplorerView();
    }
    return true;
}

// ---- leaving

// A report whose save failed is kept rather than lost, so the user can try again.
bool TPreviewForm::LeavePage()
{
    // Declining the dialog drops the report just as a successful save does; only a failed save
    // keeps it. With no pending name or no open document the preview is cleared straight away.
    if (!m_pendingName.isEmpty() && m_document.IsOpen() && AskAndSave(true) == TSaveOutcome::Failed)
        return false;
    ClearPreview();
    return true;
}

// The main window put another page in the preview's place: the unsaved
// report is about to be dropped, so it is asked about once the switch is done.
void TPreviewForm::hideEvent(QHideEvent *event)
{
    TWorkbenchPage::hideEvent(event);
    // Handles only a hide the program caused, leaving the page really hidden, with an unsaved
    // report; a hide sent by the window system, such as minimizing, is spontaneous and ignored.
    if (event->spontaneous() || !isHidden() || m_pendingName.isEmpty())
        return;
    // Deferred to the event loop so the dialog runs after the page switch is done; the state is
    // checked again because the page may be shown again or the report saved in between.
    QTimer::singleShot(0, this, [this] {
        if (isHidden() && !m_pendingName.isEmpty())
            LeavePage();
    });
}

// Stays on the preview when the unsaved report's save failed; otherwise the explorer view is
// shown.
void TPreviewForm::CloseReport()
{
    if (!LeavePage())
        return;
    if (IWorkbenchHost *host = WorkbenchHost())
        host->ShowExplorerView();
}

void TPreviewForm::CancelReport()
{
    // Clearing the pending name first makes LeavePage skip the save dialog, so the report is
    // dropped without asking.
    m_pendingName.clear();
    CloseReport();
}

// ---- saving

void TPreviewForm::SaveReport()
{
    // Without a report nothing is saved. With a pending name the save dialog names the file;
    // otherwise a file dialog asks for any path, starting in the audit folder, and an empty answer
    // means the user cancelled.
    if (!m_document.IsOpen())
        return;
    if (!m_pendingName.isEmpty()) {
        AskAndSave(false);
        return;
    }
    const QString name =
        m_saveFileAsker(QStringLiteral("Save Report"), kReportFilter, QStringLiteral("RPT"), AuditFolder());
    if (!name.isEmpty())
        SaveToName(name);
}

// The save dialog; "Save" puts the box's text in place of the pending name's
// file name, keeping its folder and extension.
TPreviewForm::TSaveOutcome TPreviewForm::AskAndSave(bool aboutToDrop)
{
    // The dialog's box starts with the pending name's base name; the reason tells the form whether
    // the report is about to be lost.
    m_saveForm->Prepare(aboutToDrop ? TSaveReportForm::TReason::AboutToDrop : TSaveReportForm::TReason::Save,
                        NameWithoutFolderAndExtension(m_pendingName), m_postingApplies);
    // Any result other than Accepted counts as declined, and nothing is saved.
    if (m_dialogRunner(*m_saveForm) != QDialog::Accepted)
        return TSaveOutcome::Declined;
    const QString text = m_saveForm->NameText();
    // Refuses names that would leave the pending name's folder or name no file: empty text, text
    // with either slash, "." or "..". For example "Final/2" fails here.
    if (text.isEmpty() || text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\')) || text == u"."
        || text == u"..") {
        ShowError(QStringLiteral("\"%1\" is not a file name a report can be saved under.").arg(text));
        return TSaveOutcome::Failed;
    }
    const QFileInfo pending(m_pendingName);
    // For example, pending "C:/Audit/Results.rpt" with text "March" saves to "C:/Audit/March.rpt";
    // a pending name without an extension gives a name without one.
    const QString suffix = pending.suffix().isEmpty() ? QString() : QLatin1Char('.') + pending.suffix();
    return SaveToName(QDir(pending.path()).filePath(text + suffix)) ? TSaveOutcome::Saved : TSaveOutcome::Failed;
}

bool TPreviewForm::SaveToName(const QString &name)
{
    // Saving under the shown file's own path needs no copy; only the pending name is cleared.
    const QString shown = ShownFile();
    if (!SamePath(name, shown)) {
        // CopyFileSafely's last argument follows the "UseBackups" configuration check.
        if (!CopyFileSafely(shown, name, Configuration().IsChecked(QStringLiteral("UseBackups")))) {
            ShowError(QStringLiteral("The report could not be saved as %1.").arg(name));
            return false;
        }
        // Both the file-change notice and the host's folder view learn of the new file.
        NotifyFileChanged(name);
        if (IWorkbenchHost *host = WorkbenchHost())
            host->FolderFilesChanged();
    }
    m_pendingName.clear();
    // The page index is kept so the saved copy opens at the same page; ShowPage clamps it if the
    // copy has fewer pages.
    const int page = m_pageIndex;
    TReportDocument saved;
    // The preview switches to the saved copy, so ShownFile becomes the saved name; if the copy
    // cannot be opened the former document stays shown, and the save still counts as done because
    // the copy succeeded.
    if (saved.Open(name)) {
        m_document = saved;
        m_view->Clear();
        ShowPage(page);
    }
    UpdateStatus();
    return true;
}

// ---- PDF, printing, opening

void TPreviewForm::CreatePdf()
{
    if (!m_document.IsOpen())
        return;
    // Proposes the pending name, else the shown file unless it is LastReport.RPT, with its
    // extension replaced by ".PDF": "C:/Audit/Results.rpt" gives "C:/Audit/Results.PDF". Without
    // such a name the audit folder is proposed.
    QString proposed = !m_pendingName.isEmpty() ? m_pendingName : IsLastReport(ShownFile()) ? QString() : ShownFile();
    if (!proposed.isEmpty()) {
        const QFileInfo info(proposed);
        proposed = QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".PDF"));
    } else {
        proposed = AuditFolder();
    }
    const QString pdf = m_saveFileAsker(QStringLiteral("Save As"), kPdfFilter, QStringLiteral("pdf"), proposed);
    if (pdf.isEmpty())
        return;
    QString error;
    // Renders from the shown file on disk, not from the open document.
    if (!RenderReportToPdf(ShownFile(), pdf, &error)) {
        ShowError(error);
        return;
    }
    // The folder view is refreshed once rendering succeeds; the viewer opens the PDF only when the
    // file exists.
    if (IWorkbenchHost *host = WorkbenchHost())
        host->FolderFilesChanged();
    if (QFileInfo(pdf).isFile()) {
        NotifyFileChanged(pdf);
        m_fileViewer(pdf);
    }
}

void TPreviewForm::PrintReport()
{
    if (!m_document.IsOpen())
        return;
    // A fresh printer each time; copies come from SetCopies, and the document name from the
    // pending name when there is one.
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(m_copies);
    printer.setDocName(NameWithoutFolderAndExtension(m_pendingName.isEmpty() ? ShownFile() : m_pendingName));
    int fromPage = 1;
    // Defaults the asker receives; the default dialog replaces them with 1 to kAllPagesEnd or the
    // chosen range.
    int toPage = PageCount();
    if (!m_printAsker(printer, PageCount(), fromPage, toPage))
        return;
    QString error;
    // Qualified with lm:: because the unqualified name would find this member function.
    if (!lm::PrintReport(m_document, printer, fromPage, toPage, &error))
        ShowError(error);
}

void TPreviewForm::OpenReport()
{
    // Opening another file keeps the current pending name, as ShowFile leaves it alone.
    const QString file = m_openFileAsker(QStringLiteral("Open Report"), kReportFilter, AuditFolder());
    if (!file.isEmpty())
        ShowFile(file);
}

// ---- pages and zoom

void TPreviewForm::FirstPage()
{
    // ShowPage ignores the call when no report is open.
    ShowPage(0);
}

void TPreviewForm::PreviousPage()
{
    if (m_pageIndex > 0)
        ShowPage(m_pageIndex - 1);
}

void TPreviewForm::NextPage()
{
    if (m_pageIndex + 1 < PageCount())
        ShowPage(m_pageIndex + 1);
}

void TPreviewForm::LastPage()
{
    // For a report of 0 pages this asks for -1, which ShowPage clamps to 0.
    ShowPage(PageCount() - 1);
}

// A number outside the report, or none, leaves the page as it is.
void TPreviewForm::GotoPage()
{
    if (!m_document.IsOpen())
        return;
    // The box starts with the current 1-based page number.
    const std::optional<QString> answer =
        m_textAsker(QStringLiteral("Goto Page"), QStringLiteral("Enter page number: "), QString::number(CurrentPage()));
    if (!answer)
        return;
    bool ok = false;
    // Input is 1-based and trimmed: " 3 " shows index 2, while 0, 13 in a 12-page report or "3a"
    // leave the page as it is.
    const int number = answer->trimmed().toInt(&ok);
    if (ok && number >= 1 && number <= PageCount())
        ShowPage(number - 1);
}

void TPreviewForm::ZoomIn()
{
    // A manual zoom leaves both fit modes, so later resizes and pages keep the chosen factor.
    m_fitWidth = m_fullPage = false;
    m_zoom = qMin(m_zoom * kZoomStep, kLargestZoom);
    ApplyZoom();
}

void TPreviewForm::ZoomOut()
{
    m_fitWidth = m_fullPage = false;
    m_zoom = qMax(m_zoom / kZoomStep, kSmallestZoom);
    ApplyZoom();
}

void TPreviewForm::FullPage()
{
    m_fitWidth = false;
    m_fullPage = true;
    ApplyZoom();
}

void TPreviewForm::FullWidth()
{
    m_fitWidth = true;
    m_fullPage = false;
    ApplyZoom();
}

// Zoom 1 is the page at the screen's size; fitting takes the viewport's size.
void TPreviewForm::ApplyZoom()
{
    // The form's logical DPI gives the pixels per inch at zoom 1.
    const double screenDpi = logicalDpiX();
    const TReportPage &page = m_view->Page();
    const QSize viewport = m_scroll->viewport()->size();
    if (m_fitWidth || m_fullPage) {
        // For example, an 8.5-inch wide page on a 96 dpi screen in an 836-pixel viewport gives
        // (836 - 20) / 816 = 1.0; the fit uses the view's current page, so it changes with page
        // size.
        const double byWidth = (viewport.width() - 2 * kPageMargin) / (page.WidthInches * screenDpi);
        const double byHeight = (viewport.height() - 2 * kPageMargin) / (page.HeightInches * screenDpi);
        // Full page takes the smaller factor so both width and height fit; fitting the width may
        // leave the page taller than the viewport.
        const double fitted = m_fitWidth ? byWidth : qMin(byWidth, byHeight);
        m_zoom = qBound(kSmallestZoom, fitted, kLargestZoom);
    }
    // Without a fit mode the stored m_zoom is applied unchanged.
    m_view->SetPixelsPerInch(m_zoom * screenDpi);
}

void TPreviewForm::ScrollBy(int dx, int dy)
{
    QScrollBar *horizontal = m_scroll->horizontalScrollBar();
    QScrollBar *vertical = m_scroll->verticalScrollBar();
    // Moves by whole single steps of each scroll bar; the scroll bars clamp the value to their
    // range.
    horizontal->setValue(horizontal->value() + dx * horizontal->singleStep());
    vertical->setValue(vertical->value() + dy * vertical->singleStep());
}

// Page Up/Down turn the page, Home/End go to its top and bottom, the arrows
// and the wheel scroll by two steps; Esc leaves the preview.
bool TPreviewForm::eventFilter(QObject *watched, QEvent *event)
{
    // A viewport resize refits the page only in a fit mode; returning false lets the resize go on
    // as usual.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_document.IsOpen()
        && (m_fitWidth || m_fullPage)) {
        ApplyZoom();
        return false;
    }
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // angleDelta is in eighths of a degree, so a usual wheel notch is 120; a smaller delta
        // counts as one notch in its direction. Each notch scrolls two steps, and turning the
        // wheel away from the user moves the view up.
        const int notches = wheel->angleDelta().y() / 120;
        ScrollBy(0, -2 * (notches == 0 ? (wheel->angleDelta().y() > 0 ? 1 : -1) : notches));
        // The event is consumed so the scroll area does not scroll again by its own amount.
        return true;
    }
    if (watched == m_scroll && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Any modifier other than the keypad flag passes the key on, so Ctrl+G and the other
        // shortcuts still reach their actions.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_PageUp:
            PreviousPage();
            return true;
        case Qt::Key_PageDown:
            NextPage();
            return true;
        case Qt::Key_Home:
            // Home and End move within the current page, not to the first or last page.
            m_scroll->verticalScrollBar()->setValue(0);
            return true;
        case Qt::Key_End:
            m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->maximum());
            return true;
        case Qt::Key_Up:
            ScrollBy(0, -2);
            return true;
        case Qt::Key_Down:
            ScrollBy(0, 2);
            return true;
        case Qt::Key_Left:
            ScrollBy(-2, 0);
            return true;
        case Qt::Key_Right:
            ScrollBy(2, 0);
            return true;
        case Qt::Key_Escape:
            CloseReport();
            return true;
        default:
            break;
        }
    }
    // Other events keep the base class's handling.
    return TWorkbenchPage::eventFilter(watched, event);
}

} // namespace lm
