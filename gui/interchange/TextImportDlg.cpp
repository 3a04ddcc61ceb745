/*
 * Builds the "Text File Import" window. It shows a read-only preview of up to kPreviewLines lines
 * of the file, decoded as Windows-1252, and offers four radio buttons: comma, tab, a custom
 * delimiter or fixed length. The constructor selects a button from the caller's kept TChoice, and
 * Choice() turns the selection back into one. UpdateOk, wired to every button and to the delimiter
 * field, keeps OK disabled while a custom delimiter is missing or unusable.
 */
#include "interchange/TextImportDlg.h"

#include "common/Win1252.h"
#include "interchange/DelimitedTextSource.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lm {

namespace {

// A preview line longer than this is cut: the file may have no line breaks at all.
constexpr qint64 kPreviewLineBytes = 1000;

// Returns an empty preview when the file cannot be opened.
QString PreviewOf(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QStringList lines;
    while (lines.size() < TTextImportDlg::kPreviewLines && !file.atEnd()) {
        // The byte cap means a file with no line breaks shows as several cut chunks, each on its
        // own preview line, instead of being read whole.
        QByteArray line = file.readLine(kPreviewLineBytes + 1);
        // Both characters are stripped, so CRLF lines show no stray carriage return.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        lines << FromWin1252(line);
    }
    return lines.join(u'\n');
}

} // namespace

TTextImportDlg::TTextImportDlg(const QString &fileName, const TChoice &choice, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TextImport"));
    setWindowTitle(QStringLiteral("Text File Import"));
    m_preview = new QPlainTextEdit(PreviewOf(fileName), this);
    m_preview->setReadOnly(true);
    m_preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_comma = new QRadioButton(QStringLiteral("Comma Delimited"), this);
    m_tab = new QRadioButton(QStringLiteral("Tab Delimited"), this);
    m_custom = new QRadioButton(QStringLiteral("Custom Delimiter:"), this);
    m_customDelimiter = new QLineEdit(this);
    m_customDelimiter->setMaxLength(1);
    m_fixed = new QRadioButton(QStringLiteral("Fixed Length, non-delimited"), this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto *choices = new QGridLayout;
    choices->addWidget(m_comma, 0, 0);
    choices->addWidget(m_tab, 1, 0);
    choices->addWidget(m_custom, 2, 0);
    choices->addWidget(m_customDelimiter, 2, 1);
    choices->addWidget(m_fixed, 3, 0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_preview, 1);
    layout->addLayout(choices);
    layout->addWidget(m_buttons);

    // Each choice maps back to a button: Fixed to the fixed button, Text with a tab to the tab
    // button, Text with another non-comma character such as ';' to the custom button with ';'
    // filled in, and anything else, including Text with ',', to the comma button.
    if (choice.Format == TImportFormat::Fixed) {
        m_fixed->setChecked(true);
    } else if (choice.Format == TImportFormat::Text && choice.Delimiter == u'\t') {
        m_tab->setChecked(true);
    } else if (choice.Format == TImportFormat::Text && choice.Delimiter != u',') {
        m_custom->setChecked(true);
        m_customDelimiter->setText(choice.Delimiter);
    } else {
        m_comma->setChecked(true);
    }
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (QRadioButton *button : {m_comma, m_tab, m_custom, m_fixed})
        connect(button, &QRadioButton::toggled, this, &TTextImportDlg::UpdateOk);
    connect(m_customDelimiter, &QLineEdit::textChanged, this, &TTextImportDlg::UpdateOk);
    // Sets the initial OK state for the preselected button.
    UpdateOk();
}

TTextImportDlg::TChoice TTextImportDlg::Choice() const
{
    if (m_fixed->isChecked())
        return {TImportFormat::Fixed, u','};
    if (m_tab->isChecked())
        return {TImportFormat::Text, u'\t'};
    if (m_custom->isChecked())
        return {TImportFormat::Text, m_customDelimiter->text().isEmpty() ? QChar(u',') : m_customDelimiter->text()[0]};
    // The comma button yields the Csv format, not Text, so a custom ',' (Text) and the comma
    // button give different formats.
    return {TImportFormat::Csv, u','};
}

void TTextImportDlg::UpdateOk()
{
    // Any button other than custom is always usable; custom needs exactly one character that
    // TDelimitedTextSource accepts.
    const bool usable = !m_custom->isChecked() || (m_customDelimiter->text().size() == 1
                                                   && TDelimitedTextSource::IsUsableDelimiter(m_customDelimiter->text()[0]));
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(usable);
}

bool TTextImportDlg::OkEnabled() const
{
    return m_buttons->button(QDialogButtonBox::Ok)->isEnabled();
}

} // namespace lm
