/*
 * Turns a report font into an unhinted Qt font sized in hundredths of a point, then measures and
 * wraps text with it, giving lengths in inches. The constructor builds m_font first and m_metrics
 * from it, so the two members must stay declared in that order. A family that is not installed is
 * replaced by an installed sans family.
 */
#include "TextMetrics.h"

#include <QFontDatabase>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace lm {

namespace {

constexpr double kSmallestSize = 1.0;
constexpr double kLargestSize = 200.0;

QFont ReportQFont(const TReportFont &font)
{
    QFont qfont(TTextMetrics::AvailableFamily(font.Name));
    // Sizes are clamped to 1–200 points and stored as whole units: 10.5 points becomes a pixel
    // size of 1050, which ReportedSize turns back into 10.5.
    const double size = std::clamp(font.Size, kSmallestSize, kLargestSize);
    qfont.setPixelSize(qRound(size * TTextMetrics::kUnitsPerInch / 72.0));
    qfont.setBold(font.Bold);
    qfont.setItalic(font.Italic);
    qfont.setHintingPreference(QFont::PreferNoHinting);
    qfont.setKerning(true);
    return qfont;
}

// The longest start of `word` that fits `width` units; at least one character.
qsizetype FittingLength(const QFontMetricsF &metrics, const QString &word, double width)
{
    // The first character is kept even when it alone is wider than `width`, so breaking a word
    // always makes progress.
    qsizetype length = 1;
    while (length < word.size() && metrics.horizontalAdvance(word.left(length + 1)) <= width)
        ++length;
    return length;
}

} // namespace

TTextMetrics::TTextMetrics(const TReportFont &font) : m_font(ReportQFont(font)), m_metrics(m_font)
{
}

QString TTextMetrics::AvailableFamily(const QString &name)
{
    // Choices are cached by the asked name for the life of the process.
    static QHash<QString, QString> chosen;
    const auto known = chosen.constFind(name);
    if (known != chosen.constEnd())
        return known.value();
    QString family = name;
    if (name.isEmpty() || !QFontDatabase::hasFamily(name)) {
        family = QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans"))
                     ? QStringLiteral("DejaVu Sans")
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }
    chosen.insert(name, family);
    return family;
}

double TTextMetrics::ReportedSize() const
{
    return m_font.pixelSize() * 72.0 / kUnitsPerInch;
}

double TTextMetrics::TextWidth(const QString &text) const
{
    return m_metrics.horizontalAdvance(text) / kUnitsPerInch;
}

double TTextMetrics::LineHeight() const
{
    return m_metrics.lineSpacing() / kUnitsPerInch;
}

double TTextMetrics::Ascent() const
{
    return m_metrics.ascent() / kUnitsPerInch;
}

QStringList TTextMetrics::WrapLines(const QString &text, double widthInches) const
{
    const double width = std::max(0.0, widthInches) * kUnitsPerInch;
    QStringList lines;
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    for (const QString &paragraph : plain.split(QLatin1Char('\n'))) {
        QString line;
        // Skipping empty parts collapses runs of blanks into one.
        for (QString word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (m_metrics.horizontalAdvance(joined) <= width) {
                line = joined;
                continue;
            }
            if (!line.isEmpty())
                lines.append(line);
            // With a width that fits four characters, "abcdefghij" gives the lines "abcd" and
            // "efgh" and leaves "ij" to start the next line.
            while (m_metrics.horizontalAdvance(word) > width && word.size() > 1) {
                const qsizetype length = FittingLength(m_metrics, word, width);
                lines.append(word.left(length));
                word.remove(0, length);
            }
            line = word;
        }
        // An empty paragraph still adds an empty line, so blank lines of the text are kept.
        lines.append(line);
    }
    return lines;
}

} // namespace lm
