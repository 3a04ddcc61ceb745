#pragma once

#include "findings/FindingsMessages.h"
#include "reports/ReportGenChoices.h"

#include <QPointer>

#include <functional>

class QWidget;

namespace lm {

class TAudit;
class TMessageForm;
class TReportGenDlg;
class TReportStatusForm;
class TTextViewerForm;

// "New Report": the report generation dialog, then the generation with the
// status window as its progress and the messages window collecting its
// errors and warnings, then the preview of the report (or the text file of a
// report printed to text). Made once by the main window and kept, so the
// dialog's last choices stay for the next report.
class TReportGenCommand
{
public:
    explicit TReportGenCommand(QWidget *parent);
    ~TReportGenCommand();
    TReportGenCommand(const TReportGenCommand &) = delete;
    TReportGenCommand &operator=(const TReportGenCommand &) = delete;

    void Run(TAudit &folder);
    // "Report Setup..." of the dialog: the configuration page at its report tab.
    void SetReportSetupOpener(std::function<void()> opener);

    TReportGenChoices &Choices() { return m_choices; }
    TReportGenDlg &Dialog() const;
    TReportStatusForm &StatusWindow() const;
    TMessageForm &MessageWindow() const;
    // nullptr until a report was printed to text.
    TTextViewerForm *TextViewer() const;

private:
    // The report's name to save under; empty when it was not produced (the
    // user was told why).
    QString Generate(TAudit &folder, const TReportRequest &request);
    void ShowResult(const TReportRequest &request, const QString &name);

    QWidget *m_parent;
    TReportGenChoices m_choices;
    TFindingsMessages m_messages;
    QPointer<TReportGenDlg> m_dialog;
    QPointer<TReportStatusForm> m_status;
    QPointer<TMessageForm> m_messageForm;
    QPointer<TTextViewerForm> m_textViewer;
    std::function<void()> m_reportSetupOpener;
};

} // namespace lm
