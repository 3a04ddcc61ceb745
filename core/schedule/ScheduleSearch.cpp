/*
 * Sorting, searching, tax validation, tax-code slots and row copying for TSchedule. Sort turns
 * every row's keys into one byte string ordered like the sort and reorders m_rows by those
 * strings. BinarySearch and the FindLastEqual pair expect rows in that order and compare text
 * trimmed and case-folded in the same way. CollectTaxCodeColumns fills the slot tables that
 * RowTaxCode and TaxCodeColumnOfSlot read, so it must run first. CopyFrom and AppendRowsFrom match
 * columns by heading and copy cell values, keeping the full value when the types agree.
 */
#include "schedule/Schedule.h"

#include "common/Dates.h"
#include "common/Money.h"
#include "common/Win1252.h"
#include "schedule/Extended.h"
#include "schedule/SortKeys.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lm {

namespace {

uint8_t FoldAscii(uint8_t c)
{
    // Only a..z are folded; bytes above 127, such as accented letters, are left as they are.
    return c >= 'a' && c <= 'z' ? uint8_t(c - 32) : c;
}

// Case-insensitive for the ASCII letters only, byte order otherwise: the order
// system tables are sorted in and searched by.
int CompareNoCase(const uint8_t *a, int aLength, const uint8_t *b, int bLength)
{
    // When the common part is equal, the shorter text sorts first: "AB" comes before "abc".
    const int n = std::min(aLength, bLength);
    for (int i = 0; i < n; ++i) {
        const uint8_t x = FoldAscii(a[i]), y = FoldAscii(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
}

int CompareNoCase(const QString &a, const QString &b)
{
    // Both texts are converted to Windows-1252, so they compare in the same byte order as the
    // cells.
    const QByteArray x = ToWin1252(a), y = ToWin1252(b);
    return CompareNoCase(reinterpret_cast<const uint8_t *>(x.constData()), int(x.size()),
                         reinterpret_cast<const uint8_t *>(y.constData()), int(y.size()));
}

// The trimmed text of a text cell, without copying it.
void TrimmedText(const uint8_t *cell, int maxLength, const uint8_t *&text, int &length)
{
    // The length byte is capped at maxLength, and the trimmed range points into the cell itself.
    length = std::min<int>(cell[0], maxLength);
    text = cell + 1;
    while (length > 0 && text[0] <= ' ') {
        ++text;
        --length;
    }
    while (length > 0 && text[length - 1] <= ' ')
        --length;
}

// Texts compared as the sort orders them: trimmed of blanks and control
// characters at both ends, without regard to case.
int CompareAsSorted(const QString &a, const QString &b)
{
    // Characters at or below a blank are trimmed, the same rule TrimmedText applies to cell bytes.
    const auto trimmed = [](const QString &text) {
        qsizetype first = 0, last = text.size();
        while (first < last && text.at(first) <= u' ')
            ++first;
        while (last > first && text.at(last - 1) <= u' ')
            --last;
        return text.mid(first, last - first);
    };
    return CompareNoCase(trimmed(a), trimmed(b));
}

template <typename T> int Compare3(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

// ---- sorting

namespace {

// One class byte, four exponent bytes and eight mantissa bytes.
constexpr int kNumberKeySize = 13;

// Writes a number as 13 bytes whose byte order is the numeric order: a class
// byte (negative, zero, positive), then the binary exponent and the 64-bit
// mantissa, inverted for negative values. Not-a-number sorts first.
void EncodeNumberKey(long double value, uint8_t *out)
{
    // Zeroed first, so NaN and negative infinity keep class 0, below the negative class 1.
    std::memset(out, 0, kNumberKeySize);
    if (std::isnan(value) || value == -INFINITY)
        return;
    // Zero gets class 2, between negatives and positives, and +0 and -0 give the same key.
    if (value == 0) {
        out[0] = 2;
        return;
    }
    const bool negative = value < 0;
    // The all-ones defaults are kept only for infinity, placing +inf after every finite positive
    // value.
    uint32_t exponent = 0xFFFFFFFFu;
    uint64_t mantissa = ~uint64_t(0);
    if (std::isfinite(value)) {
        int e = 0;
        const long double fraction = std::frexp(std::fabs(value), &e);
        // frexp gives a fraction in [0.5, 1) and a signed exponent; the 0x80000000 bias makes the
        // exponent order unsigned. Example: 6 = 0.75 × 2^3 gives exponent 0x80000003 and mantissa
        // 0xC000000000000000.
        exponent = uint32_t(e) + 0x80000000u;
        mantissa = uint64_t(std::ldexp(fraction, 64));
    }
    if (negative) {
        // Inverting reverses the order among negatives, so -6, with the larger exponent, gets
        // smaller bytes and sorts before -3.
        exponent = ~exponent;
        mantissa = ~mantissa;
    }
    out[0] = negative ? 1 : 3;
    // Written big-endian, so a byte comparison follows numeric order.
    for (int i = 0; i < 4; ++i)
        out[1 + i] = uint8_t(exponent >> (24 - 8 * i));
    for (int i = 0; i < 8; ++i)
        out[5 + i] = uint8_t(mantissa >> (56 - 8 * i));
}

} // namespace

bool TSchedule::Sort(const QString &keys)
{
    // Cleared first, so a rejected key string leaves the schedule marked unsorted.
    m_sorted = false;
    const QString trimmed = keys.trimmed();
    // Rejected keys return false before any row is touched.
    if (!TSortKeys::NameColumns(trimmed, m_colCount))
        return false;
    // Every row's keys are written once into one fixed-length byte string whose
    // byte order is the sort order (texts trimmed, folded and zero-padded; a
    // descending key inverted), so that the sort itself only compares bytes.
    struct KeyPart
    {
        int phys;
        int size;
        bool descending;
    };
    std::vector<KeyPart> parts;
    size_t stride = 0;
    for (QChar key : trimmed) {
        // A lower-case key letter sorts that column in descending order.
        const bool descending = key.isLower();
        const int col = TSortKeys::KeyColumn(key, m_colCount);
        const TColumnDef &def = Def(col);
        // A text key takes the cell minus its length byte, a check box takes one byte, and dates
        // and numbers take the 13-byte number key.
        const int size = def.DataType == ctText       ? def.StorageSize - 1
                         : def.DataType == ctCheckBox ? 1
                                                      : kNumberKeySize;
        parts.push_back({Phys(col), size, descending});
        stride += size_t(size);
    }
    // Only the first kMaxKeys key letters are stored in the properties.
    m_props.SortKeys = trimmed.left(kMaxKeys);

    const size_t count = m_rows.size();
    // At least one byte, so data() is valid even with no rows or zero-length keys.
    std::vector<uint8_t> sortKeys(std::max<size_t>(count * stride, 1), 0);
    for (size_t r = 0; r < count; ++r) {
        uint8_t *out = sortKeys.data() + r * stride;
        for (const KeyPart &part : parts) {
            const TColumnDef &def = m_columns[size_t(part.phys)];
            const uint8_t *cell = m_rows[r].Cells.get() + m_offsets[size_t(part.phys)];
            switch (def.DataType) {
            case ctText: {
                const uint8_t *text;
                int length;
                TrimmedText(cell, part.size, text, length);
                // The unused tail stays zero, so "AB" sorts before "ABC".
                for (int i = 0; i < length; ++i)
                    out[i] = FoldAscii(text[i]);
                break;
            }
            case ctDate: {
                double date;
                std::memcpy(&date, cell, sizeof date);
                EncodeNumberKey(date, out);
                break;
            }
            case ctNumeric:
                EncodeNumberKey(ReadExtended(cell), out);
                break;
            default:
                // A check-box key is 0 or 1.
                out[0] = cell[0] != 0;
                break;
            }
            // Only this key's bytes are inverted, so a descending key reverses its own order and
            // leaves the others alone.
            if (part.descending)
                for (int i = 0; i < part.size; ++i)
                    out[i] = uint8_t(~out[i]);
            out += part.size;
        }
    }

    // The first 16 key bytes travel with each entry as two big-endian numbers, so
    // that most comparisons never leave the array; equal prefixes compare the rest.
    struct Entry
    {
        uint64_t high;
        uint64_t low;
        int index;
    };
    // Bytes past the key's end read as zero, so keys shorter than 16 bytes fit entirely in the two
    // words.
    const auto prefixWord = [&](const uint8_t *key, size_t from) {
        uint64_t word = 0;
        for (size_t i = from; i < from + 8; ++i)
            word = (word << 8) | (i < stride ? key[i] : 0);
        return word;
    };
    std::vector<Entry> entries(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t *key = sortKeys.data() + i * stride;
        entries[i] = {prefixWord(key, 0), prefixWord(key, 8), int(i)};
    }
    // std::sort is not stable; byRest restores row order among equal keys.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.high != b.high ? a.high < b.high : a.low < b.low;
    });
    // Each run of equal prefixes is then ordered by the rest of its keys and, where
    // those are equal too, by row number, which makes the sort stable. The runs are
    // small, so their keys stay in the cache.
    const auto byRest = [&](const Entry &a, const Entry &b) {
        // Keys of up to 16 bytes are already fully compared, so only the row number is left to
        // break ties.
        if (stride > 16) {
            const int result = std::memcmp(sortKeys.data() + size_t(a.index) * stride + 16,
                                           sortKeys.data() + size_t(b.index) * stride + 16, stride - 16);
            if (result != 0)
                return result < 0;
        }
        return a.index < b.index;
    };
    // Finds each run of identical prefixes; a run of one entry needs no further sorting.
    for (auto run = entries.begin(); run != entries.end();) {
        auto next = run + 1;
        while (next != entries.end() && next->high == run->high && next->low == run->low)
            ++next;
        if (next - run > 1)
            std::sort(run, next, byRest);
        run = next;
    }
    std::vector<TRow> sorted;
    sorted.reserve(count);
    // Rows are moved, not copied, into their new order and then swapped in.
    for (const Entry &entry : entries)
        sorted.push_back(std::move(m_rows[size_t(entry.index)]));
    m_rows.swap(sorted);

    m_modified = true;
    // Grouping is dropped because the rows have been reordered.
    m_props.GroupBy.clear();
    m_sorted = true;
    RecalcIfRunningTotals();
    return true;
}

// ---- searching

bool TSchedule::FindPrefix(const QString &text, int col, int &row, int startRow, QString *cellText) const
{
    // Rows are numbered from 1, and a start below 1 is clamped. The match is a case-insensitive
    // prefix of the cell's displayed text.
    for (int r = std::max(startRow, 1); r <= RowCount(); ++r) {
        const QString cell = GetCellText(col, r);
        if (cell.startsWith(text, Qt::CaseInsensitive)) {
            row = r;
            if (cellText)
                *cellText = cell;
            return true;
        }
    }
    return false;
}

bool TSchedule::FindExact(const QString &text, int col, int &row, int startRow) const
{
    QString cell;
    int r = std::max(startRow, 1);
    // r serves as both start and result. Each prefix hit that is not an exact match resumes the
    // scan at the next row.
    while (FindPrefix(text, col, r, r, &cell)) {
        if (cell.compare(text, Qt::CaseInsensitive) == 0) {
            row = r;
            return true;
        }
        ++r;
    }
    return false;
}

QString TSchedule::LookupValue(const QString &key, int keyCol, int resultCol) const
{
    int row = 0;
    // Returns an empty string when the key is missing, which looks the same as an empty result
    // cell.
    return FindExact(key, keyCol, row, 1) ? GetCellText(resultCol, row) : QString();
}

QString TSchedule::LookupByHeadings(const QString &key, const QString &keyHeading, const QString &resultHeading) const
{
    const int keyCol = ColumnByHeading(keyHeading);
    const int resultCol = ColumnByHeading(resultHeading);
    // A heading that matches no column gives 0, which makes the result empty.
    return keyCol && resultCol ? LookupValue(key, keyCol, resultCol) : QString();
}

bool TSchedule::BinarySearch(int col, const QString &key, int &row) const
{
    row = 0;
    // Only text and date columns can be searched, and a date key must parse.
    const TColumnType type = ColumnType(col);
    double keyDate = 0;
    if (type == ctDate) {
        const std::optional<double> date = ParseDateText(key);
        if (!date)
            return false;
        keyDate = *date;
    } else if (type != ctText) {
        return false;
    }
    // On a miss, row keeps the last row probed.
    int lo = 1, hi = RowCount();
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        row = mid;
        // Text is compared trimmed and case-folded, as Sort orders it; dates are compared
        // numerically.
        const int order = type == ctText ? CompareAsSorted(key, GetCellText(col, mid))
                                         : Compare3(keyDate, GetDate(col, mid));
        if (order == 0)
            return true;
        if (order < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return false;
}

bool TSchedule::FindLastEqual(int col, const QString &key, int &row) const
{
    if (!BinarySearch(col, key, row))
        return false;
    // Steps forward to the last row of an equal run, which relies on equal cells being adjacent
    // after sorting.
    while (row < RowCount() && CompareAsSorted(GetCellText(col, row + 1), GetCellText(col, row)) == 0)
        ++row;
    return true;
}

bool TSchedule::FindLastEqualMulti(const std::vector<int> &cols, const QStringList &keys, int &row) const
{
    row = 0;
    // Each column needs exactly one key.
    if (cols.empty() || int(cols.size()) != keys.size())
        return false;
    for (int col : cols)
        if (ColumnType(col) != ctText && ColumnType(col) != ctDate)
            return false;
    const auto compareRow = [&](int r) {
        for (size_t i = 0; i < cols.size(); ++i) {
            const int col = cols[i];
            // Dates are compared as "yyyymmdd" text, whose string order is date order, so date
            // keys must be given in that form.
            const QString cell = ColumnType(col) == ctDate ? FormatDate(GetDate(col, r), QStringLiteral("yyyymmdd"))
                                                           : GetCellText(col, r);
            const int order = ColumnType(col) == ctDate ? Compare3(keys[int(i)], cell)
                                                        : CompareAsSorted(keys[int(i)], cell);
            if (order != 0)
                return order;
        }
        return 0;
    };
    int lo = 1, hi = RowCount();
    bool found = false;
    // Stops at any match; the loop below then moves forward to the last equal row.
    while (lo <= hi && !found) {
        const int mid = (lo + hi) / 2;
        row = mid;
        const int order = compareRow(mid);
        if (order == 0)
            found = true;
        else if (order < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    if (!found)
        return false;
    while (row < RowCount() && compareRow(row + 1) == 0)
        ++row;
    return true;
}

// ---- validation and tax codes

bool TSchedule::ValidateForTax(QString &message) const
{
    message.clear();
    int dateColumns = 0;
    // Exactly one transaction-date column is required.
    for (int col = 1; col <= m_colCount; ++col)
        if (Def(col).Significance == csTransactionDate)
            ++dateColumns;
    if (dateColumns == 0)
        message = QStringLiteral("Schedule does not contain a transaction date column.");
    else if (dateColumns > 1)
        message = QStringLiteral("Schedule contains multiple transaction date columns.");
    else if (!ColumnBySignificance(csTaxMeasure) && !ColumnBySignificance(csTaxCredit)
             && !ColumnBySignificance(csAdjInterest) && !ColumnBySignificance(csAdjPenalty)
             && !ColumnBySignificance(csAdjTax))
        message = QStringLiteral("Schedule does not have a tax measure column.");
    else if (ColumnType(ColumnBySignificance(csTransactionDate)) != ctDate)
        message = QStringLiteral("Transaction date column is not a DATE type.");
    // An empty message means the schedule is valid.
    return message.isEmpty();
}

int TSchedule::CollectTaxCodeColumns()
{
    // Slots 1 to 4 are the header's tax codes A to D, each with an optional exempt column, 0 when
    // there is none.
    for (int i = 0; i < 4; ++i)
        m_exemptColumns[size_t(i)] = ColumnBySignificance(csAExempt + i);
    m_taxCodeColumns.clear();
    for (int col = 1; col <= m_colCount; ++col)
        if (Def(col).Significance == csTaxCode)
            m_taxCodeColumns.push_back(col);
    // The slot count is the four fixed codes plus one per tax-code column.
    return 4 + int(m_taxCodeColumns.size());
}

QString TSchedule::RowTaxCode(int n, int row) const
{
    if (n >= 1 && n <= 4) {
        const int exempt = m_exemptColumns[size_t(n - 1)];
        // A checked exempt cell removes the code. Example: slot 2 on a row whose B-exempt box is
        // checked gives "".
        return exempt && GetChecked(exempt, row) ? QString() : m_props.TaxCodes[size_t(n - 1)];
    }
    // Slots from 5 up read the row's cell in the matching tax-code column; any other number gives
    // "".
    if (n < 5 || n - 5 >= int(m_taxCodeColumns.size()))
        return QString();
    return GetCellText(m_taxCodeColumns[size_t(n - 5)], row);
}

int TSchedule::TaxCodeColumnOfSlot(int n) const
{
    // Gives 0 for the fixed slots and for numbers past the last column.
    return n >= 5 && n - 5 < int(m_taxCodeColumns.size()) ? m_taxCodeColumns[size_t(n - 5)] : 0;
}

// ---- copying

void TSchedule::CopyFrom(const TSchedule &source)
{
    // Copying from itself would otherwise clear the source first.
    if (&source == this)
        return;
    Clear();
    m_props = source.m_props;
    m_colCount = source.m_colCount;
    m_columns = source.m_columns;
    m_displayOrder = source.m_displayOrder;
    m_recordLength = source.m_recordLength;
    m_rawHeader = source.m_rawHeader;
    m_fileName = source.m_fileName;
    m_savedNoPrint = source.m_savedNoPrint;
    // Offsets must match the copied columns before any cell is written.
    RecomputeOffsets();
    AppendRowsFrom(source, 1, 1, source.RowCount());
}

void TSchedule::AppendRowsFrom(const TSchedule &source, int atRow, int firstRow, int lastRow)
{
    if (&source == this) {
        // Inserting rows would move the very rows being copied.
        TSchedule copy;
        copy.CopyFrom(source);
        AppendRowsFrom(copy, atRow, firstRow, lastRow);
        return;
    }
    // Maps each source column number to a target column, with 0 meaning the column is not copied.
    std::vector<int> map(size_t(source.ColCount() + 1), 0);
    bool anyMapped = false;
    for (int s = 1; s <= source.ColCount(); ++s) {
        const QString heading = source.ColumnHeading(s);
        int target = 0;
        // A heading match at the same position is tried first, then a search by heading, then a
        // new column when the schedule allows one.
        if (ValidCol(s) && ColumnHeading(s) == heading)
            target = s;
        else
            target = ColumnByHeading(heading);
        if (!target && !m_props.ReadOnly && !m_props.LockColumns && AddColumn(source.ColumnDef(s)))
            target = m_colCount;
        map[size_t(s)] = target;
        anyMapped = anyMapped || target != 0;
    }
    // A zero atRow appends; a zero firstRow or lastRow means the first or last source row.
    if (atRow == 0)
        atRow = RowCount() + 1;
    if (firstRow == 0)
        firstRow = 1;
    if (lastRow == 0)
        lastRow = source.RowCount();
    firstRow = std::max(firstRow, 1);
    lastRow = std::min(lastRow, source.RowCount());
    // Nothing is copied when no column matched or when the insertion point lies outside
    // 1..RowCount()+1.
    if (!anyMapped || atRow < 1 || atRow > RowCount() + 1)
        return;
    m_rows.reserve(m_rows.size() + size_t(std::max(0, lastRow - firstRow + 1)));
    for (int r = firstRow; r <= lastRow; ++r) {
        const int target = atRow + (r - firstRow);
        // Copying stops at the first row that cannot be inserted.
        if (!InsertRow(target))
            break;
        for (int s = 1; s <= source.ColCount(); ++s)
            if (map[size_t(s)])
                CopyCell(source, s, r, map[size_t(s)], target);
        if (source.HasNote(r))
            SetNote(target, source.GetNote(r));
        if (source.IsRedlined(r))
            ToggleRedline(target);
        // The colour as stored: SetHighlight would refuse the odd values a loaded file may hold.
        if (const int colour = source.GetHighlight(r)) {
            TRow &row = m_rows[size_t(target - 1)];
            row.Highlight = uint8_t(colour);
            // Bit 2 of Flags is set together with a copied colour.
            row.Flags |= 2;
        }
    }
}

void TSchedule::CopyCell(const TSchedule &source, int sourceCol, int sourceRow, int col, int row)
{
    const TColumnType type = source.ColumnType(sourceCol);
    // Columns of different types, and text columns, go through the text form, which converts
    // between types.
    if (type != ColumnType(col) || type == ctText) {
        SetCellText(col, row, source.GetCellText(sourceCol, sourceRow));
        return;
    }
    // Same type: the value itself, so that no digit, day or century is lost to formatting.
    switch (type) {
    case ctDate:
        // The date's 8 stored bytes are copied unchanged.
        std::memcpy(Cell(col, row), source.Cell(sourceCol, sourceRow), 8);
        break;
    case ctNumeric: {
        const long double value = source.GetRawNumber(sourceCol, sourceRow);
        // NaN and the blank marker are both stored as the blank number.
        if (std::isnan(value) || IsBlankNumber(value))
            StoreNumber(col, row, kBlankNumber);
        else
            SetCellValue(col, row, value);
        break;
    }
    case ctCheckBox:
        SetChecked(col, row, source.GetChecked(sourceCol, sourceRow));
        break;
    default:
        break;
    }
    // This typed path clears grouping and marks the schedule modified itself.
    m_props.GroupBy.clear();
    m_modified = true;
}

} // namespace lm
