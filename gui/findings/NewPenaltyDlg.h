#pragma once

#include "common/DialogRunner.h"
#include "findings/NewPenaltyForm.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lm {

class TAudit;

// The new filing detail / new tax paid dialog over TNewPenaltyForm: the
// audit, the code, and "Create", which makes the file while the dialog is up
// so that a refused code can be corrected. Kept for the program run, so the
// audit chosen last is offered again.
class TNewPenaltyDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TNewPenaltyDlg(QWidget *parent = nullptr);

    // Asks for an audit of `audit`'s folder and a code, and makes the group's
    // filing detail or adds the code's tax paid column. The file to open in
    // the schedule editor; empty when cancelled or nothing was made.
    QString Execute(TNewPenaltyKind kind, TAudit &audit);
    // Tests fill and press the controls without a modal loop.
    void SetDialogRunner(TDialogRunner runner);

    QComboBox *AuditBox() const { return m_auditBox; }
    QLineEdit *CodeBox() const { return m_codeBox; }
    QPushButton *CreateButton() const { return m_create; }
    QPushButton *CancelButton() const { return m_cancel; }
    QPlainTextEdit *InformationText() const { return m_information; }

private:
    void CreateClick();

    TNewPenaltyForm m_form;
    TDialogRunner m_runner = ExecDialog;
    TAudit *m_audit = nullptr;
    QString m_createdPath;
    QPlainTextEdit *m_information;
    QComboBox *m_auditBox;
    QLineEdit *m_codeBox;
    QPushButton *m_create;
    QPushButton *m_cancel;
};

} // namespace lm
