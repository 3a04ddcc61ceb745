#pragma once

#include <QObject>
#include <QPalette>

class QTableWidget;
class QWidget;

namespace lm {

// The keyboard habits of the settings pages: Enter moves on to the next field
// (in a grid to the next cell), and the edit field with the focus is drawn yellow.
class TFieldNavigator : public QObject
{
    Q_OBJECT
public:
    explicit TFieldNavigator(QObject *parent = nullptr) : QObject(parent) {}

    // Edit fields, drop-downs and check boxes.
    void AddField(QWidget *field);
    void AddGrid(QTableWidget *grid);

    static constexpr QRgb kFocusColour = 0xFFFFFF00;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void MoveToNextCell(QTableWidget *grid);
};

} // namespace lm
