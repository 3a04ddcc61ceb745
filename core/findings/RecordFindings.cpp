/*
 * Writes the totals of the last computation into the selected audit's fields and saves the audit.
 * It reads the engine's current state, options and schedule list, so it belongs after
 * ComputeFindings for the same audit.
 */
#include "findings/ReportEngine.h"

#include "audit/Audit.h"
#include "common/Dates.h"
#include "common/Money.h"

namespace lm {

bool TReportEngine::RecordFindings()
{
    // Step raises EReportAborted when the user has stopped, so in that case no field is written.
    Step(QStringLiteral("Recording Findings"));
    const TFindingsTotals totals = Totals();
    const QString name = AuditName();
    m_audit.SetAuditField(name, QStringLiteral("Tax"), FormatCreditAmount(totals.Tax));
    m_audit.SetAuditField(name, QStringLiteral("Interest"), FormatCreditAmount(totals.Interest));
    m_audit.SetAuditField(name, QStringLiteral("Penalty"), FormatCreditAmount(totals.Penalty));
    m_audit.SetAuditField(name, QStringLiteral("Total"), FormatCreditAmount(totals.Total()));
    m_audit.SetAuditField(name, QStringLiteral("Interest Date"), FormatDate(m_options.InterestDate));
    // The joined list has the same ';' form that PrepareAudit splits when it reads this field.
    m_audit.SetAuditField(name, QStringLiteral("Schedules Used"), m_schedulesUsed.join(u';'));
    m_audit.SetAuditField(name, QStringLiteral("Report Date"), FormatDate(Today(), QStringLiteral("mm/dd/yyyy")));
    m_audit.ComputeTotals();
    // Saving reports the change of TAXPAYER.INI to the folder's listeners.
    return m_audit.Save();
}

} // namespace lm
