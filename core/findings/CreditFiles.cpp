/*
 * Gathers the amounts that feed each code group, computes tax per key, and adds the key totals
 * into the group matrices of the shared findings state. Tax paid files and per-group filing detail
 * schedules both add into the group matrices with Add. CalculateTax then adds key credits and
 * adjustments on top of those, so all sources sum together. Filing detail schedules are loaded
 * once per group on first request and kept for the run.
 */
#include "findings/ReportEngine.h"

#include "audit/Audit.h"
#include "audit/AuditFields.h"
#include "common/Dates.h"
#include "findings/FindingsMessages.h"
#include "findings/OpenSchedules.h"
#include "findings/TaxComputation.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace lm {

void TReportEngine::ProcessCreditFiles()
{
    // A contested report leaves the taxes paid to the uncontested side.
    if (m_contestedPass && m_options.ContestedStatus == kContestedReport)
        return;
    const QString base = m_audit.Audit(m_auditIndex).FileBase;
    const QString extension = QStringLiteral(".TPD");
    // Files are taken in name order; only names with the audit's file base as prefix and the .TPD
    // extension qualify, case-insensitively.
    const QStringList names = QDir(m_audit.FolderPath()).entryList(QDir::Files, QDir::Name);
    for (const QString &name : names) {
        if (!name.startsWith(base, Qt::CaseInsensitive) || !name.endsWith(extension, Qt::CaseInsensitive))
            continue;
        // The engine's working schedule is reused, so each file loaded replaces the previous one.
        TSchedule &credits = m_schedule;
        if (!LoadScheduleCopy(m_audit.FilePath(name), credits)) {
            m_messages.ReportError(name + QStringLiteral(": the tax paid file could not be read."));
            continue;
        }
        const int dateColumn = credits.ColumnBySignificance(csTransactionDate);
        if (!dateColumn) {
            m_messages.ReportError(name + QStringLiteral(" has no transaction date column."));
            continue;
        }
        // The sort key is the date column's letter, e.g. column 3 gives "C".
        credits.Sort(QString(QChar(u'A' + dateColumn - 1)));
        for (int col = 1; col <= credits.ColCount(); ++col) {
            if (credits.Significance(col) != csTaxCredit)
                continue;
            // HeadingLine counts from the bottom: 1 is the heading's last line.
            const QString code = credits.HeadingLine(col, 1).trimmed().toUpper();
            // A credit column counts only when its heading names a tax code that is in scope and
            // known to the tax type.
            if (code.isEmpty() || !CodeInScope(code) || TaxCodeRow(LookupTaxType(), code) == 0)
                continue;
            const int group = GroupIndexOfCode(code);
            if (group < 0)
                continue;
            for (int row = 1; row <= credits.RowCount(); ++row) {
                const double date = credits.GetDate(dateColumn, row);
                // Each row's date must be the end of a filing period; otherwise the row is
                // reported by its number and skipped.
                const int period = PeriodEndingOn(date);
                if (period >= 0)
                    m_state.GroupCredit.Add(period, group, credits.GetCellValue(col, row));
                else
                    m_messages.ReportWarning(name + QStringLiteral(": ") + QString::number(row)
                                             + QStringLiteral(": Tax credit date does not match any filing period. -> ")
                                             + FormatDate(date));
            }
        }
    }
}

const TSchedule &TReportEngine::GroupFilingDetail(int group)
{
    // A group outside the group list gets the audit's own filing detail.
    if (group < 0 || group >= int(m_state.GroupList().size()))
        return m_filingDetail;
    // Both vectors grow together, with new entries empty and not loaded.
    if (size_t(group) >= m_groupFilingDetails.size()) {
        m_groupFilingDetails.resize(size_t(group) + 1);
        m_groupFilingDetailLoaded.resize(size_t(group) + 1, false);
    }
    if (!m_groupFilingDetailLoaded[size_t(group)]) {
        // The flag is set before loading, so a missing or unreadable file is tried and reported
        // only once. It then keeps the audit's schedule for that group.
        m_groupFilingDetailLoaded[size_t(group)] = true;
        const QString path = m_audit.FilingDetailPath(m_auditIndex, m_state.GroupList().at(group));
        if (ScheduleAvailable(path)) {
            auto schedule = std::make_unique<TSchedule>();
            if (LoadScheduleCopy(path, *schedule)) {
                schedule->Sort(QStringLiteral("A"));
                m_groupFilingDetails[size_t(group)] = std::move(schedule);
            } else {
                m_messages.ReportError(QStringLiteral("The filing detail schedule ") + QFileInfo(path).fileName()
                                       + QStringLiteral(" could not be read; the audit's is used."));
            }
        }
    }
    const TSchedule *own = m_groupFilingDetails[size_t(group)].get();
    return own ? *own : m_filingDetail;
}

void TReportEngine::ApplyGroupFilingDetail()
{
    for (int group = 0; group < int(m_state.GroupList().size()); ++group) {
        const TSchedule &detail = GroupFilingDetail(group);
        // Row n of the detail holds period n-1; periods beyond the shorter of the two are ignored.
        const int periods = std::min(m_state.PeriodCount(), detail.RowCount());
        for (int col = 1; col <= detail.ColCount(); ++col) {
            // Only tax credit and adjusted tax columns contribute, to group credit and group
            // adjusted tax respectively.
            TFindingsMatrix *target = detail.Significance(col) == csTaxCredit ? &m_state.GroupCredit
                                    : detail.Significance(col) == csAdjTax    ? &m_state.GroupAdjTax
                                                                               : nullptr;
            if (!target)
                continue;
            for (int period = 0; period < periods; ++period)
                target->Add(period, group, detail.GetCellValue(col, period + 1));
        }
    }
}

void TReportEngine::CalculateTax()
{
    const QString taxType = LookupTaxType();
    for (int key = 0; key < int(m_state.KeyList().size()); ++key) {
        const QString &keyText = m_state.KeyList().at(key);
        // An unknown code is reported, but its tax is still computed and added.
        if (TaxCodeRow(taxType, keyText) == 0)
            m_messages.ReportError(QStringLiteral("Invalid Tax Code -> ") + keyText);
        const int group = GroupIndexOfCode(keyText);
        bool bracketReported = false;
        for (int period = 0; period < m_state.PeriodCount(); ++period) {
            const double periodEnd = m_periodEnds[size_t(period)];
            const long double measure = m_state.KeyMeasure.At(period, key);
            // Keys are the code padded to five characters plus the rate category, so "AB   X"
            // names the table "AB.Tab". The missing table is reported at most once per key.
            if (!bracketReported && TaxRate(taxType, keyText, periodEnd) == -1 && !HasBracketTable(keyText)) {
                const QString code = keyText.left(5).trimmed();
                m_messages.ReportError(QStringLiteral("No bracket table \"") + code + QStringLiteral(".Tab\" for Tax Code -> ") + code);
                bracketReported = true;
            }
            const long double tax = ComputeTax(taxType, keyText, measure, periodEnd);
            // Key tax is set, while the group totals below are added to.
            m_state.KeyTax.Set(period, key, tax);
            // A key with no group keeps only its own totals.
            if (group < 0)
                continue;
            m_state.GroupTax.Add(period, group, tax);
            m_state.GroupMeasure.Add(period, group, measure);
            m_state.GroupCredit.Add(period, group, m_state.KeyCredit.At(period, key));
            m_state.GroupAdjPenalty.Add(period, group, m_state.KeyAdjPenalty.At(period, key));
            m_state.GroupAdjInterest.Add(period, group, m_state.KeyAdjInterest.At(period, key));
            m_state.GroupAdjTax.Add(period, group, m_state.KeyAdjTax.At(period, key));
        }
    }
}

} // namespace lm
