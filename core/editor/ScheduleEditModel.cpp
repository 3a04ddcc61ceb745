/*
 * Holds the editing state over a bound TSchedule: the current cell, the selection, the undo
 * history and the repaint notices. Every cell write goes through Commit, which records a TUndoItem
 * with the old text and value when something changed. Undo and Redo pop one step from one stack,
 * apply each item through ApplyUndoItem and push its inverse on the other. The Note methods set
 * pending flags and row ranges, which Flush turns into signals once BeginBatch and EndBatch calls
 * balance. m_undo is pointed at the schedule through FollowSchedule before each use.
 */
#include "editor/ScheduleEditModel.h"

#include "common/Messages.h"
#include "common/Money.h"
#include "schedule/Schedule.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lm {

namespace {

bool SameStoredValue(long double a, long double b)
{
    // NaN is unequal to itself, so two NaNs count as the same stored value, and rewriting one is
    // not seen as a change.
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Panel 3's size: bytes, then K, M and G.
QString SizeText(qint64 bytes)
{
    // Rounds half up at each unit: 1023 gives "1023", 1536 gives "2K" and 1572864 gives "1.5M".
    // 1048575 stays under the M limit and shows "1024K".
    const auto rounded = [](double value, int decimals) { return QString::number(value, 'f', decimals); };
    if (bytes < 1024)
        return QString::number(bytes);
    if (bytes < 1048576)
        return rounded(std::floor(double(bytes) / 1024.0 + 0.5), 0) + u'K';
    if (bytes < 1073741824)
        return rounded(std::floor(double(bytes) / 1048576.0 * 10.0 + 0.5) / 10.0, 1) + u'M';
    return rounded(std::floor(double(bytes) / 1073741824.0 * 10.0 + 0.5) / 10.0, 1) + u'G';
}

} // namespace

TScheduleEditModel::TScheduleEditModel(QObject *parent)
    : QObject(parent)
{
}

int TScheduleEditModel::RowCount() const
{
    // With no schedule both counts are 0, so loops over rows and columns do not run.
    return m_schedule ? m_schedule->RowCount() : 0;
}

int TScheduleEditModel::ColCount() const
{
    return m_schedule ? m_schedule->ColCount() : 0;
}

// ---- binding

void TScheduleEditModel::SetSchedule(TSchedule *schedule)
{
    if (schedule && schedule->RowCount() == 0) {
        // A blank row is no change worth saving.
        const bool modified = schedule->Modified();
        schedule->InsertRow(1);
        schedule->SetModified(modified);
    }
    m_schedule = schedule;
    m_undo.FollowSchedule(schedule);
    // The saved view position is used only where it lies inside the schedule; otherwise the cursor
    // starts at 1,1. The result is then written back to the view position.
    m_currentRow = 1;
    m_currentCol = 1;
    if (schedule) {
        const TViewPosition &view = schedule->ViewPosition();
        if (view.Row > 0 && view.Row <= RowCount())
            m_currentRow = view.Row;
        if (view.Col > 0 && view.Col <= ColCount())
            m_currentCol = view.Col;
    }
    CollapseSelection();
    if (schedule) {
        schedule->ViewPosition().Row = m_currentRow;
        schedule->ViewPosition().Col = m_currentCol;
    }
    NoteReload();
    NoteCurrentCell();
    NoteStatus();
}

void TScheduleEditModel::ClearHistory()
{
    // Following no schedule and then this one again clears the history, as SortRows also does. The
    // cursor is then clamped to the schedule's current size.
    m_undo.FollowSchedule(nullptr);
    m_undo.FollowSchedule(m_schedule);
    ClampCurrentCell();
    NoteReload();
}

bool TScheduleEditModel::EditingAllowed() const
{
    return m_schedule && !m_schedule->Properties().ReadOnly;
}

bool TScheduleEditModel::ColumnsLocked() const
{
    // Without a schedule this returns false, so callers pair it with EditingAllowed.
    return m_schedule && (m_schedule->Properties().ReadOnly || m_schedule->Properties().LockColumns);
}

bool TScheduleEditModel::AllowInsert() const
{
    // Only LockRows is checked, so a read-only schedule still reports true; commands combine this
    // with EditingAllowed. AllowDelete follows the same rule.
    return m_schedule && !m_schedule->Properties().LockRows;
}

bool TScheduleEditModel::AllowDelete() const
{
    return AllowInsert();
}

bool TScheduleEditModel::IsColumnReadOnly(int col) const
{
    if (!m_schedule)
        return true;
    // Formula columns count as read-only here, for typing and for Advance, but Commit checks only
    // ColumnReadOnly.
    return m_schedule->ColumnReadOnly(col) || m_schedule->HasFormula(col);
}

bool TScheduleEditModel::ColumnAutoCompletes(int col) const
{
    return m_schedule && m_schedule->ColumnType(col) == ctText && !m_schedule->ColumnDef(col).NoAutoComplete;
}

bool TScheduleEditModel::AllColumnsReadOnly() const
{
    // True when there are no columns.
    for (int col = 1; col <= ColCount(); ++col)
        if (!IsColumnReadOnly(col))
            return false;
    return true;
}

// ---- current cell and selection

void TScheduleEditModel::SetCurrentCell(int col, int row)
{
    if (!m_schedule)
        return;
    // Clamping to at least 1 keeps the cursor at 1,1 even when a count is 0. The selection
    // collapses onto the cell, and the view position follows it.
    m_currentCol = std::clamp(col, 1, std::max(ColCount(), 1));
    m_currentRow = std::clamp(row, 1, std::max(RowCount(), 1));
    CollapseSelection();
    m_schedule->ViewPosition().Row = m_currentRow;
    m_schedule->ViewPosition().Col = m_currentCol;
    NoteCurrentCell();
    NoteStatus();
}

void TScheduleEditModel::CollapseSelection()
{
    m_selection = TGridRect{m_currentCol, m_currentRow, m_currentCol, m_currentRow};
}

void TScheduleEditModel::ClampCurrentCell()
{
    SetCurrentCell(m_currentCol, m_currentRow);
}

void TScheduleEditModel::SetSelection(const TGridRect &selection)
{
    if (!m_schedule)
        return;
    // Corners are put in order and clamped: Left 5, Top 9, Right 2, Bottom 3 becomes columns 2 to
    // 5 and rows 3 to 9. The current cell stays if it lies inside; otherwise it moves to the
    // top-left corner.
    const int lastCol = std::max(ColCount(), 1);
    const int lastRow = std::max(RowCount(), 1);
    TGridRect rect;
    rect.Left = std::clamp(std::min(selection.Left, selection.Right), 1, lastCol);
    rect.Right = std::clamp(std::max(selection.Left, selection.Right), 1, lastCol);
    rect.Top = std::clamp(std::min(selection.Top, selection.Bottom), 1, lastRow);
    rect.Bottom = std::clamp(std::max(selection.Top, selection.Bottom), 1, lastRow);
    if (m_currentCol < rect.Left || m_currentCol > rect.Right || m_currentRow < rect.Top
        || m_currentRow > rect.Bottom) {
        m_currentCol = rect.Left;
        m_currentRow = rect.Top;
        m_schedule->ViewPosition().Row = m_currentRow;
        m_schedule->ViewPosition().Col = m_currentCol;
        NoteCurrentCell();
    }
    m_selection = rect;
    NoteStatus();
}

void TScheduleEditModel::SelectAll()
{
    SetSelection(TGridRect{1, 1, ColCount(), RowCount()});
}

void TScheduleEditModel::SetTopLeft(int topRow, int leftCol)
{
    if (!m_schedule)
        return;
    // Only stores the scroll position in the view position; no notice is sent.
    m_schedule->ViewPosition().TopRow = topRow;
    m_schedule->ViewPosition().LeftCol = leftCol;
}

// ---- cells and the commit path

QString TScheduleEditModel::EditText(int col, int row) const
{
    return m_schedule ? m_schedule->GetCellText(col, row) : QString();
}

bool TScheduleEditModel::CommitCellText(int col, int row, const QString &text)
{
    return Commit(col, row, text, nullptr);
}

// Needs a bound schedule, which Commit checks first. The text is returned unchanged when implied
// decimals are off, the column is not numeric, or the text is empty or already has a point.
QString TScheduleEditModel::WithImpliedDecimal(int col, const QString &text) const
{
    if (!m_useImpliedDecimal || m_schedule->ColumnType(col) != ctNumeric || text.isEmpty() || text.contains(u'.'))
        return text;
    // The sign stays in front and short entries are filled with zeros, so that
    // 5 and -5 read as 0.05 and -0.05 the way 12345 reads as 123.45.
    const bool negative = text.startsWith(u'-');
    QString digits = negative ? text.mid(1) : text;
    static const QString operators = QStringLiteral("+-*/<>?");
    // Text holding an operator after the optional leading minus is left alone, and so is a lone
    // minus.
    if (digits.isEmpty() || std::any_of(digits.begin(), digits.end(), [](QChar c) { return operators.contains(c); }))
        return text;
    const int decimals = m_schedule->ColumnDef(col).Decimals;
    // With 2 decimals, "7" becomes "07" and then ".07"; with 0 decimals, "123" becomes "123.".
    if (digits.size() < decimals)
        digits.prepend(QString(decimals - digits.size(), u'0'));
    digits.insert(digits.size() - decimals, u'.');
    return negative ? u'-' + digits : digits;
}

bool TScheduleEditModel::Commit(int col, int row, const QString &text, const TUndoItem *replay)
{
    // Cells outside the schedule and cells in read-only columns are refused with false.
    // ColumnReadOnly is checked here, but HasFormula is not.
    if (!m_schedule || col < 1 || col > ColCount() || row < 1 || row > RowCount())
        return false;
    if (m_schedule->Properties().ReadOnly || m_schedule->ColumnReadOnly(col))
        return false;
    const TColumnType type = m_schedule->ColumnType(col);
    // The range is checked only for typed input; a replay writes back a value that was stored
    // before.
    if (!replay && type == ctNumeric && IsNumberOutOfRange(text)) {
        ShowError(NumberOutOfRangeMessage(text));
        return false;
    }
    // The old text and value are captured before the write, both for the undo item and for the
    // change test.
    TUndoItem item = CellEditItem(col, row);

    // Replaying restores the stored number or date itself rather than reparsing the old text.
    if (replay && replay->HasOldValue && type == ctNumeric) {
        m_schedule->SetCellValue(col, row, replay->OldValue);
    } else if (replay && replay->HasOldValue && type == ctDate) {
        m_schedule->SetDate(col, row, double(replay->OldValue));
    } else if (replay) {
        m_schedule->SetCellText(col, row, replay->OldText);
    } else {
        QString written = text;
        // A lone "." below row 1 copies the cell above.
        if (row > 1 && text == QLatin1String("."))
            written = EditText(col, row - 1);
        m_schedule->SetCellText(col, row, WithImpliedDecimal(col, written));
    }

    // A change in the text counts, and so does a change in the stored value for numbers and dates.
    // An unchanged write records nothing and leaves the modified flag alone.
    bool changed = EditText(col, row) != item.OldText;
    if (type == ctNumeric)
        changed = changed || !SameStoredValue(m_schedule->GetRawNumber(col, row), item.OldValue);
    else if (type == ctDate)
        changed = changed || !SameStoredValue(m_schedule->GetDate(col, row), item.OldValue);
    if (changed) {
        m_schedule->SetModified(true);
        bool everyRow = false;
        // Only non-text cells recalculate their row. A true result means other rows changed too,
        // so every row is repainted.
        if (type != ctText)
            everyRow = m_schedule->RecalcRow(row);
        if (everyRow)
            NoteRows(-1, -1);
        else
            NoteRows(row, row);
        m_undo.FollowSchedule(m_schedule);
        m_undo.Record(std::move(item));
        NoteStatus();
    }
    // CellCommitted goes out for every accepted write, changed or not, and the return is true.
    emit CellCommitted(col, row);
    return true;
}

TUndoItem TScheduleEditModel::CellEditItem(int col, int row) const
{
    const TColumnType type = m_schedule->ColumnType(col);
    TUndoItem item;
    item.Kind = TUndoKind::CellEdit;
    item.Col = col;
    item.Row = row;
    // The old text is kept for every type. Numeric and date cells also keep the stored value,
    // which replaying uses.
    item.OldText = EditText(col, row);
    if (type == ctNumeric || type == ctDate) {
        item.HasOldValue = true;
        item.OldValue = type == ctNumeric ? m_schedule->GetRawNumber(col, row) : m_schedule->GetDate(col, row);
    }
    return item;
}

bool TScheduleEditModel::IsRowBlankText(int row) const
{
    // Cells holding only whitespace count as blank.
    for (int col = 1; col <= ColCount(); ++col)
        if (!EditText(col, row).trimmed().isEmpty())
            return false;
    return true;
}

// ---- keys

void TScheduleEditModel::Advance()
{
    // Moves one cell right, wrapping to column 1 of the next row. Past the last row, a row is
    // appended when editing and inserting are allowed and some column is writable. Read-only
    // columns are skipped unless every column is read-only.
    if (!m_schedule || ColCount() == 0)
        return;
    TStep step(*this);
    const bool allReadOnly = AllColumnsReadOnly();
    const bool mayAppend = EditingAllowed() && AllowInsert() && !allReadOnly;
    int col = m_currentCol;
    int row = m_currentRow;
    const auto nextRow = [&]() {
        // Example: at the last column of the last row with rows locked, the cursor stays where it
        // is.
        if (row >= RowCount() && !(mayAppend && InsertRecordedRow(RowCount() + 1)))
            return false;
        ++row;
        col = 1;
        return true;
    };
    const auto moveRight = [&]() {
        if (col >= ColCount())
            return nextRow();
        ++col;
        return true;
    };
    bool moved = moveRight();
    // Skipping stops when no further move is possible.
    if (!allReadOnly)
        while (moved && IsColumnReadOnly(col))
            moved = moveRight();
    SetCurrentCell(col, row);
}

void TScheduleEditModel::Backspace()
{
    if (!m_schedule)
        return;
    TStep step(*this);
    // On a blank row, Backspace deletes the row. From column 1, the cursor then goes to the last
    // column of the row now at that position, or of the new last row.
    if (EditingAllowed() && AllowDelete() && IsRowBlankText(m_currentRow)) {
        const bool firstColumn = m_currentCol == 1;
        DeleteGridRows(m_currentRow, m_currentRow);
        if (firstColumn)
            SetCurrentCell(ColCount(), m_currentRow);
        return;
    }
    // Otherwise the cursor moves left, going from column 1 to the last column of the row above,
    // and stays put at the first cell.
    if (m_currentCol > 1)
        SetCurrentCell(m_currentCol - 1, m_currentRow);
    else if (m_currentRow > 1)
        SetCurrentCell(ColCount(), m_currentRow - 1);
}

bool TScheduleEditModel::DeleteCurrentRowIfBlank()
{
    if (!m_schedule || !EditingAllowed() || !AllowDelete() || !IsRowBlankText(m_currentRow))
        return false;
    DeleteGridRows(m_currentRow, m_currentRow);
    return true;
}

bool TScheduleEditModel::CheckBoxKey(int col, int row, QChar key)
{
    if (!m_schedule || m_schedule->ColumnType(col) != ctCheckBox)
        return false;
    // Space, 0, F and N clear the box; 1, T, X and Y set it, in either case. Any other key returns
    // false and is left to the caller.
    if (QStringLiteral(" 0FNfn").contains(key))
        Commit(col, row, QStringLiteral(" "), nullptr);
    else if (QStringLiteral("1TXYtxy").contains(key))
        Commit(col, row, QStringLiteral("X"), nullptr);
    else
        return false;
    return true;
}

bool TScheduleEditModel::ToggleCheckBox(int col, int row)
{
    if (!m_schedule || m_schedule->ColumnType(col) != ctCheckBox)
        return false;
    // The box is set by writing "X" and cleared by writing a space.
    const bool written = Commit(col, row, m_schedule->GetChecked(col, row) ? QStringLiteral(" ") : QStringLiteral("X"),
                                nullptr);
    NoteStatus();
    return written;
}

// ---- undo

bool TScheduleEditModel::CanUndo() const
{
    // Undo is offered only while the history belongs to the bound schedule.
    return m_schedule && m_undo.Owner() == m_schedule && !m_undo.Empty();
}

bool TScheduleEditModel::CanRedo() const
{
    return m_schedule && m_undo.Owner() == m_schedule && !m_undo.RedoEmpty();
}

void TScheduleEditModel::BeginGroup()
{
    // Nothing is recorded while replaying, so undo and redo add no groups of their own.
    if (!m_schedule || m_undo.Replaying())
        return;
    m_undo.FollowSchedule(m_schedule);
    TUndoItem item;
    item.Kind = TUndoKind::GroupStart;
    m_undo.Record(std::move(item));
}

void TScheduleEditModel::EndGroup()
{
    if (!m_schedule || m_undo.Replaying() || m_undo.Owner() != m_schedule)
        return;
    // A command that changed nothing leaves no empty step behind.
    if (!m_undo.Empty() && m_undo.Items().back().Kind == TUndoKind::GroupStart) {
        m_undo.Pop();
        return;
    }
    TUndoItem item;
    item.Kind = TUndoKind::GroupEnd;
    m_undo.Record(std::move(item));
}

void TScheduleEditModel::TakeSnapshot()
{
    // The snapshot keeps the cursor so undo can put it back. No snapshot is taken during replay.
    if (!m_schedule || m_undo.Replaying())
        return;
    m_undo.FollowSchedule(m_schedule);
    m_undo.TakeSnapshot(*m_schedule, m_currentCol, m_currentRow);
}

void TScheduleEditModel::MarkSaved()
{
    if (!m_schedule)
        return;
    m_undo.FollowSchedule(m_schedule);
    m_undo.MarkSaved();
}

void TScheduleEditModel::ForgetSavedState()
{
    // Forgets where the save lies and drops redo. Changes that record no undo item use this.
    if (!m_schedule)
        return;
    m_undo.FollowSchedule(m_schedule);
    m_undo.ForgetSavedState();
    m_undo.ClearRedo();
}

void TScheduleEditModel::Undo()
{
    // Each call undoes one step: a whole group, or a single ungrouped item.
    if (!m_schedule)
        return;
    m_undo.FollowSchedule(m_schedule);
    if (!m_undo.Empty())
        ReplayStep(m_undo.Items(), m_undo.RedoItems());
}

void TScheduleEditModel::Redo()
{
    if (!m_schedule)
        return;
    m_undo.FollowSchedule(m_schedule);
    if (!m_undo.RedoEmpty())
        ReplayStep(m_undo.RedoItems(), m_undo.Items());
}

// Moves one step from 'from' to 'to': items are popped and applied, and their inverses are pushed,
// so the other stack replays them in reverse. Group markers swap, so a GroupEnd popped first
// becomes a GroupStart. Undoing [GroupStart, A, B, GroupEnd] leaves [GroupStart, inverse B,
// inverse A, GroupEnd] on the redo stack.
void TScheduleEditModel::ReplayStep(std::vector<TUndoItem> &from, std::vector<TUndoItem> &to)
{
    const auto marker = [](TUndoKind kind) {
        TUndoItem item;
        item.Kind = kind;
        return item;
    };
    BeginBatch();
    m_undo.SetReplaying(true);
    // level counts open groups. A single item outside a group is replayed alone, because the loop
    // stops at level 0.
    int level = 0;
    do {
        TUndoItem item = std::move(from.back());
        from.pop_back();
        if (item.Kind == TUndoKind::GroupEnd) {
            ++level;
            to.push_back(marker(TUndoKind::GroupStart));
        } else if (item.Kind == TUndoKind::GroupStart) {
            --level;
            to.push_back(marker(TUndoKind::GroupEnd));
        } else if (std::optional<TUndoItem> inverse = ApplyUndoItem(item)) {
            to.push_back(std::move(*inverse));
        } else {
            // One item fewer on the other side: the item counts no longer tell where the save lies.
            m_undo.ForgetSavedState();
        }
    } while (!from.empty() && level > 0);
    // A group whose start went with a dropped snapshot still comes back as one step.
    for (; level > 0; --level)
        to.push_back(marker(TUndoKind::GroupEnd));
    m_undo.SetReplaying(false);
    // The modified flag follows whether the history is back at the save.
    m_schedule->SetModified(!m_undo.AtSavedState());
    NoteStatus();
    EndBatch();
}

// Applies one item and returns its inverse, or nullopt when the item no longer fits the schedule.
std::optional<TUndoItem> TScheduleEditModel::ApplyUndoItem(TUndoItem &item)
{
    TSchedule &schedule = *m_schedule;
    TUndoItem inverse;
    inverse.Kind = item.Kind;
    switch (item.Kind) {
    case TUndoKind::CellEdit:
        if (item.Col < 1 || item.Col > ColCount() || item.Row < 1 || item.Row > RowCount())
            return std::nullopt;
        // The inverse is taken before the write, so it holds the current value.
        inverse = CellEditItem(item.Col, item.Row);
        Commit(item.Col, item.Row, item.OldText, &item);
        SetCurrentCell(item.Col, item.Row);
        return inverse;
    case TUndoKind::RowInserted: {
        const int last = std::max(item.Row, item.Row2);
        if (item.Row < 1 || last > RowCount())
            return std::nullopt;
        inverse.Kind = TUndoKind::RowsDeleted;
        inverse.Row = item.Row;
        inverse.Row2 = last;
        inverse.DeletedRows = std::make_shared<TRowBlock>(schedule.TakeRows(item.Row, last));
        if (schedule.RowCount() == 0) {
            schedule.InsertRow(1);
            inverse.AddedBlankRow = true;
        }
        NoteReload();
        // The cursor goes to the row above the removed ones, or stays at row 1.
        SetCurrentCell(m_currentCol, item.Row > 1 ? item.Row - 1 : item.Row);
        return inverse;
    }
    case TUndoKind::RowsDeleted: {
        // An item without rows cannot be put back.
        const int count = item.DeletedRows ? int(item.DeletedRows->Rows.size()) : 0;
        if (count == 0 || !schedule.PutBackRows(item.Row, *item.DeletedRows))
            return std::nullopt;
        // The blank row the deletion added now follows the rows put back.
        if (item.AddedBlankRow && schedule.RowCount() == count + 1)
            schedule.DeleteRows(count + 1, count + 1);
        inverse.Kind = TUndoKind::RowInserted;
        inverse.Row = item.Row;
        inverse.Row2 = item.Row + count - 1;
        NoteReload();
        SetCurrentCell(m_currentCol, item.Row);
        return inverse;
    }
    // Moves the row back from Row2 to Row and swaps the two numbers for redo.
    case TUndoKind::RowMoved:
        schedule.MoveRow(item.Row2, item.Row);
        inverse.Row = item.Row2;
        inverse.Row2 = item.Row;
        NoteReload();
        SetCurrentCell(m_currentCol, item.Row);
        return inverse;
    case TUndoKind::ColumnInserted:
        // The last column is never removed. The inverse keeps only the definition, so redo
        // reinserts the column from it.
        if (item.Col < 1 || item.Col > ColCount() || ColCount() <= 1)
            return std::nullopt;
        inverse.Kind = TUndoKind::ColumnRemoved;
        inverse.Col = item.Col;
        inverse.RemovedColumn = std::make_shared<TColumnDef>(schedule.ColumnDef(item.Col));
        schedule.DeleteColumn(item.Col);
        schedule.RecalcAll();
        NoteReload();
        ClampCurrentCell();
        return inverse;
    case TUndoKind::ColumnRemoved:
        if (!item.RemovedColumn || !schedule.InsertColumn(item.Col, *item.RemovedColumn))
            return std::nullopt;
        inverse.Kind = TUndoKind::ColumnInserted;
        inverse.Col = item.Col;
        schedule.RecalcAll();
        NoteReload();
        SetCurrentCell(item.Col, m_currentRow);
        return inverse;
    case TUndoKind::ColumnMoved:
        schedule.MoveColumn(item.Col2, item.Col);
        inverse.Col = item.Col2;
        inverse.Col2 = item.Col;
        NoteReload();
        SetCurrentCell(item.Col, m_currentRow);
        return inverse;
    case TUndoKind::HighlightChanged:
        inverse.Row = item.Row;
        inverse.OldHighlight = uint8_t(schedule.GetHighlight(item.Row));
        schedule.SetHighlight(item.Row, item.OldHighlight);
        NoteRows(item.Row, item.Row);
        return inverse;
    case TUndoKind::RedlineToggled:
        for (int row = item.Row; row <= item.Row2; ++row)
            schedule.ToggleRedline(row);
        schedule.RecalcIfRunningTotals();
        NoteRows(-1, -1);
        // Toggling again is its own inverse, so the item is returned as it is.
        return item;
    case TUndoKind::Snapshot:
        // The inverse keeps the current cursor, and the snapshot's own cell is restored.
        // ExchangeSnapshot trades the schedule's state for the stored one.
        inverse.Col = m_currentCol;
        inverse.Row = m_currentRow;
        if (!m_undo.ExchangeSnapshot(schedule))
            return std::nullopt;
        NoteReload();
        SetCurrentCell(item.Col, item.Row);
        return inverse;
    case TUndoKind::GroupStart:
    case TUndoKind::GroupEnd:
        // Group markers are handled in ReplayStep and never reach here.
        break;
    }
    return std::nullopt;
}

// ---- status bar and footer

QString TScheduleEditModel::ColumnLetters(int col)
{
    // Counts in bijective base 26: 1 is A, 26 is Z and 27 is AA. For 28, (28-1)%26 = 1 gives B,
    // then n = 1 gives A, making AB. Zero or less gives an empty string.
    QString letters;
    for (int n = col; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

QStringList TScheduleEditModel::StatusTexts() const
{
    if (!m_schedule)
        return QStringList(5, QString());
    // Builds five panels: a selection reference such as A1..C4, the row count, the estimated size,
    // Modified or empty, and the title with any tax codes as [x,y].
    const auto reference = [](int col, int row) { return ColumnLetters(col) + QString::number(row); };
    QString selection = reference(m_selection.Left, m_selection.Top);
    if (!m_selection.IsSingleCell())
        selection += QStringLiteral("..") + reference(m_selection.Right, m_selection.Bottom);

    // The size is estimated, not measured: 100 rows of record length 94 give 100 × 100 + 4096 =
    // 14096 bytes, shown as 14K.
    const qint64 bytes = qint64(RowCount()) * (m_schedule->RecordLength() + 6) + 4096;

    QString title = m_schedule->Title();
    QStringList codes;
    for (int n = 1; n <= 4; ++n)
        if (!m_schedule->TaxCode(n).trimmed().isEmpty())
            codes << m_schedule->TaxCode(n).trimmed();
    if (!codes.isEmpty())
        title += QStringLiteral("  [") + codes.join(u',') + u']';

    return {selection, QString::number(RowCount()), SizeText(bytes),
            m_schedule->Modified() ? QStringLiteral("Modified") : QString(), title};
}

QString TScheduleEditModel::FooterText(int col) const
{
    // Column 0 shows "T"; other columns show their trimmed total.
    if (col == 0)
        return QStringLiteral("T");
    return m_schedule ? m_schedule->TotalText(col).trimmed() : QString();
}

// ---- repaint notices

void TScheduleEditModel::BeginBatch()
{
    // Batches nest, and notices flush only when the outermost EndBatch brings the depth back to 0.
    ++m_batchDepth;
}

void TScheduleEditModel::EndBatch()
{
    --m_batchDepth;
    Flush();
}

void TScheduleEditModel::NoteRows(int top, int bottom)
{
    // m_dirtyTop 0 means nothing is pending and -1 means every row. A negative top asks for every
    // row, and that request stays until flushed. NoteRows(5, 5) then NoteRows(2, 3) leaves rows 2
    // to 5.
    if (top < 0 || m_dirtyTop < 0) {
        m_dirtyTop = m_dirtyBottom = -1;
    } else if (m_dirtyTop == 0) {
        m_dirtyTop = top;
        m_dirtyBottom = bottom;
    } else {
        m_dirtyTop = std::min(m_dirtyTop, top);
        m_dirtyBottom = std::max(m_dirtyBottom, bottom);
    }
    Flush();
}

void TScheduleEditModel::NoteReload()
{
    m_reloadPending = true;
    Flush();
}

void TScheduleEditModel::NoteCurrentCell()
{
    m_currentPending = true;
    Flush();
}

void TScheduleEditModel::NoteStatus()
{
    m_statusPending = true;
    Flush();
}

void TScheduleEditModel::FlushHeld()
{
    // Zeroing the depth lets pending notices out in the middle of a batch. The depth is then
    // restored, so the batch still ends normally.
    const int depth = std::exchange(m_batchDepth, 0);
    Flush();
    m_batchDepth = depth;
}

void TScheduleEditModel::Flush()
{
    if (m_batchDepth > 0)
        return;
    // A reload covers every row, so pending row notices are dropped with it.
    if (m_reloadPending) {
        m_reloadPending = false;
        m_dirtyTop = m_dirtyBottom = 0;
        emit Reloaded();
    } else if (m_dirtyTop != 0) {
        // An all-rows request of -1 goes out as RowsChanged(0, 0).
        const int top = std::max(m_dirtyTop, 0);
        const int bottom = std::max(m_dirtyBottom, 0);
        m_dirtyTop = m_dirtyBottom = 0;
        emit RowsChanged(top, bottom);
    }
    // The current cell and status go out after any reload or row repaint.
    if (m_currentPending) {
        m_currentPending = false;
        emit CurrentCellChanged(m_currentCol, m_currentRow);
    }
    if (m_statusPending) {
        m_statusPending = false;
        emit StatusChanged();
    }
}

} // namespace lm
