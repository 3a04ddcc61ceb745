/*
 * Paints a strip above the schedule grid: an empty section over the row numbers, then a raised
 * section with the column letters for each visible column, starting at the grid's left column.
 * Fonts, colours, widths and height all come from the grid, so the strip matches the grid's sizes.
 */
#include "editor/ColumnLetterStrip.h"

#include "editor/ScheduleGrid.h"

#include <QPainter>

namespace lm {

TColumnLetterStrip::TColumnLetterStrip(TScheduleGrid *grid)
    : QWidget(grid)
    , m_grid(grid)
{
    // paintEvent fills the whole rectangle itself, so Qt can skip erasing the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int TColumnLetterStrip::FittingHeight() const
{
    // Adds 4 pixels to the grid's default row height so the letters have room around them.
    return m_grid->DefaultRowHeight() + 4;
}

void TColumnLetterStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(m_grid->font());
    const QColor face = m_grid->FixedColor();
    painter.fillRect(rect(), face);
    const int height = this->height();
    const QColor dark = face.darker(150);

    // Each section is one pixel wider than its column: the column plus its grid line.
    auto section = [&](int x, int w, const QString &letter) {
        // White top and left edges with darker right and bottom edges make each section look
        // raised.
        painter.setPen(Qt::white);
        painter.drawLine(x, 0, x + w - 1, 0);
        painter.drawLine(x, 0, x, height - 1);
        painter.setPen(dark);
        painter.drawLine(x + w - 1, 0, x + w - 1, height - 1);
        painter.drawLine(x, height - 1, x + w - 1, height - 1);
        if (!letter.isEmpty()) {
            painter.setPen(m_grid->palette().color(QPalette::WindowText));
            painter.drawText(QRect(x, 0, w, height), Qt::AlignCenter, letter);
        }
    };
    int x = 0;
    section(x, m_grid->RowNumberWidth() + 1, QString());
    x += m_grid->RowNumberWidth() + 1;
    const int colCount = m_grid->ColumnCount();
    // Columns run from 1 to ColumnCount inclusive. Drawing stops at the last column or at the
    // strip's right edge. For example, with RowNumberWidth 30, the first letter section starts at
    // x = 31.
    for (int col = m_grid->LeftColumn(); col <= colCount && x < width(); ++col) {
        const int w = m_grid->ColumnWidth(col);
        // A column of zero width gets no section and takes no room.
        if (w <= 0)
            continue;
        section(x, w + 1, TScheduleEditModel::ColumnLetters(col));
        x += w + 1;
    }
}

} // namespace lm
