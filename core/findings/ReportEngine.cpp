/*
 * Drives the findings of one audit. PrepareAudit selects the audit and reads its schedule list,
 * location and tax type. ComputeFindings then runs one pass, or, for a contested or uncontested
 * report, a full pass followed by a second pass. Each pass reloads the summary groups and the
 * sorted filing detail, whose rows are the periods. It then rebuilds the state, feeds every used
 * schedule or form into it, and computes tax, interest and penalties in that order. Step is called
 * between stages; it updates the progress caption, and a user's stop surfaces there as
 * EReportAborted.
 */
#include "findings/ReportEngine.h"

#include "audit/Audit.h"
#include "audit/FileKind.h"
#include "common/Dates.h"
#include "common/Failure.h"
#include "common/FileUtils.h"
#include "common/Progress.h"
#include "findings/FindingsForms.h"
#include "findings/FindingsMessages.h"
#include "findings/OpenSchedules.h"
#include "findings/Penalties.h"
#include "findings/ReportAborted.h"
#include "findings/TaxComputation.h"
#include "schedule/SystemTables.h"
#include "shell/States.h"

#include <algorithm>

namespace lm {

namespace {

double AuditDate(const TAudit &audit, const QString &auditName, const QString &field)
{
    // An empty or unreadable field gives day 0.
    return ParseDateText(audit.GetAuditField(auditName, field)).value_or(0);
}

} // namespace

TReportEngine::TReportEngine(TAudit &audit, TFindingsMessages &messages, IProgress &progress)
    : m_audit(audit), m_messages(messages), m_progress(progress)
{
}

TReportEngine::~TReportEngine() = default;

QString TReportEngine::AuditName() const
{
    return m_audit.AuditName(m_auditIndex);
}

// Everything tied to the previous audit is reset, so a reused engine starts empty. The state stays
// 0 by 0 until ComputePass knows the period and schedule counts.
void TReportEngine::PrepareAudit(int index)
{
    m_auditIndex = index;
    const QString name = AuditName();
    m_schedulesUsed.clear();
    for (const QString &file : m_audit.GetAuditField(name, QStringLiteral("Schedules Used")).split(u';')) {
        // Blank entries are dropped, so "A.SCH; ;B.SCH" yields two files.
        if (!file.trimmed().isEmpty())
            m_schedulesUsed.append(file.trimmed());
    }
    m_locationId = m_audit.GetAuditField(name, QStringLiteral("Location ID")).trimmed();

    m_taxTypeCode.clear();
    m_taxTypeName = QStringLiteral("UNKNOWN TAX TYPE");
    const QString taxType = m_audit.GetAuditField(name, QStringLiteral("Tax Type")).trimmed();
    const TSchedule &auditTypes = SystemTables().AuditTypes();
    // Rows are 1-based. The first row whose column 2 matches the tax type, ignoring case, gives
    // the code from column 1 and the name as the table spells it. With no match the code stays
    // empty and the name stays "UNKNOWN TAX TYPE".
    for (int row = 1; row <= auditTypes.RowCount(); ++row) {
        if (auditTypes.GetCellText(2, row).trimmed().compare(taxType, Qt::CaseInsensitive) == 0) {
            m_taxTypeCode = auditTypes.GetCellText(1, row).trimmed();
            m_taxTypeName = auditTypes.GetCellText(2, row).trimmed();
            break;
        }
    }
    ReadAuditPeriod();
    // The rebuild happens here, before any pass loads the filing detail, so both passes read the
    // rebuilt file.
    if (m_audit.CaseManaged())
        m_audit.RebuildAllFilingDetail(index);

    m_contestedPass = false;
    // With the leading colon, every code appended with its own ":" ends up enclosed in colons.
    m_acceptedCodes = QStringLiteral(":");
    m_state.Reset(0, 0);
    m_state.FullNetTaxDue.Reset(0);
    m_state.FullGroupPenalty.Reset(0);
    m_state.FullPenaltyColumnAmounts.clear();
    m_state.FullGroupList.clear();
    m_groupFilingDetails.clear();
    m_groupFilingDetailLoaded.clear();
    ClearTaxCodeCache();
}

void TReportEngine::ReadAuditPeriod()
{
    m_beginningPeriod = AuditDate(m_audit, AuditName(), QStringLiteral("Beginning Period"));
    m_endingPeriod = AuditDate(m_audit, AuditName(), QStringLiteral("Ending Period"));
}

QString TReportEngine::LookupTaxType()
{
    if (m_taxTypeCode.isEmpty())
        m_taxTypeCode = QStringLiteral("ST");
    return m_taxTypeCode;
}

// A normal report runs one pass. Otherwise SaveFullPass keeps the first pass's penalties, groups
// and net tax due before the second pass resets the state, because the proration reads them.
void TReportEngine::ComputeFindings()
{
    m_contestedPass = false;
    ComputePass();
    if (m_options.ContestedStatus != kNormalReport) {
        SaveFullPass();
        m_contestedPass = true;
        ComputePass();
    }
}

void TReportEngine::ComputePass()
{
    // 1. The tables and the periods.
    LoadSummaryGroups(m_summaryGroups);
    m_describedGroups.clear();
    // Group names are kept trimmed and upper-cased, so membership checks ignore case and blanks.
    for (int row = 1; row <= m_summaryGroups.RowCount(); ++row)
        m_describedGroups.insert(m_summaryGroups.GetCellText(1, row).trimmed().toUpper());
    m_summaryGroupsAdded = false;
    LoadFilingDetail();
    ReadAuditPeriod();

    // 2. A fresh state.
    m_state.Reset(int(m_periodEnds.size()), int(m_schedulesUsed.size()));
    ClearTaxCodeCache();
    m_acceptedCodes = QStringLiteral(":");
    m_groupFilingDetails.clear();
    m_groupFilingDetailLoaded.clear();

    // 3. The schedules and forms.
    for (int schedule = 0; schedule < int(m_schedulesUsed.size()); ++schedule) {
        // ProcessScheduleUsed clears ScheduleMeasure, so the measure must be kept at once, before
        // the next schedule overwrites it.
        ProcessScheduleUsed(m_schedulesUsed.at(schedule));
        KeepScheduleMeasure(schedule);
    }

    // 4.
    Step(QStringLiteral("Processing credit files"));
    ProcessCreditFiles();
    ApplyGroupFilingDetail();

    // 5.
    Step(QStringLiteral("Calculating Tax"));
    CalculateTax();
    // The sort runs only when rows were appended for new groups during this pass.
    if (m_summaryGroupsAdded)
        m_summaryGroups.Sort(QStringLiteral("A"));

    // 6. and 7.
    Step(QStringLiteral("Calculating Interest"));
    // Ratio interest replaces the period-by-period path. The refund prompt is only reached on that
    // path, and only for South Carolina when a refund was met and a prompt is set.
    if (m_ratioInterest) {
        TInterestCalculation::CalculateInterestByRatio(m_state, m_interestRatio);
    } else {
        CalculatePeriodInterest();
        if (StateIndex() == kSouthCarolina && m_interest.RefundMet() && m_refundPrompt)
            m_refundPrompt();
    }

    // 8.
    Step(QStringLiteral("Calculating Penalties"));
    // On the second pass penalties are not recomputed; the full pass's penalties are scaled
    // instead.
    if (m_contestedPass)
        ProrateContestedPenalties(m_state, m_options.ContestedStatus);
    else
        CalculateGroupPenalties();

    // 9.
    Step(QStringLiteral("Preparing Reports"));
}

void TReportEngine::LoadFilingDetail()
{
    const QString path = m_audit.FilingDetailPath(m_auditIndex);
    // A missing filing detail is created. Failing to create or read it ends the computation with
    // EFailure.
    if (!ScheduleAvailable(path) && !m_audit.CreateFilingDetail(m_auditIndex, path))
        throw EFailure(QStringLiteral("The filing detail schedule of the audit ") + AuditName()
                       + QStringLiteral(" could not be created."));
    if (!LoadScheduleCopy(path, m_filingDetail))
        throw EFailure(QStringLiteral("The filing detail schedule ") + BareFileName(path)
                       + QStringLiteral(" could not be read."));
    // Sorting on column 1 makes period p row p + 1 and keeps m_periodEnds ascending, which
    // PeriodEndingOn's binary search relies on. An empty detail gives no periods and a last period
    // end of 0.
    m_filingDetail.Sort(QStringLiteral("A"));
    m_periodEnds.clear();
    for (int row = 1; row <= m_filingDetail.RowCount(); ++row)
        m_periodEnds.push_back(m_filingDetail.GetDate(1, row));
    m_lastPeriodEnd = m_periodEnds.empty() ? 0 : m_periodEnds.back();
}

void TReportEngine::ProcessScheduleUsed(const QString &file)
{
    // The matrix is sized to the current key list, which can grow from schedule to schedule.
    m_state.ScheduleMeasure.Reset(m_state.PeriodCount(), int(m_state.KeyList().size()));
    switch (FileKindOf(file)) {
    case fkSchedule:
        ProcessAdjustmentSchedule(file);
        break;
    case fkForm:
        // A contested report's second pass skips forms, so their amounts count only in its full
        // pass.
        if (m_contestedPass && m_options.ContestedStatus == kContestedReport)
            break;
        if (IFindingsFormProcessor *processor = FindingsFormProcessor())
            processor->ProcessFindingsForm(*this, m_audit.FilePath(file));
        else
            m_messages.ReportWarning(file + QStringLiteral(": Fill-in forms are not computed by this version."));
        break;
    default:
        break;
    }
}

void TReportEngine::KeepScheduleMeasure(int schedule)
{
    TFindingsMatrix &keyMeasure = m_state.ScheduleKeyMeasure[size_t(schedule)];
    for (int key = 0; key < int(m_state.KeyList().size()); ++key) {
        const int group = GroupIndexOfCode(m_state.KeyList().at(key));
        for (int period = 0; period < m_state.PeriodCount(); ++period) {
            const long double measure = m_state.ScheduleMeasure.At(period, key);
            keyMeasure.Set(period, key, measure);
            // A key whose code has no group (-1) is kept per key but left out of the group sums.
            // Keys of one group add into the same cell.
            if (group >= 0)
                m_state.ScheduleGroupMeasure[size_t(schedule)].Add(period, group, measure);
        }
    }
}

void TReportEngine::CalculatePeriodInterest()
{
    m_interest.SetSettings(TInterestSettings::Current(m_taxTypeName));
    m_interest.LoadRateTable();
    std::vector<double> dueDates;
    for (int period = 0; period < m_state.PeriodCount(); ++period)
        dueDates.push_back(DueDate(period));
    m_interest.CalculateInterest(m_state, dueDates, LookupTaxType(), m_options.InterestDate);
}

void TReportEngine::CalculateGroupPenalties()
{
    TPenaltyInputs inputs;
    inputs.FilingDetail = &m_filingDetail;
    // The lambda captures this and is only called inside CalculatePenalties, while the engine
    // exists.
    inputs.GroupFilingDetail = [this](int group) -> const TSchedule & { return GroupFilingDetail(group); };
    inputs.InterestDate = m_options.InterestDate;
    inputs.StateIndex = StateIndex();
    inputs.Messages = &m_messages;
    CalculatePenalties(m_state, inputs);
}

void TReportEngine::SaveFullPass()
{
    // Must run after the full pass and before the second pass resets the state. The net tax due is
    // copied cell by cell into a matrix sized to the full pass's group list.
    m_state.FullGroupPenalty = m_state.GroupPenalty;
    m_state.FullPenaltyColumnAmounts = m_state.PenaltyColumnAmounts;
    m_state.FullGroupList = m_state.GroupList();
    const int groups = int(m_state.GroupList().size());
    m_state.FullNetTaxDue.Reset(m_state.PeriodCount(), groups);
    for (int period = 0; period < m_state.PeriodCount(); ++period)
        for (int group = 0; group < groups; ++group)
            m_state.FullNetTaxDue.Set(period, group, m_state.NetTaxDue(period, group));
}

TFindingsTotals TReportEngine::Totals() const
{
    TFindingsTotals totals;
    // With no periods or groups, the tax is 0.
    for (int period = 0; period < m_state.PeriodCount(); ++period)
        for (int group = 0; group < int(m_state.GroupList().size()); ++group)
            totals.Tax += m_state.NetTaxDue(period, group);
    totals.Interest = m_state.GroupInterest.Total();
    totals.Penalty = m_state.GroupPenalty.Total();
    return totals;
}

double TReportEngine::PeriodEnd(int period) const
{
    // A period out of range gives 0.
    return period >= 0 && period < int(m_periodEnds.size()) ? m_periodEnds[size_t(period)] : 0;
}

double TReportEngine::DueDate(int period) const
{
    // Period 0 is row 1. When column 2 is not a date column or the period is out of range, the
    // result is the blank date.
    if (m_filingDetail.ColumnType(2) != ctDate || period < 0 || period >= m_filingDetail.RowCount())
        return -kFileDateOffset;
    return m_filingDetail.GetDate(2, period + 1);
}

int TReportEngine::PeriodEndingOn(double date) const
{
    // Only an exact end counts. With ends {31, 59}, 59 gives 1 and 45 gives -1.
    const auto found = std::lower_bound(m_periodEnds.begin(), m_periodEnds.end(), date);
    return found != m_periodEnds.end() && *found == date ? int(found - m_periodEnds.begin()) : -1;
}

void TReportEngine::UseInterestRatio(long double ratio)
{
    // The ratio holds for every later pass until UsePeriodInterest is called.
    m_ratioInterest = true;
    m_interestRatio = ratio;
}

void TReportEngine::UsePeriodInterest()
{
    m_ratioInterest = false;
}

void TReportEngine::Step(const QString &caption)
{
    m_progress.SetCaption(caption);
    CheckAbort();
}

void TReportEngine::CheckAbort()
{
    if (m_progress.Aborted())
        throw EReportAborted();
}

} // namespace lm
