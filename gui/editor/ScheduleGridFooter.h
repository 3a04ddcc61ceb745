#pragma once

#include <QWidget>

namespace lm {

class TScheduleGrid;

// The totals row under (or over) the grid: "T" over the row numbers and each
// column's total, in the grid's font, widths and horizontal scroll position.
class TScheduleGridFooter : public QWidget
{
    Q_OBJECT
public:
    explicit TScheduleGridFooter(TScheduleGrid *grid);

    QColor BackgroundColor() const { return m_background; }
    // The height that fits the grid's row height.
    int FittingHeight() const;

signals:
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    TScheduleGrid *m_grid;
    QColor m_background;
};

} // namespace lm
