/*
 * Implements the editing commands of TScheduleEditModel: clipboard text, fill and repeat, case and
 * trim, row and column changes, split and join, highlights and notes, typed prompts, sorting, and
 * find and replace. Most commands first check EditingAllowed and, where relevant, ColumnsLocked or
 * AllowInsert. Cell changes go through Commit or record TUndoItems, so undo reverses them item by
 * item. Layout changes that items cannot reverse call TakeSnapshot between BeginBatch and
 * EndBatch, and undo exchanges the schedule back. Repaint requests from the Note methods are held
 * while a batch is open and go out when it ends.
 */
#include "editor/ScheduleEditModel.h"

#include "common/Messages.h"
#include "common/Win1252.h"
#include "schedule/SortKeys.h"
#include "schedule/Schedule.h"

#include <algorithm>

// The grid commands: each one is a single undo step and repaints once at its end.
namespace lm {

namespace {

// Backticks and apostrophes count as word characters, so Capitalized keeps a word going across
// them: "o'neil" becomes "O'neil", not "O'Neil".
bool IsWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'`' || c == u'\'';
}

// Lowercases everything, then uppercases each word character that starts the text or follows a
// non-word character: "HELLO-WORLD 2nd" becomes "Hello-World 2nd", because the '2' opens its word
// and the 'n' follows it.
QString Capitalized(const QString &text)
{
    QString result = text.toLower();
    for (qsizetype i = 0; i < result.size(); ++i)
        if (IsWordCharacter(result[i]) && (i == 0 || !IsWordCharacter(result[i - 1])))
            result[i] = result[i].toUpper();
    return result;
}

// Fields of a pasted line, cut at TABs from the left while text remains: an
// empty line gives none and a trailing TAB no empty field.
QStringList PastedFields(const QString &line)
{
    QStringList fields = line.split(u'\t');
    // Only the one last field is dropped, so "a\t\t" still gives "a" and one empty field, which
    // writes an empty text to its cell.
    if (fields.last().isEmpty())
        fields.removeLast();
    return fields;
}

// False only when the stored bytes of a text cell cannot start with the
// prefix: ASCII compared (either case unless case-sensitive), any other byte
// left for the decoded text to decide.
bool MayStartWith(QByteArrayView cell, QByteArrayView prefix, bool caseSensitive)
{
    // A cell shorter than the prefix cannot start with it.
    if (cell.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        const auto a = uchar(cell[i]);
        const auto b = uchar(prefix[i]);
        if (a == b)
            continue;
        // A case-sensitive mismatch between two ASCII bytes is final. When either byte lies
        // outside ASCII, the pair is passed over and the decoded comparison in FindPrefixInColumn
        // decides.
        if (caseSensitive && a < 0x80 && b < 0x80)
            return false;
        // Ignoring case, 'a' and 'A' lower to the same character and pass, while 'a' and 'b' do
        // not.
        if (a < 0x80 && b < 0x80 && QChar::toLower(char32_t(a)) != QChar::toLower(char32_t(b)))
            return false;
    }
    return true;
}

} // namespace

// ---- clipboard

QString TScheduleEditModel::SelectionAsText() const
{
    // Selected cells are given as their stored edit text, with TAB between cells, CRLF between
    // rows and no break after the last row: cells x, y over z, w give "x\ty\r\nz\tw". With no
    // schedule bound the result is empty.
    if (!m_schedule)
        return QString();
    QStringList lines;
    for (int row = m_selection.Top; row <= m_selection.Bottom; ++row) {
        QStringList cells;
        for (int col = m_selection.Left; col <= m_selection.Right; ++col)
            cells << EditText(col, row);
        lines << cells.join(u'\t');
    }
    return lines.join(QStringLiteral("\r\n"));
}

// Only clears the selected cells through DeleteGridCells and reads nothing, so a caller that wants
// the text takes SelectionAsText before this call.
void TScheduleEditModel::CutSelection()
{
    if (!EditingAllowed())
        return;
    TStep step(*this);
    DeleteGridCells(m_selection);
}

void TScheduleEditModel::Paste(const QString &text)
{
    if (!EditingAllowed() || text.isEmpty())
        return;
    // Splitting on LF and chopping one trailing CR accepts both LF and CRLF breaks:
    // "a\tb\r\nc\r\n" gives "a\tb", "c" and an empty last line, which the next step drops.
    QStringList lines = text.split(u'\n');
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    // Text copied from elsewhere usually ends with a line break: no line follows it.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();

    TStep step(*this);
    // Pasting starts at the current cell, whatever the selection. Example: at row 9 of 10, three
    // lines reach row 11, so the vertical question is asked; a refusal leaves the third line
    // unpasted.
    const int firstRow = m_currentRow;
    const int firstCol = m_currentCol;
    // Nothing is offered that locked rows or columns would refuse.
    const bool expandDown = firstRow + int(lines.size()) - 1 > RowCount() && AllowInsert()
                            && Confirm(QStringLiteral("Expand schedule vertically?"));
    const bool mayExpandAcross = AllowInsert() && !ColumnsLocked();
    bool askedAcross = false;
    // Only the first line can raise the horizontal question, and only once. If the first line
    // fits, longer later lines are cut at the last column. After a yes, any later line may add
    // further columns.
    bool expandAcross = false;
    int lastRow = firstRow;
    int lastCol = firstCol;
    for (int j = 0; j < lines.size(); ++j) {
        const int row = firstRow + j;
        // Rows are reached in order, so a row past the end is always the next one to append. When
        // appending is refused or fails, this line and every later one are dropped.
        if (row > RowCount() && !(row == RowCount() + 1 && expandDown && InsertRecordedRow(row)))
            break;
        const QStringList fields = PastedFields(lines[j]);
        lastRow = row;
        // lastCol restarts on each line, so the final selection's width follows the last pasted
        // line.
        lastCol = firstCol;
        for (int k = 0; k < fields.size(); ++k) {
            const int col = firstCol + k;
            if (col == ColCount() + 1 && mayExpandAcross) {
                if (j == 0 && !askedAcross) {
                    askedAcross = true;
                    expandAcross = Confirm(QStringLiteral("Expand schedule horizontally?"));
                }
                if (expandAcross)
                    InsertRecordedColumn(col, NewColumnDef());
            }
            // Fields past the last column are dropped.
            if (col > ColCount())
                break;
            // Commit refuses read-only columns and out-of-range numbers, but the field still
            // counts towards the selection.
            Commit(col, row, fields[k], nullptr);
            lastCol = col;
        }
    }
    // The pasted block becomes the selection, running from the first cell to the last row reached.
    SetSelection(TGridRect{firstCol, firstRow, lastCol, lastRow});
    NoteRows(-1, -1);
}

// ---- fill, ditto, repeat, case and trim

void TScheduleEditModel::FillDown()
{
    if (!EditingAllowed())
        return;
    TStep step(*this);
    const int col = m_currentCol;
    // A single-row selection fills to the last row of the schedule: with row 5 selected among 20
    // rows, rows 5 to 20 get row 5's text. Only the current column is filled, whatever columns the
    // selection spans.
    const int bottom = m_selection.IsSingleRow() ? RowCount() : m_selection.Bottom;
    const QString text = EditText(col, m_selection.Top);
    // The top row is committed with its own text too; Commit records nothing when a cell does not
    // change.
    for (int row = m_selection.Top; row <= bottom; ++row)
        Commit(col, row, text, nullptr);
}

// Copies the cell above into the current cell, keeping the first caret characters of the editor
// text: "Smithson" above, with editor "Jo" and caret 2, gives "Jo" + "ithson". Advance then moves
// on, and the result tells whether Commit took the text. Row 1 has nothing above and returns
// false.
bool TScheduleEditModel::Ditto(const QString &editorText, int caret)
{
    if (!EditingAllowed() || m_currentRow <= 1)
        return false;
    TStep step(*this);
    const QString above = EditText(m_currentCol, m_currentRow - 1);
    const QString text = caret > 0 ? editorText.left(caret) + above.mid(caret) : above;
    const bool written = Commit(m_currentCol, m_currentRow, text, nullptr);
    Advance();
    return written;
}

// Copies the column to the left into the current column for each selected row, then moves below
// the selection, staying on the last row when the selection reaches it. Column 1 has no left
// neighbour and does nothing.
void TScheduleEditModel::Repeat()
{
    if (!EditingAllowed() || m_currentCol <= 1)
        return;
    TStep step(*this);
    const int col = m_currentCol;
    const TGridRect rows = m_selection;
    for (int row = rows.Top; row <= rows.Bottom; ++row)
        Commit(col, row, EditText(col - 1, row), nullptr);
    SetCurrentCell(col, std::min(rows.Bottom + 1, RowCount()));
}

void TScheduleEditModel::ConvertCase(TCaseMode mode)
{
    if (!EditingAllowed())
        return;
    TStep step(*this);
    const TGridRect area = m_selection;
    // A single-row selection converts whole columns, rows 1 to RowCount, while a taller one
    // converts only its own rows. Checkbox columns are skipped.
    const int top = area.IsSingleRow() ? 1 : area.Top;
    const int bottom = area.IsSingleRow() ? RowCount() : area.Bottom;
    for (int col = area.Left; col <= area.Right; ++col) {
        if (m_schedule->ColumnType(col) == ctCheckBox)
            continue;
        for (int row = top; row <= bottom; ++row) {
            const QString text = EditText(col, row);
            const QString converted = mode == TCaseMode::Upper   ? text.toUpper()
                                      : mode == TCaseMode::Lower ? text.toLower()
                                                                 : Capitalized(text);
            // Rewriting an unchanged number would round it to what it shows.
            if (converted != text)
                Commit(col, row, converted, nullptr);
        }
    }
}

// Trims leading and trailing whitespace in every row of the current column and commits only the
// cells that change.
void TScheduleEditModel::TrimColumn()
{
    if (!EditingAllowed())
        return;
    TStep step(*this);
    for (int row = 1; row <= RowCount(); ++row) {
        const QString text = EditText(m_currentCol, row);
        const QString trimmed = text.trimmed();
        if (trimmed != text)
            Commit(m_currentCol, row, trimmed, nullptr);
    }
}

// ---- rows

bool TScheduleEditModel::InsertRecordedRow(int row)
{
    // Inserts the row and records its undo item without checking EditingAllowed or opening a step,
    // so callers such as Paste, Advance and InsertGridRow do those. Row and Row2 are equal, and
    // undo takes that row back out. Returns false when rows are locked or the schedule refuses the
    // insert.
    if (!AllowInsert() || !m_schedule->InsertRow(row))
        return false;
    // The undo history is pointed at this schedule before every record, here and in each recording
    // method.
    m_undo.FollowSchedule(m_schedule);
    TUndoItem item;
    item.Kind = TUndoKind::RowInserted;
    item.Row = row;
    item.Row2 = row;
    m_undo.Record(std::move(item));
    m_schedule->SetModified(true);
    NoteReload();
    NoteStatus();
    return true;
}

bool TScheduleEditModel::InsertGridRow(int row, bool focus)
{
    if (!EditingAllowed())
        return false;
    TStep step(*this);
    if (!InsertRecordedRow(row))
        return false;
    // With focus, the cursor goes to column 1 of the new row.
    if (focus)
        SetCurrentCell(1, row);
    return true;
}

void TScheduleEditModel::DeleteGridRows(int top, int bottom)
{
    if (!EditingAllowed() || !AllowDelete())
        return;
    // The range is put in order and clamped to the schedule: (8, 3) with 5 rows becomes 3 to 5. A
    // range wholly outside ends with top > bottom, and nothing happens.
    if (top > bottom)
        std::swap(top, bottom);
    top = std::max(top, 1);
    bottom = std::min(bottom, RowCount());
    if (top > bottom)
        return;
    TStep step(*this);
    TUndoItem item;
    item.Kind = TUndoKind::RowsDeleted;
    item.Row = top;
    item.Row2 = bottom;
    // The removed rows live on in the undo item through a shared TRowBlock, which undo puts back
    // at Row.
    item.DeletedRows = std::make_shared<TRowBlock>(m_schedule->TakeRows(top, bottom));
    // A schedule never stays empty: a blank row replaces the last ones, and AddedBlankRow lets
    // undo remove it again.
    if (m_schedule->RowCount() == 0) {
        m_schedule->InsertRow(1);
        item.AddedBlankRow = true;
    }
    m_undo.FollowSchedule(m_schedule);
    m_undo.Record(std::move(item));
    m_schedule->SetModified(true);
    NoteReload();
    // The cursor stays in its column at the first deleted position, which SetCurrentCell clamps
    // when the deleted rows were at the end.
    SetCurrentCell(m_currentCol, top);
}

void TScheduleEditModel::DeleteGridCells(const TGridRect &cells)
{
    if (!EditingAllowed())
        return;
    TStep step(*this);
    // Writes an empty text to each cell, row by row. Commit refuses cells in read-only columns,
    // and those keep their text.
    for (int row = cells.Top; row <= cells.Bottom; ++row)
        for (int col = cells.Left; col <= cells.Right; ++col)
            Commit(col, row, QString(), nullptr);
}

bool TScheduleEditModel::MoveGridRow(int from, int to)
{
    if (!EditingAllowed() || from < 1 || from > RowCount() || to < 1 || to > RowCount() || from == to)
        return false;
    TStep step(*this);
    m_schedule->MoveRow(from, to);
    m_undo.FollowSchedule(m_schedule);
    TUndoItem item;
    item.Kind = TUndoKind::RowMoved;
    // Undo moves the row from Row2 back to Row.
    item.Row = from;
    item.Row2 = to;
    m_undo.Record(std::move(item));
    m_schedule->SetModified(true);
    NoteReload();
    SetCurrentCell(m_currentCol, to);
    return true;
}

// ---- columns

bool TScheduleEditModel::InsertRecordedColumn(int pos, const TColumnDef &def)
{
    // Inserts and records without permission checks, which callers make. Undo deletes the column
    // again and keeps only its definition, so redo reinserts the column from that definition
    // alone.
    if (!m_schedule->InsertColumn(pos, def))
        return false;
    m_undo.FollowSchedule(m_schedule);
    TUndoItem item;
    item.Kind = TUndoKind::ColumnInserted;
    item.Col = pos;
    m_undo.Record(std::move(item));
    m_schedule->SetModified(true);
    NoteReload();
    return true;
}

TColumnDef TScheduleEditModel::NewColumnDef()
{
    // A new column is text, 20 wide, with every other field at its default.
    TColumnDef def;
    def.DataType = ctText;
    def.Width = 20;
    return def;
}

bool TScheduleEditModel::InsertGridColumn(int col, const TColumnDef *def)
{
    if (!EditingAllowed() || !AllowInsert() || ColumnsLocked())
        return false;
    // The new column goes after col: col 0 puts it first, and col 3 makes it column 4. Without a
    // given definition it copies column col, or takes NewColumnDef when col is 0.
    col = std::clamp(col, 0, ColCount());
    TColumnDef added = def ? *def : col > 0 ? m_schedule->ColumnDef(col) : NewColumnDef();
    // roleTaken holds when the definition carries a role that only one column may hold and some
    // column already has it.
    const bool roleTaken =
        IsSingleColumnSignificance(added.Significance) && m_schedule->ColumnBySignificance(added.Significance) > 0;
    // A duplicate must not take over a role that only one column may have.
    if (roleTaken && !def)
        added.Significance = csNone;
    if (roleTaken && def) {
        // The role given in the dialog moves to the new column; taking it from
        // the other column is more than deleting the new one can undo.
        if (ColCount() >= TSchedule::kMaxAddedColumns)
            return false;
        BeginBatch();
        TakeSnapshot();
        // Both the insert and the role move are covered by the snapshot, not by undo items.
        m_schedule->InsertColumn(col + 1, added);
        m_schedule->SetSignificance(col + 1, added.Significance);
        NoteReload();
        NoteStatus();
    } else {
        BeginBatch();
        // Grouping the recorded insert makes it one undo step. A failed insert leaves an empty
        // group, which EndGroup pops.
        BeginGroup();
        const bool inserted = InsertRecordedColumn(col + 1, added);
        EndGroup();
        if (!inserted) {
            EndBatch();
            return false;
        }
    }
    // Both paths end the same way: the new column's formula is checked for circular references,
    // all cells are recalculated, and the cursor moves to the new column before EndBatch lets the
    // repaint out.
    m_schedule->CheckCircularReference(m_schedule->GetColumnFormula(col + 1));
    m_schedule->RecalcAll();
    SetCurrentCell(col + 1, m_currentRow);
    EndBatch();
    return true;
}

// Deletes from right to left, so the columns still to visit keep their numbers. Read-only columns
// are skipped, and the loop stops once one column remains. Nothing is recorded, so callers take a
// snapshot first. Example: columns 2 to 4 of 5, with column 3 read-only, removes 4 and 2 and
// leaves 3 columns.
bool TScheduleEditModel::DeleteColumnsUnrecorded(int left, int right)
{
    bool deleted = false;
    for (int col = right; col >= left; --col) {
        if (ColCount() <= 1)
            break;
        if (m_schedule->ColumnReadOnly(col))
            continue;
        m_schedule->DeleteColumn(col);
        deleted = true;
    }
    return deleted;
}

void TScheduleEditModel::DeleteGridColumns(int left, int right)
{
    if (!EditingAllowed() || ColumnsLocked())
        return;
    if (left > right)
        std::swap(left, right);
    left = std::max(left, 1);
    right = std::min(right, ColCount());
    // Nothing happens unless at least one column in the range can go and more than one column
    // exists.
    bool anyDeletable = false;
    for (int col = left; col <= right; ++col)
        anyDeletable = anyDeletable || !m_schedule->ColumnReadOnly(col);
    if (!anyDeletable || ColCount() <= 1)
        return;
    BeginBatch();
    TakeSnapshot();
    DeleteColumnsUnrecorded(left, right);
    m_schedule->RecalcTotals();
    m_schedule->SetModified(true);
    NoteReload();
    SetCurrentCell(left, m_currentRow);
    EndBatch();
}

bool TScheduleEditModel::MoveGridColumn(int from, int to)
{
    if (!m_schedule || from < 1 || from > ColCount() || to < 1 || to > ColCount())
        return false;
    // Locked columns still get a reload, so the grid is redrawn from the unmoved schedule.
    if (ColumnsLocked()) {
        NoteReload();
        return false;
    }
    if (from == to)
        return false;
    TStep step(*this);
    m_schedule->MoveColumn(from, to);
    m_undo.FollowSchedule(m_schedule);
    TUndoItem item;
    item.Kind = TUndoKind::ColumnMoved;
    // Undo moves the column from Col2 back to Col.
    item.Col = from;
    item.Col2 = to;
    m_undo.Record(std::move(item));
    m_schedule->SetModified(true);
    NoteReload();
    SetCurrentCell(to, m_currentRow);
    return true;
}

bool TScheduleEditModel::WouldLoseData(int col, const TColumnDef &def) const
{
    const TColumnDef &old = m_schedule->ColumnDef(col);
    // True when the type changes, or when a text column's width changes. A text column going from
    // 30 to 20 counts; a numeric width change does not.
    return def.DataType != old.DataType || (old.DataType == ctText && def.Width != old.Width);
}

void TScheduleEditModel::ConvertColumn(int significance)
{
    if (!EditingAllowed() || m_currentCol > ColCount())
        return;
    const int col = m_currentCol;
    TColumnDef def = m_schedule->ColumnDef(col);
    // Only csTransactionDate and csTaxMeasure are handled; any other value returns without change.
    if (significance == csTransactionDate) {
        def.DataType = ctDate;
        def.Justification = jLeft;
    } else if (significance == csTaxMeasure) {
        def.DataType = ctNumeric;
        def.Justification = jRight;
        def.Width = 14;
        def.Decimals = 2;
        def.ShowTotal = true;
        def.UseCommas = true;
    } else {
        return;
    }
    def.Significance = uint8_t(significance);
    // Whether a rebuild is needed decides both the warning and how undo covers the change. A
    // rebuild gets a snapshot; otherwise nothing is recorded and ForgetSavedState is called, which
    // also clears redo.
    const bool rebuild = WouldLoseData(col, def);
    if (rebuild && !Confirm(QStringLiteral("Some column data may be lost during conversion!!\r\nOK to proceed?")))
        return;
    BeginBatch();
    // A rebuilt column has a new record layout: only a snapshot can take it back.
    if (rebuild)
        TakeSnapshot();
    else
        ForgetSavedState();
    m_schedule->SetColumnDef(col, def);
    NoteReload();
    NoteStatus();
    EndBatch();
}

bool TScheduleEditModel::ApplyColumnDef(int col, const TColumnDef &def)
{
    if (!EditingAllowed() || ColumnsLocked() || col < 1 || col > ColCount())
        return false;
    const bool rebuild = WouldLoseData(col, def);
    // A changed type or text width rebuilds the column beside the others first.
    if (rebuild && ColCount() >= TSchedule::kMaxAddedColumns) {
        ShowError(QStringLiteral("The schedule has too many columns to change the type or width of a column."));
        return false;
    }
    if (rebuild && !Confirm(QStringLiteral("Some column data may be lost when applying this change.\r\nOK to proceed?")))
        return false;
    // A new formula recalculates the column over whatever was typed in it.
    const bool formulaChanged = def.Formula() != m_schedule->ColumnDef(col).Formula();
    // A rebuild or a new formula is covered by a snapshot. Any other definition change is
    // unrecorded, and ForgetSavedState clears redo.
    BeginBatch();
    if (rebuild || formulaChanged)
        TakeSnapshot();
    else
        ForgetSavedState();
    m_schedule->SetColumnDef(col, def);
    // A circular formula is kept (the user was warned); one pass over the columns cannot loop.
    m_schedule->CheckCircularReference(m_schedule->GetColumnFormula(col));
    m_schedule->RecalcAll();
    NoteReload();
    NoteStatus();
    EndBatch();
    return true;
}

void TScheduleEditModel::JustifySelection(int justification)
{
    if (!EditingAllowed())
        return;
    // Justification is a matter of display: the schedule does not count as changed.
    const bool modified = m_schedule->Modified();
    // Every selected column gets the justification; the selection's rows play no part, and nothing
    // is recorded for undo.
    for (int col = m_selection.Left; col <= m_selection.Right; ++col)
        m_schedule->SetJustification(col, justification);
    m_schedule->SetModified(modified);
    NoteRows(-1, -1);
}

void TScheduleEditModel::SetDisplayWidth(int col, int pixels)
{
    // Works even on a read-only schedule, since EditingAllowed is not checked, and an unchanged
    // width does nothing. The change is not recorded, and ForgetSavedState also clears redo.
    if (!m_schedule || col < 1 || col > ColCount() || m_schedule->DisplayWidth(col) == pixels)
        return;
    m_schedule->SetDisplayWidth(col, pixels);
    ForgetSavedState();
    NoteStatus();
}

void TScheduleEditModel::InsertSequenceNumbers()
{
    if (!EditingAllowed() || ColumnsLocked() || ColCount() >= TSchedule::kMaxAddedColumns)
        return;
    BeginBatch();
    TakeSnapshot();
    // The sequence column goes in as column 1, under the snapshot.
    m_schedule->InsertSequenceColumn(1);
    m_schedule->SetModified(true);
    NoteReload();
    NoteStatus();
    EndBatch();
}

bool TScheduleEditModel::SplitColumn(int caret, int length)
{
    // Only a text column can be split. The split adds a column, so the column limit applies.
    if (!EditingAllowed() || ColumnsLocked() || m_schedule->ColumnType(m_currentCol) != ctText
        || ColCount() >= TSchedule::kMaxAddedColumns)
        return false;
    const int col = m_currentCol;
    const int width = m_schedule->Width(col);
    // caret is clamped to the width. A positive length is capped at what lies right of the caret;
    // otherwise all of it is taken. Width 30, caret 10 and length 0 move 20 characters to a new
    // column 20 wide, and the old column keeps 10.
    caret = std::clamp(caret, 0, width);
    const int taken = length > 0 ? std::min(length, width - caret) : width - caret;
    if (taken <= 0)
        return false;
    BeginBatch();
    TakeSnapshot();
    TColumnDef def = NewColumnDef();
    def.Width = uint16_t(taken);
    m_schedule->InsertColumn(col + 1, def);
    for (int row = 1; row <= RowCount(); ++row) {
        const QString text = m_schedule->GetCellText(col, row);
        // Each row's taken characters go to the new column, and the old cell keeps the rest,
        // joined around the gap.
        m_schedule->SetCellText(col + 1, row, text.mid(caret, taken));
        m_schedule->SetCellText(col, row, text.left(caret) + text.mid(caret + taken));
    }
    m_schedule->SetColumnWidth(col, width - taken);
    // With caret 0 the taken part is the front of the text, so the new column moves in front of
    // the old one. Width 30, caret 0 and length 5 give a 5-wide column followed by the 25-wide
    // rest.
    if (caret == 0)
        m_schedule->MoveColumn(col + 1, col);
    m_schedule->SetModified(true);
    NoteReload();
    emit FitColumns(col, col + 1);
    EndBatch();
    return true;
}

bool TScheduleEditModel::JoinColumns()
{
    // At least two columns must be selected, and there must be room for one more column, since the
    // join is built beside them first.
    if (!EditingAllowed() || ColumnsLocked() || m_selection.Left == m_selection.Right
        || ColCount() >= TSchedule::kMaxAddedColumns)
        return false;
    const TGridRect area = m_selection;
    TColumnDef def = NewColumnDef();
    def.Heading = m_schedule->ColumnDef(area.Left).Heading;
    int width = 0;
    for (int col = area.Left; col <= area.Right; ++col)
        width += m_schedule->Width(col);
    // The new text column is as wide as the selected columns together, capped at kMaxTextWidth:
    // widths 10 and 15 give 25.
    def.Width = uint16_t(std::min(width, TSchedule::kMaxTextWidth));
    BeginBatch();
    TakeSnapshot();
    const int joined = area.Right + 1;
    m_schedule->InsertColumn(joined, def);
    for (int row = 1; row <= RowCount(); ++row) {
        QString text;
        // Each cell's display text, not its edit text, is concatenated with no separator.
        for (int col = area.Left; col <= area.Right; ++col)
            text += m_schedule->GetCellDisplayText(col, row);
        m_schedule->SetCellText(joined, row, text);
    }
    // The originals are then removed. Read-only ones stay, so the joined column can end up right
    // of area.Left.
    DeleteColumnsUnrecorded(area.Left, area.Right);
    m_schedule->RecalcTotals();
    m_schedule->SetModified(true);
    NoteReload();
    SetCurrentCell(std::min(area.Left, ColCount()), m_currentRow);
    emit FitColumns(m_currentCol, m_currentCol);
    EndBatch();
    return true;
}

// ---- highlights, redlines and notes

void TScheduleEditModel::SetHighlightSelection(int index)
{
    // index must be 0 to 4. Each row gets its own HighlightChanged item holding the old value,
    // recorded before the change.
    if (!EditingAllowed() || index < 0 || index > 4)
        return;
    TStep step(*this);
    m_undo.FollowSchedule(m_schedule);
    for (int row = m_selection.Top; row <= m_selection.Bottom; ++row) {
        TUndoItem item;
        item.Kind = TUndoKind::HighlightChanged;
        item.Row = row;
        item.OldHighlight = uint8_t(m_schedule->GetHighlight(row));
        m_undo.Record(std::move(item));
        m_schedule->SetHighlight(row, index);
    }
    m_schedule->SetModified(true);
    NoteRows(m_selection.Top, m_selection.Bottom);
    NoteStatus();
}

void TScheduleEditModel::ToggleRedlineSelection()
{
    if (!EditingAllowed())
        return;
    TStep step(*this);
    m_undo.FollowSchedule(m_schedule);
    // One item covers the whole range, because toggling again undoes it.
    TUndoItem item;
    item.Kind = TUndoKind::RedlineToggled;
    item.Row = m_selection.Top;
    item.Row2 = m_selection.Bottom;
    m_undo.Record(std::move(item));
    for (int row = m_selection.Top; row <= m_selection.Bottom; ++row)
        m_schedule->ToggleRedline(row);
    m_schedule->SetModified(true);
    m_schedule->RecalcIfRunningTotals();
    NoteRows(-1, -1);
    NoteStatus();
}

void TScheduleEditModel::SetNote(int row, const QString &text)
{
    // An unchanged note, or a row outside the schedule, does nothing. Notes are not recorded for
    // undo, and ForgetSavedState also clears redo.
    if (!EditingAllowed() || row < 1 || row > RowCount() || m_schedule->GetNote(row) == text)
        return;
    m_schedule->SetNote(row, text);
    ForgetSavedState();
    NoteRows(row, row);
    NoteStatus();
}

// ---- prompts

bool TScheduleEditModel::GotoRow(const QString &input)
{
    bool ok = false;
    // The input is trimmed and read as a decimal integer, so " 12 " goes to row 12. Anything else,
    // or a row outside 1 to RowCount, returns false.
    const int row = input.trimmed().toInt(&ok);
    if (!m_schedule || !ok || row < 1 || row > RowCount())
        return false;
    SetCurrentCell(m_currentCol, row);
    return true;
}

bool TScheduleEditModel::MoveRowTo(const QString &input)
{
    bool ok = false;
    const int row = input.trimmed().toInt(&ok);
    if (!m_schedule || !ok || row < 1 || row > RowCount())
        return false;
    return MoveGridRow(m_currentRow, row);
}

bool TScheduleEditModel::MoveColumnTo(const QString &input)
{
    const QString letters = input.trimmed().toUpper();
    // Takes one or two letters, A to Z after uppercasing, read as in ColumnLetters: "ab" gives 1 ×
    // 26 + 2 = 28, and ZZ gives 702.
    if (!m_schedule || letters.isEmpty() || letters.size() > 2)
        return false;
    int col = 0;
    for (const QChar c : letters) {
        if (c < u'A' || c > u'Z')
            return false;
        col = col * 26 + (c.unicode() - u'A' + 1);
    }
    if (col < 1 || col > ColCount())
        return false;
    return MoveGridColumn(m_currentCol, col);
}

// ---- sorting

QString TScheduleEditModel::ActiveSortKeys() const
{
    // The stored keys count only while the schedule is sorted.
    return m_schedule && m_schedule->Sorted() ? m_schedule->SortKeys() : QString();
}

QString TScheduleEditModel::SortPromptText() const
{
    // The prompt shows the stored keys even when the schedule is no longer sorted by them.
    return m_schedule ? TSortKeys::ToDisplay(m_schedule->SortKeys()) : QString();
}

bool TScheduleEditModel::SortByAnswer(const QString &typed)
{
    // Typed and double-click sorts are recorded. Shift-click and ctrl-click changes are not, so
    // they restart the undo history in SortRows.
    return SortRows(TSortKeys::FromDisplay(typed), true);
}

bool TScheduleEditModel::SortByHeading(int col)
{
    return m_schedule && SortRows(TSortKeys::AfterDoubleClick(m_schedule->SortKeys(), col), true);
}

bool TScheduleEditModel::AddHeadingToSort(int col)
{
    return SortRows(TSortKeys::AfterShiftClick(ActiveSortKeys(), col), false);
}

bool TScheduleEditModel::RemoveHeadingFromSort(int col)
{
    if (!EditingAllowed())
        return false;
    // An empty result means the last key was removed.
    const QString keys = TSortKeys::AfterCtrlClick(ActiveSortKeys(), col);
    if (!keys.isEmpty())
        return SortRows(keys, false);
    // No key is left: the rows keep their order, which Sort without keys no longer calls sorted.
    if (m_schedule->Sorted()) {
        m_schedule->Sort(keys);
        NoteRows(-1, -1);
    }
    return false;
}

bool TScheduleEditModel::SortRows(const QString &keys, bool recorded)
{
    // Keys that do not name existing columns are refused before anything changes.
    if (!EditingAllowed() || !TSortKeys::NameColumns(keys, ColCount()))
        return false;
    BeginBatch();
    if (recorded)
        TakeSnapshot();
    m_schedule->Sort(keys);
    if (!recorded) {
        // Cell edits and row steps name rows by number, which now hold other rows.
        // Cleared after the sort, so that undo no longer leads to an unmodified schedule.
        m_undo.FollowSchedule(nullptr);
        m_undo.FollowSchedule(m_schedule);
    }
    NoteRows(-1, -1);
    NoteStatus();
    EndBatch();
    return true;
}

// ---- find and replace

bool TScheduleEditModel::FindPrefixInColumn(const QString &text, int col, bool caseSensitive, int maxLen,
                                            QString &found, int &row, int startRow) const
{
    if (!m_schedule)
        return false;
    const Qt::CaseSensitivity sensitivity = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Text cells are first compared in their stored bytes, so that the rows
    // that fail (nearly all of them) are not decoded.
    const QByteArray prefix = ToWin1252(text);
    // Bytes decide only for text columns, and only when the text comes back unchanged from
    // Windows-1252; otherwise every row is decoded and compared.
    const bool byBytes = m_schedule->ColumnType(col) == ctText && FromWin1252(prefix) == text;
    // Rows from startRow (at least 1) to the end are searched. The first match wins, and its row
    // goes to row.
    for (int r = std::max(startRow, 1); r <= RowCount(); ++r) {
        if (byBytes && !MayStartWith(m_schedule->TextCellBytes(col, r), prefix, caseSensitive))
            continue;
        // Only the first 255 characters are compared and returned. found is cut further to maxLen,
        // and a negative maxLen gives an empty string.
        const QString cell = EditText(col, r).left(255);
        if (cell.startsWith(text, sensitivity)) {
            found = cell.left(std::max(maxLen, 0));
            row = r;
            return true;
        }
    }
    return false;
}

bool TScheduleEditModel::FindTextInColumn(const QString &text, int col, bool caseSensitive, int maxLen,
                                          QString &found, int &row, int startRow) const
{
    // Works like FindPrefixInColumn but matches anywhere in the cell and always decodes. With no
    // schedule, RowCount is 0 and nothing is found.
    const Qt::CaseSensitivity sensitivity = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int r = std::max(startRow, 1); r <= RowCount(); ++r) {
        const QString cell = EditText(col, r).left(255);
        if (cell.contains(text, sensitivity)) {
            found = cell.left(std::max(maxLen, 0));
            row = r;
            return true;
        }
    }
    return false;
}

bool TScheduleEditModel::Find(const QString &text, int startRow)
{
    QString found;
    int row = 0;
    // Searches only the current column, ignoring case, from startRow, and moves the cursor to the
    // match.
    if (!m_schedule || text.isEmpty() || !FindTextInColumn(text, m_currentCol, false, 255, found, row, startRow))
        return false;
    SetCurrentCell(m_currentCol, row);
    return true;
}

bool TScheduleEditModel::FindNext(const QString &text)
{
    // Starts after the current row, so a match in the current cell is passed over.
    return Find(text, m_currentRow + 1);
}

// Handles one match per call. startRow is both input and output: it moves past every row examined,
// so repeated calls walk down the column. Returns false when no match remains or the user cancels,
// and true after a replacement or a declined one.
bool TScheduleEditModel::ReplaceStep(const TReplaceOptions &options, int &startRow)
{
    if (!m_schedule || options.FindText.isEmpty())
        return false;
    const Qt::CaseSensitivity sensitivity = options.CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // With case ignored the search text is uppercased; the matching itself also ignores case, so
    // the matches are the same.
    const QString search = options.CaseSensitive ? options.FindText : options.FindText.toUpper();
    const int col = m_currentCol;
    QString found;
    int row = 0;
    while (FindTextInColumn(search, col, options.CaseSensitive, 255, found, row, startRow)) {
        startRow = row + 1;
        const QString cell = EditText(col, row);
        // Unless partial matches are allowed, the whole cell must equal the search text. Other
        // matches are skipped, and the search goes on.
        if (!options.ReplacePartialMatches && cell.compare(search, sensitivity) != 0)
            continue;
        // Every occurrence in the cell is replaced.
        const QString replaced = QString(cell).replace(search, options.ReplaceWith, sensitivity);
        if (options.PromptOnReplace) {
            SetCurrentCell(col, row);
            // FlushHeld lets the cursor move show while the caller's batch is still open, before
            // the question is asked.
            FlushHeld();
            const TAnswer answer = AskYesNoCancel(QStringLiteral("Replace this occurrence?"));
            if (answer == TAnswer::Cancel)
                return false;
            // A declined occurrence still returns true, so ReplaceAll goes on and counts it.
            if (answer == TAnswer::No)
                return true;
        }
        Commit(col, row, replaced, nullptr);
        return true;
    }
    return false;
}

int TScheduleEditModel::ReplaceAll(const TReplaceOptions &options)
{
    if (!EditingAllowed())
        return 0;
    TStep step(*this);
    // Starts at row 1 or at the current row, which is included. The count is of ReplaceStep calls
    // that returned true.
    int startRow = options.StartAtTop ? 1 : m_currentRow;
    int steps = 0;
    while (ReplaceStep(options, startRow))
        ++steps;
    return steps;
}

} // namespace lm
