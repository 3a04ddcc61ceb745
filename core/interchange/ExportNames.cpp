/*
 * Builds the names that exports give tables and fields by replacing every character a name cannot
 * hold with "_", so the cleaned text keeps its length.
 */
#include "interchange/ScheduleExport.h"

#include "schedule/Schedule.h"

namespace lm {

QString ExportFieldName(const TSchedule &schedule, int col)
{
    static const QString kReplaced = QStringLiteral(" |,~!@#$%^&*()+\\/?.:;`=\"'");
    QString heading = schedule.ColumnHeading(col);
    for (QChar &c : heading)
        if (kReplaced.contains(c))
            c = u'_';
    // Column 3 headed "Net Amt." gives "C_Net_Amt_": the letter comes from 'A' + col - 1, and the
    // blank and the dot both become "_".
    return QString(QChar(u'A' + col - 1)) + u'_' + heading;
}

QString CleanExportName(const QString &name)
{
    QString clean = name;
    // Each UTF-16 unit is tested alone, so a character outside the basic plane becomes two
    // underscores.
    for (QChar &c : clean) {
        const char16_t u = c.unicode();
        const bool kept = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_';
        if (!kept)
            c = u'_';
    }
    return clean;
}

} // namespace lm
