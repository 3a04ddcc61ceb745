#pragma once

#include "reports/ReportGenerator.h"
#include "reports/ReportRequest.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lm {

class TAudit;

// A file of the "Files to Include" list.
struct TIncludedFile
{
    QString Name;   // file name with extension, as "Schedules Used" lists it
    bool Form = false; // forms are drawn in red
    bool Checked = false;
};

// A report of the "Reports To Print" list.
struct TReportChoice
{
    TReportEntry Entry;
    bool Checked = false;
    bool Enabled = true;
};

// The choices of the report generation dialog and their rules, without the
// window. One instance serves the whole program run, so the options the user
// set stay for the next report; the lists are taken up again from the folder
// each time the dialog is shown. Every tick change saves "Schedules Used",
// "Reports Printed", "Interest Date" and "Report Date" to the folder.
class TReportGenChoices
{
public:
    // Takes up the folder when the dialog is shown: its audits (the last chosen
    // one stays chosen for the same folder), the lists ticked from the saved
    // choices, the state's report list. False when the folder has no audit.
    bool Load(TAudit &folder, int stateIndex);
    TAudit *Folder() const { return m_folder; }
    int StateIndex() const { return m_stateIndex; }

    QStringList AuditNames() const;
    int AuditIndex() const { return m_auditIndex; }
    // Reloads both lists for that audit.
    void SetAuditIndex(int index);
    bool PrintAll() const { return m_request.PrintAll; }
    void SetPrintAll(bool on) { m_request.PrintAll = on; }

    QString InterestDate() const { return m_interestDate; }
    void SetInterestDate(const QString &text) { m_interestDate = text; }
    // Leaving the box: a readable date is written "mm/dd/yyyy"; anything else
    // stays as typed, for the generation to refuse with its message.
    void NormalizeInterestDate();

    const QList<TIncludedFile> &Files() const { return m_files; }
    void SetFileChecked(int index, bool checked);
    void SetAllFilesChecked(bool checked);

    const QList<TReportChoice> &Reports() const { return m_reports; }
    void SetReportChecked(int index, bool checked);
    void ClearReports();

    // At most one of the four boxes is ticked.
    TWatermark Watermark() const { return m_request.Watermark; }
    void SetWatermarkChecked(TWatermark watermark, bool checked);

    bool PrintAnnotations() const { return m_request.PrintAnnotations; }
    void SetPrintAnnotations(bool on) { m_request.PrintAnnotations = on; }
    bool PrintRedlines() const { return m_request.PrintRedlines; }
    void SetPrintRedlines(bool on) { m_request.PrintRedlines = on; }
    bool ContinuousPageNumbers() const { return m_request.ContinuousPageNumbers; }
    void SetContinuousPageNumbers(bool on) { m_request.ContinuousPageNumbers = on; }
    bool ExportToExcel() const { return m_request.ExportToExcel; }
    void SetExportToExcel(bool on) { m_request.ExportToExcel = on; }
    bool PrintToAscii() const { return m_request.PrintToAscii; }
    void SetPrintToAscii(bool on) { m_request.PrintToAscii = on; }
    int Copies() const { return m_request.Copies; }
    // At least 1.
    void SetCopies(int copies);

    // "State Only" and "Locals Only" exist only in the state of index 0, and
    // there "Local Recap" cannot be ticked with "State Only".
    bool ScopeShown(TCodeScope scope) const;
    TCodeScope Scope() const { return m_request.Scope; }
    void SetScope(TCodeScope scope);
    QString OnlyCodes() const { return m_request.OnlyCodes; }
    void SetOnlyCodes(const QString &codes) { m_request.OnlyCodes = codes; }
    bool OnlyCodesEnabled() const { return m_request.Scope == TCodeScope::OnlyCodes; }

    int ContestedStatus() const { return m_request.ContestedStatus; }
    void SetContestedStatus(int status);

    // The administration page exists only in the state of index 0.
    bool AdministrationShown() const;
    TAdminFilter AdminFilter() const { return m_request.AdminFilter; }
    void SetAdminFilter(TAdminFilter filter) { m_request.AdminFilter = filter; }
    QString AdminText() const { return m_request.AdminText; }
    void SetAdminText(const QString &text) { m_request.AdminText = text; }
    bool AdminTextEnabled() const;

    // At least one file and one report ticked.
    bool PreviewEnabled() const;
    // Before a generation of every audit: each must have schedules assigned;
    // the first that has none is named in a message and false returned.
    bool CheckAuditsHaveSchedules() const;
    // The generation asked for; choices that the state does not show count as
    // their defaults.
    TReportRequest Request() const;

private:
    void LoadLists();
    void ApplyScopeRule();
    void SaveChoices();
    QStringList CheckedFiles() const;
    QStringList CheckedReports() const;

    TAudit *m_folder = nullptr;
    QString m_folderPath;
    int m_stateIndex = 0;
    int m_auditIndex = 0;
    QString m_interestDate;
    QList<TIncludedFile> m_files;
    QList<TReportChoice> m_reports;
    // The options of the three pages; its lists and audit are filled by Request().
    TReportRequest m_request;
};

} // namespace lm
