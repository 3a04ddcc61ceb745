/*
 * Writes a schedule as a dBase table through TDbfFile. Every numeric column is measured across all
 * rows before any file is made, and a value too long for a dBase numeric field stops the export
 * with a message. The table is then written to the scratch path of a temporary file, one field per
 * column and one record per row. CommitExport gets the outcome together with the writer's error
 * text.
 */
#include "interchange/DbfFile.h"
#include "interchange/ExportSupport.h"
#include "interchange/ScheduleExport.h"

#include "common/Dates.h"
#include "common/FileUtils.h"
#include "common/TempFile.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "schedule/Schedule.h"

#include <algorithm>
#include <vector>

namespace lm {

namespace {

// The longest numeric field the dBase readers take.
constexpr int kMaxNumericLength = 20;

QString DbfDateText(const TSchedule &schedule, int col, int row)
{
    // A blank cell gives an empty field rather than a decoded date.
    if (schedule.GetCellText(col, row).isEmpty())
        return QString();
    return FormatDate(schedule.GetDate(col, row), QStringLiteral("yyyymmdd"));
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
    // A percentage is stored as its fraction, so it needs two more decimals: 12.5% shown with 1
    // decimal is 0.125, which needs 3 decimals.
    return std::min(def.Decimals + (def.Percent ? 2 : 0), 15);
}

// The column's Width, at most the longest numeric field, widened to the longest
// value; 0 when a value does not fit even the longest field.
int NumericLength(const TSchedule &schedule, int col)
{
    const int decimals = NumericDecimals(schedule, col);
    // Leaves room at least for the decimals, the point and one digit. A Width of 30 with 2
    // decimals starts at 20; a longer formatted value widens it, and anything past 20 gives 0.
    int length = std::max(std::min(schedule.Width(col), kMaxNumericLength), decimals + 2);
    for (int row = 1; row <= schedule.RowCount(); ++row)
        length = std::max(length, int(DbfNumberText(schedule, col, row, decimals).size()));
    return length <= kMaxNumericLength ? length : 0;
}

} // namespace

bool ExportDbf(const TSchedule &schedule, const QString &fileName)
{
    std::vector<int> numericLengths(size_t(schedule.ColCount()) + 1, 0);
    for (int col = 1; col <= schedule.ColCount(); ++col) {
        if (schedule.ColumnType(col) != ctNumeric)
            continue;
        numericLengths[size_t(col)] = NumericLength(schedule, col);
        if (numericLengths[size_t(col)] == 0) {
            // The column letter is reported, and nothing has been written yet.
            ShowError(QStringLiteral("Column %1 holds a number too long for a dBase field.").arg(QChar(u'A' + col - 1)));
            return false;
        }
    }

    TTempFile temp(fileName);
    TDbfFile dbf;
    bool written = dbf.Create(temp.ScratchPath());
    for (int col = 1; written && col <= schedule.ColCount(); ++col) {
        const QString name = ExportFieldName(schedule, col);
        switch (schedule.ColumnType(col)) {
        case ctDate:
            written = dbf.AddField(name, 'D', 0, 8);
            break;
        case ctCheckBox:
            written = dbf.AddField(name, 'L', 0, 1);
            break;
        case ctNumeric:
            written = dbf.AddField(name, 'N', NumericDecimals(schedule, col), numericLengths[size_t(col)]);
            break;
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
                // Check boxes go in as the dBase logical values T and F.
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
    // Close runs even after a failure, so the file is always closed; its result counts only when
    // everything before it succeeded.
    written = dbf.Close() && written;
    return CommitExport(temp, fileName, written, dbf.ErrorString());
}

} // namespace lm
