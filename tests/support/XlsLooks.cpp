/*
 * Reads cell formatting back from an .xls file. libgsf takes the Workbook stream out of the OLE
 * file. ReadGlobals collects fonts, number formats, XF records, the palette and the first sheet's
 * offset, then ReadSheet maps each cell to its XF index and records column widths. Look combines
 * these tables into a TCellLook. The constructor calls them in that order and sets m_read only
 * when at least one XF record was found; an unreadable file leaves every table empty.
 */
#include "support/XlsLooks.h"

#include <QFile>
#include <QtEndian>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

namespace lm::test {

namespace {

uint16_t U16(const QByteArray &b, qsizetype at)
{
    // A read running past the end gives 0 instead of failing; U16 at offset 3 of a 4-byte array is
    // 0.
    return at + 2 <= b.size() ? qFromLittleEndian<quint16>(b.constData() + at) : 0;
}

uint32_t U32(const QByteArray &b, qsizetype at)
{
    return at + 4 <= b.size() ? qFromLittleEndian<quint32>(b.constData() + at) : 0;
}

QByteArray ReadWorkbookStream(const QString &fileName)
{
    // libgsf is initialised before any of its calls.
    gsf_init();
    GsfInput *input = gsf_input_stdio_new(QFile::encodeName(fileName).constData(), nullptr);
    if (input == nullptr)
        return QByteArray();
    GsfInfile *ole = gsf_infile_msole_new(input, nullptr);
    g_object_unref(input);
    if (ole == nullptr)
        return QByteArray();
    QByteArray bytes;
    if (GsfInput *stream = gsf_infile_child_by_name(ole, "Workbook")) {
        const gsf_off_t size = gsf_input_size(stream);
        // The stream is read only if its size is between one byte and 1 GiB; otherwise the result
        // stays empty.
        if (size > 0 && size < (1 << 30)) {
            bytes.resize(qsizetype(size));
            // A failed read clears the bytes, so the constructor sees an empty stream.
            if (gsf_input_read(stream, size_t(size), reinterpret_cast<guint8 *>(bytes.data())) == nullptr)
                bytes.clear();
        }
        g_object_unref(stream);
    }
    g_object_unref(ole);
    return bytes;
}

// One record after another: type, data; false at the end of the stream.
bool NextRecord(const QByteArray &stream, qsizetype &position, uint16_t &type, QByteArray &data)
{
    // Each record has a 4-byte header, a little-endian type and then a length, followed by that
    // many bytes of data.
    if (position + 4 > stream.size())
        return false;
    type = U16(stream, position);
    const qsizetype length = U16(stream, position + 2);
    // A record that runs past the end stops reading as if the stream had ended: a length of 10 at
    // position 0 in 12 bytes needs 14.
    if (position + 4 + length > stream.size())
        return false;
    data = stream.mid(position + 4, length);
    position += 4 + length;
    return true;
}

QString FormatString(const QByteArray &data)
{
    // The character count sits at offset 2 and a flags byte at 4, whose bit 0 selects 16-bit
    // characters; the text starts at offset 5.
    const int count = U16(data, 2);
    const bool wide = data.size() > 4 && (data[4] & 1);
    QString text;
    for (int i = 0; i < count; ++i)
        text += wide ? QChar(U16(data, 5 + 2 * i)) : QChar(uchar(data.at(5 + i)));
    return text;
}

// The eight fixed colour indices 0 to 7, as 0xRRGGBB.
const uint32_t kFixedColours[8] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};

} // namespace

XlsLooks::XlsLooks(const QString &fileName)
{
    const QByteArray stream = ReadWorkbookStream(fileName);
    if (stream.isEmpty())
        return;
    // If no BOUNDSHEET is seen, firstSheet stays 0 and ReadSheet starts from the beginning of the
    // stream.
    uint32_t firstSheet = 0;
    ReadGlobals(stream, firstSheet);
    ReadSheet(stream, firstSheet);
    m_read = !m_xfs.empty();
}

void XlsLooks::ReadGlobals(const QByteArray &stream, uint32_t &firstSheet)
{
    qsizetype position = 0;
    uint16_t type = 0;
    QByteArray data;
    bool sheetSeen = false;
    // The globals end at the first record of type 0x000A.
    while (NextRecord(stream, position, type, data) && type != 0x000A) {
        switch (type) {
        case 0x0031: // FONT
            // A weight of 700 or more at offset 6 means bold; option bits at offset 2 give italic
            // (0x2) and strike-out (0x8); the colour index is at offset 4.
            m_fonts.push_back({U16(data, 6) >= 700, (U16(data, 2) & 0x0002) != 0, (U16(data, 2) & 0x0008) != 0,
                               U16(data, 4)});
            break;
        case 0x041E: // FORMAT
            // Formats are keyed by the index at offset 0, so a later record with the same index
            // replaces an earlier one.
            m_formats[U16(data, 0)] = FormatString(data);
            break;
        case 0x00E0: // XF
            // A cell's XF index is its position in m_xfs, so the records are kept in stream order.
            m_xfs.push_back({U16(data, 0), U16(data, 2), uint8_t(data.at(6)), U32(data, 10), U32(data, 14), U16(data, 18)});
            break;
        case 0x0092: // PALETTE
            for (int i = 0; i < U16(data, 0); ++i)
                m_palette.push_back(uint32_t(uchar(data.at(2 + 4 * i))) << 16 | uint32_t(uchar(data.at(3 + 4 * i))) << 8
                                    | uchar(data.at(4 + 4 * i)));
            break;
        case 0x0085: // BOUNDSHEET
            if (!sheetSeen)
                firstSheet = U32(data, 0);
            sheetSeen = true;
            break;
        default:
            break;
        }
    }
}

void XlsLooks::ReadSheet(const QByteArray &stream, uint32_t position)
{
    qsizetype at = position;
    uint16_t type = 0;
    QByteArray data;
    // The first record at the sheet's offset is skipped before the cell loop starts.
    NextRecord(stream, at, type, data); // BOF
    while (NextRecord(stream, at, type, data) && type != 0x000A) {
        // In each cell record the row sits at offset 0, the column at 2 and the XF index at 4.
        const int row = U16(data, 0);
        const int col = U16(data, 2);
        switch (type) {
        case 0x0203: // NUMBER
        case 0x00FD: // LABELSST
        case 0x0201: // BLANK
        case 0x027E: // RK
        case 0x0006: // FORMULA
            m_cellXf[{row, col}] = U16(data, 4);
            break;
        case 0x00BD: // MULRK: an XF and a value per column
            // After a 4-byte header come 6 bytes per column, and the last two bytes are left out:
            // 18 bytes of data cover two columns.
            for (int c = col; 4 + (c - col) * 6 + 6 <= data.size() - 2; ++c)
                m_cellXf[{row, c}] = U16(data, 4 + (c - col) * 6);
            break;
        case 0x00BE: // MULBLANK: an XF per column
            for (int c = col; 4 + (c - col) * 2 + 2 <= data.size() - 2; ++c)
                m_cellXf[{row, c}] = U16(data, 4 + (c - col) * 2);
            break;
        case 0x007D: // COLINFO
            // Each column in the range from offset 0 to offset 2 gets the width at offset 4
            // divided by 256, so 2560 gives 10.
            for (int c = U16(data, 0); c <= U16(data, 2); ++c)
                m_widths[c] = U16(data, 4) / 256.0;
            break;
        default:
            break;
        }
    }
}

std::optional<uint32_t> XlsLooks::Rgb(uint16_t index) const
{
    // Indices 0 to 7 are fixed; from 8 on, the palette is used, so index 10 gives m_palette[2].
    if (index < 8)
        return kFixedColours[index];
    if (index - 8 < int(m_palette.size()))
        return m_palette[index - 8];
    // Without a PALETTE record the default one stands, which begins with the eight fixed colours again.
    if (m_palette.empty() && index < 16)
        return kFixedColours[index - 8];
    return std::nullopt; // the automatic colours 0x40, 0x41 and 0x7FFF, or a default colour not known here
}

TCellLook XlsLooks::Look(int row, int col) const
{
    TCellLook look;
    const auto cell = m_cellXf.find({row, col});
    // A cell with no XF, or one whose XF index is out of range, gives a look with Found left
    // false.
    if (cell == m_cellXf.end() || cell->second >= int(m_xfs.size()))
        return look;
    const TXf &xf = m_xfs[size_t(cell->second)];
    look.Found = true;
    const auto format = m_formats.find(xf.Format);
    // Without a FORMAT record, indices 0 to 4 take these built-in names, and any other index
    // leaves NumberFormat unset.
    static const QStringList kBuiltIn = {"General", "0", "0.00", "#,##0", "#,##0.00"};
    if (format != m_formats.end())
        look.NumberFormat = format->second;
    else if (xf.Format < kBuiltIn.size())
        look.NumberFormat = kBuiltIn[xf.Format];
    // There is no font 4: the fifth FONT record is font 5.
    const int fontRecord = xf.Font < 4 ? xf.Font : xf.Font - 1;
    if (fontRecord < int(m_fonts.size())) {
        look.Bold = m_fonts[size_t(fontRecord)].Bold;
        look.Italic = m_fonts[size_t(fontRecord)].Italic;
        look.StrikeOut = m_fonts[size_t(fontRecord)].StrikeOut;
        look.FontColour = Rgb(m_fonts[size_t(fontRecord)].Colour);
    }
    // A fill colour is read only when these six bits of Borders2 are non-zero; its index is the
    // low seven bits of Fill.
    if (((xf.Borders2 >> 26) & 0x3F) != 0)
        look.FillColour = Rgb(xf.Fill & 0x7F);
    // Alignment is the low three bits and wrapping is bit 3; the four border styles are four bits
    // each, in the order left, right, top, bottom.
    look.Align = xf.Align & 0x07;
    look.WrapText = (xf.Align & 0x08) != 0;
    look.LeftBorder = xf.Borders & 0x0F;
    look.RightBorder = (xf.Borders >> 4) & 0x0F;
    look.TopBorder = (xf.Borders >> 8) & 0x0F;
    look.BottomBorder = (xf.Borders >> 12) & 0x0F;
    return look;
}

} // namespace lm::test
