/*
 * Converts 1-based column numbers into grid letters and cell references: 28 gives AB and, with row
 * 5, AB5, while 0 or below gives an empty string.
 */
#include "editor/GridLetters.h"

namespace lm {

QString ColumnLetters(int col)
{
    QString letters;
    for (int n = col; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

QString CellReference(int col, int row)
{
    return ColumnLetters(col) + QString::number(row);
}

} // namespace lm
