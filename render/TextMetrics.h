#pragma once

#include "ReportOutput.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

namespace lm {

// Text measured for report pages. The report file's writer lays text out with
// these metrics and the renderer draws with the very same font, so a text that
// fitted when laid out fits when drawn, whatever the target's resolution.
// Fonts are sized in device units of kUnitsPerInch (1 point = 100 units) and
// unhinted, so sizes are exact to a hundredth of a point.
class TTextMetrics
{
public:
    static constexpr double kUnitsPerInch = 7200.0;

    explicit TTextMetrics(const TReportFont &font);

    // The font to draw with on a painter whose user space is kUnitsPerInch per inch.
    const QFont &DrawingFont() const { return m_font; }
    // The size the font draws with: the asked size to a hundredth of a point,
    // within what a report can use.
    double ReportedSize() const;

    // In inches.
    double TextWidth(const QString &text) const;
    double LineHeight() const;
    double Ascent() const;

    // The lines of `text` wrapped into `widthInches`: at blanks where possible,
    // a word wider than the width broken where it stops fitting; line breaks
    // of the text are kept.
    QStringList WrapLines(const QString &text, double widthInches) const;

    // The family drawn for `name`: the font itself when installed, else an
    // installed sans font.
    static QString AvailableFamily(const QString &name);

private:
    QFont m_font;
    QFontMetricsF m_metrics;
};

} // namespace lm
