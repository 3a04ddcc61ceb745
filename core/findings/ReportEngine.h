#pragma once

#include "findings/FindingsState.h"
#include "findings/Interest.h"
#include "findings/RunOptions.h"
#include "schedule/Schedule.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace lm {

class IProgress;
class TAudit;
class TFindingsMessages;

// The four amounts RecordFindings writes into the audit: sums over every period and group.
struct TFindingsTotals
{
    long double Tax = 0;      // NetTaxDue
    long double Interest = 0; // GroupInterest
    long double Penalty = 0;  // GroupPenalty
    long double Total() const { return Tax + Interest + Penalty; }
};

// Turns the material of one audit into its findings: per filing period and
// tax key the measure, tax, credits and adjustments; per summary group the net
// tax due, interest and penalties. Every schedule it reads is a copy of its
// own, so the files and the editors' schedules are never changed by a run.
class TReportEngine
{
public:
    TReportEngine(TAudit &audit, TFindingsMessages &messages, IProgress &progress);
    ~TReportEngine();
    TReportEngine(const TReportEngine &) = delete;
    TReportEngine &operator=(const TReportEngine &) = delete;

    TRunOptions &Options() { return m_options; }
    const TRunOptions &Options() const { return m_options; }
    TFindingsState &State() { return m_state; }
    const TFindingsState &State() const { return m_state; }
    TAudit &Audit() { return m_audit; }
    TFindingsMessages &Messages() { return m_messages; }

    // ---- one audit
    // Selects the audit and reads its "Schedules Used", Location ID and tax
    // type; a case-managed audit gets its filing detail rebuilt first.
    void PrepareAudit(int index);
    int AuditIndex() const { return m_auditIndex; }
    QString AuditName() const;
    const QStringList &SchedulesUsed() const { return m_schedulesUsed; }
    QString TaxTypeCode() const { return m_taxTypeCode; }  // Audit Types column 1; "ST" once a code was looked up
    QString TaxTypeName() const { return m_taxTypeName; }  // "UNKNOWN TAX TYPE" when the type is not listed
    QString LocationId() const { return m_locationId; }
    double BeginningPeriod() const { return m_beginningPeriod; }
    double EndingPeriod() const { return m_endingPeriod; }
    double LastPeriodEnd() const { return m_lastPeriodEnd; }

    // The whole computation, both passes of a contested or uncontested report.
    // Raises EReportAborted when the user stops it, EFailure when the audit
    // cannot be computed at all (no filing detail).
    void ComputeFindings();
    // Writes "Tax", "Interest", "Penalty", "Total", "Interest Date", "Schedules
    // Used" and "Report Date" into the audit and saves TAXPAYER.INI; false when
    // it could not be saved.
    bool RecordFindings();
    TFindingsTotals Totals() const;

    // ---- the steps, for the report builders and the tests
    void ProcessAdjustmentSchedule(const QString &file);
    bool CodeInScope(const QString &code);
    // The code's summary group: its Tax Rates "Summary Group" cell, else the code.
    QString SummaryGroupOf(const QString &code);
    // The index of the code's group in GroupList, appended (with a Summary
    // Groups row when it has none) when new; -1 after the error of an empty group.
    int GroupIndexOfCode(const QString &code);
    void ProcessCreditFiles();
    void ApplyGroupFilingDetail();
    void CalculateTax();
    void SaveFullPass();
    bool ContestedPass() const { return m_contestedPass; }

    // ---- what the interest, penalties, forms and reports read
    // The audit's filing detail, sorted on column 1: period p is row p + 1.
    TSchedule &FilingDetail() { return m_filingDetail; }
    const TSchedule &FilingDetail() const { return m_filingDetail; }
    double PeriodEnd(int period) const;
    // The blank date when the filing detail has no due date column.
    double DueDate(int period) const;
    // The filing detail of group g: "<base> [<group>].PER" when it exists (the
    // editor's copy when open), else the audit's own.
    const TSchedule &GroupFilingDetail(int group);
    const TSchedule &SummaryGroups() const { return m_summaryGroups; }
    TInterestCalculation &Interest() { return m_interest; }

    // ---- report generation
    // Interest as NetTaxDue × ratio (the Debit/Credit Offset report) instead of
    // period by period.
    void UseInterestRatio(long double ratio);
    void UsePeriodInterest();
    // Called after the interest of an audit of the state where a refund of
    // interest needs its own report, when a refund was met: on every pass of
    // every audit, so the caller asks the user at most once per generation.
    void SetRefundPrompt(std::function<void()> prompt) { m_refundPrompt = std::move(prompt); }
    // Sets the progress caption and raises EReportAborted when the user stopped.
    void Step(const QString &caption);
    void CheckAbort();

private:
    void ComputePass();
    void LoadFilingDetail();
    void ReadAuditPeriod();
    // The tax type code the Tax Rates look-ups use: an audit type without a code is "ST".
    QString LookupTaxType();
    void ProcessScheduleUsed(const QString &file);
    // ScheduleMeasure into the schedule's ScheduleKeyMeasure and, by summary group, ScheduleGroupMeasure.
    void KeepScheduleMeasure(int schedule);
    void CalculatePeriodInterest();
    void CalculateGroupPenalties();
    // What a code slot's text with a rate category comes to in ProcessAdjustmentSchedule.
    struct TSlotResult
    {
        bool Blank = false;
        bool InScope = false;
        QString Key;       // the tax key of an in-scope code
        int KeyIndex = -1; // its index in the key list, once met
        QString Warning; // the row warning's message, empty when none
    };
    TSlotResult SlotResultOf(const QString &text, QChar category, const QString &taxType);
    // The period whose end is exactly `date`; -1 when none.
    int PeriodEndingOn(double date) const;

    TAudit &m_audit;
    TFindingsMessages &m_messages;
    IProgress &m_progress;
    TRunOptions m_options;
    TFindingsState m_state;
    TInterestCalculation m_interest;

    int m_auditIndex = -1;
    QStringList m_schedulesUsed;
    QString m_taxTypeCode;
    QString m_taxTypeName;
    QString m_locationId;
    double m_beginningPeriod = 0;
    double m_endingPeriod = 0;
    double m_lastPeriodEnd = 0;
    bool m_contestedPass = false;
    bool m_ratioInterest = false;
    long double m_interestRatio = 0;
    std::function<void()> m_refundPrompt;

    QString m_acceptedCodes; // codes the administration filter accepted, each + ":"
    std::vector<double> m_periodEnds;

    TSchedule m_summaryGroups;
    QSet<QString> m_describedGroups; // column 1 of the Summary Groups rows, upper-cased
    bool m_summaryGroupsAdded = false;
    TSchedule m_filingDetail;
    TSchedule m_schedule; // the schedule being read
    std::vector<std::unique_ptr<TSchedule>> m_groupFilingDetails; // per group; null: the audit's
    std::vector<bool> m_groupFilingDetailLoaded;
};

} // namespace lm
