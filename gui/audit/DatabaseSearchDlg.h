#pragma once

#include "audit/DatabaseDescriptor.h"
#include "audit/TaxpayerDatabase.h"

#include <QDialog>
#include <QHash>
#include <QStringList>

#include <optional>
#include <vector>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace lm {

// "Database Search": looks a taxpayer up in one of the databases described by
// the ".dbi" files of the state system folder. One search box per search field
// of the chosen database; the records found fill a read-only grid; Enter or a
// double click ends with the chosen record, Esc cancels.
class TDatabaseSearchDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TDatabaseSearchDlg(QWidget *parent = nullptr);
    ~TDatabaseSearchDlg() override;

    // Lists the databases of `folder` and shows the first; false, after the
    // error "No databases have been set up.", when there is none.
    bool Prepare(const QString &folder);
    // Shows the database at `index` of the list: its caption and search boxes.
    void ChooseDatabase(int index);
    // "Search": the records whose search fields start with the texts typed.
    void Search();
    // Ends with the record of the grid's current row.
    void ChooseRecord();
    // The values of the chosen record by control name, as the descriptor maps them.
    QHash<QString, QString> ChosenValues() const;

    QComboBox *DatabaseList() const { return m_databases; }
    // The search box of a field; nullptr when the database has none.
    QLineEdit *SearchBox(const QString &field) const;
    QTableWidget *ResultGrid() const { return m_grid; }

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowRecords();

    QString m_ownCaption;
    QStringList m_paths;
    std::optional<TDatabaseDescriptor> m_descriptor;
    std::vector<TSearchRecord> m_records;
    int m_chosen = -1;

    QComboBox *m_databases;
    QFormLayout *m_searchForm;
    QList<QLineEdit *> m_searchBoxes;
    QTableWidget *m_grid;
    QLabel *m_status;
};

} // namespace lm
