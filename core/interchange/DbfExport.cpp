#include "interchange/DbfFile.h"
#include "interchange/ExportSupport.h"
#include "interchange/ScheduleExport.h"

#include "common/Dates.h"
#include "common/FileUtils.h"
#include "common/Money.h"
#include "schedule/Schedule.h"

#include <QFile>
#include <algorithm>
#include <vector>

namespace lm {

namespace {

// The longest numeric field the dBase readers take.
constexpr int kMaxNumericLength = 20;

QString DbfDateText(const TSchedule &schedule, int col, int row)
{
    if (schedule.GetCellText(col, row).isEmpty())
        return QString();
    int year = 0, month = 0, day = 0;
    if (!DecodeDate(schedule.GetDate(col, row), year, month, day))
        return QString();
    return QStringLiteral("%1%2%3").arg(year, 4, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0')).arg(day, 2, 10, QChar(u'0'));
}

// A number as the field holds it: its stored value (a percentage as its fraction)
// with the column's decimals, without thousands separators.
QString DbfNumberText(const TSchedule &schedule, int col, int row, int decimals)
{
    const long double value = schedule.GetRawNumber(col, row);
    return IsBlankNumber(value) ? QString() : FormatFixed(value, 0, decimals).trimmed();
}

int NumericDecimals(const TSchedule &schedule, int col)
{
    const TColumnDef &def = schedule.ColumnDef(col);
    return std::min(def.Decimals + (def.Percent ? 2 : 0), 15);
}

} // namespace

bool ExportDbf(const TSchedule &schedule, const QString &fileName)
{
    const QString temp = ExportTempName(fileName);
    TDbfFile dbf;
    bool written = dbf.Create(temp);
    for (int col = 1; written && col <= schedule.ColCount(); ++col) {
        const QString name = ExportFieldName(schedule, col);
        switch (schedule.ColumnType(col)) {
        case ctDate:
            written = dbf.AddField(name, 'D', 0, 8);
            break;
        case ctCheckBox:
            written = dbf.AddField(name, 'L', 0, 1);
            break;
        case ctNumeric: {
            const int decimals = NumericDecimals(schedule, col);
            int length = std::max(schedule.Width(col), decimals + 2);
            for (int row = 1; row <= schedule.RowCount(); ++row)
                length = std::max(length, int(DbfNumberText(schedule, col, row, decimals).size()));
            if (length > kMaxNumericLength) {
                dbf.Close();
                return CommitExport(temp, fileName, false,
                                    QStringLiteral("Column %1 holds a number too long for a dBase field.")
                                        .arg(QChar(u'A' + col - 1)));
            }
            written = dbf.AddField(name, 'N', decimals, length);
            break;
        }
        default:
            written = dbf.AddField(name, 'C', 0, std::max(schedule.Width(col), 1));
            break;
        }
    }
    written = written && dbf.EndFields();
    for (int row = 1; written && row <= schedule.RowCount(); ++row) {
        for (int col = 1; col <= schedule.ColCount(); ++col) {
            switch (schedule.ColumnType(col)) {
            case ctDate:
                dbf.SetFieldText(col - 1, DbfDateText(schedule, col, row));
                break;
            case ctCheckBox:
                dbf.SetFieldText(col - 1, schedule.GetChecked(col, row) ? QStringLiteral("T") : QStringLiteral("F"));
                break;
            case ctNumeric:
                dbf.SetFieldText(col - 1, DbfNumberText(schedule, col, row, NumericDecimals(schedule, col)));
                break;
            default:
                dbf.SetFieldText(col - 1, schedule.GetCellText(col, row));
                break;
            }
        }
        written = dbf.WriteRecord(row - 1);
    }
    const QString error = dbf.ErrorString();
    written = dbf.Close() && written;
    return CommitExport(temp, fileName, written,
                        error.isEmpty() ? QStringLiteral("%1 could not be written.").arg(BareFileName(fileName)) : error);
}

} // namespace lm
