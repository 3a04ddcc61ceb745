/*
 * Shared set-up for the edit model tests. MakeEditSchedule builds a five-column schedule and fills
 * its rows. Contents flattens a schedule into strings so whole schedules can be compared.
 * SignalLog records the model's signals, and EditModelTest owns a schedule and a model that Bind
 * joins, creating the columns before the model is given the schedule.
 */
#pragma once

#include "editor/ScheduleEditModel.h"
#include "schedule/Schedule.h"
#include "support/RecordingMessages.h"
#include "support/ScheduleRows.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace lm::test {

// A: Name (text 20), B: Amount (numeric 12.2, total), C: Date, D: Flag (check box),
// E: Code (text 8, read-only); rows typed straight into the schedule.
inline void MakeEditSchedule(TSchedule &s, const QList<QStringList> &rows)
{
    s.InsertColumnOfType(1, ctText, "Name", 20);
    s.InsertColumnOfType(2, ctNumeric, "Amount", 12);
    s.InsertColumnOfType(3, ctDate, "Date", 10);
    s.InsertColumnOfType(4, ctCheckBox, "Flag", 1);
    s.InsertColumnOfType(5, ctText, "Code", 8);
    for (const QStringList &cells : rows)
        AppendCells(s, cells);
    // Column 5 becomes read-only only after the rows are appended, and Modified is cleared last,
    // so a freshly built schedule counts as unchanged.
    s.SetColumnReadOnly(5, true);
    s.SetModified(false);
}

// Everything a user could see of a schedule, stored values exactly.
inline QStringList Contents(const TSchedule &s)
{
    QStringList out;
    // The list starts with the column and row counts, then gives each column's heading, type,
    // width and total to 17 significant digits, so a change to any of them alters the list.
    out << QString::number(s.ColCount()) << QString::number(s.RowCount());
    for (int col = 1; col <= s.ColCount(); ++col)
        out << s.ColumnHeading(col) + u'/' + QString::number(s.ColumnType(col)) + u'/'
                   + QString::number(s.Width(col)) + u'/' + QString::number(double(s.ColumnTotal(col)), 'g', 17);
    for (int row = 1; row <= s.RowCount(); ++row) {
        out << QString("%1|%2|%3").arg(s.IsRedlined(row)).arg(s.GetHighlight(row)).arg(s.GetNote(row));
        for (int col = 1; col <= s.ColCount(); ++col) {
            // Numeric cells are read through GetRawNumber and all other cells through
            // GetCellValue.
            const long double raw = s.ColumnType(col) == ctNumeric ? s.GetRawNumber(col, row)
                                                                   : s.GetCellValue(col, row);
            // Besides the text and the value narrowed to double, each cell adds the part that
            // narrowing lost, so long double values that share a double still compare as
            // different.
            out << s.GetCellText(col, row) + u'=' + QString::number(double(raw), 'g', 17)
                       + QString::number(double(raw - (long double)double(raw)), 'g', 5);
        }
    }
    return out;
}

// What the model told the grid, in order.
struct SignalLog
{
    // Each signal is appended or counted by a lambda bound to this log.
    explicit SignalLog(TScheduleEditModel &model)
    {
        QObject::connect(&model, &TScheduleEditModel::RowsChanged,
                         [this](int top, int bottom) { rows.push_back({top, bottom}); });
        QObject::connect(&model, &TScheduleEditModel::Reloaded, [this] { ++reloads; });
        QObject::connect(&model, &TScheduleEditModel::CellCommitted,
                         [this](int col, int row) { committed.push_back({col, row}); });
        QObject::connect(&model, &TScheduleEditModel::StatusChanged, [this] { ++statuses; });
        QObject::connect(&model, &TScheduleEditModel::CurrentCellChanged,
                         [this](int col, int row) { current.push_back({col, row}); });
    }

    // rows holds each RowsChanged range as top and bottom, while committed and current hold column
    // and row pairs.
    std::vector<std::pair<int, int>> rows;
    std::vector<std::pair<int, int>> committed;
    std::vector<std::pair<int, int>> current;
    int reloads = 0;
    int statuses = 0;
};

class EditModelTest : public ::testing::Test
{
protected:
    void Bind(const QList<QStringList> &rows)
    {
        MakeEditSchedule(schedule, rows);
        model.SetSchedule(&schedule);
    }

    // Members are destroyed in reverse order, so the model is destroyed before the schedule it was
    // given.
    RecordingMessages messages;
    TSchedule schedule;
    TScheduleEditModel model;
};

} // namespace lm::test
