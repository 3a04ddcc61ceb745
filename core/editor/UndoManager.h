#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace lm {

class TSchedule;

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
    // Rows deleted: the rows as they were (every stored value, notes, highlights, redlines).
    std::shared_ptr<TSchedule> DeletedRows;
};

// The undo history of one grid and the schedule bound to it. It keeps one full
// copy of the schedule at most: taking a snapshot drops the older snapshot and
// everything recorded before it.
class TUndoManger
{
public:
    TUndoManger();
    ~TUndoManger();

    // Clears the history when `schedule` is not the one it belongs to.
    void FollowSchedule(const TSchedule *schedule);
    void Record(TUndoItem item);
    bool Empty() const { return m_items.empty(); }
    void Clear();
    std::vector<TUndoItem> &Items() { return m_items; }
    TSchedule *SnapshotSchedule() { return m_snapshot.get(); }
    void TakeSnapshot(const TSchedule &schedule, int currentCol, int currentRow);
    bool Replaying() const { return m_replaying; }
    void SetReplaying(bool replaying) { m_replaying = replaying; }

private:
    const TSchedule *m_owner = nullptr;
    std::vector<TUndoItem> m_items;
    std::unique_ptr<TSchedule> m_snapshot;
    bool m_replaying = false;
};

} // namespace lm
