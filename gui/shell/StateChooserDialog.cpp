/*
 * Lists the state names for indices 0 up to kNoState, the first selected. OK or a double-click
 * closes the dialog; ChooseState runs it modally and returns the row as the state index.
 */
#include "shell/StateChooserDialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace lm {

TStateChooserDialog::TStateChooserDialog(QWidget *parent) : QDialog(parent), m_list(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Select State"));
    for (int index = 0; index < kNoState; ++index)
        m_list->addItem(StateName(index));
    m_list->setCurrentRow(0);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(260, 420);
}

int TStateChooserDialog::ChooseState()
{
    exec();
    return SelectedState();
}

int TStateChooserDialog::SelectedState() const
{
    const int row = m_list->currentRow();
    // With no current row (-1) the first state is returned.
    return row >= 0 && row < kNoState ? row : 0;
}

} // namespace lm
