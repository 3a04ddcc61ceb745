/*
 * Draws the pages of a stored report document with QPainter, either into a PDF file or onto a
 * printer. Each page is a list of drawing operations positioned in inches. DrawPage scales those
 * operations into a target rectangle, taking fonts from one cached text-metrics object and
 * pictures from a cache kept per renderer. RenderReportToPdf writes into TTempFile's scratch file
 * and commits it only when every page was read and drawn and the file was synced. PrintReport
 * prints a one-based range of pages. Both give each page the layout of its own size before
 * starting it, so portrait and landscape pages can mix.
 */
#include "ReportRenderer.h"

#include "common/FileUtils.h"
#include "common/TempFile.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace lm {

namespace {

constexpr double kUnits = TTextMetrics::kUnitsPerInch;
constexpr int kPdfResolution = 1200;

bool SameFont(const TReportFont &a, const TReportFont &b)
{
    // Colour is left out of the comparison: it is set per operation with the pen, so texts that
    // differ only in colour share one metrics object.
    return a.Name == b.Name && a.Size == b.Size && a.Bold == b.Bold && a.Italic == b.Italic;
}

// `percent` of the colour over white.
QColor ShadeColour(QRgb colour, int percent)
{
    // With 10 percent, black over white gives 255 - 255 * 10 / 100 = 230 in integer arithmetic.
    // 100 percent gives the colour itself and 0 percent gives white.
    auto over = [percent](int component) { return 255 - (255 - component) * percent / 100; };
    return QColor(over(qRed(colour)), over(qGreen(colour)), over(qBlue(colour)));
}

QPageLayout LayoutOf(const TReportPage &page)
{
    // A page wider than tall is landscape. QPageSize gets the size in portrait form and the
    // orientation is set separately, so an 11 x 8.5 page becomes an 8.5 x 11 page turned to
    // landscape, with no margins.
    const bool landscape = page.WidthInches > page.HeightInches;
    const QSizeF portrait = landscape ? QSizeF(page.HeightInches, page.WidthInches)
                                      : QSizeF(page.WidthInches, page.HeightInches);
    return QPageLayout(QPageSize(portrait, QPageSize::Inch, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

} // namespace

TReportRenderer::TReportRenderer(const TReportDocument &document) : m_document(document)
{
}

TReportRenderer::~TReportRenderer() = default;

const TTextMetrics &TReportRenderer::MetricsOf(const TReportFont &font)
{
    // Only the last font's metrics are kept. Runs of operations in one font reuse them, and a
    // reference returned earlier lasts only until a different font is asked for.
    if (!m_metrics || !SameFont(font, m_metricsFont)) {
        m_metrics = std::make_unique<TTextMetrics>(font);
        m_metricsFont = font;
    }
    return *m_metrics;
}

const QImage &TReportRenderer::PictureOf(int index)
{
    auto found = m_pictures.find(index);
    // Each picture is read from the document once and kept. A null image is cached as well, so a
    // missing picture is not read again.
    if (found == m_pictures.end())
        found = m_pictures.insert(index, m_document.Picture(index));
    return found.value();
}

void TReportRenderer::DrawPage(QPainter &painter, const TReportPage &page, const QRectF &target)
{
    painter.save();
    painter.translate(target.topLeft());
    // Maps page units, kUnits per inch, onto the target. For a PDF at 1200 dpi, the target width
    // is WidthInches * 1200, so the scale is 1200 / kUnits.
    painter.scale(target.width() / (page.WidthInches * kUnits), target.height() / (page.HeightInches * kUnits));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const TReportOp &op : page.Ops) {
        switch (op.Kind) {
        case TReportOpKind::Text: {
            const TTextMetrics &metrics = MetricsOf(op.Font);
            double x = op.X1 * kUnits;
            // X1 is the anchor point: centred text moves left by half its width, and right-aligned
            // text by its whole width.
            if (op.Align == TTextAlign::Center)
                x -= metrics.TextWidth(op.Text) * kUnits / 2;
            else if (op.Align == TTextAlign::Right)
                x -= metrics.TextWidth(op.Text) * kUnits;
            painter.setFont(metrics.DrawingFont());
            painter.setPen(QColor(op.Font.Colour));
            // Y1 is the top of the text, and adding the ascent gives the baseline that drawText
            // expects.
            painter.drawText(QPointF(x, (op.Y1 + metrics.Ascent()) * kUnits), op.Text);
            break;
        }
        case TReportOpKind::Memo: {
            const TTextMetrics &metrics = MetricsOf(op.Font);
            painter.setFont(metrics.DrawingFont());
            painter.setPen(QColor(op.Font.Colour));
            double y = op.Y1 + metrics.Ascent();
            // The memo is wrapped to the width between X1 and X2, and each line goes one line
            // height below the one before.
            for (const QString &line : metrics.WrapLines(op.Text, op.X2 - op.X1)) {
                painter.drawText(QPointF(op.X1 * kUnits, y * kUnits), line);
                y += metrics.LineHeight();
            }
            break;
        }
        case TReportOpKind::Line:
            // The width is given in points and converted to inches by dividing by 72.
            painter.setPen(QPen(Qt::black, op.WidthPoints * kUnits / 72.0, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(op.X1 * kUnits, op.Y1 * kUnits), QPointF(op.X2 * kUnits, op.Y2 * kUnits));
            break;
        case TReportOpKind::Shade:
            painter.fillRect(QRectF(QPointF(op.X1 * kUnits, op.Y1 * kUnits), QPointF(op.X2 * kUnits, op.Y2 * kUnits)),
                             ShadeColour(op.Colour, op.Percent));
            break;
        case TReportOpKind::Picture: {
            const QImage &image = PictureOf(op.PictureIndex);
            if (!image.isNull())
                painter.drawImage(
                    QRectF(QPointF(op.X1 * kUnits, op.Y1 * kUnits), QPointF(op.X2 * kUnits, op.Y2 * kUnits)), image);
            break;
        }
        }
    }
    painter.restore();
}

bool RenderReportToPdf(const QString &rptPath, const QString &pdfPath, QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    TReportDocument document;
    if (!document.Open(rptPath))
        return fail(document.ErrorText());
    // An empty report fails before the destination is touched. The first page is read up front
    // because its layout has to be given to the writer before painting begins.
    if (document.PageCount() == 0)
        return fail(QStringLiteral("The report file %1 has no pages.").arg(rptPath));
    TReportPage page;
    if (!document.ReadPage(0, page))
        return fail(document.ErrorText());

    TTempFile temp(pdfPath);
    QFile file(temp.ScratchPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(QStringLiteral("The PDF file %1 could not be written: %2").arg(pdfPath, FileErrorText(file)));
    bool drawn = true;
    {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setCreator(QStringLiteral("Levymarch"));
        writer.setTitle(QFileInfo(pdfPath).completeBaseName());
        writer.setPageLayout(LayoutOf(page));
        QPainter painter;
        drawn = painter.begin(&writer);
        TReportRenderer renderer(document);
        for (int index = 0; drawn && index < document.PageCount(); ++index) {
            if (index > 0) {
                drawn = document.ReadPage(index, page);
                if (!drawn)
                    break;
                writer.setPageLayout(LayoutOf(page));
                writer.newPage();
            }
            renderer.DrawPage(painter, page,
                              QRectF(0, 0, page.WidthInches * kPdfResolution, page.HeightInches * kPdfResolution));
        }
        // The painter is ended only when begin succeeded.
        if (painter.isActive())
            painter.end();
    }
    // A page read error is captured here so that, on failure, it is reported in preference to the
    // generic write message.
    const QString readError = document.ErrorText();
    const bool synced = drawn && SyncToDisk(file);
    file.close();
    if (!drawn || !synced || !temp.Commit(false)) {
        QFile::remove(temp.Path());
        if (!readError.isEmpty())
            return fail(readError);
        return fail(QStringLiteral("The PDF file %1 could not be written.").arg(pdfPath));
    }
    return true;
}

bool PrintReport(const TReportDocument &document, QPrinter &printer, int fromPage, int toPage, QString *error)
{
    // fromPage and toPage are one-based and inclusive, and they are clamped to the document. For
    // example, 0 to 99 on a 5-page report prints pages 1 to 5, and an empty range fails.
    const int first = std::max(fromPage, 1);
    const int last = std::min(toPage, document.PageCount());
    TReportPage page;
    if (first > last || !document.ReadPage(first - 1, page)) {
        if (error)
            *error = first > last ? QStringLiteral("The report has no pages to print.") : document.ErrorText();
        return false;
    }
    // With full-page mode, painting is relative to the paper rather than the printable area, and
    // each page is drawn over the whole paper in device pixels.
    printer.setFullPage(true);
    printer.setPageLayout(LayoutOf(page));
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("The printer could not be started.");
        return false;
    }
    TReportRenderer renderer(document);
    for (int number = first; number <= last; ++number) {
        if (number > first) {
            // A read failure midway ends the painter and reports the document's error; pages
            // already started stay with the printer.
            if (!document.ReadPage(number - 1, page)) {
                painter.end();
                if (error)
                    *error = document.ErrorText();
                return false;
            }
            printer.setPageLayout(LayoutOf(page));
            printer.newPage();
        }
        const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
        renderer.DrawPage(painter, page, QRectF(QPointF(0, 0), paper.size()));
    }
    painter.end();
    return true;
}

} // namespace lm
