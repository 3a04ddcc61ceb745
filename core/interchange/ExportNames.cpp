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
    return QString(QChar(u'A' + col - 1)) + u'_' + heading;
}

} // namespace lm
