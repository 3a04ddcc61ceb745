/*
 * Paints the grid's totals row, reading everything from the grid on each paint: the row-number
 * width, the left column, the column widths, the colours, the font and the model's footer texts.
 * It lays them out with the same one-pixel lines as the grid, so the totals line up with the
 * columns above. A double click is passed on as a signal.
 */
#include "editor/ScheduleGridFooter.h"

#include "editor/ScheduleGrid.h"

#include <QPainter>

namespace lm {

TScheduleGridFooter::TScheduleGridFooter(TScheduleGrid *grid)
    : QWidget(grid)
    , m_grid(grid)
    , m_background(255, 255, 225) // the information-tip colour
{
    // paintEvent fills its whole rectangle first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int TScheduleGridFooter::FittingHeight() const
{
    // Four pixels taller than the grid's default row height.
    return m_grid->DefaultRowHeight() + 4;
}

void TScheduleGridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(m_grid->font());
    painter.fillRect(rect(), m_background);
    const int margin = m_grid->Margin();
    const int height = this->height();
    const QColor text = m_grid->palette().color(QPalette::WindowText);
    const QColor line = m_grid->GridLineColor();

    const int numberWidth = m_grid->RowNumberWidth();
    painter.fillRect(0, 0, numberWidth, height, m_grid->FixedColor());
    painter.setPen(text);
    painter.drawText(QRect(0, 0, numberWidth, height), Qt::AlignCenter, m_grid->Model().FooterText(0));
    painter.fillRect(numberWidth, 0, 1, height, line);

    int x = numberWidth + 1;
    const int colCount = m_grid->ColumnCount();
    // Starting at the grid's left column keeps the totals scrolled with the grid; the loop stops
    // once x passes the right edge.
    for (int col = m_grid->LeftColumn(); col <= colCount && x < width(); ++col) {
        const int w = m_grid->ColumnWidth(col);
        // Hidden columns have width 0 and take no space or line.
        if (w <= 0)
            continue;
        const QString total = m_grid->Model().FooterText(col);
        if (!total.isEmpty())
            painter.drawText(QRect(x + margin, 0, w - 2 * margin, height),
                             Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, total);
        painter.fillRect(x + w, 0, 1, height, line);
        // Steps past the column and its line: with a number width of 32, column one starts at 33,
        // a 60-pixel width puts its line at 93 and the next column at 94.
        x += w + 1;
    }
}

void TScheduleGridFooter::mouseDoubleClickEvent(QMouseEvent *)
{
    emit DoubleClicked();
}

} // namespace lm
