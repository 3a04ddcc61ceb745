#pragma once

#include <QImage>
#include <QRgb>
#include <QString>

namespace lm {

enum class TTextAlign { Left, Center, Right };

enum class TPaperSize { Letter, Legal };

// Page size in inches before orientation.
struct TPageSetup
{
    TPaperSize Paper = TPaperSize::Letter;
    bool Landscape = false;
    double WidthInches() const;
    double HeightInches() const;
};

struct TReportFont
{
    QString Name = QStringLiteral("Arial");
    double Size = 10; // points
    bool Bold = false;
    bool Italic = false;
    QRgb Colour = qRgb(0, 0, 0);
};

// Where the report printer draws its pages: the report file or plain text.
// Positions are inches from the page's top-left edge; y is the top of a
// line of text. Page-total placeholders are "{TotPagesN}" texts inside a
// text; they are replaced by the value given to SetPageTotal when the
// document ends, so a footer can show "Page 3 of 12" before 12 is known.
class IReportOutput
{
public:
    virtual ~IReportOutput() = default;

    virtual void BeginDocument(const TPageSetup &setup) = 0;
    virtual TPageSetup PageSetup() const = 0;
    virtual void NewPage() = 0;
    virtual int PageCount() const = 0;

    // The font of the following texts. A font that cannot be had at the
    // asked size reports the size it would draw with (ReportedFontSize), so
    // the printer can step the size down until both agree.
    virtual void SetFont(const TReportFont &font) = 0;
    virtual TReportFont Font() const = 0;
    virtual double ReportedFontSize() const = 0;

    // Metrics of the current font, in inches. Every layout decision is taken
    // from these, so the report file and the text output lay out alike.
    virtual double TextWidth(const QString &text) const = 0;
    virtual double LineHeight() const = 0;

    // One line of text; x is its left edge, centre or right edge by `align`.
    virtual void Text(double x, double y, const QString &text, TTextAlign align) = 0;
    // Text wrapped between left and right from y; gives the height it took.
    virtual double MemoText(double left, double right, double y, const QString &text) = 0;
    virtual void Line(double x1, double y1, double x2, double y2, double widthPoints) = 0;
    // A filled rectangle: `percent` of `colour` over white (shading of rows
    // and blocks).
    virtual void Shade(double left, double top, double right, double bottom, QRgb colour, int percent) = 0;
    virtual void Picture(double left, double top, double width, double height, const QImage &image) = 0;

    // The placeholder text of page total `name` and its value once known.
    static QString PageTotalPlaceholder(const QString &name) { return QLatin1Char('{') + name + QLatin1Char('}'); }
    virtual void SetPageTotal(const QString &name, int value) = 0;

    // Finishes the document: placeholders resolved, the file committed.
    // False (with the reason in ErrorText) when it could not be written.
    virtual bool EndDocument() = 0;
    // Drops the document; the target file is left as it was.
    virtual void Abandon() = 0;
    virtual QString ErrorText() const = 0;
};

} // namespace lm
