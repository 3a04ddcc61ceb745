#pragma once

#include <QString>

namespace lm {

// Column letters as the grid shows them: A..Z, then AA, AB, …
QString ColumnLetters(int col);
// A cell reference: the column letters followed by the row number (A1).
QString CellReference(int col, int row);

} // namespace lm
