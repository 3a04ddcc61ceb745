/*
 * Builds the Debit/Credit Offset schedule. BuildInterestOffset clears the template, runs each
 * audit's findings with interest ratio 0 and sums each period's net tax due over the summary
 * groups. AddAuditToInterestOffset then places those sums in the audit's column and in one row per
 * period end. FinishInterestOffset runs last: it fills the derived columns, recalculates, and
 * gives back the interest-to-tax ratio, which the engine then uses. Between these calls,
 * `auditColumns` counts the audit columns so far and `latestDue` holds the latest due date seen.
 */
#include "findings/InterestOffset.h"

#include "audit/Audit.h"
#include "common/Dates.h"
#include "common/Money.h"
#include "findings/FindingsMessages.h"
#include "findings/Interest.h"
#include "findings/ReportEngine.h"
#include "schedule/SystemTables.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace lm {

namespace {

const QString kCaption = QStringLiteral("Calculating Debit/Credit Offset");

// Maps a 1-based column number to its formula letter: 2 gives 'B' and 4 gives 'D'.
QChar ColumnLetter(int col)
{
    return QChar(u'A' + col - 1);
}

// The row of the period ending on `date`, inserted in date order when missing; 0 when full.
int RowOfPeriod(TSchedule &offset, double date)
{
    // Column 1 holds the period ends in ascending order. The scan stops at the first row whose day
    // is on or after `date`. For example, with rows dated 100 and 190, a date of 150 stops at row
    // 2 and is inserted there, ahead of 190.
    int row = 1;
    while (row <= offset.RowCount() && std::floor(offset.GetDate(1, row)) < date)
        ++row;
    if (row <= offset.RowCount() && std::floor(offset.GetDate(1, row)) == date)
        return row;
    // A failed insert returns 0, and the caller then drops that period's tax.
    if (!offset.InsertRow(row))
        return 0;
    offset.SetDate(1, row, date);
    return row;
}

} // namespace

bool LoadInterestOffsetTemplate(TSchedule &offset)
{
    // The rows are cleared even when the load fails, so every build starts from an empty schedule.
    const bool loaded = LoadWorkTable(QStringLiteral("Interest Offset.atf"), offset, QString());
    offset.Clear();
    return loaded;
}

bool AddAuditToInterestOffset(TSchedule &offset, int &auditColumns, const QString &taxTypeName,
                              const std::vector<double> &periodEnds, const std::vector<long double> &netTaxDue,
                              double lastDueDate, double &latestDue)
{
    // The heading is cut to the column heading limit before trimming, so later audits of the same
    // tax type compare equal to the stored heading.
    const QString heading = taxTypeName.left(TColumnDef::kMaxHeading).trimmed();
    int col = 0;
    // The first audit takes the template's own column 2, so nothing is inserted.
    if (auditColumns == 0) {
        col = 2;
        auditColumns = 1;
    } else {
        // Looks only through the audit columns already placed (2 to auditColumns + 1), ignoring
        // case.
        for (int c = 2; c <= auditColumns + 1 && col == 0; ++c)
            if (offset.ColumnHeading(c).trimmed().compare(heading, Qt::CaseInsensitive) == 0)
                col = c;
        if (col == 0) {
            const TColumnDef copy = offset.ColumnDef(2);
            // A new tax type gets a copy of column 2 inserted at 2. This shifts the earlier audit
            // columns and every derived column one place right. A failed insert returns before any
            // cell or count changes.
            if (!offset.InsertColumn(2, copy))
                return false;
            col = 2;
            ++auditColumns;
        }
    }
    offset.SetColumnHeading(col, heading);

    const size_t periods = std::min(periodEnds.size(), netTaxDue.size());
    for (size_t p = 0; p < periods; ++p) {
        const int row = RowOfPeriod(offset, std::floor(periodEnds[p]));
        // Adds to the cell rather than overwriting it, so audits sharing a tax type and a period
        // end accumulate in the same cell.
        if (row > 0)
            offset.SetCellValue(col, row, offset.GetCellValue(col, row) + netTaxDue[p]);
    }
    // Only an audit with periods moves `latestDue`, and the max keeps the latest across all
    // audits.
    if (periods > 0)
        latestDue = std::max(latestDue, lastDueDate);
    return true;
}

long double FinishInterestOffset(TSchedule &offset, int auditColumns, double latestDue, double interestDate,
                                 const TInterestCalculation &interest)
{
    const int totalCol = auditColumns + 2;
    const int balanceCol = auditColumns + 3;
    const int rateCol = auditColumns + 4;
    const int monthsCol = auditColumns + 5;
    const int interestCol = auditColumns + 6;
    // With no audit column, or a template too narrow for the interest column, nothing is filled
    // and the ratio is 0.
    if (auditColumns < 1 || offset.ColCount() < interestCol)
        return 0;

    // For three audit columns, the total column's formula becomes "B+C+D".
    QStringList letters;
    for (int col = 2; col <= auditColumns + 1; ++col)
        letters << QString(ColumnLetter(col));
    offset.SetColumnFormula(totalCol, letters.join(u'+'));
    offset.RecalcColumn(totalCol);

    long double balance = 0;
    // The balance carries every earlier period's total. Each row's rate is looked up for that
    // balance at its period end and divided by 12.
    for (int row = 1; row <= offset.RowCount(); ++row) {
        balance += offset.GetCellValue(totalCol, row);
        offset.SetCellValue(balanceCol, row, balance);
        offset.SetCellValue(rateCol, row, interest.InterestRateOn(QString(), balance, offset.GetDate(1, row)) / 12);
        offset.SetCellValue(monthsCol, row, 1);
    }
    // The last balance runs from the latest due date until the interest date.
    if (offset.RowCount() > 0)
        offset.SetCellValue(monthsCol, offset.RowCount(), MonthsToReach(latestDue, interestDate));
    // This recalculation fills the template's interest column from the balance, rate and months
    // just set.
    offset.RecalcAll();

    const long double tax = offset.ComputeColumnSum(totalCol);
    // For example, a tax total of 10000 and an interest total of 350 give a ratio of 0.035.
    const long double ratio = tax != 0 ? offset.ComputeColumnSum(interestCol) / tax : 0;

    TScheduleProperties props = offset.Properties();
    // The ratio becomes the comment's first line, ahead of the comment already there.
    props.Comment = QStringLiteral("Interest to Tax Ratio = ") + FormatFixed(ratio * 100, 0, 4) + u'%' +
                    QStringLiteral("\r\n") + props.Comment;
    offset.SetProperties(props);
    // " Due" is appended only here, after every AddAuditToInterestOffset call has matched the bare
    // headings.
    for (int col = 2; col <= auditColumns + 1; ++col)
        offset.SetColumnHeading(col, offset.ColumnHeading(col) + QStringLiteral(" Due"));
    return ratio;
}

long double BuildInterestOffset(TReportEngine &engine, TSchedule &offset,
                                const std::function<void(int audit)> &afterAudit)
{
    LoadInterestOffsetTemplate(offset);
    // Ratio 0 while the findings of each audit are computed, before the ratio is known.
    engine.UseInterestRatio(0);
    double latestDue = 0;
    int auditColumns = 0;
    for (int audit = 0; audit < engine.Audit().AuditCount(); ++audit) {
        engine.PrepareAudit(audit);
        engine.ComputeFindings();
        engine.RecordFindings();
        if (afterAudit)
            afterAudit(audit);
        engine.Step(kCaption);

        const TFindingsState &state = engine.State();
        std::vector<double> periodEnds;
        std::vector<long double> netTaxDue;
        for (int p = 0; p < state.PeriodCount(); ++p) {
            long double net = 0;
            for (int g = 0; g < state.GroupList().size(); ++g)
                net += state.NetTaxDue(p, g);
            periodEnds.push_back(engine.PeriodEnd(p));
            netTaxDue.push_back(net);
        }
        // With no periods, lastDue is 0, and AddAuditToInterestOffset then leaves `latestDue`
        // alone.
        const double lastDue = state.PeriodCount() > 0 ? engine.DueDate(state.PeriodCount() - 1) : 0;
        // A failed audit is reported and skipped; the remaining audits are still added.
        if (!AddAuditToInterestOffset(offset, auditColumns, engine.TaxTypeName(), periodEnds, netTaxDue, lastDue,
                                      latestDue))
            engine.Messages().ReportError(QStringLiteral("The Debit/Credit Offset has no room for ") +
                                          engine.TaxTypeName() + QStringLiteral("; its tax is left out."));
    }
    engine.Step(kCaption);
    TInterestCalculation &interest = engine.Interest();
    // The rate table is loaded before FinishInterestOffset looks up rates through InterestRateOn.
    interest.LoadRateTable();
    const long double ratio =
        FinishInterestOffset(offset, auditColumns, latestDue, engine.Options().InterestDate, interest);
    engine.UseInterestRatio(ratio);
    return ratio;
}

} // namespace lm
