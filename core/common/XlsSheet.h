#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace lm {

class TBiffStream;
class TXlsSharedStrings;

// One worksheet of an .xls workbook: cells of numbers, texts and blanks, each with
// a style of its workbook, and column widths. Rows and columns count from 0.
// Setting a cell twice keeps the last value.
class TXlsSheet
{
public:
    static constexpr int kMaxRows = 65536;
    static constexpr int kMaxColumns = 256;
    static constexpr int kMaxTextLength = 32767;
    static constexpr double kMaxColumnWidth = 255;

    TXlsSheet(const QString &name, TXlsSharedStrings &strings);

    const QString &Name() const { return m_name; }

    // Each gives false, and sets nothing, outside the sheet's rows and columns.
    // A number must be finite.
    bool SetNumber(int row, int col, double value, int style);
    // A date value counted in days from 30 December 1899, shown through the
    // style's date format. The workbook's 1900 date system counts days the same
    // way from 1 March 1900 on; earlier dates and those after 9999 give false.
    bool SetDate(int row, int col, double date, int style);
    // Longer texts are cut to kMaxTextLength characters; an empty text makes an
    // empty cell, since some readers refuse empty strings in the string table.
    bool SetText(int row, int col, const QString &text, int style);
    // An empty cell that shows its style (a fill, a border).
    bool SetBlank(int row, int col, int style);
    // Width in characters of the default font, at most kMaxColumnWidth.
    void SetColumnWidth(int col, double characters);

    // Writes the worksheet substream, BOF to EOF. Styles at or beyond
    // `styleCount` are written as the default style. Gives the number of text
    // cells written, which refer to the shared string table.
    uint32_t Write(TBiffStream &stream, bool selected, int styleCount) const;

private:
    enum TCellKind : uint8_t { ckNumber, ckText, ckBlank };

    struct TCell
    {
        uint16_t Row;
        uint16_t Col;
        uint16_t Style;
        TCellKind Kind;
        union {
            double Number;
            uint32_t Text;
        };
        uint32_t Key() const { return uint32_t(Row) << 16 | Col; }
    };

    bool Add(int row, int col, int style, TCell cell);
    void WriteCell(TBiffStream &stream, const TCell &cell, int styleCount) const;

    QString m_name;
    TXlsSharedStrings &m_strings;
    std::vector<TCell> m_cells;  // in the order they were set
    bool m_inOrder = true;       // each cell was set after the one before in row order
    std::array<int, kMaxColumns> m_widths; // 1/256 character; -1 = default
};

} // namespace lm
