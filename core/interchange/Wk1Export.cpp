#include "interchange/ExportSupport.h"
#include "interchange/ScheduleExport.h"
#include "interchange/Wk1File.h"

#include "common/FileUtils.h"
#include "common/TempFile.h"
#include "common/Messages.h"
#include "schedule/Schedule.h"

namespace lm {

// Row 0 holds the headings; dates are date cells (D1), numbers number cells with
// the column's decimals (a blank value as 0), everything else labels. A blank
// date is left out: it has no day to show.
bool ExportWk1(const TSchedule &schedule, const QString &fileName)
{
    if (schedule.RowCount() >= TWk1File::kMaxLotusRows) {
        ShowError(QStringLiteral("A Lotus 1-2-3 worksheet holds at most %1 rows; this schedule has %2 and a heading row.")
                      .arg(TWk1File::kMaxLotusRows)
                      .arg(schedule.RowCount()));
        return false;
    }
    TTempFile temp(fileName);
    TWk1File wk1;
    bool written = wk1.Create(temp.ScratchPath());
    for (int row = 0; written && row <= schedule.RowCount(); ++row) {
        for (int col = 1; written && col <= schedule.ColCount(); ++col) {
            TWk1Cell cell;
            cell.Row = row;
            cell.Col = col - 1;
            const TColumnType type = schedule.ColumnType(col);
            if (row > 0 && type == ctDate) {
                if (schedule.GetCellText(col, row).isEmpty())
                    continue;
                cell.Kind = TWk1CellKind::Date;
                cell.Value = schedule.GetDate(col, row);
            } else if (row > 0 && type == ctNumeric) {
                cell.Kind = TWk1CellKind::Number;
                cell.Value = double(schedule.GetCellValue(col, row));
                cell.Decimals = schedule.ColumnDef(col).Decimals;
            } else {
                cell.Kind = TWk1CellKind::Label;
                cell.Text = schedule.GetCellText(col, row);
            }
            written = wk1.WriteCell(cell);
        }
    }
    written = written && wk1.WriteEof();
    written = wk1.Close() && written;
    return CommitExport(temp, fileName, written, wk1.ErrorString());
}

} // namespace lm
