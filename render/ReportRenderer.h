#pragma once

#include "ReportDocument.h"
#include "TextMetrics.h"

#include <QHash>
#include <QRectF>

#include <memory>

class QPainter;
class QPrinter;

namespace lm {

// Draws the pages of a report file. The one drawing of a page serves the
// preview, the PDF and the printer.
class TReportRenderer
{
public:
    explicit TReportRenderer(const TReportDocument &document);
    ~TReportRenderer();

    // Draws `page` into `target` (the painter's coordinates), scaled to it.
    void DrawPage(QPainter &painter, const TReportPage &page, const QRectF &target);

private:
    const TTextMetrics &MetricsOf(const TReportFont &font);
    const QImage &PictureOf(int index);

    const TReportDocument &m_document;
    std::unique_ptr<TTextMetrics> m_metrics;
    TReportFont m_metricsFont;
    QHash<int, QImage> m_pictures;
};

// Writes the report file as a PDF through the PDF's ".LM$" file. False, with
// the reason in `error` and any former PDF left as it was, on failure.
bool RenderReportToPdf(const QString &rptPath, const QString &pdfPath, QString *error);

// Prints pages `fromPage` to `toPage` (from 1; a range past the end stops at
// the last page) on `printer`, whose copies and destination are set.
bool PrintReport(const TReportDocument &document, QPrinter &printer, int fromPage, int toPage, QString *error);

} // namespace lm
