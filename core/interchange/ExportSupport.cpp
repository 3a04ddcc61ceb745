/*
 * Supports the text exports in two ways. ExportCellText writes a numeric cell from its stored
 * value, using as many decimals as it takes to read back the same double. CommitExport finishes an
 * export that was written to a temporary file. It either puts that file in place, or removes it
 * and shows one WriteFailure message.
 */
#include "interchange/ExportSupport.h"

#include "common/FileUtils.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/TempFile.h"
#include "schedule/Schedule.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace lm {

namespace {

// The most decimals DecimalsFor tries; if none round-trips, it gives 15, or the column's own count
// if that is larger.
constexpr int kMaxDecimals = 15;

// The fewest decimals, from `decimals` up, that write `value` so it reads back the same.
int DecimalsFor(long double value, int decimals)
{
    for (int d = decimals; d < kMaxDecimals; ++d) {
        long double back = 0;
        // Comparing as double ignores long double digits that the text could never carry. For 1.25
        // in a column of 0 decimals, 0 and 1 decimals cannot spell 1.25, so 2 is returned.
        if (ReadDecimal(FormatFixed(value, 0, d).trimmed(), back) && double(back) == double(value))
            return d;
    }
    return std::max(decimals, kMaxDecimals);
}

} // namespace

QString ExportCellText(const TSchedule &schedule, int col, int row)
{
    // Row 0 and every non-numeric column are written exactly as GetCellText gives them.
    if (row == 0 || schedule.ColumnType(col) != ctNumeric)
        return schedule.GetCellText(col, row);
    const long double stored = schedule.GetRawNumber(col, row);
    // Blank numbers, infinities and NaN are written as empty text, never as a formatted number.
    if (IsBlankNumber(stored) || !std::isfinite(stored))
        return QString();
    const TColumnDef &def = schedule.ColumnDef(col);
    // A percent column's stored value is scaled by 100 first: stored 0.075 is written "7.5%".
    const long double value = def.Percent ? stored * 100.0L : stored;
    const int decimals = DecimalsFor(value, def.Decimals);
    if (def.Percent)
        return FormatFixed(value, 0, decimals).trimmed() + u'%';
    return (def.UseCommas ? FormatThousands(value, 0, decimals) : FormatFixed(value, 0, decimals)).trimmed();
}

QString WriteFailure(const QString &fileName, const QString &reason)
{
    if (reason.isEmpty())
        return QStringLiteral("%1 could not be written.").arg(BareFileName(fileName));
    return QStringLiteral("%1 could not be written: %2.").arg(BareFileName(fileName), reason);
}

bool CommitExport(TTempFile &temp, const QString &fileName, bool written, const QString &reason)
{
    if (written && temp.Commit(false))
        return true;
    // The reason comes from the temporary file when the write succeeded but the commit failed,
    // otherwise from the caller.
    const QString why = written ? temp.ErrorText() : reason;
    QFile::remove(temp.Path());
    ShowError(WriteFailure(fileName, why));
    return false;
}

} // namespace lm
