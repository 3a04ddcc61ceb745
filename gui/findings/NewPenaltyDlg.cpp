/*
 * Runs the TNewPenaltyForm as a dialog. Execute loads the audit names into the form and the combo
 * box, runs the dialog through a replaceable runner, and returns the path that CreateClick stored.
 * Each change to the audit or the code is passed to m_form first, and the Create button is then
 * enabled from m_form.CreateEnabled. m_audit is set only while Execute runs, so CreateClick does
 * nothing at any other time.
 */
#include "findings/NewPenaltyDlg.h"

#include "audit/Audit.h"
#include "common/Failure.h"
#include "common/Messages.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace lm {

TNewPenaltyDlg::TNewPenaltyDlg(QWidget *parent)
    : QDialog(parent), m_information(new QPlainTextEdit(this)), m_auditBox(new QComboBox(this)),
      m_codeBox(new QLineEdit(this)), m_create(new QPushButton(QStringLiteral("Create"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("NewPenaltyForm"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    m_information->setReadOnly(true);
    m_information->setFocusPolicy(Qt::NoFocus);
    // Wide and tall enough for the longest text, which wraps only in a narrowed dialog.
    const QFontMetrics metrics(m_information->font());
    m_information->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The minimum size is 80 'n' characters wide and 11 line heights tall in the text box's font.
    m_information->setMinimumSize(metrics.horizontalAdvance(QString(80, u'n')), metrics.lineSpacing() * 11);
    m_auditBox->setEditable(false);
    m_create->setDefault(true);

    // The form is updated before CreateEnabled is read, so the button reflects the new value.
    connect(m_auditBox, &QComboBox::currentTextChanged, this, [this](const QString &name) {
        m_form.SelectAudit(name);
        m_create->setEnabled(m_form.CreateEnabled());
    });
    connect(m_codeBox, &QLineEdit::textChanged, this, [this](const QString &code) {
        m_form.SetCode(code);
        m_create->setEnabled(m_form.CreateEnabled());
    });
    connect(m_create, &QPushButton::clicked, this, &TNewPenaltyDlg::CreateClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Audit:"), m_auditBox);
    fields->addRow(QStringLiteral("Tax Code:"), m_codeBox);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_create);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_information, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

QString TNewPenaltyDlg::Execute(TNewPenaltyKind kind, TAudit &audit)
{
    QStringList names;
    for (int i = 0; i < audit.AuditCount(); ++i)
        names << audit.AuditName(i);
    // Begin runs before the combo is filled, so the form's AuditName decides which entry is
    // selected.
    m_form.Begin(kind, names);
    m_audit = &audit;
    m_createdPath.clear();

    setWindowTitle(TNewPenaltyForm::Caption(kind));
    m_information->setPlainText(TNewPenaltyForm::InformationLines(kind).join(u'\n'));
    {
        // Signals are blocked so that clear and addItems do not push intermediate names, including
        // an empty one, into the form. An index of -1, for a name that is not in the list, leaves
        // nothing selected.
        const QSignalBlocker blocker(m_auditBox);
        m_auditBox->clear();
        m_auditBox->addItems(names);
        m_auditBox->setCurrentIndex(int(names.indexOf(m_form.AuditName())));
    }
    m_codeBox->clear();
    m_create->setEnabled(m_form.CreateEnabled());
    m_codeBox->setFocus();
    // The result is reset so that a runner returning without an accept reports Rejected, not the
    // Accepted left from a previous Execute.
    setResult(QDialog::Rejected);

    const int result = m_runner(*this);
    // Cleared so that Create clicked outside Execute returns early.
    m_audit = nullptr;
    return result == QDialog::Accepted ? m_createdPath : QString();
}

void TNewPenaltyDlg::SetDialogRunner(TDialogRunner runner)
{
    // An empty runner falls back to ExecDialog, so m_runner can always be called.
    m_runner = runner ? std::move(runner) : TDialogRunner(ExecDialog);
}

// The dialog stays up after a refusal (its message already shown), so the code can be corrected.
void TNewPenaltyDlg::CreateClick()
{
    if (!m_audit || !m_form.CreateEnabled())
        return;
    try {
        // An empty path returned without an exception also leaves the dialog open.
        m_createdPath = m_form.Create(*m_audit);
    } catch (const EFailure &failure) {
        // The assignment did not take place, so the path is cleared to keep the dialog open for a
        // corrected code.
        m_createdPath.clear();
        ShowError(failure.Message());
    }
    if (!m_createdPath.isEmpty())
        accept();
}

} // namespace lm
