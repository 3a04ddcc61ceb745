#pragma once

#include <QWidget>

namespace lm {

class TScheduleGrid;

// The strip over the headings with the letter of each visible column, from
// the grid's left column on, after an empty section over the row numbers.
class TColumnLetterStrip : public QWidget
{
    Q_OBJECT
public:
    explicit TColumnLetterStrip(TScheduleGrid *grid);

    int FittingHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TScheduleGrid *m_grid;
};

} // namespace lm
