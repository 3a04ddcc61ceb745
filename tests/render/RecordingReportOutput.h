/*
 * Implements IReportOutput for tests by appending one string per drawing operation to the public
 * operations list, so a test can compare what the report printer drew with expected strings. The
 * font set through SetFont drives the metrics: TextWidth and LineHeight use its size, and
 * ReportedFontSize passes that size through the replaceable reportedSize function. NewPage counts
 * the pages, and BeginDocument keeps the page setup for PageSetup to return.
 */
#pragma once

#include "ReportOutput.h"

#include <QStringList>
#include <functional>

namespace lm::test {

// Records what the report printer draws, one text per operation, with simple
// metrics: a character is 0.006 inch per point wide and a line 1.2 times the
// font size high. Tests change the metrics and the size the font reports.
class RecordingReportOutput : public IReportOutput
{
public:
    QStringList operations;
    // Counts every SetFont call, even one that sets the same font again.
    int fontChanges = 0;
    // Scales the font size into a line height: 10 points give 10 × 1.2 / 72, about 0.167 inch.
    double lineHeightFactor = 1.2;
    // Reports the size asked for unless a test replaces it, so the reported size can differ from
    // the asked one.
    std::function<double(double asked)> reportedSize = [](double asked) { return asked; };
    bool ended = false;
    bool abandoned = false;
    // The printer drops its output when the report ends: this list gets the
    // operations then.
    QStringList *keepOperations = nullptr;

    // Copying here lets a test see the operations after the printer has destroyed this output.
    ~RecordingReportOutput() override
    {
        if (keepOperations)
            *keepOperations = operations;
    }

    void BeginDocument(const TPageSetup &setup) override
    {
        m_setup = setup;
        operations << QStringLiteral("document %1").arg(setup.Landscape ? "landscape" : "portrait");
    }
    TPageSetup PageSetup() const override { return m_setup; }
    void NewPage() override
    {
        ++m_pages;
        operations << QStringLiteral("page %1").arg(m_pages);
    }
    int PageCount() const override { return m_pages; }
    void SetFont(const TReportFont &font) override
    {
        m_font = font;
        ++fontChanges;
    }
    TReportFont Font() const override { return m_font; }
    double ReportedFontSize() const override { return reportedSize(m_font.Size); }
    // Ten characters at 10 points measure 10 × 10 × 0.006 = 0.6 inch.
    double TextWidth(const QString &text) const override { return text.size() * m_font.Size * 0.006; }
    double LineHeight() const override { return m_font.Size * lineHeightFactor / 72; }
    void Text(double x, double y, const QString &text, TTextAlign align) override
    {
        // Anything other than Left or Right is recorded as centre.
        const char *how = align == TTextAlign::Left ? "left" : align == TTextAlign::Right ? "right" : "centre";
        // Fields are x and y with two decimals, the alignment, and the size with a b suffix when
        // bold, then the text; TextsOf depends on this order.
        operations << QStringLiteral("text %1 %2 %3 %4%5 %6")
                          .arg(x, 0, 'f', 2)
                          .arg(y, 0, 'f', 2)
                          .arg(how)
                          .arg(m_font.Size)
                          .arg(m_font.Bold ? "b" : "")
                          .arg(text);
    }
    double MemoText(double left, double right, double y, const QString &text) override
    {
        operations << QStringLiteral("memo %1 %2 %3 %4").arg(left, 0, 'f', 2).arg(right, 0, 'f', 2).arg(y, 0, 'f', 2).arg(text);
        // Always one line high, whatever the text or the width between left and right.
        return LineHeight();
    }
    void Line(double x1, double y1, double x2, double y2, double) override
    {
        operations << QStringLiteral("line %1 %2 %3 %4").arg(x1, 0, 'f', 2).arg(y1, 0, 'f', 2).arg(x2, 0, 'f', 2).arg(y2, 0, 'f', 2);
    }
    void Shade(double left, double top, double right, double bottom, QRgb colour, int percent) override
    {
        // The colour loses its alpha byte and is printed as six zero-padded hex digits, so
        // qRgb(255, 255, 0) appears as ffff00.
        operations << QStringLiteral("shade %1 %2 %3 %4 %5 %6")
                          .arg(left, 0, 'f', 2)
                          .arg(top, 0, 'f', 2)
                          .arg(right, 0, 'f', 2)
                          .arg(bottom, 0, 'f', 2)
                          .arg(colour & 0xFFFFFF, 6, 16, QChar(u'0'))
                          .arg(percent);
    }
    void Picture(double left, double top, double width, double height, const QImage &) override
    {
        operations << QStringLiteral("picture %1 %2 %3 %4").arg(left).arg(top).arg(width).arg(height);
    }
    void SetPageTotal(const QString &name, int value) override { operations << QStringLiteral("total %1 %2").arg(name).arg(value); }
    bool EndDocument() override
    {
        ended = true;
        operations << QStringLiteral("end");
        // Never fails, and ErrorText is always empty.
        return true;
    }
    // Only sets the flag; no operation is recorded.
    void Abandon() override { abandoned = true; }
    QString ErrorText() const override { return QString(); }

    // The texts drawn, without their positions.
    QStringList Texts() const { return TextsOf(operations); }
    // section(' ', 5) takes the sixth field onward, so a text holding spaces stays whole while the
    // position and font fields are dropped.
    static QStringList TextsOf(const QStringList &operations)
    {
        QStringList texts;
        for (const QString &op : operations)
            if (op.startsWith(QLatin1String("text ")))
                texts << op.section(u' ', 5);
        return texts;
    }

private:
    TPageSetup m_setup;
    TReportFont m_font;
    int m_pages = 0;
};

} // namespace lm::test
