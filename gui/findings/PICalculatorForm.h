#pragma once

#include "common/Dates.h"
#include "common/DialogRunner.h"
#include "findings/InterestCalculator.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lm {

class TTextViewerForm;

// The interest calculator: the interest on one amount from the day after its
// due date to an interest date, by the findings' own computation, and its
// details in the text viewer. The boxes hand their texts to the calculator as
// they are left and show what it gives back.
class TPICalculatorForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPICalculatorForm(QWidget *parent = nullptr);

    // Opens the calculator as of `today` (a day value) and runs it modally.
    int Execute(double today = Today());
    // The state on opening: the settings and rates of now, the default dates
    // from `today`, no amount, "Compounded".
    void FormShow(double today);
    // Tests run the window without a modal loop.
    void SetDialogRunner(TDialogRunner runner);

    // "Interest Details >>": the text file written anew and shown; its path,
    // empty when nothing could be written.
    QString ShowInterestDetails();

    QLineEdit *DueDateBox() const { return m_dueDate; }
    QLineEdit *InterestDateBox() const { return m_interestDate; }
    QLineEdit *AmountBox() const { return m_amount; }
    QLineEdit *InterestBox() const { return m_interest; }
    QLineEdit *TotalBox() const { return m_total; }
    QLineEdit *PenaltiesBox() const { return m_penalties; }
    QLineEdit *DateFiledBox() const { return m_dateFiled; }
    QRadioButton *SimpleButton() const { return m_simple; }
    QRadioButton *CompoundedButton() const { return m_compounded; }
    QPushButton *DetailsButton() const { return m_details; }
    QPushButton *CloseButton() const { return m_close; }
    // nullptr until the details were first shown.
    TTextViewerForm *TextViewer() const { return m_viewer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BoxLeft(QLineEdit *box);
    void MethodClicked();
    void ShowValues();

    TInterestCalculator m_calculator;
    TDialogRunner m_runner = ExecDialog;
    QLineEdit *m_dueDate;
    QLineEdit *m_interestDate;
    QLineEdit *m_amount;
    QLineEdit *m_interest;
    QLineEdit *m_total;
    QLineEdit *m_penalties;
    QLineEdit *m_dateFiled;
    QRadioButton *m_simple;
    QRadioButton *m_compounded;
    QPushButton *m_details;
    QPushButton *m_close;
    TTextViewerForm *m_viewer = nullptr;
};

} // namespace lm
