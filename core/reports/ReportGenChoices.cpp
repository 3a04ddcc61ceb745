/*
 * Holds the report dialog's choices in a TReportGenChoices and keeps the folder in step with them.
 * Load must come first: it sets the folder that LoadLists uses without a null check, then
 * LoadLists rebuilds the file list from the folder's schedule and form groups (ticked from the
 * audit's "Schedules Used") and the report list from ReportList (ticked from ReportsToPrint). Each
 * setter that actually changes a tick calls SaveChoices, which writes the ticked names, the
 * interest date and today's report date back and saves the folder. Request() copies the options
 * and fills in the audit, the date and the ticked lists, resetting choices the state does not
 * show.
 */
#include "reports/ReportGenChoices.h"

#include "audit/Audit.h"
#include "common/Dates.h"
#include "common/Messages.h"
#include "shell/States.h"

#include <QFileInfo>

#include <algorithm>

namespace lm {

namespace {

// Group codes of the folder's "Schedules" and "Forms" groups.
constexpr int kSchedulesGroup = 1;
constexpr int kFormsGroup = 4;

const QString kSchedulesUsed = QStringLiteral("Schedules Used");
const QString kReportsPrinted = QStringLiteral("Reports Printed");
const QString kInterestDate = QStringLiteral("Interest Date");
const QString kReportDate = QStringLiteral("Report Date");

// The names of a field that joins them with ";", trimmed, without blanks.
QStringList SplitNames(const QString &joined)
{
    // Example: " a ; ;b;" gives "a" and "b", so a stray separator or space never becomes an empty
    // file name.
    QStringList names;
    for (const QString &name : joined.split(u';')) {
        if (!name.trimmed().isEmpty())
            names << name.trimmed();
    }
    return names;
}

} // namespace

bool TReportGenChoices::Load(TAudit &folder, int stateIndex)
{
    if (folder.AuditCount() == 0)
        return false;
    // A different folder starts again at its first audit; the same folder keeps the last chosen
    // audit.
    if (folder.FolderPath() != m_folderPath) {
        m_folderPath = folder.FolderPath();
        m_auditIndex = 0;
    }
    m_folder = &folder;
    m_stateIndex = stateIndex;
    // The kept index may point past audits deleted since; with 2 audits, an index of 3 becomes 1.
    m_auditIndex = std::clamp(m_auditIndex, 0, folder.AuditCount() - 1);
    // A scope kept from an earlier state that this state does not show falls back to all codes.
    if (!ScopeShown(m_request.Scope))
        m_request.Scope = TCodeScope::AllCodes;
    LoadLists();
    return true;
}

QStringList TReportGenChoices::AuditNames() const
{
    QStringList names;
    if (m_folder) {
        for (int index = 0; index < m_folder->AuditCount(); ++index)
            names << m_folder->AuditName(index);
    }
    return names;
}

void TReportGenChoices::SetAuditIndex(int index)
{
    if (!m_folder || index < 0 || index >= m_folder->AuditCount())
        return;
    m_auditIndex = index;
    LoadLists();
}

void TReportGenChoices::LoadLists()
{
    const QString audit = m_folder->AuditName(m_auditIndex);
    // An audit with no saved date keeps whatever the box already held, such as the date typed for
    // the previous audit.
    const QString savedDate = m_folder->GetAuditField(audit, kInterestDate).trimmed();
    if (!savedDate.isEmpty())
        m_interestDate = savedDate;

    const QStringList used = SplitNames(m_folder->GetAuditField(audit, kSchedulesUsed));
    // The groups are read only after FillTree has been called on the folder.
    m_folder->FillTree();
    m_files.clear();
    for (const TFileGroup &group : m_folder->Groups()) {
        if (group.GroupCode != kSchedulesGroup && group.GroupCode != kFormsGroup)
            continue;
        for (const TFileSpec &file : group.Files) {
            const QString name = QFileInfo(file.Path).fileName();
            // Names match "Schedules Used" ignoring case. A name listed there with no file in
            // these groups gets no entry, so the next save drops it from the field.
            m_files.append({name, group.GroupCode == kFormsGroup, used.contains(name, Qt::CaseInsensitive)});
        }
    }
    // A stable sort keeps names that are equal ignoring case in the order the groups gave them.
    std::stable_sort(m_files.begin(), m_files.end(), [](const TIncludedFile &a, const TIncludedFile &b) {
        return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
    });

    const QStringList printed = ReportsToPrint(*m_folder, m_stateIndex);
    m_reports.clear();
    for (const TReportEntry &entry : ReportList(m_stateIndex))
        m_reports.append({entry, printed.contains(entry.Name, Qt::CaseInsensitive), true});
    ApplyScopeRule();
}

void TReportGenChoices::NormalizeInterestDate()
{
    // An empty result means the text did not read as a date, and the typed text is kept.
    const QString normalized = NormalizeDateText(m_interestDate);
    if (!normalized.isEmpty())
        m_interestDate = normalized;
}

void TReportGenChoices::SetFileChecked(int index, bool checked)
{
    // An out-of-range index or an unchanged tick returns before SaveChoices, so the folder is not
    // written.
    if (index < 0 || index >= m_files.size() || m_files[index].Checked == checked)
        return;
    m_files[index].Checked = checked;
    SaveChoices();
}

void TReportGenChoices::SetAllFilesChecked(bool checked)
{
    bool changed = false;
    for (TIncludedFile &file : m_files) {
        // The change is noted before the assignment, and the whole list is saved once rather than
        // once per file.
        changed = changed || file.Checked != checked;
        file.Checked = checked;
    }
    if (changed)
        SaveChoices();
}

void TReportGenChoices::SetReportChecked(int index, bool checked)
{
    if (index < 0 || index >= m_reports.size() || m_reports[index].Checked == checked)
        return;
    // A disabled report can still be unticked, but ticking it is ignored.
    if (checked && !m_reports[index].Enabled)
        return;
    m_reports[index].Checked = checked;
    SaveChoices();
}

void TReportGenChoices::ClearReports()
{
    bool changed = false;
    for (TReportChoice &report : m_reports) {
        changed = changed || report.Checked;
        report.Checked = false;
    }
    if (changed)
        SaveChoices();
}

void TReportGenChoices::SetWatermarkChecked(TWatermark watermark, bool checked)
{
    // None is not a box. Ticking a box replaces any other, and unticking a box that is not the
    // current one leaves the current one ticked, so at most one stays ticked.
    if (watermark == TWatermark::None)
        return;
    if (checked)
        m_request.Watermark = watermark;
    else if (m_request.Watermark == watermark)
        m_request.Watermark = TWatermark::None;
}

void TReportGenChoices::SetCopies(int copies)
{
    // Zero or a negative count becomes 1.
    m_request.Copies = std::max(1, copies);
}

bool TReportGenChoices::ScopeShown(TCodeScope scope) const
{
    return (scope != TCodeScope::StateOnly && scope != TCodeScope::LocalsOnly) || m_stateIndex == kAlabama;
}

void TReportGenChoices::SetScope(TCodeScope scope)
{
    if (!ScopeShown(scope))
        return;
    m_request.Scope = scope;
    // The scope itself is not written to the folder; a save happens only when the change unticked
    // "Local Recap".
    const bool wasTicked = std::any_of(m_reports.cbegin(), m_reports.cend(), [](const TReportChoice &report) {
        return report.Entry.Index == kMasterBilling && report.Checked;
    });
    ApplyScopeRule();
    const bool isTicked = std::any_of(m_reports.cbegin(), m_reports.cend(), [](const TReportChoice &report) {
        return report.Entry.Index == kMasterBilling && report.Checked;
    });
    if (wasTicked != isTicked)
        SaveChoices();
}

// "Local Recap" recaps the local codes, which a "State Only" report leaves out.
void TReportGenChoices::ApplyScopeRule()
{
    // Outside kAlabama the entry is always allowed. Going back from "State Only" re-enables it but
    // leaves it unticked.
    const bool localRecapAllowed = m_stateIndex != kAlabama || m_request.Scope != TCodeScope::StateOnly;
    for (TReportChoice &report : m_reports) {
        if (report.Entry.Index != kMasterBilling)
            continue;
        report.Enabled = localRecapAllowed;
        if (!localRecapAllowed)
            report.Checked = false;
    }
}

void TReportGenChoices::SetContestedStatus(int status)
{
    // Any value outside the range from kNormalReport to kUncontestedReport is pulled to the nearer
    // end.
    m_request.ContestedStatus = std::clamp(status, int(kNormalReport), int(kUncontestedReport));
}

bool TReportGenChoices::AdministrationShown() const
{
    return m_stateIndex == kAlabama;
}

bool TReportGenChoices::AdminTextEnabled() const
{
    return m_request.AdminFilter == TAdminFilter::OnlyAdministeredBy
           || m_request.AdminFilter == TAdminFilter::ExceptAdministeredBy;
}

bool TReportGenChoices::PreviewEnabled() const
{
    // CheckedReports leaves out disabled reports, so a tick kept on a disabled report does not
    // enable the preview.
    return !CheckedFiles().isEmpty() && !CheckedReports().isEmpty();
}

bool TReportGenChoices::CheckAuditsHaveSchedules() const
{
    // This runs only for a generation of every audit. It reads each audit's saved field, not the
    // ticks in the dialog.
    if (!m_request.PrintAll || !m_folder)
        return true;
    for (int index = 0; index < m_folder->AuditCount(); ++index) {
        const QString audit = m_folder->AuditName(index);
        if (SplitNames(m_folder->GetAuditField(audit, kSchedulesUsed)).isEmpty()) {
            ShowInformation(QStringLiteral("No schedules have been assigned to ") + audit
                            + QStringLiteral(" audit.\r\n\n")
                            + QStringLiteral("Please select that audit and assign it a schedule."));
            return false;
        }
    }
    return true;
}

TReportRequest TReportGenChoices::Request() const
{
    TReportRequest request = m_request;
    request.AuditIndex = m_auditIndex;
    request.InterestDate = m_interestDate.trimmed();
    request.SchedulesUsed = CheckedFiles();
    request.Reports = CheckedReports();
    // The same fallback as in Load, applied to the copy so that a request never carries a hidden
    // scope.
    if (!ScopeShown(request.Scope))
        request.Scope = TCodeScope::AllCodes;
    if (!AdministrationShown()) {
        request.AdminFilter = TAdminFilter::AllCodes;
        request.AdminText.clear();
    }
    return request;
}

// The interest date is saved only when it reads as a date (or is empty), so
// that a half-typed date never replaces a good one.
void TReportGenChoices::SaveChoices()
{
    if (!m_folder)
        return;
    const QString audit = m_folder->AuditName(m_auditIndex);
    // "Reports Printed" is a taxpayer field shared by every audit, while the schedules and dates
    // are stored per audit.
    m_folder->SetAuditField(audit, kSchedulesUsed, CheckedFiles().join(u';'));
    m_folder->SetTaxpayerField(kReportsPrinted, CheckedReports().join(u';'));
    const QString date = m_interestDate.trimmed();
    const QString normalized = NormalizeDateText(date);
    if (date.isEmpty() || !normalized.isEmpty())
        m_folder->SetAuditField(audit, kInterestDate, normalized);
    // The report date becomes today on every save, whatever was ticked.
    m_folder->SetAuditField(audit, kReportDate, FormatDate(Today(), QStringLiteral("mm/dd/yyyy")));
    m_folder->Save();
}

QStringList TReportGenChoices::CheckedFiles() const
{
    QStringList names;
    for (const TIncludedFile &file : m_files) {
        if (file.Checked)
            names << file.Name;
    }
    return names;
}

QStringList TReportGenChoices::CheckedReports() const
{
    QStringList names;
    for (const TReportChoice &report : m_reports) {
        // A ticked but disabled report is left out of both the saved list and the request.
        if (report.Checked && report.Enabled)
            names << report.Entry.Name;
    }
    return names;
}

} // namespace lm
