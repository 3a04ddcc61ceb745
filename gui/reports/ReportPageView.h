#pragma once

#include "ReportRenderer.h"

#include <QWidget>

#include <memory>

namespace lm {

// One page of a report file drawn at a zoom: the widget is the page's size
// at that zoom, inside the preview's scroll area.
class TReportPageView : public QWidget
{
    Q_OBJECT
public:
    explicit TReportPageView(QWidget *parent = nullptr);
    ~TReportPageView() override;

    // The page to draw from `document` (which outlives the view's use of it);
    // nullptr shows nothing.
    void SetPage(const TReportDocument *document, const TReportPage &page);
    void Clear();
    bool HasPage() const { return m_document != nullptr; }
    const TReportPage &Page() const { return m_page; }

    // Screen pixels per inch of paper.
    void SetPixelsPerInch(double pixels);
    double PixelsPerInch() const { return m_pixelsPerInch; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void ResizeToPage();

    const TReportDocument *m_document = nullptr;
    TReportPage m_page;
    std::unique_ptr<TReportRenderer> m_renderer;
    double m_pixelsPerInch = 96;
};

} // namespace lm
