/*
 * Builds two per-audit reports from the findings: the filing detail, copied and sorted on column
 * A, and a schedule summary whose columns are the state's keys. A summary with more keys than one
 * schedule holds is built in copies. The caller passes nextKey back as firstKey until it comes
 * back as -1.
 */
#include "reports/ReportBuilders.h"

#include "findings/ReportEngine.h"
#include "schedule/Schedule.h"
#include "schedule/SystemTables.h"

#include <QFileInfo>

namespace lm {

bool BuildFilingDetailReport(TReportEngine &engine, TSchedule &report)
{
    const TSchedule &detail = engine.FilingDetail();
    if (detail.ColCount() == 0)
        return false;
    report.Reset();
    report.CopyExactFrom(detail);
    report.Sort(QStringLiteral("A"));
    report.SetFileName(QStringLiteral("Filing Detail.SCD"));
    report.SetTitle(QStringLiteral("Filing Detail"));
    return true;
}

bool BuildScheduleSummary(TReportEngine &engine, int schedule, int firstKey, TSchedule &report, int &nextKey)
{
    nextKey = -1;
    const TFindingsState &state = engine.State();
    if (schedule < 0 || schedule >= state.ScheduleCount() || schedule >= engine.SchedulesUsed().size())
        return false;
    if (!LoadReportTemplate(QStringLiteral("Schedule Summary.atf"), report) || report.ColCount() < 2)
        return false;
    report.SetTitle(QStringLiteral("Schedule Summary for ")
                    + QFileInfo(engine.SchedulesUsed().at(schedule)).completeBaseName());
    const TColumnDef measure = report.ColumnDef(2);
    while (report.ColCount() > 1)
        report.DeleteColumn(report.ColCount());

    // The period column and the keys fill a copy; the last copy keeps room for the total.
    const QStringList &keys = state.KeyList();
    // Each copy holds up to room key columns after the period column. When the remaining keys
    // would exactly fill a copy, the last one is held back so that the total still gets a final
    // copy: with room 10 and 20 keys, the copy from 10 shows keys 10 to 18 and returns nextKey 19,
    // and the next copy shows key 19 and Total.
    const int room = TSchedule::kMaxAddedColumns - 1;
    int lastKey = std::min<int>(int(keys.size()), firstKey + room);
    const bool lastCopy = int(keys.size()) - firstKey < room;
    if (!lastCopy && lastKey == int(keys.size()))
        --lastKey;
    const QString taxType = engine.TaxTypeCode();
    for (int k = firstKey; k < lastKey; ++k) {
        // Every key column copies the template's second column and is headed with the key and the
        // tax rate description of its first five characters.
        TColumnDef column = measure;
        const QString code = keys.at(k).left(5).trimmed();
        column.Heading = keys.at(k).trimmed() + u'|' + SystemTables().TaxRates().Description(taxType, code);
        report.AddColumn(column);
    }
    if (lastCopy) {
        if (report.ColCount() > 1) {
            TColumnDef last = report.ColumnDef(report.ColCount());
            last.Separator = true;
            report.SetColumnDef(report.ColCount(), last);
        }
        TColumnDef total = measure;
        total.Heading = QStringLiteral("Total");
        report.AddColumn(total);
    } else {
        nextKey = lastKey;
    }

    const TFindingsMatrix &measures = state.ScheduleKeyMeasure[size_t(schedule)];
    for (int p = 0; p < state.PeriodCount(); ++p) {
        int row = 0;
        if (!report.AppendRow(row))
            break;
        report.SetDate(1, row, engine.PeriodEnd(p));
        for (int k = firstKey; k < lastKey; ++k)
            report.SetCellValue(2 + k - firstKey, row, measures.At(p, k));
        if (lastCopy) {
            // The total adds every key of the period, not only the keys shown in this copy.
            long double total = 0;
            for (int k = 0; k < int(keys.size()); ++k)
                total += measures.At(p, k);
            report.SetCellValue(report.ColCount(), row, total);
        }
    }
    return true;
}

} // namespace lm
