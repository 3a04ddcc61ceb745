/*
 * Builds the location, billing and combined summaries from the engine's findings. Each is built on
 * its own template from the state system folder, and a template that will not load gives false.
 * Filling stops early when the schedule refuses another row.
 */
#include "reports/ReportBuilders.h"

#include "audit/Audit.h"
#include "findings/ReportEngine.h"
#include "schedule/Schedule.h"

#include <QFileInfo>

namespace lm {

namespace {

// The properties are copied out, changed and set back whole, so that only the comment changes.
void SetComment(TSchedule &report, const QString &comment)
{
    TScheduleProperties props = report.Properties();
    props.Comment = comment;
    report.SetProperties(props);
}

// Adds one group's column over every period of the matrix.
long double PeriodSum(const TFindingsMatrix &matrix, int group)
{
    long double sum = 0;
    for (int p = 0; p < matrix.Periods(); ++p)
        sum += matrix.At(p, group);
    return sum;
}

} // namespace

bool BuildLocationSummary(TReportEngine &engine, TSchedule &report)
{
    if (!LoadReportTemplate(QStringLiteral("Location Summary.atf"), report))
        return false;
    TAudit &folder = engine.Audit();
    const QString taxType = folder.GetAuditField(engine.AuditName(), QStringLiteral("Tax Type"));
    report.SetTitle(QStringLiteral("Location Summary"));
    SetComment(report, QStringLiteral("Tax Type: ") + taxType);
    static const char *const fields[] = {"Location ID", "Business Name", "License Number", "Tax",
                                         "Interest", "Penalty", "Total"};
    // One row for each audit of the folder that shares the current audit's tax type, the current
    // audit included. The seven audit fields fill the template's first seven columns in order, and
    // the rows are then sorted on column A.
    for (int index = 0; index < folder.AuditCount(); ++index) {
        const QString name = folder.AuditName(index);
        if (folder.GetAuditField(name, QStringLiteral("Tax Type")) != taxType)
            continue;
        int row = 0;
        if (!report.AppendRow(row))
            break;
        for (int col = 1; col <= 7; ++col)
            report.SetCellText(col, row, folder.GetAuditField(name, QLatin1String(fields[col - 1])).trimmed());
    }
    report.Sort(QStringLiteral("A"));
    return true;
}

bool BuildBillingSummary(TReportEngine &engine, TSchedule &report)
{
    if (!LoadReportTemplate(QStringLiteral("Billing Summary.atf"), report))
        return false;
    SetComment(report, BillingComment(engine));
    const TFindingsState &state = engine.State();
    // A template with a sixth column gets each group's code there, and that column is then moved
    // to the front.
    const bool codeColumn = report.ColCount() >= 6;
    for (int g = 0; g < int(state.GroupList().size()); ++g) {
        // Tax is the net tax due summed over the periods; the fifth column adds the group's tax,
        // interest and penalty.
        long double tax = 0;
        for (int p = 0; p < state.PeriodCount(); ++p)
            tax += state.NetTaxDue(p, g);
        const long double interest = PeriodSum(state.GroupInterest, g);
        const long double penalty = PeriodSum(state.GroupPenalty, g);
        int row = 0;
        if (!report.AppendRow(row))
            break;
        report.SetCellText(1, row, GroupDescription(engine, g));
        report.SetCellValue(2, row, tax);
        report.SetCellValue(3, row, interest);
        report.SetCellValue(4, row, penalty);
        report.SetCellValue(5, row, tax + interest + penalty);
        if (codeColumn)
            report.SetCellText(6, row, state.GroupList().at(g));
    }
    if (codeColumn)
        report.MoveColumn(6, 1);
    return true;
}

bool BuildCombinedSummary(TReportEngine &engine, int group, TSchedule &report)
{
    if (!LoadReportTemplate(QStringLiteral("Combined Summary.atf"), report) || report.ColCount() < 2)
        return false;
    report.SetTitle(ExtendedTitle(QStringLiteral("Combined Summary"), engine, group));
    const TFindingsState &state = engine.State();
    // Column 2 is the template's measure column. The first schedule reuses it, and every later
    // schedule and the Total get a copy of it.
    const TColumnDef measure = report.ColumnDef(2);
    while (report.ColCount() > 2)
        report.DeleteColumn(report.ColCount());
    const QStringList &files = engine.SchedulesUsed();
    const int schedules = std::min<int>(int(files.size()), state.ScheduleCount());
    int shown = 0;
    // Schedules past the column limit, or past a refused column, get no column of their own, yet
    // their values still go into the Total. The Total can then exceed the sum of the shown
    // columns.
    for (int s = 0; s < schedules && report.ColCount() < TSchedule::kMaxAddedColumns; ++s) {
        if (s > 0 && !report.AddColumn(measure))
            break;
        report.SetColumnHeading(2 + s, QFileInfo(files.at(s)).completeBaseName());
        ++shown;
    }
    if (!report.AddColumn(measure))
        return false;
    const int total = report.ColCount();
    report.SetColumnHeading(total, QStringLiteral("Total"));
    TColumnDef last = report.ColumnDef(total - 1);
    last.Separator = true;
    report.SetColumnDef(total - 1, last);

    for (int p = 0; p < state.PeriodCount(); ++p) {
        int row = 0;
        if (!report.AppendRow(row))
            break;
        report.SetDate(1, row, engine.PeriodEnd(p));
        long double sum = 0;
        for (int s = 0; s < schedules; ++s) {
            const long double value = state.ScheduleGroupMeasure[size_t(s)].At(p, group);
            if (s < shown)
                report.SetCellValue(2 + s, row, value);
            sum += value;
        }
        report.SetCellValue(total, row, sum);
    }
    return true;
}

} // namespace lm
