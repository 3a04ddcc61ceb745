/*
 * A modal dialog for finding a taxpayer record. Prepare lists the descriptor files of a folder and
 * shows the first one. ChooseDatabase rebuilds the search form from the chosen descriptor, Search
 * opens a TTaxpayerDatabase and fills m_records, and ShowRecords draws those records in the grid.
 * Prepare must run first: m_paths and m_descriptor start empty, and Search does nothing without a
 * descriptor. Choosing a row stores its index in m_chosen and accepts the dialog, after which
 * ChosenValues maps that record through the descriptor; the window placement is restored on
 * construction and saved whenever the dialog ends.
 */
#include "audit/DatabaseSearchDlg.h"

#include "common/Messages.h"
#include "common/WindowPosition.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lm {

namespace {

// The settings section that holds the window placement; the constructor restores it and done saves
// it.
const QString kPlacementSection = QStringLiteral("TDatabaseSearchDlg");

} // namespace

TDatabaseSearchDlg::TDatabaseSearchDlg(QWidget *parent)
    : QDialog(parent), m_ownCaption(QStringLiteral("Database Search")), m_databases(new QComboBox),
      m_searchForm(new QFormLayout), m_grid(new QTableWidget), m_status(new QLabel)
{
    setObjectName(QStringLiteral("DatabaseSearchDlg"));
    setWindowTitle(m_ownCaption);
    m_databases->setObjectName(QStringLiteral("DatabaseList"));
    // activated is emitted only when the user picks an item, not on setCurrentIndex, so Prepare
    // calls ChooseDatabase itself for the first database.
    connect(m_databases, &QComboBox::activated, this, &TDatabaseSearchDlg::ChooseDatabase);

    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("Database:"), m_databases);

    auto *searchButton = new QPushButton(QStringLiteral("Search"));
    searchButton->setObjectName(QStringLiteral("SearchButton"));
    // As the dialog's default button, it runs Search when Enter is pressed in a search box.
    searchButton->setDefault(true);
    connect(searchButton, &QPushButton::clicked, this, &TDatabaseSearchDlg::Search);

    m_grid->setObjectName(QStringLiteral("ResultGrid"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // The filter turns Return and Enter in the grid into choosing the current row, so they do not
    // pass on to the dialog and its default Search button.
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { ChooseRecord(); });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(m_searchForm);
    layout->addWidget(searchButton, 0, Qt::AlignRight);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_status);
    layout->addWidget(buttons);
    resize(640, 480);
    // Restored after the resize, so a saved placement overrides the 640 by 480 default.
    RestoreWindowPosition(this, kPlacementSection);
}

TDatabaseSearchDlg::~TDatabaseSearchDlg() = default;

bool TDatabaseSearchDlg::Prepare(const QString &folder)
{
    // With no descriptors it stops here after the error, and the list and form stay as they were.
    m_paths = FindDatabaseDescriptors(folder);
    if (m_paths.isEmpty()) {
        ShowError(QStringLiteral("No databases have been set up."));
        return false;
    }
    m_databases->clear();
    // Each entry shows the file name without its folder or last extension, and its position
    // matches the index into m_paths.
    for (const QString &path : std::as_const(m_paths))
        m_databases->addItem(QFileInfo(path).completeBaseName());
    m_databases->setCurrentIndex(0);
    ChooseDatabase(0);
    return true;
}

void TDatabaseSearchDlg::ChooseDatabase(int index)
{
    // removeRow also deletes the boxes of the old database, so m_searchBoxes is cleared right
    // after to drop the dangling pointers.
    while (m_searchForm->rowCount() > 0)
        m_searchForm->removeRow(0);
    m_searchBoxes.clear();
    // Records and the descriptor are emptied before the index is checked, so a bad index or an
    // unreadable file leaves an empty grid and a Search that does nothing.
    m_records.clear();
    ShowRecords();
    m_descriptor.reset();
    if (index < 0 || index >= m_paths.size())
        return;
    m_descriptor = ReadDatabaseDescriptor(m_paths[index]);
    if (!m_descriptor) {
        ShowError(QStringLiteral("The database description %1 cannot be read.").arg(m_paths[index]));
        return;
    }
    setWindowTitle(m_descriptor->Caption.isEmpty() ? m_ownCaption : m_descriptor->Caption);
    for (const QString &field : std::as_const(m_descriptor->SearchFields)) {
        auto *box = new QLineEdit;
        // The box is named after its field, and Search and SearchBox read the field name back from
        // objectName.
        box->setObjectName(field);
        m_searchForm->addRow(field + u':', box);
        m_searchBoxes << box;
    }
    if (!m_searchBoxes.isEmpty())
        m_searchBoxes.first()->setFocus();
}

QLineEdit *TDatabaseSearchDlg::SearchBox(const QString &field) const
{
    // Matches the field name without regard to case, and the first match wins.
    for (QLineEdit *box : m_searchBoxes)
        if (box->objectName().compare(field, Qt::CaseInsensitive) == 0)
            return box;
    return nullptr;
}

void TDatabaseSearchDlg::Search()
{
    if (!m_descriptor)
        return;
    // One (field, text) pair per box, in the descriptor's field order; boxes left empty are passed
    // too.
    std::vector<std::pair<QString, QString>> criteria;
    for (QLineEdit *box : std::as_const(m_searchBoxes))
        criteria.emplace_back(box->objectName(), box->text());
    m_records.clear();
    TTaxpayerDatabase database(*m_descriptor);
    // Search runs only when Open succeeded, and either failure is reported with the database's own
    // error text.
    const bool searched = database.Open() && database.Search(criteria, m_records);
    // The grid is redrawn before any message, so a failed search leaves an empty grid behind the
    // error.
    ShowRecords();
    if (!searched) {
        ShowError(database.ErrorText());
        return;
    }
    if (m_records.empty()) {
        ShowWarning(QStringLiteral("No records were found that match your criteria."));
        return;
    }
    if (database.Truncated())
        m_status->setText(QStringLiteral("Only the first %1 records found are shown.").arg(m_records.size()));
    // The first row is made current and the grid gets the focus, so Enter right away chooses that
    // first record.
    m_grid->setCurrentCell(0, 0);
    m_grid->setFocus();
}

void TDatabaseSearchDlg::ShowRecords()
{
    m_status->clear();
    m_grid->clear();
    // Without a descriptor there are no columns, so the grid empties completely. For example, 3
    // records with the display fields {Name, City} fill a grid of 3 rows by 2 columns.
    const QStringList columns = m_descriptor ? m_descriptor->DisplayFields : QStringList();
    m_grid->setColumnCount(int(columns.size()));
    m_grid->setHorizontalHeaderLabels(columns);
    m_grid->setRowCount(int(m_records.size()));
    for (int row = 0; row < int(m_records.size()); ++row)
        for (int column = 0; column < columns.size(); ++column)
            m_grid->setItem(row, column, new QTableWidgetItem(m_records[size_t(row)].Value(columns[column])));
    m_grid->resizeColumnsToContents();
}

void TDatabaseSearchDlg::ChooseRecord()
{
    const int row = m_grid->currentRow();
    // Returns without choosing when no row is current (-1) or when the grid holds more rows than
    // m_records.
    if (row < 0 || row >= int(m_records.size()))
        return;
    m_chosen = row;
    accept();
}

QHash<QString, QString> TDatabaseSearchDlg::ChosenValues() const
{
    // Empty after a cancel, or when no record was chosen.
    if (!m_descriptor || m_chosen < 0 || m_chosen >= int(m_records.size()))
        return {};
    return MappedValues(*m_descriptor, m_records[size_t(m_chosen)]);
}

bool TDatabaseSearchDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in the grid are caught; every other event goes on to QDialog.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ChooseRecord();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Accept, reject and Esc all end here, so each of them saves the window placement.
void TDatabaseSearchDlg::done(int result)
{
    SaveWindowPosition(this, kPlacementSection);
    QDialog::done(result);
}

} // namespace lm
