/*
 * Builds the worksheet "Import Data" window. It shows the file and its kind, with the cell range
 * and three reading flags seeded from the options reference. Only accept writes the edits back
 * into those options before closing, so cancelling leaves the caller's options unchanged.
 */
#include "interchange/WorksheetImportDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace lm {

TWorksheetImportDlg::TWorksheetImportDlg(const QString &fileName, const QString &kindDescription,
                                         TImportOptions &options, QWidget *parent)
    : QDialog(parent), m_options(options)
{
    setObjectName(QStringLiteral("WorksheetImport"));
    setWindowTitle(QStringLiteral("Import Data"));
    m_cellRange = new QLineEdit(options.CellRange, this);
    m_headings = new QCheckBox(QStringLiteral("First row contains headings"), this);
    m_ignoreColumns = new QCheckBox(QStringLiteral("Ignore Column Separators "), this);
    m_ignoreRows = new QCheckBox(QStringLiteral("Ignore Row Separators"), this);
    m_headings->setChecked(options.FirstRowHeadings);
    m_ignoreColumns->setChecked(options.IgnoreColumnSeparators);
    m_ignoreRows->setChecked(options.IgnoreRowSeparators);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK goes to the accept override, which writes the options back; Cancel uses the base reject,
    // which writes nothing.
    connect(buttons, &QDialogButtonBox::accepted, this, &TWorksheetImportDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout;
    // Native separators show the path the way the platform writes paths.
    form->addRow(QStringLiteral("File:"), new QLabel(QDir::toNativeSeparators(fileName), this));
    form->addRow(QStringLiteral("Kind:"), new QLabel(kindDescription, this));
    form->addRow(QStringLiteral("Cell Range to Import"), m_cellRange);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_headings);
    layout->addWidget(m_ignoreColumns);
    layout->addWidget(m_ignoreRows);
    layout->addWidget(buttons);
}

void TWorksheetImportDlg::accept()
{
    // The range is stored as typed, with no check in this dialog.
    m_options.CellRange = m_cellRange->text();
    m_options.FirstRowHeadings = m_headings->isChecked();
    m_options.IgnoreColumnSeparators = m_ignoreColumns->isChecked();
    m_options.IgnoreRowSeparators = m_ignoreRows->isChecked();
    // The base accept runs last, so the options are filled in before the caller sees the Accepted
    // result.
    QDialog::accept();
}

} // namespace lm
