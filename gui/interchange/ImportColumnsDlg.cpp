/*
 * The import dialog over a TImportSource and the caller's TImportOptions. It shows the file, its
 * kind, a table picker that is hidden when the source has no tables, a checkable list of the
 * selected table's fields, a row range and markup options. FillColumns rebuilds the list whenever
 * the table changes. UpdateCounts compares the ticked count with the limit that the current markup
 * allows, and enables OK only from 1 up to that limit. Only accept writes m_options (ticked field
 * indexes, row range and markup), so Cancel leaves the options as they were. ChooseTable changes
 * the source's selected table.
 */
#include "interchange/ImportColumnsDlg.h"

#include "common/Messages.h"
#include "common/Progress.h"
#include "schedule/Schedule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lm {

namespace {

// Shown in the last-row box when the source reports a negative record count; ReadRowRange takes it
// back as an open end.
const QString kUnknownCount = QStringLiteral("???");

} // namespace

TImportColumnsDlg::TImportColumnsDlg(const QString &fileName, TImportSource &source, TImportOptions &options,
                                     TDialogRunner runner, QWidget *parent)
    : QDialog(parent), m_source(source), m_options(options), m_runner(std::move(runner))
{
    setObjectName(QStringLiteral("ImportColumns"));
    setWindowTitle(QStringLiteral("Import Data"));
    auto *layout = new QVBoxLayout(this);
    auto *fileForm = new QFormLayout;
    fileForm->addRow(QStringLiteral("File:"), new QLabel(QDir::toNativeSeparators(fileName), this));
    fileForm->addRow(QStringLiteral("Kind:"), new QLabel(source.KindDescription(), this));
    m_tables = new QComboBox(this);
    const QStringList tables = source.TableNames();
    m_tables->addItems(tables);
    // Set before currentTextChanged is connected, so this first selection does not reach
    // ChooseTable.
    m_tables->setCurrentText(source.SelectedTable());
    m_tableData = new QPushButton(QStringLiteral("Table Data"), this);
    // With no tables, the combo box and the Table Data button are hidden and their row is not
    // added.
    if (!tables.isEmpty()) {
        auto *tableRow = new QHBoxLayout;
        tableRow->addWidget(m_tables, 1);
        tableRow->addWidget(m_tableData);
        fileForm->addRow(QStringLiteral("Table Name:"), tableRow);
    } else {
        m_tables->hide();
        m_tableData->hide();
    }
    layout->addLayout(fileForm);

    auto *columnsHeader = new QHBoxLayout;
    columnsHeader->addWidget(new QLabel(QStringLiteral("Columns To Import"), this));
    m_count = new QLabel(this);
    m_limit = new QLabel(this);
    columnsHeader->addStretch(1);
    columnsHeader->addWidget(m_count);
    columnsHeader->addWidget(m_limit);
    layout->addLayout(columnsHeader);
    m_columns = new QListWidget(this);
    layout->addWidget(m_columns, 1);

    auto *rows = new QGroupBox(QStringLiteral(" Rows to Import "), this);
    auto *rowsLayout = new QHBoxLayout(rows);
    m_allRows = new QRadioButton(QStringLiteral("Import All Rows"), rows);
    m_onlyRows = new QRadioButton(QStringLiteral("Only Rows"), rows);
    m_firstRow = new QLineEdit(rows);
    m_lastRow = new QLineEdit(rows);
    m_allRows->setChecked(true);
    rowsLayout->addWidget(m_allRows);
    rowsLayout->addWidget(m_onlyRows);
    rowsLayout->addWidget(m_firstRow);
    rowsLayout->addWidget(new QLabel(QStringLiteral("to"), rows));
    rowsLayout->addWidget(m_lastRow);
    layout->addWidget(rows);

    auto *markup = new QGroupBox(QStringLiteral(" Import Options "), this);
    auto *markupLayout = new QVBoxLayout(markup);
    m_sequence = new QCheckBox(QStringLiteral("Include sequence number column "), markup);
    m_taxableMeasure = new QCheckBox(QStringLiteral("Taxable Measure"), markup);
    m_taxableCheckbox = new QCheckBox(QStringLiteral("Taxable Checkbox"), markup);
    m_taxablePercentage = new QCheckBox(QStringLiteral("Taxable Percentage"), markup);
    // The markup boxes start from the caller's options, and the starting ticks in the column list
    // depend on them.
    m_sequence->setChecked(options.Markup.SequenceColumn);
    m_taxableMeasure->setChecked(options.Markup.TaxableMeasure);
    m_taxableCheckbox->setChecked(options.Markup.TaxableCheckbox);
    m_taxablePercentage->setChecked(options.Markup.TaxablePercentage);
    markupLayout->addWidget(m_sequence);
    markupLayout->addWidget(new QLabel(QStringLiteral("Create markup columns:"), markup));
    markupLayout->addWidget(m_taxableMeasure);
    markupLayout->addWidget(m_taxableCheckbox);
    markupLayout->addWidget(m_taxablePercentage);
    layout->addWidget(markup);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(m_buttons);
    // Connected to this class's accept, so OK goes through its checks before the dialog closes.
    connect(m_buttons, &QDialogButtonBox::accepted, this, &TImportColumnsDlg::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &TImportColumnsDlg::reject);

    connect(m_tables, &QComboBox::currentTextChanged, this, &TImportColumnsDlg::ChooseTable);
    connect(m_tableData, &QPushButton::clicked, this, &TImportColumnsDlg::ShowTableData);
    connect(m_columns, &QListWidget::itemChanged, this, &TImportColumnsDlg::UpdateCounts);
    // Toggling a markup box only recounts. If the limit drops below the ticked count, nothing is
    // unticked; OK is disabled until enough columns are unticked.
    for (QCheckBox *box : {m_sequence, m_taxableMeasure, m_taxableCheckbox, m_taxablePercentage})
        connect(box, &QCheckBox::toggled, this, &TImportColumnsDlg::UpdateCounts);
    // Called last because UpdateCounts reads m_count, m_limit and m_buttons, which must exist
    // first.
    FillColumns();
}

void TImportColumnsDlg::ChooseTable(const QString &name)
{
    // An empty name, as while the combo box is being cleared, and the table already selected do
    // not refill the list.
    if (name.isEmpty() || name == m_source.SelectedTable())
        return;
    // A table that cannot be opened has been reported; its columns stay empty.
    m_source.SelectTable(name);
    // The list is refilled even when the table could not be opened.
    FillColumns();
}

// The table read as it would be imported, every field (as many as fit a
// schedule) and the first records, into a schedule of its own that is thrown away.
void TImportColumnsDlg::ShowTableData()
{
    TSchedule data;
    TImportOptions options;
    // Fresh options with LastRow set to kTableDataRows limit the preview, and m_options is left
    // untouched.
    options.LastRow = kTableDataRows;
    NullProgress progress;
    if (!m_source.Import(data, options, progress))
        return;
    QDialog window(this);
    window.setObjectName(QStringLiteral("TableData"));
    window.setWindowTitle(QStringLiteral("Table Data"));
    auto *table = new QTableWidget(data.RowCount(), data.ColCount(), &window);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Schedule columns and rows count from 1 and the table widget counts from 0, hence the -1.
    for (int col = 1; col <= data.ColCount(); ++col) {
        table->setHorizontalHeaderItem(col - 1, new QTableWidgetItem(data.ColumnHeading(col)));
        for (int row = 1; row <= data.RowCount(); ++row)
            table->setItem(row - 1, col - 1, new QTableWidgetItem(data.GetCellText(col, row)));
    }
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(table);
    window.resize(700, 400);
    // The runner's result is ignored; the window is local and goes away when the method returns.
    m_runner(window);
}

void TImportColumnsDlg::FillColumns()
{
    // Blocked so that each new item's check state does not trigger UpdateCounts; one call at the
    // end counts them all.
    const QSignalBlocker blocker(m_columns);
    m_columns->clear();
    TImportOptions limits;
    limits.Markup = Markup();
    // The first `ticked` fields start checked: with a limit of 3 and fields A to E, A, B and C are
    // checked.
    const int ticked = limits.DialogColumnLimit();
    const std::vector<TImportField> fields = m_source.Fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        auto *item = new QListWidgetItem(fields[i].Name, m_columns);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(int(i) < ticked ? Qt::Checked : Qt::Unchecked);
    }
    const qint64 records = m_source.RecordCount();
    m_firstRow->setText(QStringLiteral("1"));
    m_lastRow->setText(records >= 0 ? QString::number(records) : kUnknownCount);
    UpdateCounts();
}

TImportMarkup TImportColumnsDlg::Markup() const
{
    TImportMarkup markup;
    markup.SequenceColumn = m_sequence->isChecked();
    markup.TaxableMeasure = m_taxableMeasure->isChecked();
    markup.TaxableCheckbox = m_taxableCheckbox->isChecked();
    markup.TaxablePercentage = m_taxablePercentage->isChecked();
    return markup;
}

void TImportColumnsDlg::UpdateCounts()
{
    int ticked = 0;
    for (int i = 0; i < m_columns->count(); ++i)
        ticked += m_columns->item(i)->checkState() == Qt::Checked;
    TImportOptions limits;
    limits.Markup = Markup();
    m_count->setText(QStringLiteral("%1 of %2").arg(ticked).arg(m_columns->count()));
    m_limit->setText(QStringLiteral("(%1 Max)").arg(limits.DialogColumnLimit()));
    // A schedule needs one column at least.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(ticked >= 1 && ticked <= limits.DialogColumnLimit());
}

bool TImportColumnsDlg::OkEnabled() const
{
    // accept tests this, so Enter or any other route to accept is held to the same count rule.
    return m_buttons->button(QDialogButtonBox::Ok)->isEnabled();
}

bool TImportColumnsDlg::ReadRowRange(qint64 &first, qint64 &last) const
{
    bool firstRead = false;
    first = m_firstRow->text().trimmed().toLongLong(&firstRead);
    const QString lastText = m_lastRow->text().trimmed();
    bool lastRead = lastText == kUnknownCount || lastText.isEmpty();
    last = lastRead ? 0 : lastText.toLongLong(&lastRead);
    const qint64 records = m_source.RecordCount();
    // With 100 records: 10 to 5 is refused, 10 to empty is accepted with last 0, and 10 to 150 is
    // refused. Without a known count, only the start and the order of the two ends are checked.
    if (!firstRead || !lastRead || first < 1 || (last != 0 && last < first) || (records >= 0 && last > records)) {
        ShowError(records >= 0 ? QStringLiteral("Only Rows takes a start of at least 1 and an end of at most %1.")
                                     .arg(records)
                               : QStringLiteral("Only Rows takes a start of at least 1 and an end after it."));
        return false;
    }
    return true;
}

void TImportColumnsDlg::accept()
{
    if (!OkEnabled())
        return;
    // With Import All Rows checked, first and last stay 0.
    qint64 first = 0;
    qint64 last = 0;
    if (m_onlyRows->isChecked() && !ReadRowRange(first, last))
        return;
    // The fields are replaced by the list indexes of the checked items, in the order of
    // m_source.Fields().
    m_options.Fields.clear();
    for (int i = 0; i < m_columns->count(); ++i)
        if (m_columns->item(i)->checkState() == Qt::Checked)
            m_options.Fields.push_back(i);
    m_options.FirstRow = first;
    m_options.LastRow = last;
    m_options.Markup = Markup();
    // The dialog is accepted only after the options are written, so the caller sees them once
    // Accepted comes back.
    QDialog::accept();
}

} // namespace lm
