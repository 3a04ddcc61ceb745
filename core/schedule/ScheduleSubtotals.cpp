/*
 * Keeps per-column sums and row counts for a schedule printed in groups, where a group ends when a
 * GroupBy column changes between adjacent rows. BeginSubtotals zeroes the sums and sets
 * m_subtotalRow to 1, so it comes first. Each NextSubtotalRow call adds the current row to level
 * 0, reports whether a group ends after it and at which level, and moves to the next row.
 * RollUpSubtotalLevel carries one level's sums into the level above, and SubtotalText reads them
 * back.
 */
#include "schedule/Schedule.h"

#include "common/Dates.h"

#include <algorithm>

namespace lm {

namespace {

// The period a date falls in for a DateGrouping: 0 day, 1 month, 2 quarter,
// 3 year, 4..14 fiscal year ending in month DateGrouping - 3. Gives the year
// and the last month of the period (month 0 for a plain day).
void DatePeriod(double date, int grouping, int &year, int &month, int &day)
{
    // An undecodable date gives all zeros, so two such dates fall in the same period and
    // GroupLabel falls back to the cell text.
    if (!DecodeDate(date, year, month, day)) {
        year = month = day = 0;
        return;
    }
    switch (grouping) {
    case 0:
        break;
    case 1:
        day = 0;
        break;
    case 2:
        // Rounds up to the quarter's last month: month 5 gives (4 / 3) * 3 + 3 = 6, and month 12
        // gives 12.
        month = ((month - 1) / 3) * 3 + 3;
        day = 0;
        break;
    case 3:
        month = 12;
        day = 0;
        break;
    default: {
        // Example: grouping 9 gives endMonth 6, so August 2023 becomes year 2024, month 6, the
        // fiscal year ending in June 2024. Values past the range are pinned to January or
        // December.
        const int endMonth = std::clamp(grouping - 3, 1, 12);
        if (month > endMonth)
            ++year;
        month = endMonth;
        day = 0;
        break;
    }
    }
}

} // namespace

bool TSchedule::DatePeriodDiffers(double a, double b) const
{
    if (a == b)
        return false;
    int ya, ma, da, yb, mb, db;
    DatePeriod(a, m_props.DateGrouping, ya, ma, da);
    DatePeriod(b, m_props.DateGrouping, yb, mb, db);
    return ya != yb || ma != mb || da != db;
}

void TSchedule::BeginSubtotals(int &levels)
{
    m_subtotalRow = 1;
    // Capped one below kSubtotalLevels so that the top level, which the last row breaks to, still
    // has a slot in m_subtotals.
    m_subtotalLevels = std::min<int>(int(m_props.GroupBy.size()), kSubtotalLevels - 1);
    levels = m_subtotalLevels;
    for (auto &level : m_subtotals)
        level.fill(0);
}

void TSchedule::NextSubtotalRow(bool &redlined, bool &breakFound, int &breakLevel)
{
    const int r = m_subtotalRow;
    redlined = IsRedlined(r);
    breakFound = false;
    breakLevel = 0;
    // An invalid row reports no break and leaves m_subtotalRow where it is.
    if (!ValidRow(r))
        return;
    if (!redlined) {
        for (int col = 1; col <= m_colCount; ++col)
            if (Def(col).ShowTotal)
                m_subtotals[0][size_t(col)] += GetCellValue(col, r);
        // Slot 0 counts the rows summed; redlined rows add neither sums nor count, but they can
        // still end a group.
        m_subtotals[0][0] += 1;
    }
    if (r < RowCount()) {
        // GroupBy letters are checked from the first, so an earlier letter gives a higher level.
        // With GroupBy "AB" (2 levels), a change in A gives level 1, a change only in B gives
        // level 0, and the last row gives level 2.
        for (int i = 1; i <= m_subtotalLevels; ++i) {
            const int col = ColumnByLetterOrHeading(m_props.GroupBy.mid(i - 1, 1));
            // A letter that names no column reads empty in every row (column 0
            // would read the row numbers, which differ everywhere).
            if (col == 0)
                continue;
            // Dates break only when their periods differ, so with monthly grouping two dates in
            // the same month stay in one group. Text compares without case, so "abc" and "ABC"
            // group together.
            const bool differs = ColumnType(col) == ctDate
                                     ? DatePeriodDiffers(GetDate(col, r), GetDate(col, r + 1))
                                     : GetCellText(col, r).compare(GetCellText(col, r + 1), Qt::CaseInsensitive) != 0;
            if (differs) {
                breakFound = true;
                breakLevel = m_subtotalLevels - i;
                break;
            }
        }
    } else {
        breakFound = true;
        breakLevel = m_subtotalLevels;
    }
    ++m_subtotalRow;
}

void TSchedule::RollUpSubtotalLevel(int level)
{
    // The top level has nowhere to roll into, and it is left unchanged.
    if (level < 0 || level >= kSubtotalLevels - 1)
        return;
    // Runs from slot 0, the row count, through kMaxColumns, so the count rolls up with the sums.
    for (size_t i = 0; i <= size_t(kMaxColumns); ++i) {
        m_subtotals[size_t(level + 1)][i] += m_subtotals[size_t(level)][i];
        m_subtotals[size_t(level)][i] = 0;
    }
}

QString TSchedule::GroupLabel(int col, int row) const
{
    if (ColumnType(col) != ctDate)
        return GetCellText(col, row);
    const double date = GetDate(col, row);
    int year, month, day;
    DatePeriod(date, m_props.DateGrouping, year, month, day);
    // Plain days and undecodable dates show the cell as it stands.
    if (year == 0 || m_props.DateGrouping == 0)
        return GetCellText(col, row);
    if (m_props.DateGrouping == 3)
        return QStringLiteral("%1").arg(year, 4, 10, QChar(u'0'));
    // Labels the period by its last day. Example: quarterly grouping and 05/14/2023 give
    // 06/30/2023, shown as "06/23".
    return FormatDate(EncodeDate(year, month, DaysInMonth(year, month)), QStringLiteral("mm/yy"));
}

QString TSchedule::SubtotalText(int col, int level) const
{
    if (level < 0 || level >= kSubtotalLevels)
        return QString();
    const auto &sums = m_subtotals[size_t(level)];
    if (col == 0)
        return QString::number(qint64(sums[0]));
    if (!ValidCol(col))
        return QString();
    const TColumnDef &def = Def(col);
    QString text;
    // Example: a numeric column of Width 5 whose total formats as "123456.00" shows "#####".
    if ((def.DataType == ctNumeric || def.DataType == ctCheckBox) && def.ShowTotal) {
        text = FormatNumber(col, sums[size_t(col)]).trimmed();
        // A check box is one character wide; its count is never cut to "#".
        if (def.DataType == ctNumeric && text.size() > def.Width)
            text = QString(def.Width, u'#');
        return text;
    }
    const QChar letter(u'A' + col - 1);
    const int position = int(m_props.GroupBy.toUpper().indexOf(letter)) + 1;
    // A group column's label is shown only at levels up to its own. With GroupBy "AB" (2 levels),
    // column A (position 1) shows at levels 0 and 1, and column B (position 2) only at level 0.
    // The row is the last one NextSubtotalRow handled.
    if (position > 0 && m_subtotalLevels - position >= level)
        text = GroupLabel(col, m_subtotalRow - 1).trimmed();
    return text;
}

void TSchedule::SaveNoPrintFlags()
{
    // Indexes m_columns from 0; RestoreNoPrintFlags puts back what this copied.
    for (int p = 0; p < m_colCount; ++p)
        m_savedNoPrint[size_t(p)] = m_columns[size_t(p)].NoPrint;
}

void TSchedule::RestoreNoPrintFlags()
{
    for (int p = 0; p < m_colCount; ++p)
        m_columns[size_t(p)].NoPrint = m_savedNoPrint[size_t(p)];
}

bool TSchedule::PrintColumnLayout(int col, int &width, bool &separator, int &justification) const
{
    if (!ValidCol(col) || Def(col).NoPrint)
        return false;
    const TColumnDef &def = Def(col);
    const int fontSize = m_props.EditorFontSize;
    // Scales the width to the editor font, with 8 as the base: DisplayWidth 120 at font size 10
    // gives 96. Size 0 keeps the width as it is.
    width = fontSize == 0 ? def.DisplayWidth : def.DisplayWidth * 8 / fontSize;
    separator = def.Separator;
    justification = def.Justification;
    return true;
}

} // namespace lm
