/*
 * Declares the shared find-and-replace dialog. Shared() hands out its single instance, ShowFor
 * binds it to a grid, and Options() gathers the widgets' current states into a TReplaceOptions for
 * the edit model. The widgets are public members, and the grid is a QPointer, so a destroyed grid
 * reads as null.
 */
#pragma once

#include "editor/ScheduleEditModel.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace lm {

class TScheduleGrid;

// Find and Replace in the current column of a grid; one dialog serves every grid.
class TReplaceDlg : public QDialog
{
    Q_OBJECT
public:
    static TReplaceDlg &Shared();

    void ShowFor(TScheduleGrid *grid);
    TReplaceOptions Options() const;

    QLineEdit *FindEdit = nullptr;
    QLineEdit *ReplaceEdit = nullptr;
    QCheckBox *CaseSensitiveCheck = nullptr;
    QCheckBox *PartialMatchesCheck = nullptr;
    QCheckBox *PromptCheck = nullptr;
    QCheckBox *StartAtTopCheck = nullptr;
    QPushButton *ReplaceButton = nullptr;
    QPushButton *ReplaceAllButton = nullptr;
    QPushButton *CancelButton = nullptr;

private:
    explicit TReplaceDlg(QWidget *parent = nullptr);
    void ReplaceOne();
    void ReplaceEvery();

    QPointer<TScheduleGrid> m_grid;
};

} // namespace lm
