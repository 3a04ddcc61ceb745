#pragma once

#include "common/DialogRunner.h"
#include "interchange/ImportSource.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace lm {

// "Import Data" for sources with a field list (delimited text, dBase, Excel,
// Access): the table, the columns and rows to import and the markup columns.
// Accepting writes the choices into the options it was given.
class TImportColumnsDlg : public QDialog
{
    Q_OBJECT
public:
    // Databases only: "Table Data" shows at most this many records of the chosen table.
    static constexpr qint64 kTableDataRows = 500;

    // `runner` runs the "Table Data" window.
    TImportColumnsDlg(const QString &fileName, TImportSource &source, TImportOptions &options,
                      TDialogRunner runner = ExecDialog, QWidget *parent = nullptr);

    QComboBox *TableList() const { return m_tables; }
    QPushButton *TableDataButton() const { return m_tableData; }
    QListWidget *ColumnList() const { return m_columns; }
    QLabel *CountLabel() const { return m_count; }
    QLabel *LimitLabel() const { return m_limit; }
    QRadioButton *AllRowsButton() const { return m_allRows; }
    QRadioButton *OnlyRowsButton() const { return m_onlyRows; }
    QLineEdit *FirstRowEdit() const { return m_firstRow; }
    QLineEdit *LastRowEdit() const { return m_lastRow; }
    QCheckBox *SequenceBox() const { return m_sequence; }
    QCheckBox *TaxableMeasureBox() const { return m_taxableMeasure; }
    QCheckBox *TaxableCheckboxBox() const { return m_taxableCheckbox; }
    QCheckBox *TaxablePercentageBox() const { return m_taxablePercentage; }
    bool OkEnabled() const;

    void accept() override;

private:
    void ChooseTable(const QString &name);
    void ShowTableData();
    void FillColumns();
    void UpdateCounts();
    TImportMarkup Markup() const;
    // The "Only Rows" range; false with a message when it cannot be read.
    bool ReadRowRange(qint64 &first, qint64 &last) const;

    TImportSource &m_source;
    TImportOptions &m_options;
    TDialogRunner m_runner;
    QComboBox *m_tables = nullptr;
    QPushButton *m_tableData = nullptr;
    QListWidget *m_columns = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_limit = nullptr;
    QRadioButton *m_allRows = nullptr;
    QRadioButton *m_onlyRows = nullptr;
    QLineEdit *m_firstRow = nullptr;
    QLineEdit *m_lastRow = nullptr;
    QCheckBox *m_sequence = nullptr;
    QCheckBox *m_taxableMeasure = nullptr;
    QCheckBox *m_taxableCheckbox = nullptr;
    QCheckBox *m_taxablePercentage = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

} // namespace lm
