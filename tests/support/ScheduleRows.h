#pragma once

#include "schedule/Schedule.h"

#include <QStringList>

namespace lm::test {

// Appends a row and types the texts into its columns A, B, …; gives the row.
inline int AppendCells(TSchedule &schedule, const QStringList &cells)
{
    int row = 0;
    schedule.AppendRow(row);
    for (int c = 0; c < cells.size(); ++c)
        schedule.SetCellText(c + 1, row, cells[c]);
    return row;
}

} // namespace lm::test
