/*
 * Builds the tax detail of one summary group, with one row per period. Each key of the group shows
 * its measure, rate and tax, and the last copy ends with the group's tax. Keys beyond three per
 * schedule continue in further copies, driven by nextKey as in the other paged reports.
 */
#include "reports/ReportBuilders.h"

#include "findings/ReportEngine.h"
#include "findings/TaxComputation.h"
#include "schedule/Schedule.h"
#include "schedule/SystemTables.h"

namespace lm {

namespace {

// Keys side by side in one copy: three columns each.
constexpr int kKeysPerCopy = 3;

QString MeasureHeading(const QString &key)
{
    const int column = RateColumnOfKey(key);
    const QString rateHeading =
        column ? SystemTables().TaxRates().Table().ColumnHeading(column) : QStringLiteral("UNKNOWN");
    return rateHeading + QStringLiteral("|Measure");
}

} // namespace

bool BuildTaxDetail(TReportEngine &engine, int group, int firstKey, TSchedule &report, int &nextKey)
{
    nextKey = -1;
    if (!LoadReportTemplate(QStringLiteral("Tax Detail.atf"), report))
        return false;
    // A four-column template has no rate column, so a hidden text column is inserted at 3. Every
    // accepted template then has measure, rate and tax at columns 2 to 4 and the total last.
    if (report.ColCount() == 4) {
        TColumnDef rate;
        rate.DataType = ctText;
        rate.Heading = QStringLiteral("Rate");
        rate.Width = 8;
        rate.Justification = jRight;
        rate.Hidden = true;
        report.InsertColumn(3, rate);
    }
    if (report.ColCount() < 5)
        return false;
    const QString title = ExtendedTitle(report.Title(), engine, group);
    report.SetTitle(firstKey > 0 ? title + QStringLiteral(" (continued)") : title);

    const TColumnDef measure = report.ColumnDef(2);
    const TColumnDef rate = report.ColumnDef(3);
    const TColumnDef tax = report.ColumnDef(4);
    const TColumnDef total = report.ColumnDef(report.ColCount());
    while (report.ColCount() > 1)
        report.DeleteColumn(report.ColCount());

    const QStringList keys = KeysOfGroup(engine, group);
    // With seven keys the copies cover keys 0 to 2, then 3 to 5, then 6 plus the total column. A
    // copy that starts past key 0 is titled as continued.
    const int lastKey = std::min<int>(int(keys.size()), firstKey + kKeysPerCopy);
    for (int k = firstKey; k < lastKey; ++k) {
        TColumnDef measureColumn = measure;
        measureColumn.Heading = MeasureHeading(keys.at(k));
        TColumnDef taxColumn = tax;
        taxColumn.Heading = keys.at(k).left(5).trimmed() + QStringLiteral("|Tax");
        report.AddColumn(measureColumn);
        report.AddColumn(rate);
        report.AddColumn(taxColumn);
    }
    const bool lastCopy = lastKey >= keys.size();
    if (lastCopy)
        report.AddColumn(total);
    else
        nextKey = lastKey;

    const TFindingsState &state = engine.State();
    const QString taxType = engine.TaxTypeCode();
    for (int p = 0; p < state.PeriodCount(); ++p) {
        int row = 0;
        if (!report.AppendRow(row))
            break;
        report.SetDate(1, row, engine.PeriodEnd(p));
        int col = 2;
        for (int k = firstKey; k < lastKey; ++k, col += 3) {
            // The group's keys are a subset of the state's key list, so KeyIndex finds each key's
            // column in the matrices. col moves three columns per key and ends on the total
            // column.
            const int key = state.KeyIndex(keys.at(k));
            report.SetCellValue(col, row, state.KeyMeasure.At(p, key));
            report.SetCellText(col + 1, row, RateText(taxType, keys.at(k), engine.PeriodEnd(p)));
            report.SetCellValue(col + 2, row, state.KeyTax.At(p, key));
        }
        if (lastCopy)
            report.SetCellValue(col, row, state.GroupTax.At(p, group));
    }
    return true;
}

} // namespace lm
