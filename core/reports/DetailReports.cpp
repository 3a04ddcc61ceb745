/*
 * Builds the interest and penalty detail reports for one summary group. The interest detail copies
 * the engine's in-memory interest schedule, keeps only the rows whose column 1 names the group,
 * then sorts and groups it. The penalty detail loads its template and adds one hidden column per
 * filing-detail column from 4 on. It writes each period's net tax due, the penalty of every column
 * and the group's penalty total, and shows a penalty column only once some period has a nonzero
 * amount in it.
 */
#include "reports/ReportBuilders.h"

#include "common/ProgramFolders.h"
#include "findings/ReportEngine.h"
#include "schedule/Schedule.h"

#include <QDir>
#include <vector>

namespace lm {

bool BuildInterestDetail(TReportEngine &engine, int group, TSchedule &report)
{
    const TSchedule &detail = engine.Interest().DetailSchedule();
    // The copied detail must have at least eight columns, or no report is built.
    if (detail.ColCount() < 8)
        return false;
    report.Reset();
    report.CopyExactFrom(detail);
    // The detail is built in memory; the page footer names its template.
    report.SetFileName(QDir(StateSystemFolder()).filePath(QStringLiteral("Interest Details.atf")));
    const QString code = engine.State().GroupList().value(group);
    // Column 1 of the interest detail names the summary group of each row.
    std::vector<bool> kept(size_t(report.RowCount()) + 1, false);
    for (int row = 1; row <= report.RowCount(); ++row)
        kept[size_t(row)] = report.GetCellText(1, row).trimmed() == code;
    KeepRows(report, kept);
    report.SetTitle(ExtendedTitle(QStringLiteral("Interest Detail"), engine, group));
    report.Sort(QStringLiteral("ABD"));
    TScheduleProperties props = report.Properties();
    props.GroupBy = QStringLiteral("B");
    props.DateGrouping = 0;
    report.SetProperties(props);
    return true;
}

bool BuildPenaltyDetail(TReportEngine &engine, int group, TSchedule &report)
{
    if (!LoadReportTemplate(QStringLiteral("Penalty Detail.atf"), report) || report.ColCount() < 3)
        return false;
    report.SetTitle(ExtendedTitle(QStringLiteral("Penalty Detail"), engine, group));
    const TFindingsState &state = engine.State();
    const TSchedule &detail = engine.GroupFilingDetail(group);
    // The template's last column is the pattern for every penalty column and stays last, holding
    // the group's penalty total.
    const TColumnDef penalty = report.ColumnDef(report.ColCount());

    // Columns 1 to 3 of a filing detail are its dates; every later one may hold a penalty.
    struct TPenaltyColumn
    {
        int Detail;
        int Report;
    };
    std::vector<TPenaltyColumn> columns;
    for (int col = 4; col <= detail.ColCount(); ++col) {
        TColumnDef copy = penalty;
        copy.Heading = detail.ColumnHeading(col);
        // Each copied column starts unprinted and is printed only when a period gives it a nonzero
        // amount.
        copy.NoPrint = true;
        // Inserting at the current last position puts each new column just before the template's
        // last column, so the total stays at ColCount.
        const int at = report.ColCount();
        if (!report.InsertColumn(at, copy))
            break;
        columns.push_back({col, at});
    }

    // For a group outside the penalty amounts, every penalty column is written as 0.
    const TFindingsMatrix *amounts =
        group >= 0 && size_t(group) < state.PenaltyColumnAmounts.size() ? &state.PenaltyColumnAmounts[size_t(group)]
                                                                         : nullptr;
    for (int p = 0; p < state.PeriodCount(); ++p) {
        int row = 0;
        if (!report.AppendRow(row))
            break;
        report.SetDate(1, row, engine.PeriodEnd(p));
        report.SetCellValue(2, row, state.NetTaxDue(p, group));
        for (const TPenaltyColumn &column : columns) {
            // Matrix columns count from 0 while detail columns count from 1, so detail column 4
            // reads index 3.
            const long double amount = amounts ? amounts->At(p, column.Detail - 1) : 0;
            report.SetCellValue(column.Report, row, amount);
            if (amount != 0)
                report.SetNoPrint(column.Report, false);
        }
        // The last column holds the group's penalty for the period, not a sum of the columns
        // written above it.
        report.SetCellValue(report.ColCount(), row, state.GroupPenalty.At(p, group));
    }
    return true;
}

} // namespace lm
