#pragma once

#include "ReportOutput.h"

#include <QStringList>
#include <vector>

namespace lm {

// The report as plain text for a line printer or a text file: 17 characters
// and 6 lines per inch, so every text lands on a character cell. Lines end in
// CR LF and are Windows-1252; each page after the first begins with a form
// feed, which every line printer and text viewer takes as a page break (blank
// lines would depend on the printer's page length). Pictures, shading and
// vertical lines have no text form and are left out; a horizontal line becomes
// "-" in the blank cells of its row.
class TTextReportOutput : public IReportOutput
{
public:
    static constexpr double kCharsPerInch = 17;
    static constexpr double kLinesPerInch = 6;

    explicit TTextReportOutput(const QString &path);

    void BeginDocument(const TPageSetup &setup) override;
    TPageSetup PageSetup() const override { return m_setup; }
    void NewPage() override;
    int PageCount() const override { return int(m_pages.size()); }

    void SetFont(const TReportFont &font) override { m_font = font; }
    TReportFont Font() const override { return m_font; }
    double ReportedFontSize() const override { return m_font.Size; }

    double TextWidth(const QString &text) const override;
    double LineHeight() const override;

    void Text(double x, double y, const QString &text, TTextAlign align) override;
    double MemoText(double left, double right, double y, const QString &text) override;
    void Line(double x1, double y1, double x2, double y2, double widthPoints) override;
    void Shade(double left, double top, double right, double bottom, QRgb colour, int percent) override;
    void Picture(double left, double top, double width, double height, const QImage &image) override;

    void SetPageTotal(const QString &name, int value) override;
    bool EndDocument() override;
    void Abandon() override;
    QString ErrorText() const override { return m_error; }

    // The pages as laid out so far, placeholders resolved with the totals known
    // now; one string per line, without trailing blanks.
    std::vector<QStringList> Pages() const;

private:
    struct TPlacedText
    {
        int Row = 0;
        int Column = 0;
        QString Text;
        TTextAlign Align = TTextAlign::Left;
    };
    struct TRule
    {
        int Row = 0;
        int First = 0;
        int Last = 0; // exclusive
    };
    struct TPage
    {
        std::vector<TPlacedText> Texts;
        std::vector<TRule> Rules;
    };

    int RowOf(double y) const;
    int ColumnOf(double x) const;
    QString Resolved(const QString &text) const;
    QStringList Render(const TPage &page) const;
    TPage &CurrentPage();

    QString m_path;
    TPageSetup m_setup;
    TReportFont m_font;
    std::vector<TPage> m_pages;
    std::vector<std::pair<QString, int>> m_totals;
    int m_columns = 0;
    int m_rows = 0;
    QString m_error;
};

} // namespace lm
