/*
 * Implements the header, column and row operations of TSchedule over one packed byte record per
 * row. A column's display position maps through m_displayOrder to a physical slot, and m_offsets
 * gives that slot's byte offset in every record. Adding or deleting a column reallocates every
 * record, while moving one only permutes m_displayOrder; all three rewrite Numeric formulas'
 * letters through RemapFormulas. Row edits keep m_totals in step through AddRowToTotals, which
 * skips redlined rows, and edits that reorder rows end with RecalcIfRunningTotals.
 */
#include "schedule/Schedule.h"

#include "common/Messages.h"
#include "common/Win1252.h"
#include "schedule/Formula.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace lm {

namespace {

// Indexed by a row's Highlight value 0..4 as 0xRRGGBB; slot 0, white, is what an unhighlighted row
// reports.
const uint32_t kHighlightRgb[5] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00, 0xFF0000};

// Cuts to kMaxNote characters before encoding, so the stored note never exceeds the 255 that TRow
// documents.
QByteArray CutNote(const QString &text)
{
    return ToWin1252(text.left(TSchedule::kMaxNote));
}

} // namespace

// The raw header starts as 4096 zero bytes, kept and written back unchanged.
TSchedule::TSchedule()
    : m_rawHeader(4096, '\0')
{
    // Identity order, stored 1-based: position p+1 shows physical slot p+1, and Phys subtracts the
    // 1.
    for (int p = 0; p < kMaxColumns; ++p)
        m_displayOrder[p] = uint8_t(p + 1);
}

// Totals are zeroed because no rows remain to count; Modified is left as it was.
void TSchedule::Clear()
{
    m_rows.clear();
    m_totals.fill(0);
    m_sorted = false;
}

// Move-assigns a fresh schedule, so the file name, Modified and the view position are cleared too.
void TSchedule::Reset()
{
    *this = TSchedule();
}

// ---- header

void TSchedule::SetProperties(const TScheduleProperties &props)
{
    // Copies everything first, then cuts each text field except Title; a null DefaultRateCategory
    // falls back to 'G'.
    m_props = props;
    m_props.SortKeys = props.SortKeys.left(kMaxKeys);
    m_props.GroupBy = props.GroupBy.left(kMaxKeys);
    for (QString &code : m_props.TaxCodes)
        code = code.left(kMaxTaxCode);
    m_props.Comment = props.Comment.left(kMaxComment);
    m_props.FormNumber = props.FormNumber.left(kMaxFormNumber);
    m_props.TaxType = props.TaxType.left(kMaxTaxCode);
    if (m_props.DefaultRateCategory.isNull())
        m_props.DefaultRateCategory = u'G';
    m_modified = true;
}

void TSchedule::SetTitle(const QString &title)
{
    m_props.Title = title;
    m_modified = true;
}

// Unlike SetTitle and SetProperties, this leaves Modified as it is.
void TSchedule::SetGroupBy(const QString &keys)
{
    m_props.GroupBy = keys.left(kMaxKeys);
}

QString TSchedule::TaxCode(int n) const
{
    // Any n outside 1..4 gives an empty string.
    return n >= 1 && n <= 4 ? m_props.TaxCodes[n - 1] : QString();
}

int TSchedule::DisplayOrder(int pos) const
{
    // Checks against the 26 slots, not ColCount, and gives a 1-based physical number or 0.
    return pos >= 1 && pos <= kMaxColumns ? m_displayOrder[pos - 1] : 0;
}

// ---- columns

void TSchedule::RecomputeOffsets()
{
    // Running sum of StorageSize in physical order: sizes 8, 31 and 1 give offsets 0, 8 and 39 for
    // a 40-byte record.
    uint16_t offset = 0;
    for (int p = 0; p < m_colCount; ++p) {
        m_offsets[p] = offset;
        offset = uint16_t(offset + m_columns[p].StorageSize);
    }
}

bool TSchedule::GetColumnDef(int col, TColumnDef &def) const
{
    if (!ValidCol(col))
        return false;
    def = Def(col);
    return true;
}

const TColumnDef &TSchedule::ColumnDef(int col) const
{
    // One shared empty definition is handed out for every invalid position.
    static const TColumnDef none;
    return ValidCol(col) ? Def(col) : none;
}

// At most 25 columns are built here. The new column takes the next physical slot and the last
// display position, and every record grows by its storage size.
bool TSchedule::AddColumn(const TColumnDef &def)
{
    if (m_colCount >= kMaxAddedColumns)
        return false;
    TColumnDef added = def;
    // Any type code past ctCheckBox is stored as Text.
    if (added.DataType > ctCheckBox)
        added.DataType = ctText;
    if (added.DataType == ctText)
        added.Width = std::min<uint16_t>(added.Width, 255); // one length byte per text cell
    added.StorageSize = TColumnDef::StorageSizeFor(added.DataType, added.Width);
    added.Heading = added.Heading.left(TColumnDef::kMaxHeading);
    added.DateFormat = added.DateFormat.left(TColumnDef::kMaxDateFormat);
    added.SetFormula(def.Formula());

    // Physical slot m_colCount is shown at position m_colCount, so InitCell below reaches the new
    // column there.
    const int phys = m_colCount;
    m_columns[phys] = added;
    m_displayOrder[phys] = uint8_t(phys + 1);
    m_totals[phys] = 0;
    m_savedNoPrint[phys] = added.NoPrint;
    const int oldLength = m_recordLength;
    const int newLength = oldLength + added.StorageSize;
    for (TRow &row : m_rows) {
        // Each record is replaced by a longer one: old bytes copied, the new column's bytes
        // zeroed.
        std::unique_ptr<uint8_t[]> cells(new uint8_t[size_t(newLength)]);
        // A schedule of no columns has a 1-byte placeholder record with nothing to copy.
        if (oldLength > 0)
            std::memcpy(cells.get(), row.Cells.get(), size_t(oldLength));
        std::memset(cells.get() + oldLength, 0, added.StorageSize);
        row.Cells = std::move(cells);
    }
    m_recordLength = uint16_t(newLength);
    ++m_colCount;
    // Offsets must be current before InitCell, because Cell reads them.
    RecomputeOffsets();
    for (int r = 1; r <= RowCount(); ++r)
        InitCell(m_colCount, r);
    m_modified = true;
    return true;
}

// The column is appended and then moved, so MoveColumn's letter remapping keeps existing formulas
// pointing at the same columns. An invalid pos leaves it last and still gives true.
bool TSchedule::InsertColumn(int pos, const TColumnDef &def)
{
    if (!AddColumn(def))
        return false;
    MoveColumn(m_colCount, pos);
    return true;
}

bool TSchedule::InsertColumnOfType(int pos, TColumnType type, const QString &heading, int width)
{
    // Numeric columns right-justify, check boxes centre, everything else left-justifies; decimals
    // default to 2.
    const int justification = type == ctNumeric ? jRight : type == ctCheckBox ? jCenter : jLeft;
    return InsertColumnEx(pos, type, heading, width, 2, QStringLiteral("mm/dd/yyyy"), true, true, justification);
}

bool TSchedule::InsertColumnEx(int pos, TColumnType type, const QString &heading, int width, int decimals,
                               const QString &dateFormat, bool useCommas, bool showTotal, int justification)
{
    // Every numeric argument is clamped to its field's range before the definition is built.
    TColumnDef def;
    def.DataType = type;
    def.Heading = heading;
    def.Width = uint16_t(std::clamp(width, 0, 65535));
    def.Decimals = uint8_t(std::clamp(decimals, 0, 255));
    def.DateFormat = dateFormat;
    def.UseCommas = useCommas;
    def.ShowTotal = showTotal;
    def.Justification = uint8_t(std::clamp(justification, 0, 2));
    return InsertColumn(pos, def);
}

void TSchedule::InsertSequenceColumn(int pos)
{
    TColumnDef def;
    def.DataType = ctNumeric;
    def.Heading = QStringLiteral("Seq#");
    def.Width = 5;
    def.Justification = jRight;
    def.NoPrint = true;
    def.ReadOnly = true;
    def.AutoIncrement = true;
    // The result of InsertColumn is not checked; at 25 columns nothing is inserted.
    InsertColumn(pos, def);
}

// Removes the column's bytes from every record, shifts the physical slots above it down, and
// renumbers the display order to match.
void TSchedule::DeleteColumn(int col)
{
    if (!ValidCol(col))
        return;
    const int phys = Phys(col);
    const int offset = m_offsets[phys];
    const int size = m_columns[phys].StorageSize;
    const int newLength = m_recordLength - size;
    for (TRow &row : m_rows) {
        // At least one byte is allocated so a record stays non-null when the last column goes.
        std::unique_ptr<uint8_t[]> cells(new uint8_t[size_t(std::max(newLength, 1))]);
        std::memcpy(cells.get(), row.Cells.get(), size_t(offset));
        std::memcpy(cells.get() + offset, row.Cells.get() + offset + size, size_t(m_recordLength - offset - size));
        row.Cells = std::move(cells);
    }
    for (int p = phys; p < m_colCount - 1; ++p) {
        m_columns[p] = m_columns[p + 1];
        m_totals[p] = m_totals[p + 1];
        m_savedNoPrint[p] = m_savedNoPrint[p + 1];
    }
    m_columns[m_colCount - 1] = TColumnDef();
    m_totals[m_colCount - 1] = 0;
    // Positions after the deleted one shift left, then every physical number above the removed
    // slot drops by one. Example: order [2,1,3], delete position 1 (physical 2) gives [1,3] then
    // [1,2].
    for (int p = col - 1; p < m_colCount - 1; ++p)
        m_displayOrder[p] = m_displayOrder[p + 1];
    m_displayOrder[m_colCount - 1] = uint8_t(m_colCount);
    for (int p = 0; p < m_colCount - 1; ++p)
        if (m_displayOrder[p] > phys + 1)
            --m_displayOrder[p];
    --m_colCount;
    m_recordLength = uint16_t(newLength);
    RecomputeOffsets();

    // Letters before the deleted column stay, its own letter becomes '0', later ones move down:
    // deleting C maps A→A, B→B, C→0, D→C.
    QString map;
    for (int i = 0; i < kMaxColumns; ++i)
        map += i < col - 1 ? QChar(u'A' + i) : i == col - 1 ? QChar(u'0') : QChar(u'A' + i - 1);
    RemapFormulas(map);
    m_modified = true;
}

// Only the display order changes; records and physical slots stay where they are.
void TSchedule::MoveColumn(int from, int to)
{
    if (!ValidCol(from) || !ValidCol(to) || from == to)
        return;
    const uint8_t moved = m_displayOrder[from - 1];
    // Moving right shifts positions from+1..to left by one; moving left shifts to..from-1 right by
    // one.
    if (from < to)
        std::copy(m_displayOrder.begin() + from, m_displayOrder.begin() + to, m_displayOrder.begin() + from - 1);
    else
        std::copy_backward(m_displayOrder.begin() + to - 1, m_displayOrder.begin() + from - 1,
                           m_displayOrder.begin() + from);
    m_displayOrder[to - 1] = moved;

    // Builds the old-to-new letter map: from=1, to=3 gives "CABD…", so A becomes C while B and C
    // become A and B.
    QString map = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const QChar letter = map[to - 1];
    map.remove(to - 1, 1);
    map.insert(from - 1, letter);
    RemapFormulas(map);
    m_modified = true;
}

// Only Numeric columns have their formulas rewritten.
void TSchedule::RemapFormulas(const QString &letterMap)
{
    for (int col = 1; col <= m_colCount; ++col) {
        TColumnDef &def = Def(col);
        if (def.DataType == ctNumeric)
            def.SetFormula(RemapFormulaLetters(def.Formula(), letterMap));
    }
}

void TSchedule::SetColumnDef(int col, const TColumnDef &def)
{
    if (!ValidCol(col))
        return;
    const TColumnDef &old = Def(col);
    // A type change or a text width change alters the storage size, so the column must be rebuilt
    // with new bytes in every record.
    const bool rebuild = def.DataType != old.DataType || (def.DataType == ctText && def.Width != old.Width);
    if (rebuild) {
        // The rebuild adds the new column before deleting the old one, so it needs a spare slot.
        if (m_colCount >= kMaxAddedColumns)
            return;
        // The column is rebuilt at the same place, so every formula keeps its
        // letters (the rebuilt column's as given); the delete and move below must
        // not rewrite them.
        QStringList formulas;
        for (int c = 1; c <= m_colCount; ++c)
            formulas << Def(c).Formula();
        const QString groupBy = m_props.GroupBy;
        if (!AddColumn(def))
            return;
        const int added = m_colCount;
        // Cells are carried over as text, so each value is converted through GetCellText and
        // SetCellText into the new type.
        for (int r = 1; r <= RowCount(); ++r)
            SetCellText(added, r, GetCellText(col, r));
        DeleteColumn(col);
        // After the delete the rebuilt column sits last; moving it to col restores the original
        // position.
        MoveColumn(m_colCount, col);
        for (int c = 1; c <= m_colCount; ++c)
            Def(c).SetFormula(c == col ? def.Formula() : formulas[c - 1]);
        // GroupBy is put back exactly as it was before the rebuild.
        m_props.GroupBy = groupBy;
    } else {
        TColumnDef &target = Def(col);
        // The storage size is kept because records keep their layout when no rebuild happens.
        const uint16_t storage = target.StorageSize;
        target = def;
        target.StorageSize = storage;
        target.Heading = def.Heading.left(TColumnDef::kMaxHeading);
        target.DateFormat = def.DateFormat.left(TColumnDef::kMaxDateFormat);
        target.SetFormula(def.Formula());
    }
    // A significance that only one column may hold is taken away from every other column.
    // SetSignificance and SetColumnWidth route through here for this and for the rebuild.
    const int significance = Def(col).Significance;
    if (IsSingleColumnSignificance(significance))
        for (int c = 1; c <= m_colCount; ++c)
            if (c != col && Def(c).Significance == significance)
                Def(c).Significance = csNone;
    m_modified = true;
}

TColumnType TSchedule::ColumnType(int col) const
{
    return ValidCol(col) ? TColumnType(Def(col).DataType) : ctNone;
}

QString TSchedule::ColumnHeading(int col) const
{
    return ValidCol(col) ? Def(col).Heading.trimmed() : QString();
}

void TSchedule::SetColumnHeading(int col, const QString &text)
{
    if (!ValidCol(col))
        return;
    Def(col).Heading = text.left(TColumnDef::kMaxHeading);
    m_modified = true;
}

int TSchedule::HeadingLineCount(int col) const
{
    // Heading lines are split by '|', so "Gross|Sales" has 2 lines.
    return ValidCol(col) ? int(Def(col).Heading.count(u'|')) + 1 : 0;
}

QString TSchedule::HeadingLine(int col, int n) const
{
    if (!ValidCol(col))
        return QString();
    const QStringList lines = Def(col).Heading.split(u'|');
    if (n < 1 || n > lines.size())
        return QString();
    // Lines count from the bottom: for "Gross|Sales", n=1 gives "Sales" and n=2 gives "Gross".
    return lines[lines.size() - n].trimmed();
}

int TSchedule::ColumnBySignificance(int significance) const
{
    // Searching from the last position means the rightmost match wins.
    for (int col = m_colCount; col >= 1; --col)
        if (Def(col).Significance == significance)
            return col;
    return 0;
}

int TSchedule::ColumnByHeading(const QString &text) const
{
    const QString wanted = text.trimmed().toUpper();
    for (int col = m_colCount; col >= 1; --col) {
        QString heading = Def(col).Heading;
        // '*' and '|' count as blanks and case is ignored, so "gross sales" matches
        // "Gross|Sales*"; the rightmost match wins.
        heading.replace(u'*', u' ').replace(u'|', u' ');
        if (heading.trimmed().toUpper() == wanted)
            return col;
    }
    return 0;
}

int TSchedule::ColumnByLetterOrHeading(const QString &text) const
{
    if (text.isEmpty())
        return 0;
    // Any one-character text is read as a letter, so a one-character heading is never looked up by
    // heading.
    if (text.size() == 1) {
        const int col = text[0].toUpper().unicode() - u'A' + 1;
        return ValidCol(col) ? col : 0;
    }
    return ColumnByHeading(text);
}

QString TSchedule::GetColumnFormula(int col) const
{
    return ValidCol(col) ? Def(col).Formula() : QString();
}

void TSchedule::SetColumnFormula(int col, const QString &text)
{
    if (!ValidCol(col))
        return;
    Def(col).SetFormula(text);
    m_modified = true;
}

bool TSchedule::HasFormula(int col) const
{
    // A check box column's formula is never treated as present.
    return ValidCol(col) && Def(col).DataType != ctCheckBox && !Def(col).Formula().isEmpty();
}

void TSchedule::SetColumnWidth(int col, int chars)
{
    if (!ValidCol(col))
        return;
    TColumnDef def = Def(col);
    // Widths clamp to 0..250; routing through SetColumnDef rebuilds a text column at the new
    // width.
    def.Width = uint16_t(std::clamp(chars, 0, kMaxTextWidth));
    SetColumnDef(col, def);
}

bool TSchedule::IsColumnEmpty(int col) const
{
    for (int r = 1; r <= RowCount(); ++r)
        if (!GetCellText(col, r).trimmed().isEmpty())
            return false;
    return true;
}

bool TSchedule::IsColumnVisible(int col) const
{
    return ValidCol(col) && !Def(col).Hidden;
}

int TSchedule::Justification(int col) const { return ValidCol(col) ? Def(col).Justification : int(jLeft); }
int TSchedule::Significance(int col) const { return ValidCol(col) ? Def(col).Significance : int(csNone); }
bool TSchedule::NoPrint(int col) const { return ValidCol(col) && Def(col).NoPrint; }
bool TSchedule::ColumnReadOnly(int col) const { return ValidCol(col) && Def(col).ReadOnly; }
int TSchedule::Width(int col) const { return ValidCol(col) ? Def(col).Width : 0; }
int TSchedule::DisplayWidth(int col) const { return ValidCol(col) ? Def(col).DisplayWidth : 0; }

void TSchedule::SetJustification(int col, int justification)
{
    if (!ValidCol(col))
        return;
    Def(col).Justification = uint8_t(std::clamp(justification, 0, 2));
    m_modified = true;
}

void TSchedule::SetSignificance(int col, int significance)
{
    if (!ValidCol(col) || significance < 0 || significance >= kSignificanceCount)
        return;
    TColumnDef def = Def(col);
    def.Significance = uint8_t(significance);
    SetColumnDef(col, def);
}

void TSchedule::SetNoPrint(int col, bool noPrint)
{
    if (!ValidCol(col))
        return;
    Def(col).NoPrint = noPrint;
    m_modified = true;
}

void TSchedule::SetColumnReadOnly(int col, bool readOnly)
{
    if (!ValidCol(col))
        return;
    Def(col).ReadOnly = readOnly;
    m_modified = true;
}

void TSchedule::SetDisplayWidth(int col, int pixels)
{
    if (!ValidCol(col))
        return;
    Def(col).DisplayWidth = uint16_t(std::clamp(pixels, 0, 65535));
    m_modified = true;
}

// ---- rows

TRow TSchedule::NewRow() const
{
    TRow row;
    // The trailing () zero-fills; one byte minimum keeps Cells non-null with no columns.
    row.Cells.reset(new uint8_t[std::max<size_t>(m_recordLength, 1)]());
    return row;
}

bool TSchedule::InsertRow(int at)
{
    // The limit shows a warning, while an out-of-range position fails silently.
    if (RowCount() >= kMaxRows) {
        ShowWarning(QStringLiteral("The maximum number of rows per schedule (%1) has been reached.").arg(kMaxRows));
        return false;
    }
    if (at < 1 || at > RowCount() + 1)
        return false;
    m_rows.insert(m_rows.begin() + (at - 1), NewRow());
    InitRow(at);
    m_modified = true;
    // Any row insertion clears the grouping keys.
    m_props.GroupBy.clear();
    return true;
}

bool TSchedule::AppendRow(int &row)
{
    if (!InsertRow(RowCount() + 1))
        return false;
    row = RowCount();
    return true;
}

void TSchedule::DeleteRows(int first, int last)
{
    TakeRows(first, last);
}

// Reversed bounds are swapped and the range is clamped: (5,2) on a 3-row schedule takes rows 2..3.
TRowBlock TSchedule::TakeRows(int first, int last)
{
    TRowBlock block;
    if (first > last)
        std::swap(first, last);
    first = std::max(first, 1);
    last = std::min(last, RowCount());
    if (first > last)
        return block;
    // Totals are reduced while the rows are still in place, because AddRowToTotals reads them by
    // row number.
    for (int r = first; r <= last; ++r)
        AddRowToTotals(r, -1);
    block.Layout = RecordLayout();
    block.Rows.reserve(size_t(last - first + 1));
    std::move(m_rows.begin() + (first - 1), m_rows.begin() + last, std::back_inserter(block.Rows));
    m_rows.erase(m_rows.begin() + (first - 1), m_rows.begin() + last);
    RecalcIfRunningTotals();
    m_modified = true;
    return block;
}

bool TSchedule::PutBackRows(int at, TRowBlock &block)
{
    // On any failure the block is untouched; on success it is emptied and its rows are counted
    // back into the totals.
    if (block.Rows.empty() || block.Layout != RecordLayout() || at < 1 || at > RowCount() + 1
        || RowCount() + block.Rows.size() > size_t(kMaxRows))
        return false;
    const int count = int(block.Rows.size());
    m_rows.insert(m_rows.begin() + (at - 1), std::make_move_iterator(block.Rows.begin()),
                  std::make_move_iterator(block.Rows.end()));
    block.Rows.clear();
    for (int r = at; r < at + count; ++r)
        AddRowToTotals(r, +1);
    RecalcIfRunningTotals();
    m_modified = true;
    return true;
}

QByteArray TSchedule::RecordLayout() const
{
    QByteArray layout;
    for (int p = 0; p < m_colCount; ++p) {
        // Three bytes per physical column: type, then storage size low and high byte.
        layout += char(m_columns[size_t(p)].DataType);
        layout += char(m_columns[size_t(p)].StorageSize & 0xFF);
        layout += char(m_columns[size_t(p)].StorageSize >> 8);
    }
    return layout;
}

void TSchedule::CopyExactFrom(const TSchedule &source)
{
    if (&source == this)
        return;
    m_props = source.m_props;
    m_colCount = source.m_colCount;
    m_columns = source.m_columns;
    m_displayOrder = source.m_displayOrder;
    m_recordLength = source.m_recordLength;
    m_rawHeader = source.m_rawHeader;
    m_sorted = source.m_sorted;
    m_totals = source.m_totals;
    m_savedNoPrint = source.m_savedNoPrint;
    m_exemptColumns = source.m_exemptColumns;
    m_taxCodeColumns = source.m_taxCodeColumns;
    // Offsets are not copied, so they are rebuilt from the copied definitions before records are
    // sized.
    RecomputeOffsets();
    m_rows.clear();
    m_rows.reserve(source.m_rows.size());
    // Rows read from a file of no columns hold no bytes at all.
    const size_t length = m_recordLength;
    for (const TRow &from : source.m_rows) {
        TRow row;
        row.Highlight = from.Highlight;
        row.Redlined = from.Redlined;
        row.Flags = from.Flags;
        // Each record gets one byte minimum even when the copied record length is 0.
        row.Cells.reset(new uint8_t[std::max<size_t>(length, 1)]());
        if (length > 0)
            std::memcpy(row.Cells.get(), from.Cells.get(), length);
        if (from.HasNote())
            row.SetNote(from.Note());
        m_rows.push_back(std::move(row));
    }
}

int TSchedule::DeleteBlankRows()
{
    // Blankness is found for all rows first, because IsRowBlank reads rows by position and the
    // compaction below moves them.
    std::vector<bool> blank(m_rows.size());
    for (int r = 1; r <= RowCount(); ++r)
        blank[size_t(r - 1)] = IsRowBlank(r);
    size_t kept = 0;
    // Stable compaction: kept rows keep their order; totals are then recomputed from scratch.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (!blank[i]) {
            if (kept != i)
                m_rows[kept] = std::move(m_rows[i]);
            ++kept;
        }
    const int removed = int(m_rows.size() - kept);
    if (removed == 0)
        return 0;
    m_rows.resize(kept);
    RecalcTotals();
    RecalcIfRunningTotals();
    m_modified = true;
    return removed;
}

void TSchedule::MoveRow(int from, int to)
{
    if (!ValidRow(from) || !ValidRow(to))
        return;
    // Rotation keeps the others in order: moving 2 to 4 turns rows 2,3,4 into 3,4,2.
    if (from < to)
        std::rotate(m_rows.begin() + (from - 1), m_rows.begin() + from, m_rows.begin() + to);
    else if (from > to)
        std::rotate(m_rows.begin() + (to - 1), m_rows.begin() + (from - 1), m_rows.begin() + from);
    RecalcIfRunningTotals();
    m_modified = true;
}

bool TSchedule::IsRowBlank(int row) const
{
    if (!ValidRow(row))
        return false;
    for (int col = 1; col <= m_colCount; ++col) {
        const uint8_t type = Def(col).DataType;
        // Text and Date cells are blank when their text is empty; any other cell when its value is
        // 0.
        const bool blank = type == ctText || type == ctDate ? GetCellText(col, row).isEmpty()
                                                            : GetCellValue(col, row) == 0;
        if (!blank)
            return false;
    }
    return true;
}

void TSchedule::InitRow(int row)
{
    if (!ValidRow(row))
        return;
    for (int col = 1; col <= m_colCount; ++col)
        InitCell(col, row);
}

bool TSchedule::IsRedlined(int row) const
{
    return ValidRow(row) && m_rows[row - 1].Redlined;
}

void TSchedule::ToggleRedline(int row)
{
    if (!ValidRow(row))
        return;
    TRow &r = m_rows[row - 1];
    // Redlined rows are kept out of the totals, and AddRowToTotals skips them, so the row is
    // subtracted before redlining and added after clearing it.
    if (!r.Redlined)
        AddRowToTotals(row, -1);
    r.Redlined = !r.Redlined;
    if (!r.Redlined)
        AddRowToTotals(row, +1);
    m_modified = true;
}

// Expects a valid row; only Numeric and CheckBox columns are totalled, into the slot of their
// physical column.
void TSchedule::AddRowToTotals(int row, int sign)
{
    if (m_rows[row - 1].Redlined)
        return;
    for (int col = 1; col <= m_colCount; ++col) {
        const uint8_t type = Def(col).DataType;
        if (type == ctNumeric || type == ctCheckBox)
            m_totals[Phys(col)] += sign * GetCellValue(col, row);
    }
}

int TSchedule::GetHighlight(int row) const
{
    return ValidRow(row) ? m_rows[row - 1].Highlight : 0;
}

void TSchedule::SetHighlight(int row, int colour)
{
    if (!ValidRow(row) || colour < 0 || colour > 4)
        return;
    TRow &r = m_rows[row - 1];
    r.Highlight = uint8_t(colour);
    // Flag bit value 2 is kept equal to "Highlight is not 0".
    r.Flags = colour != 0 ? uint8_t(r.Flags | 2) : uint8_t(r.Flags & ~2);
    m_modified = true;
}

uint32_t TSchedule::HighlightColour(int row) const
{
    const int colour = GetHighlight(row);
    // Guards the table against a stored Highlight above 4.
    return kHighlightRgb[colour <= 4 ? colour : 0];
}

bool TSchedule::HasNote(int row) const
{
    return ValidRow(row) && m_rows[row - 1].HasNote();
}

QString TSchedule::GetNote(int row) const
{
    return ValidRow(row) ? FromWin1252(m_rows[row - 1].Note()) : QString();
}

void TSchedule::SetNote(int row, const QString &text)
{
    if (!ValidRow(row))
        return;
    m_rows[row - 1].SetNote(CutNote(text));
    m_modified = true;
}

void TSchedule::AppendNoteLine(int row, const QString &text)
{
    if (!ValidRow(row))
        return;
    const QString note = GetNote(row);
    // Lines join with CR LF; SetNote cuts the result to 255 characters, so text past that is lost.
    SetNote(row, note.isEmpty() ? text : note + QStringLiteral("\r\n") + text);
}

void TSchedule::MoveRedlinedRowsToTop()
{
    // Each redlined row is rotated to the top in turn, so they end up in reverse order: rows 1..5
    // with 2 and 4 redlined become 4,2,1,3,5.
    for (int r = 1; r <= RowCount(); ++r)
        if (m_rows[r - 1].Redlined)
            std::rotate(m_rows.begin(), m_rows.begin() + (r - 1), m_rows.begin() + r);
    RecalcIfRunningTotals();
    m_modified = true;
}

void TSchedule::MoveAnnotatedRowsToTop()
{
    for (int r = 1; r <= RowCount(); ++r)
        if (m_rows[r - 1].HasNote())
            std::rotate(m_rows.begin(), m_rows.begin() + (r - 1), m_rows.begin() + r);
    RecalcIfRunningTotals();
    m_modified = true;
}

void TSchedule::MoveHighlightedRowsToTop()
{
    // One pass per colour; the last pass, colour 4 (red), ends on top, then lime green, aqua and
    // yellow, each in reverse of its earlier order.
    for (int colour = 1; colour <= 4; ++colour)
        for (int r = 1; r <= RowCount(); ++r)
            if (m_rows[r - 1].Highlight == colour)
                std::rotate(m_rows.begin(), m_rows.begin() + (r - 1), m_rows.begin() + r);
    RecalcIfRunningTotals();
    m_modified = true;
}

} // namespace lm
