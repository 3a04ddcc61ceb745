/*
 * Draws one report page in a widget sized to that page at the current pixels per inch. A renderer
 * is made when the document changes and is reused while pages of the same document are shown.
 */
#include "reports/ReportPageView.h"

#include <QPainter>

namespace lm {

TReportPageView::TReportPageView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    ResizeToPage();
}

TReportPageView::~TReportPageView() = default;

void TReportPageView::SetPage(const TReportDocument *document, const TReportPage &page)
{
    if (document != m_document)
        m_renderer = document ? std::make_unique<TReportRenderer>(*document) : nullptr;
    m_document = document;
    m_page = page;
    ResizeToPage();
    update();
}

void TReportPageView::Clear()
{
    SetPage(nullptr, TReportPage());
}

void TReportPageView::SetPixelsPerInch(double pixels)
{
    m_pixelsPerInch = pixels;
    ResizeToPage();
    update();
}

void TReportPageView::ResizeToPage()
{
    // For example, an 8.5 by 11 inch page at 96 pixels per inch gives 816 by 1056 pixels; qMax
    // keeps an empty page at least 1 by 1.
    resize(qMax(1, qRound(m_page.WidthInches * m_pixelsPerInch)), qMax(1, qRound(m_page.HeightInches * m_pixelsPerInch)));
}

void TReportPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_document ? Qt::white : palette().color(QPalette::Window));
    if (m_renderer)
        m_renderer->DrawPage(painter, m_page, QRectF(rect()));
}

} // namespace lm
