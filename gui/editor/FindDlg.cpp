/*
 * Runs one shared, parentless search dialog for schedule grids. ShowFor records which grid to
 * search and focuses the text box. Find, and every edit of the text, search that grid's model from
 * row 1, while Find Next goes on from the model's current position. The grid is held through a
 * QPointer, so a grid deleted after showing the dialog reads as null and the searches do nothing.
 */
#include "editor/FindDlg.h"

#include "editor/ScheduleGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lm {

TFindDlg &TFindDlg::Shared()
{
    // Parentless and kept for the whole run, as every grid may ask for it.
    static QPointer<TFindDlg> dialog;
    // The QPointer becomes null if the dialog is ever deleted, so the next call builds a fresh one
    // rather than returning a dangling reference.
    if (!dialog)
        dialog = new TFindDlg;
    return *dialog;
}

TFindDlg::TFindDlg(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Find"));
    TextEdit = new QLineEdit(this);
    auto *label = new QLabel(QStringLiteral("&Text to find:"), this);
    label->setBuddy(TextEdit);
    FindButton = new QPushButton(QStringLiteral("&Find"), this);
    FindNextButton = new QPushButton(QStringLiteral("Find &Next"), this);
    CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    FindButton->setDefault(true);

    auto *layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(TextEdit, 0, 1, 1, 3);
    layout->addWidget(FindButton, 1, 1);
    layout->addWidget(FindNextButton, 1, 2);
    layout->addWidget(CancelButton, 1, 3);

    connect(FindButton, &QPushButton::clicked, this, &TFindDlg::FindFromTop);
    // Each change of the text reruns the search from the top, so the match follows what is typed.
    connect(TextEdit, &QLineEdit::textChanged, this, &TFindDlg::FindFromTop);
    connect(FindNextButton, &QPushButton::clicked, this, [this] { FindNext(m_grid); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::hide);
}

void TFindDlg::ShowFor(TScheduleGrid *grid)
{
    m_grid = grid;
    show();
    raise();
    activateWindow();
    TextEdit->setFocus();
    TextEdit->selectAll();
}

QString TFindDlg::FindText() const
{
    return TextEdit->text();
}

void TFindDlg::FindFromTop()
{
    if (m_grid && !FindText().isEmpty())
        m_grid->Model().Find(FindText(), 1);
}

bool TFindDlg::FindNext(TScheduleGrid *grid)
{
    // Short-circuit order: a null grid or empty text returns false without touching the model.
    return grid && !FindText().isEmpty() && grid->Model().FindNext(FindText());
}

} // namespace lm
