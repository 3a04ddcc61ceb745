#pragma once

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;

namespace lm {

class TScheduleGrid;

// Find in the current column of a grid. One dialog serves every grid: it acts
// on the grid that showed it last, and Find Next of any grid uses its text.
class TFindDlg : public QDialog
{
    Q_OBJECT
public:
    static TFindDlg &Shared();

    void ShowFor(TScheduleGrid *grid);
    QString FindText() const;
    // From the row after the current one; false when the text is empty or not found.
    bool FindNext(TScheduleGrid *grid);

    QLineEdit *TextEdit = nullptr;
    QPushButton *FindButton = nullptr;
    QPushButton *FindNextButton = nullptr;
    QPushButton *CancelButton = nullptr;

private:
    explicit TFindDlg(QWidget *parent = nullptr);
    void FindFromTop();

    QPointer<TScheduleGrid> m_grid;
};

} // namespace lm
