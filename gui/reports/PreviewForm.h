#pragma once

#include "ReportDocument.h"
#include "audit/FolderClients.h"
#include "common/DialogRunner.h"
#include "common/EditorWindow.h"
#include "common/WorkbenchPage.h"
#include "reports/ReportPrinter.h"

#include <QMap>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QScrollArea;
class QStatusBar;
class QToolBar;

namespace lm {

class TReportPageView;
class TSaveReportForm;

// The report preview: shows a report file page by page in the main window,
// saves it into the audit folder (as a report file or a PDF), prints it and
// opens other report files. A freshly generated report keeps the name it is
// to be saved under (the pending name) until it is saved or abandoned, and
// the user is asked for it before the report would be lost.
class TPreviewForm : public TWorkbenchPage, public IFolderClient, public IEditorWindow
{
    Q_OBJECT
public:
    // Asks for the name to save under: title, filter, default suffix and the
    // proposed path (or folder); empty when the user cancelled.
    using TSaveFileAsker = std::function<QString(const QString &title, const QString &filter, const QString &suffix,
                                                 const QString &proposed)>;
    // Asks for a file to open: title, filter, starting folder.
    using TOpenFileAsker = std::function<QString(const QString &title, const QString &filter, const QString &folder)>;
    // Asks for a line of text: caption, prompt, initial text; nothing when cancelled.
    using TTextAsker =
        std::function<std::optional<QString>(const QString &caption, const QString &prompt, const QString &initial)>;
    // The printer dialog: sets up `printer` and the page range (from 1);
    // false when the user cancelled.
    using TPrintAsker = std::function<bool(QPrinter &printer, int pageCount, int &fromPage, int &toPage)>;
    // Opens a written PDF with the desktop's viewer.
    using TFileViewer = std::function<void(const QString &path)>;

    explicit TPreviewForm(QWidget *parent = nullptr);
    ~TPreviewForm() override;

    // TWorkbenchPage
    TPageType PageType() const override { return TPageType::ReportPreview; }
    QList<QMenu *> PageMenus() const override { return m_menus; }
    QToolBar *PageToolBar() const override { return m_toolBar; }
    // Leaving the preview: an unsaved report asks for its name first; then the preview is cleared.
    bool LeavePage() override;

    // IFolderClient: a report file of the folder is shown (the pending name stays).
    bool HandlesKind(FileKind kind) const override { return kind == fkReport; }
    bool MayCloseFolder() override;
    bool ReleaseFile(const QString &path) override;
    bool OpenFile(const QString &path) override;
    bool OpenRecovered(const QString &) override { return false; }

    // IEditorWindow: the program's end drops the report as leaving does.
    TWorkbenchPage *Page() override { return this; }
    bool IsFileOpen(const QString &path) const override;
    bool IsFileModified(const QString &) const override { return false; }
    void AutoSaveAll() override {}
    bool CloseAll() override { return LeavePage(); }

    // Shows a newly generated report that is to be saved under `pendingName`.
    // `watermark` is the one the report was generated with (posting rule).
    void ShowReport(const QString &file, const QString &pendingName, TWatermark watermark = TWatermark::None);
    // Copies for printing, from the report generation dialog.
    void SetCopies(int copies) { m_copies = qMax(1, copies); }

    // Commands of the toolbar and the menus.
    void SaveReport();
    void CancelReport();
    void PrintReport();
    void CreatePdf();
    void OpenReport();
    void CloseReport();
    void FirstPage();
    void PreviousPage();
    void NextPage();
    void LastPage();
    void GotoPage();
    void ZoomIn();
    void ZoomOut();
    void FullPage();
    void FullWidth();

    // State, as the status bar and the tests read it.
    QString ShownFile() const { return m_document.Path(); }
    QString PendingName() const { return m_pendingName; }
    int CurrentPage() const { return m_pageIndex + 1; }
    int PageCount() const { return m_document.PageCount(); }
    double Zoom() const { return m_zoom; }
    bool FitsWidth() const { return m_fitWidth; }
    bool PostingApplies() const { return m_postingApplies; }
    QString StatusText(int panel) const;
    // The toolbar button or menu item with this caption (ampersands counted); nullptr when none.
    QAction *Action(const QString &caption) const;
    QScrollArea *ScrollArea() const { return m_scroll; }
    TReportPageView *PageView() const { return m_view; }

    // Seams for the dialogs; tests answer them without a window.
    void SetSaveFileAsker(TSaveFileAsker asker) { m_saveFileAsker = std::move(asker); }
    void SetOpenFileAsker(TOpenFileAsker asker) { m_openFileAsker = std::move(asker); }
    void SetTextAsker(TTextAsker asker) { m_textAsker = std::move(asker); }
    void SetPrintAsker(TPrintAsker asker) { m_printAsker = std::move(asker); }
    void SetFileViewer(TFileViewer viewer) { m_fileViewer = std::move(viewer); }
    // Runs the "Save Report" dialog.
    void SetDialogRunner(TDialogRunner runner) { m_dialogRunner = std::move(runner); }
    TSaveReportForm *SaveForm() const { return m_saveForm; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void BuildActions();
    QAction *AddAction(QMenu *menu, const QString &caption, void (TPreviewForm::*slot)(),
                       const QKeySequence &shortcut = QKeySequence());
    QAction *AddButton(const QString &caption, const QString &hint, void (TPreviewForm::*slot)());

    bool ShowFile(const QString &file);
    void ShowPage(int index);
    void ApplyZoom();
    void ScrollBy(int dx, int dy);
    void UpdateStatus();
    void UpdateCommands();
    void ClearPreview();
    bool AskAndSave(bool aboutToDrop);
    bool SaveToName(const QString &name);
    QString AuditFolder() const;
    bool IsLastReport(const QString &path) const;

    TReportDocument m_document;
    QString m_pendingName;
    int m_pageIndex = 0;
    double m_zoom = 1.0;
    bool m_fitWidth = true;
    bool m_fullPage = false;
    bool m_postingApplies = false;
    int m_copies = 1;

    QScrollArea *m_scroll;
    TReportPageView *m_view;
    QStatusBar *m_statusBar;
    QLabel *m_savedPanel;
    QLabel *m_pagePanel;
    QToolBar *m_toolBar;
    QList<QMenu *> m_menus;
    QMenu *m_casewellMenu = nullptr;
    QAction *m_postButton = nullptr;
    QAction *m_postItem = nullptr;
    QList<QAction *> m_documentActions;
    TSaveReportForm *m_saveForm;

    TSaveFileAsker m_saveFileAsker;
    TOpenFileAsker m_openFileAsker;
    TTextAsker m_textAsker;
    TPrintAsker m_printAsker;
    TFileViewer m_fileViewer;
    TDialogRunner m_dialogRunner;
};

// The program's preview, for the commands that show a report in it; nullptr
// when none exists.
TPreviewForm *ReportPreview();

} // namespace lm
