/*
 * Keeps the undo history's bookkeeping. It records items, cuts the history back whenever a new
 * full snapshot is taken, swaps the one stored copy with the schedule on replay, and tracks where
 * the last save lies. While a step is replayed, recording and snapshots are both ignored, so
 * replay cannot add to the history.
 */
#include "editor/UndoManager.h"

#include "schedule/Schedule.h"

#include <algorithm>

namespace lm {

TUndoManger::TUndoManger() = default;
TUndoManger::~TUndoManger() = default;

void TUndoManger::FollowSchedule(const TSchedule *schedule)
{
    // Following the same schedule again keeps its history. A new schedule starts with an empty
    // history, so an unmodified one is at its saved state at depth 0.
    if (schedule == m_owner)
        return;
    Clear();
    m_owner = schedule;
    m_savedReachable = schedule && !schedule->Modified();
}

void TUndoManger::Record(TUndoItem item)
{
    if (m_replaying)
        return;
    // Undone past the save point and now going another way: the saved state is gone.
    if (m_items.size() < m_savedDepth)
        m_savedReachable = false;
    m_items.push_back(std::move(item));
    m_redoItems.clear();
}

void TUndoManger::Clear()
{
    m_items.clear();
    m_redoItems.clear();
    m_snapshot.reset();
    m_savedDepth = 0;
    m_savedReachable = false;
}

TUndoItem TUndoManger::Pop()
{
    TUndoItem item = std::move(m_items.back());
    m_items.pop_back();
    return item;
}

void TUndoManger::TakeSnapshot(const TSchedule &schedule, int currentCol, int currentRow)
{
    if (m_replaying)
        return;
    // At most one older snapshot item exists. It and everything before it are erased, and the save
    // depth shifts down by the number erased. Example: items [A, Snap, B] saved at depth 3 lose 2
    // items and keep depth 1. A save point inside the erased part can no longer be reached.
    const auto older = std::find_if(m_items.begin(), m_items.end(),
                                    [](const TUndoItem &item) { return item.Kind == TUndoKind::Snapshot; });
    if (older != m_items.end()) {
        const size_t dropped = size_t(older - m_items.begin()) + 1;
        m_items.erase(m_items.begin(), older + 1);
        if (m_savedDepth >= dropped)
            m_savedDepth -= dropped;
        else
            m_savedReachable = false;
    }
    TUndoItem item;
    item.Kind = TUndoKind::Snapshot;
    item.Col = currentCol;
    item.Row = currentRow;
    Record(std::move(item));
    // The copy is taken after the item is recorded, and it is reused across snapshots.
    if (!m_snapshot)
        m_snapshot = std::make_unique<TSchedule>();
    m_snapshot->CopyExactFrom(schedule);
}

bool TUndoManger::ExchangeSnapshot(TSchedule &schedule)
{
    if (!m_snapshot)
        return false;
    // The schedule's present state is kept before it is overwritten, so the copy then holds what
    // the opposite step restores.
    auto current = std::make_unique<TSchedule>();
    current->CopyExactFrom(schedule);
    schedule.CopyExactFrom(*m_snapshot);
    m_snapshot = std::move(current);
    return true;
}

void TUndoManger::MarkSaved()
{
    // The save lies after the current items; later undo or redo reaches it only at this depth.
    m_savedDepth = m_items.size();
    m_savedReachable = true;
}

} // namespace lm
