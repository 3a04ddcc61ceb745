#include "config/FieldNavigator.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

namespace lm {

namespace {

bool IsEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier;
}

// The edit field a field types into: a line edit, or the one of an editable drop-down.
QLineEdit *TypingField(QObject *field)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        return edit;
    if (auto *combo = qobject_cast<QComboBox *>(field))
        return combo->lineEdit();
    return nullptr;
}

} // namespace

void TFieldNavigator::AddField(QWidget *field)
{
    field->installEventFilter(this);
}

void TFieldNavigator::AddGrid(QTableWidget *grid)
{
    grid->installEventFilter(this);
    // Enter ends the cell's editing; the grid then moves on as it does without an editor.
    connect(grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, grid,
            [grid](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    MoveToNextCell(grid);
            });
}

bool TFieldNavigator::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *grid = qobject_cast<QTableWidget *>(watched)) {
        // While a cell is edited the editor has the focus, and its own Enter ends the editing.
        if (IsEnter(event) && QApplication::focusWidget() == grid) {
            MoveToNextCell(grid);
            return true;
        }
        return false;
    }
    auto *field = qobject_cast<QWidget *>(watched);
    if (IsEnter(event)) {
        // A Tab press takes the focus on the way the window's own focus chain goes.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(field, &tab);
        return true;
    }
    if (QLineEdit *edit = TypingField(watched); edit && !edit->isReadOnly()) {
        if (event->type() == QEvent::FocusIn) {
            QPalette palette = edit->palette();
            palette.setColor(QPalette::Base, QColor::fromRgba(kFocusColour));
            edit->setPalette(palette);
        } else if (event->type() == QEvent::FocusOut) {
            edit->setPalette(QPalette());
        }
    }
    return false;
}

void TFieldNavigator::MoveToNextCell(QTableWidget *grid)
{
    const int row = grid->currentRow();
    const int column = grid->currentColumn();
    if (column + 1 < grid->columnCount())
        grid->setCurrentCell(qMax(row, 0), column + 1);
    else if (row + 1 < grid->rowCount())
        grid->setCurrentCell(row + 1, 0);
}

} // namespace lm
