#pragma once

#include <QString>

#include <freexl.h>

namespace lm::test {

// Reads an .xls file through FreeXL, a reader independent of our writer.
class FreeXlBook
{
public:
    explicit FreeXlBook(const QString &fileName);
    ~FreeXlBook();
    FreeXlBook(const FreeXlBook &) = delete;
    FreeXlBook &operator=(const FreeXlBook &) = delete;

    int OpenResult() const { return m_result; }
    bool IsOpen() const { return m_result == FREEXL_OK; }

    unsigned SheetCount() const;
    QString SheetName(unsigned sheet) const;
    bool SelectSheet(unsigned sheet);
    unsigned Rows() const;
    unsigned Columns() const;

    // The cell's type (FREEXL_CELL_…) and its value as text: numbers in the
    // shortest form that reads back exactly, dates as yyyy-mm-dd.
    int Type(unsigned row, unsigned col) const;
    QString Text(unsigned row, unsigned col) const;
    double Number(unsigned row, unsigned col) const;

private:
    bool Cell(unsigned row, unsigned col, FreeXL_CellValue &value) const;

    const void *m_handle = nullptr;
    int m_result = FREEXL_OK;
};

} // namespace lm::test
