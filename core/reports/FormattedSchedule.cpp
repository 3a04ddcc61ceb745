/*
 * Builds a Formatted Schedule: the raw audit schedule cut down to the rows of one summary group's
 * report. LoadRawSchedule loads a copy and numbers its rows when it has fewer than 24 columns. A
 * Period column is then inserted at 1 before TRowSelection looks up its columns, so its numbers
 * include that shift. TRowSelection applies the location, contested, date-range and group filters
 * and gives each kept row its period. The other rows are deleted, and the rest are sorted and
 * grouped by period, then by category. FormattedScheduleEvent labels the subtotal rows of the
 * printout with the period's month and the category's rate heading.
 */
#include "reports/ReportBuilders.h"

#include "audit/Audit.h"
#include "common/Dates.h"
#include "findings/OpenSchedules.h"
#include "findings/ReportEngine.h"
#include "findings/TaxComputation.h"
#include "schedule/Schedule.h"
#include "schedule/SystemTables.h"

#include <QHash>

#include <algorithm>
#include <memory>
#include <vector>

namespace lm {

namespace {

QChar ColumnLetter(int col)
{
    // Column 1 gives 'A' and 3 gives 'C'; only one letter is ever produced.
    return QChar(u'A' + col - 1);
}

// The filters the findings apply to a row, the contested one in every pass:
// a Formatted Schedule shows the rows of its report only.
class TRowSelection
{
public:
    TRowSelection(TReportEngine &engine, TSchedule &schedule, int group)
        : m_engine(engine), m_schedule(schedule), m_group(engine.State().GroupList().value(group)),
          m_date(schedule.ColumnBySignificance(csTransactionDate)),
          m_location(schedule.ColumnBySignificance(csLocationID)),
          m_contested(schedule.ColumnBySignificance(csContested)), m_slots(schedule.CollectTaxCodeColumns())
    {
        for (int p = 0; p < engine.State().PeriodCount(); ++p)
            m_periodEnds.push_back(engine.PeriodEnd(p));
    }

    bool HasDates() const { return m_date != 0; }
    int DateColumn() const { return m_date; }

    // The row's period number (from 1), or 0 when the row is not shown.
    int PeriodOf(int row)
    {
        const QString location = m_engine.LocationId();
        // Rows are filtered by location only when the schedule has a location column and the
        // engine has a non-empty Location ID.
        if (m_location && !location.isEmpty()
            && m_schedule.GetCellText(m_location, row).trimmed().compare(location, Qt::CaseInsensitive) != 0)
            return 0;
        const int status = m_engine.Options().ContestedStatus;
        const bool contested = m_contested && m_schedule.GetChecked(m_contested, row);
        if ((status == kContestedReport && !contested) || (status == kUncontestedReport && contested))
            return 0;
        const double date = m_schedule.GetDate(m_date, row);
        // A row must fall inside the report's beginning and ending and not after the last period
        // end.
        if (date < m_engine.BeginningPeriod() || date > m_engine.EndingPeriod() || date > m_engine.LastPeriodEnd())
            return 0;
        if (!BelongsToGroup(row))
            return 0;
        // lower_bound finds the first period end on or after the date. With period ends 31, 59 and
        // 90, a date of 45 gives period 2, and a date of exactly 59 also gives 2.
        const auto period = std::lower_bound(m_periodEnds.begin(), m_periodEnds.end(), date);
        return period == m_periodEnds.end() ? 0 : int(period - m_periodEnds.begin()) + 1;
    }

private:
    bool BelongsToGroup(int row)
    {
        // One tax code of the group in any of the row's slots is enough to keep the row.
        for (int n = 1; n <= m_slots; ++n) {
            const QString code = m_schedule.RowTaxCode(n, row).trimmed().toUpper();
            if (code.isEmpty())
                continue;
            auto known = m_codeInGroup.constFind(code);
            if (known == m_codeInGroup.constEnd())
                known = m_codeInGroup.insert(
                    code, m_engine.CodeInScope(code.leftJustified(5)) && m_engine.SummaryGroupOf(code) == m_group);
            if (known.value())
                return true;
        }
        return false;
    }

    TReportEngine &m_engine;
    TSchedule &m_schedule;
    QString m_group;
    int m_date;
    int m_location;
    int m_contested;
    int m_slots;
    std::vector<double> m_periodEnds;
    QHash<QString, bool> m_codeInGroup;
};

// Deletes the rows not kept, a run at a time from the bottom.
void DeleteRowsNotKept(TSchedule &schedule, const std::vector<bool> &kept)
{
    int row = schedule.RowCount();
    while (row >= 1) {
        // With rows 1 and 4 of 5 kept, row 5 is deleted alone and then rows 2 and 3 are deleted
        // together. Working from the bottom keeps the numbers of the rows still to check
        // unchanged.
        if (kept[size_t(row)]) {
            --row;
            continue;
        }
        const int last = row;
        while (row > 1 && !kept[size_t(row - 1)])
            --row;
        schedule.DeleteRows(row, last);
        --row;
    }
}

// The heading of the Tax Rates column of a category letter, on one line; empty
// when the table does not tell categories apart.
QString CategoryHeading(QChar category)
{
    const TTaxRateTable &rates = SystemTables().TaxRates();
    // A blank letter or a table with one rate column gives no heading.
    if (category.isSpace() || rates.RateColumnCount() < 2)
        return QString();
    const int column = rates.RateColumnOf(category.toUpper());
    return column ? rates.Table().ColumnHeading(column).replace(u'|', u' ').simplified() : QString();
}

} // namespace

bool LoadRawSchedule(TReportEngine &engine, const QString &file, TSchedule &report)
{
    report.Reset();
    if (!LoadScheduleCopy(engine.Audit().FilePath(file), report))
        return false;
    // A schedule with fewer than 24 columns gets a sequence column at 1 holding each row's
    // original number.
    if (report.ColCount() < 24) {
        report.InsertSequenceColumn(1);
        for (int row = 1; row <= report.RowCount(); ++row)
            report.SetCellValue(1, row, row);
    }
    report.SetGroupBy(QString());
    return true;
}

bool BuildFormattedSchedule(TReportEngine &engine, const QString &file, int group, TSchedule &report)
{
    if (!LoadRawSchedule(engine, file, report))
        return false;
    if (!report.InsertColumnEx(1, ctNumeric, QStringLiteral("Period"), 10, 0, QString(), false, false, jRight))
        return false;
    TRowSelection selection(engine, report, group);
    // Without a transaction-date column no row can be given a period, so no report is built.
    if (!selection.HasDates())
        return false;

    std::vector<bool> kept(size_t(report.RowCount()) + 1, false);
    int keptRows = 0;
    for (int row = 1; row <= report.RowCount(); ++row) {
        const int period = selection.PeriodOf(row);
        if (period == 0)
            continue;
        report.SetCellValue(1, row, period);
        kept[size_t(row)] = true;
        ++keptRows;
    }
    // A group with no rows gives no report rather than an empty one.
    if (keptRows == 0)
        return false;
    DeleteRowsNotKept(report, kept);

    const int category = TaxCategoryColumn(report);
    const QString date(ColumnLetter(selection.DateColumn()));
    // Period (column A) is the first group key and the category column the second. The date column
    // only orders rows inside the groups.
    const QString groupBy = category ? QStringLiteral("A") + ColumnLetter(category) : QStringLiteral("A");
    report.Sort(groupBy + date);
    TScheduleProperties props = report.Properties();
    props.GroupBy = groupBy;
    props.TaxCodes = {};
    props.Title = props.Title + QStringLiteral("  [") + engine.State().GroupList().value(group) + u']';
    report.SetProperties(props);
    return true;
}

TRowEvent FormattedScheduleEvent(TReportEngine &engine)
{
    // The event may outlive the generation that made it: it keeps its own copy
    // of the period ends.
    std::vector<double> periodEnds;
    for (int p = 0; p < engine.State().PeriodCount(); ++p)
        periodEnds.push_back(engine.PeriodEnd(p));
    // The detail rows come before the totals they add up to: the last one
    // printed tells which period and category a total closes.
    auto lastRow = std::make_shared<int>(0);
    // The lambda's copies share lastRow through the shared pointer, so the row a detail cell
    // records is seen when its total prints.
    return [periodEnds, lastRow](TPrintCell &cell) {
        if (!cell.Schedule)
            return;
        const TSchedule &schedule = *cell.Schedule;
        if (cell.Row >= 1) {
            *lastRow = cell.Row;
            return;
        }
        // A check box column prints nothing in total rows, except in a cell that carries the
        // subtotal label.
        if (schedule.ColumnType(cell.Column) == ctCheckBox && !cell.SubtotalLabel)
            cell.Text.clear();
        // Only label cells of a real subtotal level after a valid detail row are relabelled.
        if (!cell.SubtotalLabel || cell.SubtotalLevel == 0 || *lastRow < 1 || *lastRow > schedule.RowCount())
            return;
        // Column 1 holds the period number that BuildFormattedSchedule wrote, and the number is
        // checked against the period ends kept.
        const int period = int(schedule.GetCellValue(1, *lastRow));
        if (period < 1 || period > int(periodEnds.size()))
            return;
        cell.Text = FormatDate(periodEnds[size_t(period - 1)], QStringLiteral("mmm yyyy")).toUpper();
        cell.Bold = true;
        // Level n totals the groups of the n-th group-by key.
        const int category = TaxCategoryColumn(schedule);
        // The level is the category letter's place in GroupBy plus one: with GroupBy "AF" and
        // category F, it is 2. A letter not in GroupBy gives 0.
        const int categoryLevel = category ? int(schedule.GroupBy().toUpper().indexOf(ColumnLetter(category))) + 1 : 0;
        if (categoryLevel == 0 || cell.SubtotalLevel != categoryLevel)
            return;
        // The category is read from the last detail row, which is the row the total closes.
        const QChar letter = RowRateCategory(schedule, category, *lastRow, schedule.Properties().DefaultRateCategory);
        const QString heading = CategoryHeading(letter);
        if (!heading.isEmpty())
            cell.Text += QStringLiteral(" - ") + heading;
    };
}

} // namespace lm
