/*
 * Runs one shared find-and-replace dialog for schedule grids. ShowFor stores the target grid in a
 * QPointer and focuses the find box. Replace and Replace All first hide the dialog. Then, if the
 * grid still exists and the find text is not empty, they close the grid's cell editor and hand the
 * TReplaceOptions built by Options() to the grid's edit model. Replace runs a single step, from
 * row 1 or the current row, and Replace All leaves the whole pass to the model.
 */
#include "editor/ReplaceDlg.h"

#include "editor/ScheduleGrid.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lm {

TReplaceDlg &TReplaceDlg::Shared()
{
    // Parentless and kept for the whole run, as every grid may ask for it.
    static QPointer<TReplaceDlg> dialog;
    // A null QPointer, whether never set or left by a deleted dialog, makes the next call build a
    // new one.
    if (!dialog)
        dialog = new TReplaceDlg;
    return *dialog;
}

TReplaceDlg::TReplaceDlg(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Find and Replace"));
    FindEdit = new QLineEdit(this);
    ReplaceEdit = new QLineEdit(this);
    auto *findLabel = new QLabel(QStringLiteral("&Text to find:"), this);
    auto *replaceLabel = new QLabel(QStringLiteral("Replace &With:"), this);
    findLabel->setBuddy(FindEdit);
    replaceLabel->setBuddy(ReplaceEdit);
    CaseSensitiveCheck = new QCheckBox(QStringLiteral("Case &Sensitive"), this);
    PartialMatchesCheck = new QCheckBox(QStringLiteral("Replace Partial &Matches"), this);
    PromptCheck = new QCheckBox(QStringLiteral("&Prompt on Replace"), this);
    StartAtTopCheck = new QCheckBox(QStringLiteral("Start at Top"), this);
    // Prompting and Start at Top begin checked; case sensitivity and partial matches begin
    // unchecked.
    PromptCheck->setChecked(true);
    StartAtTopCheck->setChecked(true);
    ReplaceButton = new QPushButton(QStringLiteral("&Replace"), this);
    ReplaceAllButton = new QPushButton(QStringLiteral("Replace &All"), this);
    CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    // As the default button, Replace is pressed by Enter in either line edit.
    ReplaceButton->setDefault(true);

    auto *layout = new QGridLayout(this);
    layout->addWidget(findLabel, 0, 0);
    layout->addWidget(FindEdit, 0, 1, 1, 2);
    layout->addWidget(replaceLabel, 1, 0);
    layout->addWidget(ReplaceEdit, 1, 1, 1, 2);
    layout->addWidget(CaseSensitiveCheck, 2, 0, 1, 2);
    layout->addWidget(PartialMatchesCheck, 3, 0, 1, 2);
    layout->addWidget(PromptCheck, 4, 0, 1, 2);
    layout->addWidget(StartAtTopCheck, 5, 0, 1, 2);
    layout->addWidget(ReplaceButton, 2, 2);
    layout->addWidget(ReplaceAllButton, 3, 2);
    layout->addWidget(CancelButton, 4, 2);

    connect(ReplaceButton, &QPushButton::clicked, this, &TReplaceDlg::ReplaceOne);
    connect(ReplaceAllButton, &QPushButton::clicked, this, &TReplaceDlg::ReplaceEvery);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::hide);
}

void TReplaceDlg::ShowFor(TScheduleGrid *grid)
{
    m_grid = grid;
    show();
    raise();
    activateWindow();
    FindEdit->setFocus();
    FindEdit->selectAll();
}

TReplaceOptions TReplaceDlg::Options() const
{
    TReplaceOptions options;
    // Reads the widgets at call time with no checks; callers reject an empty find text themselves.
    options.FindText = FindEdit->text();
    options.ReplaceWith = ReplaceEdit->text();
    options.CaseSensitive = CaseSensitiveCheck->isChecked();
    options.ReplacePartialMatches = PartialMatchesCheck->isChecked();
    options.PromptOnReplace = PromptCheck->isChecked();
    options.StartAtTop = StartAtTopCheck->isChecked();
    return options;
}

void TReplaceDlg::ReplaceOne()
{
    // The dialog hides even when the guard below returns early.
    hide();
    if (!m_grid || FindEdit->text().isEmpty())
        return;
    m_grid->CloseEditor();
    TScheduleEditModel &model = m_grid->Model();
    const TReplaceOptions options = Options();
    // Rows count from 1 here: with Start at Top checked the step starts at the first row,
    // otherwise at the model's current row.
    int startRow = options.StartAtTop ? 1 : model.CurrentRow();
    model.ReplaceStep(options, startRow);
}

void TReplaceDlg::ReplaceEvery()
{
    hide();
    if (!m_grid || FindEdit->text().isEmpty())
        return;
    m_grid->CloseEditor();
    m_grid->Model().ReplaceAll(Options());
}

} // namespace lm
