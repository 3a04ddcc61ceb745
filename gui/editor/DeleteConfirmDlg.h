#pragma once

#include "editor/ScheduleEditModel.h"

#include <QDialog>
#include <QStringList>

class QRadioButton;

namespace lm {

enum class TDeleteChoice { Cancel, Rows, Columns, Cells };

// Asks what the Delete key removes: the selected rows, columns or cells.
class TDeleteConfirmDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TDeleteConfirmDlg(QWidget *parent = nullptr);

    // The three captions naming the selection: rows, columns, cells.
    static QStringList Captions(const TGridRect &selection);
    // Rows when the selection spans every column, else cells.
    static TDeleteChoice Preselected(const TGridRect &selection, int colCount);

    void SetChoices(const QStringList &captions, TDeleteChoice preselected);
    TDeleteChoice Chosen() const;

    QRadioButton *RowRadio = nullptr;
    QRadioButton *ColumnRadio = nullptr;
    QRadioButton *CellRadio = nullptr;
};

} // namespace lm
