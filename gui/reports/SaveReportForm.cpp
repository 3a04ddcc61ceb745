/*
 * A dialog asking for the name to save a report under. Prepare sets the message for the reason,
 * fills in and selects the suggested name, and shows or hides the posting box. Once the dialog
 * closes, NameText and PostChecked give what the user entered.
 */
#include "reports/SaveReportForm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lm {

TSaveReportForm::TSaveReportForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Save Report"));
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    m_name = new QLineEdit(this);
    m_post = new QCheckBox(QStringLiteral("Post Audit Assessments To Server"), this);
    m_save = new QPushButton(QStringLiteral("Save"), this);
    m_save->setDefault(true);
    m_dontSave = new QPushButton(QStringLiteral("Don't Save"), this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Save As:"), m_name);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_dontSave);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addLayout(form);
    layout->addWidget(m_post);
    layout->addLayout(buttons);

    // Save accepts and Don't Save rejects; the caller tells the two apart by the dialog's result.
    connect(m_save, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_dontSave, &QPushButton::clicked, this, &QDialog::reject);
}

// Posting to the case-management service is not available in this version:
// where it would be offered the box shows, unticked and disabled.
void TSaveReportForm::Prepare(TReason reason, const QString &name, bool offerPosting)
{
    m_message->setText(reason == TReason::Save
                           ? QStringLiteral("\rPlease enter a name for this report.")
                           : QStringLiteral("The last report has not been saved and will be lost with this operation.  "
                                            "You may elect to save the file now, otherwise you may have to generate "
                                            "the report again."));
    m_name->setText(name);
    // The name is selected so that typing replaces the suggested one.
    m_name->selectAll();
    m_name->setFocus();
    m_post->setVisible(offerPosting);
    m_post->setChecked(false);
    m_post->setEnabled(false);
}

QString TSaveReportForm::NameText() const
{
    // Surrounding spaces are dropped, so a name of only spaces comes back empty.
    return m_name->text().trimmed();
}

bool TSaveReportForm::PostChecked() const
{
    // A hidden box counts as unticked, whatever its check state.
    return !m_post->isHidden() && m_post->isChecked();
}

} // namespace lm
