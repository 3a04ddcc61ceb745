#pragma once

#include "interchange/ImportSource.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace lm {

// "Import Data" for Lotus and Quattro Pro worksheets: the cell range and how
// headings and separator rows and columns are read. Accepting writes the
// choices into the options it was given.
class TWorksheetImportDlg : public QDialog
{
    Q_OBJECT
public:
    TWorksheetImportDlg(const QString &fileName, const QString &kindDescription, TImportOptions &options,
                        QWidget *parent = nullptr);

    QLineEdit *CellRangeEdit() const { return m_cellRange; }
    QCheckBox *HeadingsBox() const { return m_headings; }
    QCheckBox *IgnoreColumnSeparatorsBox() const { return m_ignoreColumns; }
    QCheckBox *IgnoreRowSeparatorsBox() const { return m_ignoreRows; }

    void accept() override;

private:
    TImportOptions &m_options;
    QLineEdit *m_cellRange = nullptr;
    QCheckBox *m_headings = nullptr;
    QCheckBox *m_ignoreColumns = nullptr;
    QCheckBox *m_ignoreRows = nullptr;
};

} // namespace lm
