#pragma once

#include "interchange/DatabaseSource.h"

namespace lm {

// An Excel 97-2003 workbook, read with FreeXL: each sheet is a table whose
// fields are its columns, named by the first row when it holds headings
// (otherwise F1, F2, …). A column's kind follows its cells: all numbers make a
// number field, all dates a date field, anything else (or a mixture) text.
class TXlsSource : public TDatabaseSource
{
public:
    explicit TXlsSource(bool firstRowHeadings);
    ~TXlsSource() override;

    bool Open(const QString &fileName) override;
    QString KindDescription() const override;

protected:
    bool OpenTable(const QString &name) override;
    bool Rewind() override;
    bool NextRecord(std::vector<QString> &values) override;

private:
    void Close();
    QString CellText(unsigned row, unsigned short col, bool *number = nullptr, bool *date = nullptr) const;

    bool m_firstRowHeadings;
    const void *m_handle = nullptr;
    QString m_fileName;
    unsigned m_rows = 0;
    unsigned short m_cols = 0;
    unsigned m_nextRow = 0;
};

} // namespace lm
