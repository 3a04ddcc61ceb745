#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace lm::test {

// What a cell of an .xls file looks like: the formatting that FreeXL does not
// read. The file is opened with libgsf's OLE2 reader; the BIFF8 records of the
// first sheet are read here, checked against a file LibreOffice wrote.
struct TCellLook
{
    bool Found = false;
    QString NumberFormat;
    bool Bold = false;
    bool Italic = false;
    bool StrikeOut = false;
    std::optional<uint32_t> FontColour; // 0xRRGGBB; empty = automatic
    std::optional<uint32_t> FillColour; // empty = no fill
    int Align = 0;                      // 0 general, 1 left, 2 centre, 3 right
    bool WrapText = false;
    int LeftBorder = 0;                 // line style: 0 none, 1 thin, 2 medium, 5 thick
    int RightBorder = 0;
    int TopBorder = 0;
    int BottomBorder = 0;
};

class XlsLooks
{
public:
    explicit XlsLooks(const QString &fileName);

    bool IsRead() const { return m_read; }
    TCellLook Look(int row, int col) const;
    // Column widths of the first sheet in characters, by column.
    std::map<int, double> ColumnWidths() const { return m_widths; }

private:
    struct TFont
    {
        bool Bold;
        bool Italic;
        bool StrikeOut;
        uint16_t Colour;
    };
    struct TXf
    {
        uint16_t Font;
        uint16_t Format;
        uint8_t Align;
        uint32_t Borders;
        uint32_t Borders2;
        uint16_t Fill;
    };

    void ReadGlobals(const QByteArray &stream, uint32_t &firstSheet);
    void ReadSheet(const QByteArray &stream, uint32_t position);
    std::optional<uint32_t> Rgb(uint16_t index) const;

    bool m_read = false;
    std::vector<TFont> m_fonts;
    std::map<int, QString> m_formats;
    std::vector<TXf> m_xfs;
    std::vector<uint32_t> m_palette;
    std::map<std::pair<int, int>, int> m_cellXf;
    std::map<int, double> m_widths;
};

} // namespace lm::test
