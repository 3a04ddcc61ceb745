/*
 * Builds the Delete dialog from three radio buttons and OK/Cancel. Static helpers word the three
 * choices for a selection and pick the default choice. A caller sets the captions and the
 * preselection with SetChoices, runs the dialog, and then reads Chosen.
 */
#include "editor/DeleteConfirmDlg.h"

#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lm {

namespace {

QString CellReference(int col, int row)
{
    // Gives the column's letters followed by the row number as passed, with no separator and no
    // offset.
    return TScheduleEditModel::ColumnLetters(col) + QString::number(row);
}

} // namespace

TDeleteConfirmDlg::TDeleteConfirmDlg(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Delete"));
    RowRadio = new QRadioButton(this);
    ColumnRadio = new QRadioButton(this);
    CellRadio = new QRadioButton(this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RowRadio);
    layout->addWidget(ColumnRadio);
    layout->addWidget(CellRadio);
    layout->addWidget(buttons);
}

QStringList TDeleteConfirmDlg::Captions(const TGridRect &s)
{
    // For example, Top 2 and Bottom 5 give "Rows [2.. 5]", while Top and Bottom both 4 give "Row
    // 4".
    const QString rows = s.Top == s.Bottom ? QStringLiteral("Row %1").arg(s.Top)
                                           : QStringLiteral("Rows [%1.. %2]").arg(s.Top).arg(s.Bottom);
    const QString columns = s.Left == s.Right
                                ? QStringLiteral("Column ") + TScheduleEditModel::ColumnLetters(s.Left)
                                : QStringLiteral("Columns [%1..%2]").arg(TScheduleEditModel::ColumnLetters(s.Left), TScheduleEditModel::ColumnLetters(s.Right));
    const QString cells = s.IsSingleCell() ? QStringLiteral("Cell ") + CellReference(s.Left, s.Top)
                                           : QStringLiteral("Cells [%1..%2]")
                                                 .arg(CellReference(s.Left, s.Top), CellReference(s.Right, s.Bottom));
    return {rows, columns, cells};
}

TDeleteChoice TDeleteConfirmDlg::Preselected(const TGridRect &selection, int colCount)
{
    // For example, with colCount 6, a selection from column 1 to 6 preselects Rows, while columns
    // 2 to 6 preselects Cells. Columns is never preselected.
    return selection.Left == 1 && selection.Right == colCount ? TDeleteChoice::Rows : TDeleteChoice::Cells;
}

void TDeleteConfirmDlg::SetChoices(const QStringList &captions, TDeleteChoice preselected)
{
    // value() gives an empty caption for any position missing from a list shorter than three.
    RowRadio->setText(captions.value(0));
    ColumnRadio->setText(captions.value(1));
    CellRadio->setText(captions.value(2));
    (preselected == TDeleteChoice::Rows ? RowRadio : CellRadio)->setChecked(true);
}

TDeleteChoice TDeleteConfirmDlg::Chosen() const
{
    if (RowRadio->isChecked())
        return TDeleteChoice::Rows;
    if (ColumnRadio->isChecked())
        return TDeleteChoice::Columns;
    // The three radios share a parent, so they exclude each other. With none checked, the result
    // is Cells.
    return TDeleteChoice::Cells;
}

} // namespace lm
