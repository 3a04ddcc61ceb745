#include "findings/ReportEngine.h"

#include "audit/Audit.h"
#include "common/Progress.h"
#include "findings/FindingsMessages.h"
#include "findings/ReportAborted.h"

namespace lm {

TReportEngine::TReportEngine(TAudit &audit, TFindingsMessages &messages, IProgress &progress)
    : m_audit(audit), m_messages(messages), m_progress(progress)
{
}

TReportEngine::~TReportEngine() = default;

void TReportEngine::PrepareAudit(int index) { m_auditIndex = index; }
QString TReportEngine::AuditName() const { return m_audit.AuditName(m_auditIndex); }
void TReportEngine::ComputeFindings() {}
bool TReportEngine::RecordFindings() { return false; }
TFindingsTotals TReportEngine::Totals() const { return {}; }
void TReportEngine::ProcessAdjustmentSchedule(const QString &) {}
bool TReportEngine::CodeInScope(const QString &) { return false; }
QString TReportEngine::SummaryGroupOf(const QString &code) { return code; }
int TReportEngine::GroupIndexOfCode(const QString &) { return -1; }
void TReportEngine::ProcessCreditFiles() {}
void TReportEngine::ApplyGroupFilingDetail() {}
void TReportEngine::CalculateTax() {}
void TReportEngine::SaveFullPass() {}
double TReportEngine::PeriodEnd(int) const { return 0; }
double TReportEngine::DueDate(int) const { return 0; }
const TSchedule &TReportEngine::GroupFilingDetail(int) { return m_filingDetail; }
void TReportEngine::UseInterestRatio(long double ratio) { m_ratioInterest = true; m_interestRatio = ratio; }
void TReportEngine::UsePeriodInterest() { m_ratioInterest = false; }
void TReportEngine::Step(const QString &caption) { m_progress.SetCaption(caption); CheckAbort(); }
void TReportEngine::CheckAbort() { if (m_progress.Aborted()) throw EReportAborted(); }
void TReportEngine::ComputePass() {}
void TReportEngine::LoadFilingDetail() {}

} // namespace lm
