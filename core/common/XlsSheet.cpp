/*
 * Collects one worksheet's cells and column widths and writes them as a BIFF8 worksheet substream.
 * Every setter funnels into Add, which checks bounds, stamps the row, column and style, and
 * appends, noting whether the cells are still in row-major order. Text goes to the shared string
 * table right away, and the cell keeps only its index. Write sorts only when needed, drops all but
 * the last of duplicate cells, and writes COLINFO, DIMENSIONS, the cells, WINDOW2 and EOF in that
 * order.
 */
#include "common/XlsSheet.h"

#include "common/BiffStream.h"
#include "common/XlsRecords.h"
#include "common/XlsSharedStrings.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace lm {

namespace {

// 1 March 1900 and 1 January 10000 as day values.
constexpr double kFirstDate = 61;
constexpr double kEndDate = 2958466;

constexpr uint16_t kWindowFlags = 0x00B6; // grid, headers, zeros, default grid colour, outline symbols
constexpr uint16_t kSelectedFlags = 0x0600; // the sheet is selected and shown
constexpr uint16_t kDefaultHeaderColour = 0x40;

} // namespace

TXlsSheet::TXlsSheet(const QString &name, TXlsSharedStrings &strings)
    : m_name(name)
    , m_strings(strings)
{
    // -1 marks a column left at its default width; Write skips such columns.
    m_widths.fill(-1);
}

bool TXlsSheet::SetNumber(int row, int col, double value, int style)
{
    // Infinities and NaN are refused here, and SetDate relies on this check as well.
    if (!std::isfinite(value))
        return false;
    TCell cell{};
    cell.Kind = ckNumber;
    cell.Number = value;
    return Add(row, col, style, cell);
}

bool TXlsSheet::SetDate(int row, int col, double date, int style)
{
    // The test is written as a negation so that NaN, which fails both comparisons, is refused too.
    // For example, 60.5 gives false, while 61 is accepted.
    if (!(date >= kFirstDate && date < kEndDate))
        return false;
    return SetNumber(row, col, date, style);
}

bool TXlsSheet::SetText(int row, int col, const QString &text, int style)
{
    if (text.isEmpty())
        return SetBlank(row, col, style);
    // The bounds are checked here as well as in Add, so that a cell outside the sheet adds nothing
    // to the shared string table.
    if (row < 0 || row >= kMaxRows || col < 0 || col >= kMaxColumns)
        return false;
    TCell cell{};
    cell.Kind = ckText;
    // The text enters the table even if the cell is later set again, so the table can hold texts
    // that no written cell uses.
    cell.Text = m_strings.Add(text.left(kMaxTextLength));
    return Add(row, col, style, cell);
}

bool TXlsSheet::SetBlank(int row, int col, int style)
{
    TCell cell{};
    cell.Kind = ckBlank;
    return Add(row, col, style, cell);
}

void TXlsSheet::SetColumnWidth(int col, double characters)
{
    if (col < 0 || col >= kMaxColumns)
        return;
    // Widths are stored in 1/256 of a character: 10.5 gives 2688. Negative widths become 0, and
    // widths above 255 become 255 × 256.
    m_widths[size_t(col)] = int(std::lround(std::clamp(characters, 0.0, kMaxColumnWidth) * 256));
}

bool TXlsSheet::Add(int row, int col, int style, TCell cell)
{
    if (row < 0 || row >= kMaxRows || col < 0 || col >= kMaxColumns)
        return false;
    cell.Row = uint16_t(row);
    cell.Col = uint16_t(col);
    // Out-of-range style numbers are clamped here; WriteCell later maps any style the workbook
    // lacks to the default.
    cell.Style = uint16_t(std::clamp(style, 0, 0xFFFF));
    // Key packs the row above the column, so row-major order is ascending key. Equal keys leave
    // m_inOrder set, and Write resolves such duplicates.
    if (!m_cells.empty() && cell.Key() < m_cells.back().Key())
        m_inOrder = false;
    m_cells.push_back(cell);
    return true;
}

uint32_t TXlsSheet::Write(TBiffStream &stream, bool selected, int styleCount) const
{
    // Cells go out in row order; of a cell set twice the last setting stands,
    // which a stable sort keeps as the last of its equals.
    std::vector<uint32_t> order;
    if (!m_inOrder) {
        order.resize(m_cells.size());
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(),
                         [this](uint32_t a, uint32_t b) { return m_cells[a].Key() < m_cells[b].Key(); });
    }
    // When the cells are already in order they are read directly, and no index vector is built.
    const auto cellAt = [&](size_t i) -> const TCell & { return m_inOrder ? m_cells[i] : m_cells[order[i]]; };

    stream.PutBof(xls::kWorksheet);

    for (int col = 0; col < kMaxColumns; ++col) {
        if (m_widths[size_t(col)] < 0)
            continue;
        stream.BeginRecord(xls::kColInfo);
        stream.PutU16(uint16_t(col));
        stream.PutU16(uint16_t(col));
        stream.PutU16(uint16_t(m_widths[size_t(col)]));
        stream.PutU16(uint16_t(xls::kStyleXfCount));
        stream.PutU16(0); // options
        stream.PutU16(0);
        stream.EndRecord();
    }

    // These start at the largest column and at 0, so any cell narrows the range. They are used
    // only when there are cells.
    uint16_t firstCol = kMaxColumns - 1;
    uint16_t lastCol = 0;
    for (const TCell &cell : m_cells) {
        firstCol = std::min(firstCol, cell.Col);
        lastCol = std::max(lastCol, cell.Col);
    }
    stream.BeginRecord(xls::kDimensions);
    if (m_cells.empty()) {
        stream.PutZeros(12);
    } else {
        // Rows come from the first and last cells in sorted order, and both ends are written one
        // past the last row or column. A single cell at row 4, column 2 gives rows 4..5 and
        // columns 2..3.
        stream.PutU32(cellAt(0).Row);
        stream.PutU32(uint32_t(cellAt(m_cells.size() - 1).Row) + 1);
        stream.PutU16(firstCol);
        stream.PutU16(uint16_t(lastCol + 1));
    }
    stream.PutU16(0);
    stream.EndRecord();

    uint32_t texts = 0;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const TCell &cell = cellAt(i);
        // Of cells with equal keys only the last in sorted order is written. Only the text cells
        // actually written are counted.
        if (i + 1 < m_cells.size() && cellAt(i + 1).Key() == cell.Key())
            continue;
        WriteCell(stream, cell, styleCount);
        texts += cell.Kind == ckText;
    }

    stream.BeginRecord(xls::kWindow2);
    stream.PutU16(selected ? kWindowFlags | kSelectedFlags : kWindowFlags);
    stream.PutU16(0); // first row shown
    stream.PutU16(0); // first column shown
    stream.PutU16(kDefaultHeaderColour);
    stream.PutZeros(10); // reserved and zoom factors (0 = default)
    stream.EndRecord();

    stream.PutRecord(xls::kEof);
    return texts;
}

void TXlsSheet::WriteCell(TBiffStream &stream, const TCell &cell, int styleCount) const
{
    // A style is offset past the style XFs. With styleCount 5, style 3 goes out as XF 18, while
    // style 7 falls back to XF 15.
    const int style = cell.Style < styleCount ? cell.Style : 0;
    const uint16_t kind = cell.Kind == ckNumber ? xls::kNumber : cell.Kind == ckText ? xls::kLabelSst : xls::kBlank;
    stream.BeginRecord(kind);
    stream.PutU16(cell.Row);
    stream.PutU16(cell.Col);
    stream.PutU16(uint16_t(xls::kStyleXfCount + style));
    if (cell.Kind == ckNumber)
        stream.PutDouble(cell.Number);
    else if (cell.Kind == ckText)
        stream.PutU32(cell.Text);
    stream.EndRecord();
}

} // namespace lm
