/*
 * Fills a billing or processing sheet for one summary group from the findings state. It loads the
 * template for the kind and makes sure column 4 is a Tax Adj column. It then appends one row per
 * period with the measure, tax, adjustment, credit, net due, interest, penalty and total, and
 * hides columns that would print only zeros. A processing document also hides its amount columns
 * and moves column 10 to 2. Last, the group's filing-detail comments are inserted at column 2 of
 * the final layout.
 */
#include "reports/ReportBuilders.h"

#include "findings/ReportEngine.h"
#include "schedule/Schedule.h"

#include <algorithm>

namespace lm {

namespace {

bool HeadingIs(const TSchedule &report, int col, const char *heading)
{
    // A '|' in a heading is compared as a space, so "Tax|Adj" matches "Tax Adj" in any case.
    return report.ColumnHeading(col).replace(u'|', u' ').trimmed().compare(QLatin1String(heading), Qt::CaseInsensitive)
        == 0;
}

bool AnyPeriod(const TFindingsMatrix &matrix, int group)
{
    for (int p = 0; p < matrix.Periods(); ++p)
        if (matrix.At(p, group) != 0)
            return true;
    return false;
}

// Each comment column of the group's filing detail, beside the period it is about.
void AddFilingDetailTexts(TReportEngine &engine, int group, TSchedule &report)
{
    const TSchedule &detail = engine.GroupFilingDetail(group);
    const int periods = engine.State().PeriodCount();
    // Columns are walked from last to first and each one is inserted at 2, which keeps their
    // order. With text columns 5 and 7, column 7 goes in first and column 5 then pushes it to 3.
    for (int col = detail.ColCount(); col >= 1; --col) {
        if (detail.ColumnType(col) != ctText)
            continue;
        int width = 0;
        // The width is the longest trimmed text over all periods, because detail row p + 1 belongs
        // to period p.
        for (int p = 0; p < periods; ++p)
            width = std::max<int>(width, int(detail.GetCellText(col, p + 1).trimmed().size()));
        // A column nobody wrote in would only take room.
        if (width == 0 || !report.InsertColumnEx(2, ctText, detail.ColumnHeading(col), width, 0, QString(), false,
                                                 false, jLeft))
            continue;
        // Rows are written only up to the report's own row count, in case it appended fewer rows
        // than there are periods.
        for (int p = 0; p < periods && p < report.RowCount(); ++p)
            report.SetCellText(2, p + 1, detail.GetCellText(col, p + 1).trimmed());
    }
}

} // namespace

bool BuildBillingSheet(TReportEngine &engine, int group, TBillingKind kind, TSchedule &report)
{
    const bool processing = kind == TBillingKind::ProcessingDocument;
    // The template needs at least four columns before its column 4 can be checked or copied.
    if (!LoadReportTemplate(processing ? QStringLiteral("Processing.atf") : QStringLiteral("Billing.atf"), report)
        || report.ColCount() < 4)
        return false;
    report.SetTitle(ExtendedTitle(report.Title(), engine, group));
    TScheduleProperties props = report.Properties();
    props.Comment = BillingComment(engine);
    report.SetProperties(props);
    if (!HeadingIs(report, 4, "Tax Adj")) {
        // The new column copies column 4's definition, so it takes on that column's format before
        // it is renamed.
        report.InsertColumn(4, report.ColumnDef(4));
        report.SetColumnHeading(4, QStringLiteral("Tax Adj"));
    }
    // Columns 1 to 9 are all written below, so a template with fewer columns after the insertion
    // is refused.
    if (report.ColCount() < 9)
        return false;

    const TFindingsState &state = engine.State();
    const QStringList keys = KeysOfGroup(engine, group);
    // Only a last column headed Rate is treated as the rate column.
    const int rateColumn = HeadingIs(report, report.ColCount(), "Rate") ? report.ColCount() : 0;
    // A rate is shown only when the group has exactly one key, because RateText is asked for the
    // rate of that key alone.
    const bool showRate = rateColumn && keys.size() == 1;
    const QString taxType = engine.TaxTypeCode();
    for (int p = 0; p < state.PeriodCount(); ++p) {
        int row = 0;
        if (!report.AppendRow(row))
            break;
        const long double tax = state.GroupTax.At(p, group);
        const long double adjTax = state.GroupAdjTax.At(p, group);
        const long double credit = state.GroupCredit.At(p, group);
        const long double interest = state.GroupInterest.At(p, group);
        const long double penalty = state.GroupPenalty.At(p, group);
        report.SetDate(1, row, engine.PeriodEnd(p));
        report.SetCellValue(2, row, state.GroupMeasure.At(p, group));
        report.SetCellValue(3, row, tax);
        report.SetCellValue(4, row, adjTax);
        report.SetCellValue(5, row, credit);
        report.SetCellValue(6, row, state.NetTaxDue(p, group));
        report.SetCellValue(7, row, interest);
        report.SetCellValue(8, row, penalty);
        // The total is tax + interest + penalty - credit + adjustment, so 100 + 5 + 10 - 20 + 3 =
        // 98.
        report.SetCellValue(9, row, tax + interest + penalty - credit + adjTax);
        if (showRate)
            report.SetCellText(rateColumn, row, RateText(taxType, keys.first(), engine.PeriodEnd(p)));
    }
    // Recalculating after every row is written brings any computed cells of the template up to
    // date.
    report.RecalcAll();

    const bool credits = AnyPeriod(state.GroupCredit, group);
    const bool adjustments = AnyPeriod(state.GroupAdjTax, group);
    // Tax is printed only when credits or adjustments make it differ from what the other columns
    // show, and column 6 (net due) is always printed.
    report.SetNoPrint(3, !(credits || adjustments));
    report.SetNoPrint(4, !adjustments);
    report.SetNoPrint(5, !credits);
    report.SetNoPrint(6, false);
    if (rateColumn)
        report.SetNoPrint(rateColumn, !showRate);

    if (processing) {
        // A processing document hides columns 2 to 5 and the rate column whatever the amounts are.
        for (int col = 2; col <= 5; ++col)
            report.SetNoPrint(col, true);
        if (rateColumn)
            report.SetNoPrint(rateColumn, true);
        if (report.ColCount() >= 10)
            report.MoveColumn(10, 2);
    } else if (showRate) {
        report.MoveColumn(rateColumn, 3);
    }
    // This runs after all moves, so the comments land at column 2 of the final layout.
    AddFilingDetailTexts(engine, group, report);
    return true;
}

} // namespace lm
