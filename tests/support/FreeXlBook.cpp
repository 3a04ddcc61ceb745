/*
 * Wraps FreeXL's C calls. The constructor opens the file and keeps the result code, and the
 * destructor closes the handle if one was set. The sheet accessors read the worksheet chosen by
 * SelectSheet. A failed cell read gives -1 from Type, "<error>" from Text and NaN from Number.
 */
#include "support/FreeXlBook.h"

#include <QFile>

#include <cmath>

namespace lm::test {

FreeXlBook::FreeXlBook(const QString &fileName)
{
    m_result = freexl_open(QFile::encodeName(fileName).constData(), &m_handle);
}

FreeXlBook::~FreeXlBook()
{
    if (m_handle != nullptr)
        freexl_close(m_handle);
}

unsigned FreeXlBook::SheetCount() const
{
    unsigned count = 0;
    freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count);
    return count;
}

QString FreeXlBook::SheetName(unsigned sheet) const
{
    const char *name = nullptr;
    // The sheet index is narrowed to unsigned short, the width FreeXL takes.
    if (freexl_get_worksheet_name(m_handle, (unsigned short)sheet, &name) != FREEXL_OK || name == nullptr)
        return QString();
    return QString::fromUtf8(name);
}

bool FreeXlBook::SelectSheet(unsigned sheet)
{
    return freexl_select_active_worksheet(m_handle, (unsigned short)sheet) == FREEXL_OK;
}

unsigned FreeXlBook::Rows() const
{
    // If the query fails, both counts stay at zero.
    unsigned rows = 0;
    unsigned short columns = 0;
    freexl_worksheet_dimensions(m_handle, &rows, &columns);
    return rows;
}

unsigned FreeXlBook::Columns() const
{
    unsigned rows = 0;
    unsigned short columns = 0;
    freexl_worksheet_dimensions(m_handle, &rows, &columns);
    return columns;
}

bool FreeXlBook::Cell(unsigned row, unsigned col, FreeXL_CellValue &value) const
{
    return freexl_get_cell_value(m_handle, row, (unsigned short)col, &value) == FREEXL_OK;
}

int FreeXlBook::Type(unsigned row, unsigned col) const
{
    FreeXL_CellValue value;
    return Cell(row, col, value) ? value.type : -1;
}

QString FreeXlBook::Text(unsigned row, unsigned col) const
{
    FreeXL_CellValue value;
    if (!Cell(row, col, value))
        return QStringLiteral("<error>");
    switch (value.type) {
    case FREEXL_CELL_INT:
        return QString::number(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        // Seventeen significant digits make a double read back exactly, so 0.1 shows as
        // 0.10000000000000001.
        return QString::number(value.value.double_value, 'g', 17);
    case FREEXL_CELL_NULL:
        return QString();
    default:
        // Every other cell type, text and the date kinds alike, is read from text_value.
        return QString::fromUtf8(value.value.text_value);
    }
}

double FreeXlBook::Number(unsigned row, unsigned col) const
{
    FreeXL_CellValue value;
    if (!Cell(row, col, value))
        return std::nan("");
    if (value.type == FREEXL_CELL_INT)
        return value.value.int_value;
    if (value.type == FREEXL_CELL_DOUBLE)
        return value.value.double_value;
    // Text, date and empty cells are not numbers and give NaN.
    return std::nan("");
}

} // namespace lm::test
