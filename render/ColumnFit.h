#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace lm {

// A column as the page lays it out: its tab's width in inches.
struct TPrintColumn
{
    int Column = 0; // schedule column
    double Width = 0;
    int Justification = 0;
    bool Separator = false;
};

// Width of a column's tab: the display width scaled to the font, plus the
// room between two columns.
double TabWidthInches(double fontSize, int displayWidthPixels);

// The passes a row of columns needs across the page. The first pass holds the
// columns that fit from the left; each further pass repeats the first column
// of the first pass and goes on with the columns not printed yet. Every pass
// prints at least one new column, so the passes always end: a column wider
// than the page gets the page width (its texts are cut), and a column that
// does not fit beside the repeated one is printed without it.
std::vector<std::vector<TPrintColumn>> PlanPasses(const std::vector<TPrintColumn> &columns, double pageWidth);

// The lines of a one-line heading in a column `width` wide: split at the last
// blank of the part that fits, else where the width ends, and the rest again
// the same way; at most `maxLines`, the last one keeping what is left.
QStringList SplitHeading(const QString &heading, double width, int maxLines,
                         const std::function<double(const QString &)> &textWidth);

// The longest start of `text` that `width` holds.
QString FitText(const QString &text, double width, const std::function<double(const QString &)> &textWidth);

} // namespace lm
