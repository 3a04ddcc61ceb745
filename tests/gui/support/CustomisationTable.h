#pragma once

#include "schedule/Schedule.h"
#include "shell/Customization.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

namespace lm::test {

// A customisation table of the state: control name in column 2, then hint,
// caption, default and the enabled and visible marks in their columns.
inline void WriteCustomisation(const QString &path, const std::vector<QStringList> &rows)
{
    TSchedule table;
    for (int column = 1; column <= TCustomization::kVisible; ++column)
        ASSERT_TRUE(table.InsertColumnOfType(column, ctText, QStringLiteral("C%1").arg(column), 30));
    for (const QStringList &cells : rows) {
        int row = 0;
        ASSERT_TRUE(table.AppendRow(row));
        for (int column = 1; column <= cells.size(); ++column)
            table.SetCellText(column, row, cells[column - 1]);
    }
    ASSERT_TRUE(table.SaveToFile(path));
}

} // namespace lm::test
