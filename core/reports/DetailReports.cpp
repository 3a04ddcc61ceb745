#include "reports/ReportBuilders.h"

#include "findings/ReportEngine.h"
#include "schedule/Schedule.h"

#include <vector>

namespace lm {

namespace {

// Column 1 of the interest detail names the summary group of each row.
void KeepRowsOfGroup(TSchedule &report, const QString &group)
{
    int row = report.RowCount();
    while (row >= 1) {
        if (report.GetCellText(1, row).trimmed() == group) {
            --row;
            continue;
        }
        const int last = row;
        while (row > 1 && report.GetCellText(1, row - 1).trimmed() != group)
            --row;
        report.DeleteRows(row, last);
        --row;
    }
}

} // namespace

bool BuildInterestDetail(TReportEngine &engine, int group, TSchedule &report)
{
    const TSchedule &detail = engine.Interest().DetailSchedule();
    if (detail.ColCount() < 8)
        return false;
    report.Reset();
    report.CopyExactFrom(detail);
    const QString code = engine.State().GroupList().value(group);
    KeepRowsOfGroup(report, code);
    report.SetTitle(QStringLiteral("Interest Detail for ") + GroupDescription(engine, group) + QStringLiteral(" [")
                    + code + u']');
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
    const QString code = engine.State().GroupList().value(group);
    report.SetTitle(QStringLiteral("Penalty Detail for ") + GroupDescription(engine, group) + QStringLiteral(" [")
                    + code + u']');
    const TFindingsState &state = engine.State();
    const TSchedule &detail = engine.GroupFilingDetail(group);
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
        copy.NoPrint = true;
        const int at = report.ColCount();
        if (!report.InsertColumn(at, copy))
            break;
        columns.push_back({col, at});
    }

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
            const long double amount = amounts ? amounts->At(p, column.Detail - 1) : 0;
            report.SetCellValue(column.Report, row, amount);
            if (amount != 0)
                report.SetNoPrint(column.Report, false);
        }
        report.SetCellValue(report.ColCount(), row, state.GroupPenalty.At(p, group));
    }
    return true;
}

} // namespace lm
