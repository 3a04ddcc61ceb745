/*
 * Reads Excel 97-2003 workbooks through FreeXL as a TDatabaseSource. Open first asks
 * XlsClaimedCells how many cells the sheets' DIMENSION records claim. It refuses the file if the
 * claim is too large, before FreeXL builds its cell tables, and only then opens the handle and
 * collects sheet names into m_tables. OpenTable selects one sheet, checks its dimensions and scans
 * every column through CellText to name the column and choose its kind. Rewind and NextRecord then
 * walk the data rows. The FreeXL handle is the state they all share: Open calls Close before
 * reopening, and the destructor calls it too.
 */
#include "interchange/XlsSource.h"

#include "common/Dates.h"
#include "common/FileUtils.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "interchange/XlsDimensions.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <freexl.h>

namespace lm {

namespace {

// The most rows and columns a BIFF8 sheet can have.
constexpr unsigned kMaxSheetRows = 65536;
constexpr unsigned short kMaxSheetCols = 256;

// FreeXL makes a table of every cell the sheets claim (16 bytes each) as it
// opens the file. A stored cell takes at least 10 bytes, so claims beyond a few
// million cells and beyond 8 per byte of the file are a damaged or hostile file.
constexpr qint64 kClaimedCellsAlways = qint64(1) << 22;
constexpr qint64 kClaimedCellsPerByte = 8;

// "YYYY-MM-DD…" as "mm/dd/yyyy"; the time of a date-time is dropped, as the
// column holds days.
QString DateText(const char *iso)
{
    // Characters 0-3 are taken as the year, 5-6 as the month and 8-9 as the day, so anything after
    // character 9 is ignored.
    const QString text = QString::fromUtf8(iso);
    // Text shorter than ten characters cannot hold all three parts, so it is returned as FreeXL
    // gave it.
    if (text.size() < 10)
        return text;
    return text.mid(5, 2) + u'/' + text.mid(8, 2) + u'/' + text.left(4);
}

} // namespace

TXlsSource::TXlsSource(bool firstRowHeadings)
    : m_firstRowHeadings(firstRowHeadings)
{
}

TXlsSource::~TXlsSource()
{
    Close();
}

void TXlsSource::Close()
{
    // Clearing m_handle after closing lets Close be called any number of times, including by the
    // destructor after a failed Open.
    if (m_handle)
        freexl_close(m_handle);
    m_handle = nullptr;
}

QString TXlsSource::KindDescription() const
{
    return QStringLiteral("XLS File (Microsoft Excel File)");
}

bool TXlsSource::Open(const QString &fileName)
{
    Close();
    m_fileName = fileName;
    m_tables.clear();
    const QString name = BareFileName(fileName);
    const qint64 claimed = XlsClaimedCells(fileName);
    const qint64 fileSize = QFileInfo(fileName).size();
    // The limit is the larger of the fixed allowance and 8 cells per file byte. A 100,000-byte
    // file may claim max(4,194,304, 800,000) = 4,194,304 cells, and a 1,000,000-byte file
    // 8,000,000. A claim of -1 passes this check and is refused below.
    if (claimed > std::max(kClaimedCellsAlways, fileSize * kClaimedCellsPerByte)) {
        ShowError(QStringLiteral("%1 is damaged: its sheets claim %2 cells, more than a file of %3 bytes can hold.")
                      .arg(name)
                      .arg(claimed)
                      .arg(fileSize));
        return false;
    }
    const QByteArray path = QFile::encodeName(fileName);
    // A negative claim covers files that are not OLE2 workbooks, have oversized streams or have a
    // short DIMENSION record, so FreeXL never opens them. Close runs on failure so that no handle
    // is kept.
    if (claimed < 0 || freexl_open(path.constData(), &m_handle) != FREEXL_OK) {
        Close();
        ShowError(QStringLiteral("%1 is not an Excel 97-2003 workbook, or it is damaged.").arg(name));
        return false;
    }
    unsigned sheets = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK) {
        ShowError(QStringLiteral("%1 could not be read.").arg(name));
        return false;
    }
    // The index handed to FreeXL is an unsigned short, and the loop stops after 1024 sheets
    // whatever the count reports. Sheets whose name cannot be read are left out of m_tables.
    for (unsigned short i = 0; i < sheets && i < 1024; ++i) {
        const char *sheetName = nullptr;
        if (freexl_get_worksheet_name(m_handle, i, &sheetName) == FREEXL_OK && sheetName)
            m_tables << QString::fromUtf8(sheetName);
    }
    // Open's result is whatever selecting the first table returns, so opening the first sheet is
    // part of opening the file.
    return SelectFirstTable();
}

QString TXlsSource::CellText(unsigned row, unsigned short col, bool *number, bool *date) const
{
    FreeXL_CellValue cell;
    // Both flags are cleared before anything can fail, so callers see false for unreadable or
    // empty cells.
    if (number)
        *number = false;
    if (date)
        *date = false;
    // A cell FreeXL cannot read comes back empty, which OpenTable and NextRecord treat like a
    // blank cell.
    if (freexl_get_cell_value(m_handle, row, col, &cell) != FREEXL_OK)
        return QString();
    switch (cell.type) {
    case FREEXL_CELL_INT:
        if (number)
            *number = true;
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        if (number)
            *number = true;
        return FormatGeneral(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    // Time values stay text and set neither flag, so a column holding times becomes a text field.
    case FREEXL_CELL_TIME:
        return cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString();
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
        if (date)
            *date = true;
        // Date and date-time cells set the date flag, and DateText keeps only their day part.
        return cell.value.text_value ? DateText(cell.value.text_value) : QString();
    default:
        return QString();
    }
}

bool TXlsSource::OpenTable(const QString &name)
{
    const unsigned short index = static_cast<unsigned short>(m_tables.indexOf(name));
    unsigned rows = 0;
    unsigned short cols = 0;
    if (freexl_select_active_worksheet(m_handle, index) != FREEXL_OK
        || freexl_worksheet_dimensions(m_handle, &rows, &cols) != FREEXL_OK) {
        m_error = QStringLiteral("Sheet %1 of %2 could not be read.").arg(name, BareFileName(m_fileName));
        return false;
    }
    // FreeXL's own dimensions are checked again against the largest BIFF8 sheet, so a damaged
    // sheet is refused before the per-column scan walks its rows.
    if (rows > kMaxSheetRows || cols > kMaxSheetCols) {
        m_error = QStringLiteral("Sheet %1 of %2 is damaged: it claims %3 rows and %4 columns.")
                      .arg(name, BareFileName(m_fileName))
                      .arg(rows)
                      .arg(cols);
        return false;
    }
    m_rows = rows;
    m_cols = cols;
    // With headings, row 0 names the fields and is left out of kind detection, the record count
    // and reading.
    const unsigned firstData = m_firstRowHeadings ? 1 : 0;
    for (unsigned short col = 0; col < m_cols; ++col) {
        TImportField field;
        field.Name = m_firstRowHeadings && m_rows > 0 ? CellText(0, col).trimmed() : QString();
        if (field.Name.isEmpty())
            field.Name = QStringLiteral("F%1").arg(col + 1);
        bool allNumbers = true;
        bool allDates = true;
        bool any = false;
        for (unsigned row = firstData; row < m_rows; ++row) {
            bool number = false;
            bool date = false;
            // Blank cells are skipped, so they cannot turn a number or date column into text.
            if (CellText(row, col, &number, &date).isEmpty())
                continue;
            any = true;
            // A cell sets at most one flag, so after any non-empty cell, at most one of allNumbers
            // and allDates stays true.
            allNumbers = allNumbers && number;
            allDates = allDates && date;
        }
        // A column with no non-empty data cell has any false and falls through to text.
        if (any && allNumbers) {
            field.Kind = TFieldKind::Number;
            field.TypeName = QStringLiteral("Number");
        } else if (any && allDates) {
            field.Kind = TFieldKind::Date;
            field.TypeName = QStringLiteral("Date");
        } else {
            field.Kind = TFieldKind::Text;
            field.TypeName = QStringLiteral("Text");
            field.Size = 255;
        }
        m_fields.push_back(field);
    }
    // A sheet of only a heading row has one row and firstData 1, giving 0 records rather than an
    // underflow.
    m_recordCount = m_rows > firstData ? m_rows - firstData : 0;
    return Rewind();
}

bool TXlsSource::Rewind()
{
    m_nextRow = m_firstRowHeadings ? 1 : 0;
    return true;
}

bool TXlsSource::NextRecord(std::vector<QString> &values)
{
    // m_rows counts rows from 0, so m_nextRow equal to it is one past the last row.
    if (m_nextRow >= m_rows)
        return false;
    // Every record has exactly m_cols values, and blank or unreadable cells are empty strings.
    values.resize(m_cols);
    for (unsigned short col = 0; col < m_cols; ++col)
        values[col] = CellText(m_nextRow, col);
    ++m_nextRow;
    return true;
}

} // namespace lm
