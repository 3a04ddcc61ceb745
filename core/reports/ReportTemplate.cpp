/*
 * Shared helpers for the report builders. They load a report template from the state system folder
 * into a caller's schedule, widen its columns for print and title reports by summary group. They
 * also list a group's keys and format tax rates and the billing comment.
 */
#include "reports/ReportBuilders.h"

#include "common/Money.h"
#include "common/ProgramFolders.h"
#include "findings/ReportEngine.h"
#include "findings/TaxComputation.h"
#include "schedule/Schedule.h"
#include "schedule/SystemTables.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace lm {

// Every failure to load leaves the schedule reset: no state system folder, or a header that will
// not load. A template with no columns also gives false.
bool LoadReportTemplate(const QString &name, TSchedule &report)
{
    report.Reset();
    if (StateSystemFolder().isEmpty())
        return false;
    if (!report.LoadHeader(QDir(StateSystemFolder()).filePath(name))) {
        report.Reset();
        return false;
    }
    return report.ColCount() > 0;
}

void SetPrintWidths(TSchedule &report)
{
    constexpr int kPixelsPerCharacter = 7; // a digit of the 8-point editor font
    const int fontSize = report.Properties().EditorFontSize ? report.Properties().EditorFontSize : 8;
    for (int col = 1; col <= report.ColCount(); ++col) {
        if (report.DisplayWidth(col) != 0)
            continue;
        int characters = report.Width(col);
        if (report.ColumnType(col) == ctDate)
            characters = std::max(characters, 10);
        for (int line = 1; line <= report.HeadingLineCount(col); ++line)
            characters = std::max<int>(characters, int(report.HeadingLine(col, line).size()));
        // Columns that already have a display width keep it. Otherwise the width is the widest of
        // the stored width, each heading line and 10 for dates, plus two, at 7 pixels a character
        // scaled by font size over 8: width 10 gives (10+2)*7*8/8 = 84 pixels at size 8.
        report.SetDisplayWidth(col, (characters + 2) * kPixelsPerCharacter * fontSize / 8);
    }
}

QString GroupDescription(TReportEngine &engine, int group)
{
    return SummaryGroupDescription(engine.SummaryGroups(), engine.State().GroupList().value(group));
}

QString ExtendedTitle(const QString &title, TReportEngine &engine, int group)
{
    return title + QStringLiteral(" for ") + GroupDescription(engine, group) + QStringLiteral(" [")
        + engine.State().GroupList().value(group) + u']';
}

QStringList KeysOfGroup(TReportEngine &engine, int group)
{
    const QString code = engine.State().GroupList().value(group);
    QStringList keys;
    for (const QString &key : engine.State().KeyList())
        if (engine.SummaryGroupOf(key) == code)
            keys << key;
    return keys;
}

QString RateText(const QString &taxType, const QString &key, double date)
{
    const long double rate = TaxRate(taxType, key, date);
    if (rate < 0)
        return QString();
    int decimals = 0;
    const int column = RateColumnOfKey(key);
    if (column) {
        const TColumnDef &def = SystemTables().TaxRates().Table().ColumnDef(column);
        decimals = def.Decimals + (def.Percent ? 2 : 0);
    }
    // Rates of 1 or more print as amounts with the column's decimals and a trailing blank. Smaller
    // ones print as a percent with two fewer decimals, so 0.0625 with 4 decimals prints 6.25 and
    // '%'.
    if (rate >= 1)
        return FormatThousands(rate, 0, decimals) + u' ';
    return FormatThousands(rate * 100, 0, std::max(0, decimals - 2)) + u'%';
}

QString BillingComment(TReportEngine &engine)
{
    QStringList names;
    for (const QString &file : engine.SchedulesUsed())
        names << QFileInfo(file).completeBaseName();
    return QStringLiteral("Audit: ") + engine.AuditName() + QStringLiteral("\r\nAdjustment Schedules: ")
        + names.join(QStringLiteral(", "));
}

} // namespace lm
