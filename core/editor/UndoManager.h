#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace lm {

class TSchedule;
struct TColumnDef;
struct TRowBlock;

enum class TUndoKind : uint8_t {
    CellEdit = 1,
    RowInserted = 2, // rows Row..Row2
    RowsDeleted = 3,
    RowMoved = 4,
    ColumnInserted = 5,
    ColumnMoved = 7,
    HighlightChanged = 8,
    RedlineToggled = 9,
    Snapshot = 10,
    GroupStart = 11,
    GroupEnd = 12,
    // Only on the redo list: the column an undone insertion took away.
    ColumnRemoved = 13,
};

// One recorded step, in memory only.
struct TUndoItem
{
    TUndoKind Kind = TUndoKind::CellEdit;
    int Row = 0;
    int Row2 = 0;
    int Col = 0;
    int Col2 = 0;
    QString OldText;
    uint8_t OldHighlight = 0;
    // Cell edit of a date or numeric cell: the value as stored, which its
    // text may show rounded or not at all.
    bool HasOldValue = false;
    long double OldValue = 0;
    // Rows deleted: the rows as they were (every stored value, notes, highlights, redlines).
    std::shared_ptr<TRowBlock> DeletedRows;
    // Rows deleted: the deletion left the schedule empty and a blank row was added.
    bool AddedBlankRow = false;
    // Column removed: its definition, to insert it again at Col.
    std::shared_ptr<TColumnDef> RemovedColumn;
};

// The undo and redo history of one grid and the schedule bound to it. Undoing
// a step moves the step that takes the undo back onto the redo list, and redo
// moves it back again, with the same number of items, so the two alternate
// exactly. A new recorded change empties the redo list.
//
// It keeps one full copy of the schedule at most: taking a snapshot drops the
// older snapshot and everything recorded before it, and the redo list with it,
// so the two lists hold one snapshot item at most between them. Replaying that
// item exchanges the copy with the schedule, so the copy then holds what the
// opposite step puts back. A second copy exists only while the exchange runs.
//
// It also knows how far back the last save lies, so that undoing or redoing
// exactly to it, and only there, leaves the schedule unmodified.
class TUndoManger
{
public:
    TUndoManger();
    ~TUndoManger();

    // Clears the history when `schedule` is not the one it belongs to; the
    // schedule as it is now counts as saved when it is not modified.
    void FollowSchedule(const TSchedule *schedule);
    const TSchedule *Owner() const { return m_owner; }
    // Appends the item and empties the redo list, unless a step is being replayed.
    void Record(TUndoItem item);
    bool Empty() const { return m_items.empty(); }
    bool RedoEmpty() const { return m_redoItems.empty(); }
    void Clear();
    void ClearRedo() { m_redoItems.clear(); }
    std::vector<TUndoItem> &Items() { return m_items; }
    std::vector<TUndoItem> &RedoItems() { return m_redoItems; }
    // Removes and gives the newest item; the history must not be empty.
    TUndoItem Pop();
    void TakeSnapshot(const TSchedule &schedule, int currentCol, int currentRow);
    // The schedule becomes the copy and the copy what the schedule was; false without a copy.
    bool ExchangeSnapshot(TSchedule &schedule);
    bool Replaying() const { return m_replaying; }
    void SetReplaying(bool replaying) { m_replaying = replaying; }

    // The schedule was saved as it stands after the newest item.
    void MarkSaved();
    // A change that no item records was made: no undo leads back to the saved state.
    void ForgetSavedState() { m_savedReachable = false; }
    // The history stands exactly where the schedule was last saved.
    bool AtSavedState() const { return m_savedReachable && m_items.size() == m_savedDepth; }

private:
    const TSchedule *m_owner = nullptr;
    std::vector<TUndoItem> m_items;
    std::vector<TUndoItem> m_redoItems;
    std::unique_ptr<TSchedule> m_snapshot;
    bool m_replaying = false;
    // The saved state lies after the first m_savedDepth items, when it can still be reached.
    size_t m_savedDepth = 0;
    bool m_savedReachable = false;
};

} // namespace lm
