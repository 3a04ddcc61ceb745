/*
 * Printing layout helpers: a tab width in inches, the split of a row of columns into passes across
 * the page, and cutting or wrapping text to a width measured by a function the caller passes.
 */
#include "ColumnFit.h"

#include <algorithm>

namespace lm {

namespace {

// Widths are sums of inches: a column that fits exactly must not be refused
// for the last bit of a double.
constexpr double kTolerance = 1e-9;

} // namespace

double TabWidthInches(double fontSize, int displayWidthPixels)
{
    // At 96 pixels per inch, scaled by font size over 8, plus 0.13: font 8 at 96 pixels gives
    // 1.13; negative widths count as 0.
    return fontSize * (std::max(0, displayWidthPixels) / 96.0) / 8 + 0.13;
}

std::vector<std::vector<TPrintColumn>> PlanPasses(const std::vector<TPrintColumn> &columns, double pageWidth)
{
    std::vector<std::vector<TPrintColumn>> passes;
    size_t next = 0;
    while (next < columns.size()) {
        std::vector<TPrintColumn> pass;
        double used = 0;
        // Widths 2, 3, 4 on a page of 6: pass one is [2, 3]; pass two repeats the 2, as 2 + 4
        // fits, then takes the 4.
        if (!passes.empty()) {
            const TPrintColumn &repeated = passes.front().front();
            if (repeated.Width + columns[next].Width <= pageWidth + kTolerance) {
                pass.push_back(repeated);
                used = repeated.Width;
            }
        }
        TPrintColumn first = columns[next++];
        first.Width = std::min(first.Width, std::max(0.0, pageWidth - used));
        pass.push_back(first);
        used += first.Width;
        while (next < columns.size() && used + columns[next].Width <= pageWidth + kTolerance) {
            used += columns[next].Width;
            pass.push_back(columns[next++]);
        }
        passes.push_back(pass);
    }
    return passes;
}

QString FitText(const QString &text, double width, const std::function<double(const QString &)> &textWidth)
{
    if (textWidth(text) <= width + kTolerance)
        return text;
    // The whole text is too wide, so the answer is shorter; the middle rounds up so low always
    // moves.
    qsizetype low = 0;
    qsizetype high = text.size() - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (textWidth(text.left(middle)) <= width + kTolerance)
            low = middle;
        else
            high = middle - 1;
    }
    return text.left(low);
}

QStringList SplitHeading(const QString &heading, double width, int maxLines,
                         const std::function<double(const QString &)> &textWidth)
{
    QStringList lines;
    QString rest = heading.trimmed();
    while (!rest.isEmpty()) {
        // The last allowed line keeps all that is left: with maxLines 2, the second line is the
        // rest.
        if (lines.size() + 1 >= maxLines || textWidth(rest) <= width + kTolerance) {
            lines << rest;
            break;
        }
        QString part = FitText(rest, width, textWidth);
        if (part.isEmpty())
            part = rest.left(1);
        qsizetype cut = part.lastIndexOf(u' ');
        // A blank right after the fitting part breaks there, keeping the whole part.
        if (rest.size() > part.size() && rest[part.size()] == u' ')
            cut = part.size();
        if (cut > 0) {
            lines << rest.left(cut).trimmed();
            rest = rest.mid(cut + 1).trimmed();
        } else {
            lines << part;
            rest = rest.mid(part.size()).trimmed();
        }
    }
    return lines;
}

} // namespace lm
