/*
 * Reads, writes and formats the cells of a schedule, whose row records hold each column's bytes at
 * a fixed offset: a length-prefixed Windows-1252 text, a double date shifted by kFileDateOffset,
 * an extended number, or a one-byte check box. Typed entries go through SetCellText, which parses
 * dates, accounting negatives, percentages and arithmetic before storing. Per-column totals in
 * m_totals, indexed by physical column, are kept up to date by StoreNumber and SetChecked as cells
 * change, skipping redlined rows, and RecalcTotals rebuilds them all in one pass. Unusable numbers
 * (the blank marker, infinities, NaN) read as 0 in values and totals and as empty text.
 */
#include "schedule/Schedule.h"

#include "common/Dates.h"
#include "common/Money.h"
#include "common/Win1252.h"
#include "schedule/Extended.h"
#include "schedule/Formula.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace lm {

namespace {

// Cells sit at arbitrary byte offsets inside a record, so the value is copied out with memcpy
// rather than read through a cast pointer.
double ReadDouble(const uint8_t *cell)
{
    double value;
    std::memcpy(&value, cell, sizeof value);
    return value;
}

void WriteDouble(uint8_t *cell, double value)
{
    std::memcpy(cell, &value, sizeof value);
}

// Infinities count as not-a-number too: they could only come from a damaged file
// or an overflow, and inf - inf would turn the incrementally kept totals into NaN.
bool IsUsableNumber(long double value)
{
    return std::isfinite(value) && !IsBlankNumber(value);
}

} // namespace

// Puts a cell in its empty state, except that an auto-increment numeric cell continues the row
// above: if row 4 holds 7, row 5 gets 8, and row 1 gets 1. Numbers go through StoreNumber so the
// column total follows; a zero date and a zero length byte are what GetCellText shows as empty.
void TSchedule::InitCell(int col, int row)
{
    uint8_t *cell = Cell(col, row);
    const TColumnDef &def = Def(col);
    switch (def.DataType) {
    case ctNumeric:
        if (def.AutoIncrement)
            StoreNumber(col, row, row > 1 ? GetCellValue(col, row - 1) + 1 : 1);
        else
            StoreNumber(col, row, kBlankNumber);
        break;
    case ctCheckBox:
        SetChecked(col, row, false);
        break;
    case ctDate:
        WriteDouble(cell, 0.0);
        break;
    default:
        cell[0] = 0;
        break;
    }
}

QByteArrayView TSchedule::TextCellBytes(int col, int row) const
{
    if (!ValidCol(col) || !ValidRow(row) || Def(col).DataType != ctText)
        return QByteArrayView();
    const uint8_t *cell = Cell(col, row);
    // The length byte is clamped to the cell's capacity, so a byte of 200 in a cell with
    // StorageSize 21 reads only 20 characters; trailing spaces are then trimmed.
    int length = std::min<int>(cell[0], Def(col).StorageSize - 1);
    while (length > 0 && cell[length] == ' ')
        --length;
    // The view points into the row's record, so it is only good while that storage is unchanged.
    return QByteArrayView(reinterpret_cast<const char *>(cell + 1), length);
}

QString TSchedule::GetCellText(int col, int row) const
{
    if (row == 0)
        return ColumnHeading(col);
    if (col == 0)
        return ValidRow(row) ? QString::number(row) : QString();
    if (!ValidCol(col) || !ValidRow(row))
        return QString();
    const TColumnDef &def = Def(col);
    const uint8_t *cell = Cell(col, row);
    switch (def.DataType) {
    case ctText: {
        int length = std::min<int>(cell[0], def.StorageSize - 1);
        while (length > 0 && cell[length] == ' ')
            --length;
        return FromWin1252(reinterpret_cast<const char *>(cell + 1), length);
    }
    case ctDate: {
        const double stored = ReadDouble(cell);
        // Zero is the blank date written by InitCell and by an empty entry.
        if (stored == 0.0 || !std::isfinite(stored))
            return QString();
        return FormatDate(stored - kFileDateOffset, def.DateFormat);
    }
    case ctNumeric: {
        const long double value = ReadExtended(cell);
        if (!IsUsableNumber(value))
            return QString();
        const QString text = FormatNumber(col, value);
        // A number wider than the column shows as '#' repeated to the column width, e.g. width 4
        // and '12345.00' gives '####'.
        if (text.size() > def.Width)
            return QString(def.Width, u'#');
        return text.trimmed();
    }
    case ctCheckBox:
        return cell[0] ? QStringLiteral("X") : QStringLiteral(" ");
    }
    return QString();
}

void TSchedule::SetCellText(int col, int row, const QString &text)
{
    if (row == 0) {
        SetColumnHeading(col, text);
        return;
    }
    if (!ValidCol(col) || !ValidRow(row))
        return;
    // Any edit to a valid cell drops the GroupBy setting, even when the value ends unchanged.
    m_props.GroupBy.clear();
    const TColumnDef &def = Def(col);
    if (def.DataType == ctText) {
        SetTextCell(col, row, text);
        return;
    }
    // Captured so that the modified and unsorted flags are set at the end only if the shown text
    // changed.
    const QString before = GetCellText(col, row);
    switch (def.DataType) {
    case ctDate:
        if (text.isEmpty()) {
            WriteDouble(Cell(col, row), 0.0);
        } else if (const std::optional<double> date = ParseDateText(text)) {
            SetDate(col, row, *date);
        }
        break;
    case ctNumeric: {
        if (text.isEmpty()) {
            StoreNumber(col, row, kBlankNumber);
            break;
        }
        const bool percent = text.contains(u'%');
        // Both brackets mark an accounting negative: '(1,234.50)' strips to '1234.50' and becomes
        // '-1234.50'.
        const bool negative = text.contains(u'(') && text.contains(u')');
        QString s;
        for (QChar c : text)
            if (!QStringLiteral(" $%(),").contains(c))
                s += c;
        if (negative)
            s.prepend(u'-');
        // A number no column could total leaves the cell as it was; the entry is refused before.
        if (IsNumberOutOfRange(s))
            break;
        const long double plain = ParseNumber(s);
        static const QString operators = QStringLiteral("%*+-/<>?");
        // A plain signed number is no arithmetic, so that "-12%" and "(12%)" are
        // percentages like "12%" and not -12.
        long double signedNumber = 0;
        // '2*3' holds an operator and fails ReadDecimal, so it takes the formula path.
        const bool arithmetic = std::any_of(s.begin(), s.end(), [](QChar c) { return operators.contains(c); })
                                && !ReadDecimal(s, signedNumber);
        if (arithmetic) {
            const QString compiled = CompileFormula(s);
            if (compiled == QLatin1String("#")) {
                StoreNumber(col, row, kBlankNumber);
                break;
            }
            // The formula is evaluated against this row, so column letters read this row's values;
            // a result IsCellNumber refuses leaves the cell unchanged.
            const long double result = EvaluateFormula(compiled, row);
            if (!IsCellNumber(result))
                break;
            SetCellValue(col, row, result);
            const auto thousandths = [](long double v) { return RoundHalfEven(v * 1000.0L); };
            // The typed expression is kept in the row's note as 'Heading=expr' only when its
            // result differs from the plain parse of the same text, compared in thousandths
            // rounded half to even.
            if (thousandths(result) != thousandths(plain))
                AppendNoteLine(row, ColumnHeading(col) + u'=' + s);
        } else {
            // The percent scaling applies only to plain entries, from a '%' in the text or a
            // percent column: '12' in a percent column stores 0.12.
            SetCellValue(col, row, percent || def.Percent ? plain / 100.0L : plain);
        }
        break;
    }
    case ctCheckBox:
        // The whole entry, uppercased, must be a substring of that list, whose only substrings
        // without lowercase letters are X, T, Y and 1, so 'x' or 'y' checks the box while 'XX' or
        // 'yes' clears it.
        SetChecked(col, row, !text.isEmpty() && QStringLiteral("XxTtYy1").contains(text.toUpper()));
        break;
    }
    if (GetCellText(col, row) != before) {
        m_modified = true;
        m_sorted = false;
    }
}

// Text goes straight into the cell's bytes: imports set millions of cells.
void TSchedule::SetTextCell(int col, int row, const QString &text)
{
    const TColumnDef &def = Def(col);
    uint8_t *cell = Cell(col, row);
    const int length = std::min<int>(int(text.size()), def.StorageSize - 1);
    uint8_t bytes[256]; // a text cell holds at most 255 characters
    for (int i = 0; i < length; ++i)
        bytes[i] = uint8_t(ToWin1252Char(text[i]));
    // Rewriting identical bytes returns early, so a repeated import does not mark the schedule
    // modified or unsorted.
    if (cell[0] == length && std::memcmp(cell + 1, bytes, size_t(length)) == 0)
        return;
    // Zeroing the whole cell first clears bytes a longer old text left past the new length.
    std::memset(cell, 0, def.StorageSize);
    cell[0] = uint8_t(length);
    std::memcpy(cell + 1, bytes, size_t(length));
    m_modified = true;
    m_sorted = false;
}

QString TSchedule::GetCellDisplayText(int col, int row) const
{
    const QString text = GetCellText(col, row);
    if (!ValidCol(col))
        return text;
    const int width = Def(col).Width;
    const int justification = Def(col).Justification;
    // E.g. width 5: 'abcdefg' shows as 'cdefg' when right-justified and 'abcde' otherwise.
    if (text.size() >= width) // a right-justified text keeps its end, as its padding would
        return justification == jRight ? text.right(width) : text.left(width);
    return PadToWidth(text, width, justification);
}

// Turns a cell's raw bytes into the value that formulas and totals use; formula evaluation reads
// operands through it straight from a row record.
long double TSchedule::CellBytesValue(const uint8_t *cell, uint8_t dataType)
{
    switch (dataType) {
    case ctDate:
        // A blank date, stored as 0, reads here as minus kFileDateOffset, whereas GetCellText
        // shows it empty.
        return ReadDouble(cell) - kFileDateOffset;
    case ctNumeric: {
        const long double value = ReadExtended(cell);
        return IsUsableNumber(value) ? value : 0;
    }
    case ctCheckBox:
        return cell[0] ? 1 : 0;
    default:
        return 0;
    }
}

long double TSchedule::GetCellValue(int col, int row) const
{
    if (!ValidCol(col) || !ValidRow(row))
        return 0;
    return CellBytesValue(Cell(col, row), Def(col).DataType);
}

long double TSchedule::GetRawNumber(int col, int row) const
{
    if (!ValidCol(col) || !ValidRow(row) || Def(col).DataType != ctNumeric)
        return 0;
    // Unlike GetCellValue, returns the stored number as it is, including the blank marker or an
    // infinity.
    return ReadExtended(Cell(col, row));
}

void TSchedule::StoreNumber(int col, int row, long double value)
{
    // The total moves by the difference of the values GetCellValue sees, which counts unusable
    // numbers as 0: replacing 5 with the blank number subtracts 5. The row must be valid, as
    // m_rows is indexed without a check.
    const long double old = GetCellValue(col, row);
    WriteExtended(Cell(col, row), value);
    if (!m_rows[row - 1].Redlined)
        m_totals[Phys(col)] += GetCellValue(col, row) - old;
}

void TSchedule::SetCellValue(int col, int row, long double value)
{
    if (!ValidCol(col) || !ValidRow(row))
        return;
    const TColumnDef &def = Def(col);
    if (def.DataType == ctDate) {
        SetDate(col, row, double(value));
    } else if (def.DataType == ctNumeric) {
        // Text and check box columns are ignored; numbers are rounded to the column first.
        StoreNumber(col, row, RoundedForColumn(def, value));
    }
}

long double TSchedule::RoundedForColumn(const TColumnDef &def, long double value)
{
    // With RoundValue set, the value is printed with the column's decimals and read back, e.g.
    // 3.14159 with two decimals becomes 3.14; unusable values pass through untouched.
    if (def.RoundValue && IsUsableNumber(value))
        ReadDecimal(FormatFixed(value, def.Width, def.Decimals).trimmed(), value);
    return value;
}

// Writes a formula result without touching m_totals; the caller sums the returned value instead,
// which is 0 for an unusable number and for any non-numeric column.
long double TSchedule::WriteComputed(int col, int row, long double value)
{
    const TColumnDef &def = Def(col);
    if (def.DataType == ctNumeric) {
        const long double stored = RoundedForColumn(def, value);
        WriteExtended(Cell(col, row), stored);
        return IsUsableNumber(stored) ? stored : 0;
    }
    if (def.DataType == ctDate)
        // A division by zero gives the blank number, which becomes the blank date.
        WriteDouble(Cell(col, row), IsBlankNumber(value) ? 0.0 : double(value) + kFileDateOffset);
    return 0;
}

double TSchedule::GetDate(int col, int row) const
{
    // An invalid cell reads as today, and a non-date column gives its value as a date.
    if (!ValidCol(col) || !ValidRow(row))
        return Today();
    if (Def(col).DataType != ctDate)
        return double(GetCellValue(col, row));
    return ReadDouble(Cell(col, row)) - kFileDateOffset;
}

void TSchedule::SetDate(int col, int row, double date)
{
    if (!ValidCol(col) || !ValidRow(row) || Def(col).DataType != ctDate)
        return;
    // Dates have no total, so nothing else changes.
    WriteDouble(Cell(col, row), date + kFileDateOffset);
}

bool TSchedule::GetChecked(int col, int row) const
{
    return ValidCol(col) && ValidRow(row) && Def(col).DataType == ctCheckBox && Cell(col, row)[0] != 0;
}

void TSchedule::SetChecked(int col, int row, bool checked)
{
    if (!ValidCol(col) || !ValidRow(row) || Def(col).DataType != ctCheckBox)
        return;
    const int old = Cell(col, row)[0] ? 1 : 0;
    Cell(col, row)[0] = checked ? 1 : 0;
    if (!m_rows[row - 1].Redlined)
        m_totals[Phys(col)] += (checked ? 1 : 0) - old;
}

void TSchedule::FillCells(int col, int fromRow, const QString &text, int count)
{
    if (count <= 0 || !ValidCol(col) || !ValidRow(fromRow))
        return;
    // The sum is done in 64 bits so a huge count cannot overflow, and the fill stops at the last
    // row.
    const int last = int(std::min<qint64>(qint64(fromRow) + count - 1, RowCount()));
    const TColumnDef &def = Def(col);
    if (def.DataType == ctNumeric && def.AutoIncrement) {
        // The first cell parses the text, then every row from fromRow is rewritten as the first
        // value plus its distance: text '10', fromRow 3, count 3 gives 10, 11, 12 in rows 3 to 5.
        SetCellText(col, fromRow, text);
        const long double first = GetCellValue(col, fromRow);
        for (int r = fromRow; r <= last; ++r)
            SetCellValue(col, r, first + (r - fromRow));
        m_modified = true;
        m_sorted = false;
    } else {
        for (int r = fromRow; r <= last; ++r)
            SetCellText(col, r, text);
    }
}

void TSchedule::SetCellTextWiden(int col, int row, const QString &text)
{
    // Only text columns widen, to the text's length but no more than kMaxTextWidth.
    if (ValidCol(col) && Def(col).DataType == ctText && text.size() > Def(col).Width)
        SetColumnWidth(col, std::min<int>(int(text.size()), kMaxTextWidth));
    SetCellText(col, row, text);
}

QString TSchedule::FormatNumber(int col, long double value) const
{
    // Without a valid column the number gets two decimals and no width.
    if (!ValidCol(col))
        return FormatFixed(value, 0, 2);
    const TColumnDef &def = Def(col);
    if (def.DataType == ctCheckBox)
        return FormatThousands(value, 6, 0);
    if (def.Percent)
        return FormatFixed(value * 100.0L, def.Width, def.Decimals).trimmed() + u'%';
    if (def.UseCommas)
        return FormatThousands(value, def.Width, def.Decimals);
    return FormatFixed(value, def.Width, def.Decimals);
}

// ---- totals

long double TSchedule::ColumnTotal(int col) const
{
    // Returns the kept total without reading the rows; redlined rows are not in it.
    return ValidCol(col) ? m_totals[Phys(col)] : 0;
}

QString TSchedule::TotalText(int col) const
{
    if (!ValidCol(col))
        return QString();
    const TColumnDef &def = Def(col);
    // Only numeric and check box columns with ShowTotal show a total; a check box total counts the
    // checked rows.
    if ((def.DataType == ctNumeric || def.DataType == ctCheckBox) && def.ShowTotal)
        return FormatNumber(col, ColumnTotal(col));
    return QString();
}

long double TSchedule::ComputeColumnSum(int col) const
{
    // Sums the rows afresh and leaves m_totals alone; text and date columns give 0.
    if (!ValidCol(col) || (Def(col).DataType != ctNumeric && Def(col).DataType != ctCheckBox))
        return 0;
    // The same values as GetCellValue, read straight from the records: this runs over every row.
    const bool numeric = Def(col).DataType == ctNumeric;
    const uint16_t offset = m_offsets[size_t(Phys(col))];
    long double sum = 0;
    for (size_t index = 0; index < m_rows.size(); ++index) {
        PrefetchAhead(index);
        const TRow &row = m_rows[index];
        if (row.Redlined)
            continue;
        const uint8_t *cell = row.Cells.get() + offset;
        if (!numeric) {
            sum += cell[0] ? 1 : 0;
        } else if (const long double value = ReadExtended(cell); IsUsableNumber(value)) {
            sum += value;
        }
    }
    return sum;
}

void TSchedule::RecalcTotals()
{
    // One pass over the rows for all columns: the records are read in memory order.
    m_totals.fill(0);
    // Text and date columns are left out, so their totals stay 0 after the fill.
    std::vector<std::pair<int, bool>> summed; // physical column, numeric (else check box)
    for (int p = 0; p < m_colCount; ++p)
        if (m_columns[size_t(p)].DataType == ctNumeric || m_columns[size_t(p)].DataType == ctCheckBox)
            summed.emplace_back(p, m_columns[size_t(p)].DataType == ctNumeric);
    for (size_t index = 0; index < m_rows.size(); ++index) {
        PrefetchAhead(index);
        const TRow &row = m_rows[index];
        if (row.Redlined)
            continue;
        for (const auto &[phys, numeric] : summed) {
            const uint8_t *cell = row.Cells.get() + m_offsets[size_t(phys)];
            if (!numeric) {
                m_totals[size_t(phys)] += cell[0] ? 1 : 0;
            } else if (const long double value = ReadExtended(cell); IsUsableNumber(value)) {
                m_totals[size_t(phys)] += value;
            }
        }
    }
}

} // namespace lm
