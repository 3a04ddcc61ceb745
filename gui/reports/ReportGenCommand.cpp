/*
 * Runs one report generation from start to display. Run shows the report dialog, may open the
 * report setup and offers an unsaved report in the preview for saving. Generate then writes the
 * report while the status window shows progress and the messages window collects its lines, and
 * ShowResult hands the result to a text viewer or the preview. The dialog, status and messages
 * windows are made with the command and deleted with it; the text viewer is made at the first text
 * output.
 */
#include "reports/ReportGenCommand.h"

#include "ReportPrinter.h"
#include "audit/Audit.h"
#include "common/Failure.h"
#include "common/Messages.h"
#include "common/ProgramFolders.h"
#include "common/WorkbenchHost.h"
#include "findings/ReportAborted.h"
#include "findings/TextViewerForm.h"
#include "reports/MessageForm.h"
#include "reports/PreviewForm.h"
#include "reports/ReportGenDlg.h"
#include "reports/ReportGenerator.h"
#include "reports/ReportStatusForm.h"

namespace lm {

TReportGenCommand::TReportGenCommand(QWidget *parent)
    : m_parent(parent), m_dialog(new TReportGenDlg(m_choices, parent)), m_status(new TReportStatusForm(parent)),
      m_messageForm(new TMessageForm(parent))
{
    // From here on, each line added to m_messages is listed in the messages window.
    m_messageForm->Listen(m_messages);
}

// The windows go with the command: the messages window listens to messages this object owns.
TReportGenCommand::~TReportGenCommand()
{
    // The destructor body runs before the members, m_messages included, are destroyed.
    delete m_messageForm;
    delete m_status;
    delete m_dialog;
    delete m_textViewer;
}

TReportGenDlg &TReportGenCommand::Dialog() const
{
    return *m_dialog;
}

TReportStatusForm &TReportGenCommand::StatusWindow() const
{
    return *m_status;
}

TMessageForm &TReportGenCommand::MessageWindow() const
{
    return *m_messageForm;
}

TTextViewerForm *TReportGenCommand::TextViewer() const
{
    return m_textViewer;
}

void TReportGenCommand::SetReportSetupOpener(std::function<void()> opener)
{
    m_reportSetupOpener = std::move(opener);
}

void TReportGenCommand::Run(TAudit &folder)
{
    const TReportGenDlg::TOutcome outcome = m_dialog->Execute(folder);
    // The setup opens only when an opener was set; any outcome other than Preview then ends the
    // run.
    if (outcome == TReportGenDlg::ReportSetup && m_reportSetupOpener)
        m_reportSetupOpener();
    if (outcome != TReportGenDlg::Preview)
        return;
    // A report not yet saved is offered for saving before the new one takes its place.
    TPreviewForm *preview = ReportPreview();
    // A failed save keeps the former report and cancels this generation.
    if (preview && !preview->PendingName().isEmpty() && !preview->LeavePage())
        return;
    const TReportRequest request = m_choices.Request();
    // The folder view is refreshed whether or not a name came back.
    const QString name = Generate(folder, request);
    if (IWorkbenchHost *host = WorkbenchHost())
        host->FolderFilesChanged();
    if (!name.isEmpty())
        ShowResult(request, name);
}

QString TReportGenCommand::Generate(TAudit &folder, const TReportRequest &request)
{
    // The former generation's messages are cleared before the new one starts.
    m_messageForm->Clear();
    m_status->Start();
    TReportPrinter printer;
    printer.SetProgress(m_status);
    TReportGenerator generator(folder, printer, m_messages, *m_status);
    QString name;
    // Finish runs on both paths; a failure yields an empty name, which Run takes as nothing to
    // show.
    try {
        name = generator.Generate(request);
    } catch (const EFailure &failure) {
        // Aborting included: its message is the one the user reads.
        m_status->Finish();
        ShowError(failure.Message());
        return QString();
    }
    m_status->Finish();
    return name;
}

void TReportGenCommand::ShowResult(const TReportRequest &request, const QString &name)
{
    // For text output, name is the file the viewer shows; for the preview it becomes the pending
    // name while the file shown is LastReport.RPT.
    if (request.PrintToAscii) {
        if (!m_textViewer)
            m_textViewer = new TTextViewerForm(m_parent);
        m_textViewer->ShowFile(name);
        return;
    }
    TPreviewForm *preview = ReportPreview();
    // Without a preview, only the written file's path is reported.
    if (!preview) {
        ShowInformation(QStringLiteral("The report was written to %1.")
                            .arg(ProgramFilePath(QStringLiteral("LastReport.RPT"))));
        return;
    }
    // Copies are set before ShowReport so a print from the preview uses them.
    preview->SetCopies(request.Copies);
    preview->ShowReport(ProgramFilePath(QStringLiteral("LastReport.RPT")), name, request.Watermark);
}

} // namespace lm
