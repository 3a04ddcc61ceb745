#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace lm {

class TSchedule;
struct TRowBlock;

enum class TUndoKind : uint8_t {
    CellEdit = 1,
    RowInserted = 2,
    RowsDeleted = 3,
    RowMoved = 4,
    ColumnInserted = 5,
    ColumnMoved = 7,
    HighlightChanged = 8,
    RedlineToggled = 9,
    Snapshot = 10,
    GroupStart = 11,
    GroupEnd = 12,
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
};

// The undo history of one grid and the schedule bound to it. It keeps one full
// copy of the schedule at most: taking a snapshot drops the older snapshot and
// everything recorded before it. It also knows how far back the last save
// lies, so that undoing exactly to it, and only there, leaves the schedule
// unmodified.
class TUndoManger
{
public:
    TUndoManger();
    ~TUndoManger();

    // Clears the history when `schedule` is not the one it belongs to; the
    // schedule as it is now counts as saved when it is not modified.
    void FollowSchedule(const TSchedule *schedule);
    const TSchedule *Owner() const { return m_owner; }
    // Appends the item, unless an undo is being replayed.
    void Record(TUndoItem item);
    bool Empty() const { return m_items.empty(); }
    void Clear();
    std::vector<TUndoItem> &Items() { return m_items; }
    // Removes and gives the newest item; the history must not be empty.
    TUndoItem Pop();
    TSchedule *SnapshotSchedule() { return m_snapshot.get(); }
    void TakeSnapshot(const TSchedule &schedule, int currentCol, int currentRow);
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
    std::unique_ptr<TSchedule> m_snapshot;
    bool m_replaying = false;
    // The saved state lies after the first m_savedDepth items, when it can still be reached.
    size_t m_savedDepth = 0;
    bool m_savedReachable = false;
};

} // namespace lm
