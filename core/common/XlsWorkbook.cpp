/*
 * Builds a BIFF8 workbook in memory and saves it as an .xls compound file. Sheets share the
 * workbook's string table, and a style is an index into m_styles, which AddStyle keeps free of
 * duplicates. WorkbookStream writes each sheet into its own buffer first, then the globals. The
 * globals hold the fonts, formats and XFs derived from the styles, the palette their colours fill,
 * one BOUNDSHEET per sheet patched with its offset, and the string table. SaveToFile writes these
 * parts as the "Workbook" stream of a temporary file and commits it.
 */
#include "common/XlsWorkbook.h"

#include "common/BiffStream.h"
#include "common/CompoundFile.h"
#include "common/FileUtils.h"
#include "common/TempFile.h"
#include "common/XlsRecords.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace lm {

namespace {

constexpr uint16_t kUtf16CodePage = 1200;
constexpr uint16_t kFirstCustomFormat = 164;
constexpr qsizetype kMaxFormatLength = 255;
constexpr int kFontHeight = 200; // twips: 10 points
const QString kFontName = QStringLiteral("Arial");
constexpr uint16_t kAutomaticFontColour = 0x7FFF;
constexpr uint16_t kItalicFlag = 0x0002;
constexpr uint16_t kStrikeOutFlag = 0x0008;
constexpr uint16_t kNormalWeight = 400;
constexpr uint16_t kBoldWeight = 700;
// The format has no font index 4: the fifth FONT record is font 5.
constexpr int kBuiltInFonts = 4;

constexpr uint16_t kStyleXfProtection = 0xFFF5;  // locked, style XF, no parent
constexpr uint16_t kCellXfProtection = 0x0001;   // locked, parent style XF 0
constexpr uint8_t kAlignBottom = 0x20;
constexpr uint8_t kWrapFlag = 0x08;
constexpr uint8_t kIgnoreAllButFont = 0xF4;      // style XFs 1..14 only name a font
constexpr uint8_t kOwnAttributes = 0xFC;         // a cell XF sets all of its attributes itself
constexpr uint32_t kSolidPattern = 1;
constexpr uint16_t kDefaultForeground = 0x40;
constexpr uint16_t kDefaultBackground = 0x41;

constexpr uint16_t kNormalStyleBuiltIn = 0x8000; // STYLE record: built-in style on XF 0
constexpr uint8_t kNormalStyleId = 0;
constexpr uint8_t kNoOutlineLevel = 0xFF;

constexpr uint16_t kWindowFlags = 0x0038; // scroll bars and sheet tabs shown
constexpr uint16_t kWindowWidth = 0x4000;  // twips
constexpr uint16_t kWindowHeight = 0x2000;
constexpr uint16_t kTabRatio = 600;       // sheet tabs take 60% of the scroll bar

constexpr int kPaletteSize = 56;
constexpr int kFirstPaletteIndex = 8;
constexpr int kKeptBasicColours = 8; // black, white, red, lime, blue, yellow, magenta, cyan stay

// The colours at indexes 8..63 of a workbook that brings no palette of its own.
constexpr std::array<uint32_t, kPaletteSize> kDefaultPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

// Cells name colours by palette index. A colour the palette lacks takes a slot
// that no style uses: first a second copy of a default colour, then the less
// common default colours from the end. The eight basic colours stay. Once no
// slot is free the nearest colour stands in.
class TPalette
{
public:
    // The same colour always gives the same index. A new colour overwrites a free slot and marks
    // it used, so no later colour takes that slot. Indexes count from 8, so slot 0 is index 8.
    uint16_t Index(uint32_t rgb)
    {
        int slot = Find(rgb);
        if (slot < 0)
            slot = FreeSlot();
        if (slot < 0)
            return Nearest(rgb);
        m_colours[size_t(slot)] = rgb;
        m_used[size_t(slot)] = true;
        return uint16_t(kFirstPaletteIndex + slot);
    }

    void Write(TBiffStream &stream) const
    {
        stream.BeginRecord(xls::kPalette);
        stream.PutU16(kPaletteSize);
        // Each entry is written as red, green and blue, then a zero byte.
        for (const uint32_t rgb : m_colours) {
            stream.PutU8(uint8_t(rgb >> 16));
            stream.PutU8(uint8_t(rgb >> 8));
            stream.PutU8(uint8_t(rgb));
            stream.PutU8(0);
        }
        stream.EndRecord();
    }

private:
    int Find(uint32_t rgb) const
    {
        for (int i = 0; i < kPaletteSize; ++i)
            if (m_colours[size_t(i)] == rgb)
                return i;
        return -1;
    }

    int FreeSlot() const
    {
        // The first pass looks for an unused slot whose colour also sits in an earlier slot, so
        // replacing it loses no default colour. Find returns the first match, so a result below i
        // means the slot holds a duplicate.
        for (int i = kKeptBasicColours; i < kPaletteSize; ++i)
            if (!m_used[size_t(i)] && Find(m_colours[size_t(i)]) < i)
                return i;
        // The second pass searches from the end. Slots below kKeptBasicColours are never handed
        // out.
        for (int i = kPaletteSize - 1; i >= kKeptBasicColours; --i)
            if (!m_used[size_t(i)])
                return i;
        return -1;
    }

    uint16_t Nearest(uint32_t rgb) const
    {
        // This is the squared distance over the three channels: 0x808080 against 0x969696 gives 3
        // × 22² = 1452. On a tie the lower index is kept.
        const auto distance = [rgb](uint32_t other) {
            int sum = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const int d = int((rgb >> shift) & 0xFF) - int((other >> shift) & 0xFF);
                sum += d * d;
            }
            return sum;
        };
        int best = 0;
        for (int i = 1; i < kPaletteSize; ++i)
            if (distance(m_colours[size_t(i)]) < distance(m_colours[size_t(best)]))
                best = i;
        return uint16_t(kFirstPaletteIndex + best);
    }

    std::array<uint32_t, kPaletteSize> m_colours = kDefaultPalette;
    std::array<bool, kPaletteSize> m_used{};
};

struct TFont
{
    bool Bold = false;
    bool Italic = false;
    bool StrikeOut = false;
    std::optional<uint32_t> Colour;

    bool operator==(const TFont &) const = default;
};

TFont FontOf(const TXlsStyle &style)
{
    return {style.Bold, style.Italic, style.StrikeOut, style.FontColour};
}

void WriteFont(TBiffStream &stream, const TFont &font, TPalette &palette)
{
    stream.BeginRecord(xls::kFont);
    stream.PutU16(kFontHeight);
    stream.PutU16(uint16_t((font.Italic ? kItalicFlag : 0) | (font.StrikeOut ? kStrikeOutFlag : 0)));
    // The colour is resolved into the palette while the font is written, so the palette can only
    // be written after every FONT and XF.
    stream.PutU16(font.Colour ? palette.Index(*font.Colour) : kAutomaticFontColour);
    stream.PutU16(font.Bold ? kBoldWeight : kNormalWeight);
    stream.PutU16(0); // no superscript or subscript
    stream.PutU8(0);  // no underline
    stream.PutU8(0);  // family
    stream.PutU8(0);  // character set
    stream.PutU8(0);
    stream.PutShortString(kFontName);
    stream.EndRecord();
}

void WriteStyleXf(TBiffStream &stream, uint8_t usedAttributes)
{
    stream.BeginRecord(xls::kXf);
    stream.PutU16(0); // font
    stream.PutU16(0); // General
    stream.PutU16(kStyleXfProtection);
    stream.PutU8(kAlignBottom);
    stream.PutU8(0);
    stream.PutU8(0);
    stream.PutU8(usedAttributes);
    stream.PutU32(0);
    stream.PutU32(0);
    // The foreground and background palette indexes share this field, 7 bits each.
    stream.PutU16(uint16_t(kDefaultForeground | kDefaultBackground << 7));
    stream.EndRecord();
}

void WriteCellXf(TBiffStream &stream, const TXlsStyle &style, uint16_t font, uint16_t format, TPalette &palette)
{
    const auto line = [](TXlsBorder border) { return uint32_t(border); };
    // Black is looked up even when no border is drawn, which marks its slot used.
    const uint32_t black = palette.Index(0x000000);
    const auto colour = [black](TXlsBorder border) { return border == TXlsBorder::None ? 0u : black; };

    stream.BeginRecord(xls::kXf);
    stream.PutU16(font);
    stream.PutU16(format);
    stream.PutU16(kCellXfProtection);
    stream.PutU8(uint8_t(uint8_t(style.Align) | (style.WrapText ? kWrapFlag : 0) | kAlignBottom));
    stream.PutU8(0); // no rotation
    stream.PutU8(0); // no indent
    stream.PutU8(kOwnAttributes);
    // This field holds four 4-bit line styles, then the 7-bit palette indexes of the left and
    // right colours at bits 16 and 23. A side without a line gets colour 0.
    stream.PutU32(line(style.LeftBorder) | line(style.RightBorder) << 4 | line(style.TopBorder) << 8
                  | line(style.BottomBorder) << 12 | colour(style.LeftBorder) << 16 | colour(style.RightBorder) << 23);
    const uint32_t pattern = style.FillColour ? kSolidPattern : 0;
    // The top and bottom colours sit at bits 0 and 7. The solid pattern is set from bit 26 only
    // when the style has a fill.
    stream.PutU32(colour(style.TopBorder) | colour(style.BottomBorder) << 7 | pattern << 26);
    const uint16_t foreground = style.FillColour ? palette.Index(*style.FillColour) : kDefaultForeground;
    stream.PutU16(uint16_t(foreground | kDefaultBackground << 7));
    stream.EndRecord();
}

} // namespace

// m_styles starts with one default-constructed style, so style 0 exists before any AddStyle and is
// written as cell XF 15.
TXlsWorkbook::TXlsWorkbook()
    : m_styles(1)
{
}

TXlsSheet &TXlsWorkbook::AddSheet(const QString &name)
{
    // Sheets are held by unique_ptr, so the returned reference stays valid as more sheets are
    // added.
    m_sheets.push_back(std::make_unique<TXlsSheet>(UniqueSheetName(name), m_strings));
    return *m_sheets.back();
}

QString TXlsWorkbook::UniqueSheetName(const QString &name) const
{
    static const QString kForbidden = QStringLiteral("[]:*?/\\");
    QString clean = name.left(kMaxSheetName);
    for (QChar &c : clean)
        if (kForbidden.contains(c))
            c = u'_';
    if (clean.trimmed().isEmpty())
        clean = QStringLiteral("Sheet%1").arg(m_sheets.size() + 1);
    const auto taken = [this](const QString &candidate) {
        for (const auto &sheet : m_sheets)
            if (sheet->Name().compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    QString unique = clean;
    // Names are compared ignoring case. The suffix replaces the end of a long name so the result
    // stays within kMaxSheetName: if "Data" is taken it becomes "Data (2)", then "Data (3)".
    for (int n = 2; taken(unique); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        unique = clean.left(kMaxSheetName - suffix.size()) + suffix;
    }
    return unique;
}

int TXlsWorkbook::AddStyle(const TXlsStyle &style)
{
    // A linear search keeps each distinct style once. When kMaxStyles styles are already stored, a
    // new style gets kDefaultStyle instead.
    for (size_t i = 0; i < m_styles.size(); ++i)
        if (m_styles[i] == style)
            return int(i);
    if (int(m_styles.size()) >= kMaxStyles)
        return kDefaultStyle;
    m_styles.push_back(style);
    return int(m_styles.size() - 1);
}

std::optional<QList<QByteArray>> TXlsWorkbook::WorkbookStream() const
{
    QList<QByteArray> parts;
    parts.append(QByteArray()); // the globals, which must know where each sheet starts
    uint32_t textCells = 0;
    std::vector<uint32_t> sheetSizes;
    // Sheets are written first because the globals need each sheet's byte size for the BOUNDSHEET
    // offsets and the count of text cells for the SST. Only sheet 0 is marked selected, which
    // matches the one selected sheet in WINDOW1.
    for (size_t i = 0; i < m_sheets.size(); ++i) {
        TBiffStream sheet;
        textCells += m_sheets[i]->Write(sheet, i == 0, int(m_styles.size()));
        if (!sheet.IsValid())
            return std::nullopt;
        sheetSizes.push_back(uint32_t(sheet.Size()));
        parts.append(sheet.Bytes());
    }

    TBiffStream globals;
    TPalette palette;
    globals.PutBof(xls::kWorkbookGlobals);
    globals.BeginRecord(xls::kCodePage);
    globals.PutU16(kUtf16CodePage);
    globals.EndRecord();

    globals.BeginRecord(xls::kWindow1);
    globals.PutU16(0); // position
    globals.PutU16(0);
    globals.PutU16(kWindowWidth);
    globals.PutU16(kWindowHeight);
    globals.PutU16(kWindowFlags);
    globals.PutU16(0); // active sheet
    globals.PutU16(0); // first tab shown
    globals.PutU16(1); // sheets selected
    globals.PutU16(kTabRatio);
    globals.EndRecord();

    globals.BeginRecord(xls::kDateMode);
    globals.PutU16(0); // days count from 1900
    globals.EndRecord();

    // fonts[0] is the default font, shared by every style with no font settings.
    std::vector<TFont> fonts{TFont()};
    QStringList formats;
    std::vector<uint16_t> styleFonts;
    std::vector<uint16_t> styleFormats;
    for (const TXlsStyle &style : m_styles) {
        const TFont font = FontOf(style);
        auto found = std::find(fonts.begin(), fonts.end(), font);
        if (found == fonts.end())
            found = fonts.insert(fonts.end(), font);
        const int fontNumber = int(found - fonts.begin());
        // Font 0 keeps index 0, and the nth further distinct font gets 4 + n, so the first
        // distinct bold font becomes 5.
        styleFonts.push_back(uint16_t(fontNumber == 0 ? 0 : kBuiltInFonts + fontNumber));
        // An empty format means General (0). Each distinct custom format gets 164, 165, ... in the
        // order it is first used.
        if (style.NumberFormat.isEmpty()) {
            styleFormats.push_back(0);
            continue;
        }
        qsizetype format = formats.indexOf(style.NumberFormat);
        if (format < 0) {
            format = formats.size();
            formats.append(style.NumberFormat);
        }
        styleFormats.push_back(uint16_t(kFirstCustomFormat + format));
    }
    // The default font fills the four built-in records and the rest follow it, so the record order
    // matches the indexes assigned above.
    for (int i = 0; i < kBuiltInFonts; ++i)
        WriteFont(globals, fonts[0], palette);
    for (size_t i = 1; i < fonts.size(); ++i)
        WriteFont(globals, fonts[i], palette);

    for (qsizetype i = 0; i < formats.size(); ++i) {
        globals.BeginRecord(xls::kFormat);
        globals.PutU16(uint16_t(kFirstCustomFormat + i));
        globals.PutString(formats[i].left(kMaxFormatLength));
        globals.EndRecord();
    }

    // XF 0 and the 14 font-only style XFs make up the required 15. The cell XFs follow in m_styles
    // order, so style i is XF 15 + i, as the sheets write it.
    WriteStyleXf(globals, 0);
    for (int i = 1; i < xls::kStyleXfCount; ++i)
        WriteStyleXf(globals, kIgnoreAllButFont);
    for (size_t i = 0; i < m_styles.size(); ++i)
        WriteCellXf(globals, m_styles[i], styleFonts[i], styleFormats[i], palette);

    globals.BeginRecord(xls::kStyle);
    globals.PutU16(kNormalStyleBuiltIn);
    globals.PutU8(kNormalStyleId);
    globals.PutU8(kNoOutlineLevel);
    globals.EndRecord();

    // The palette is written only now because the FONT and XF records above filled it through
    // Index.
    palette.Write(globals);

    std::vector<qsizetype> sheetPositionAt;
    for (const auto &sheet : m_sheets) {
        globals.BeginRecord(xls::kBoundSheet);
        // This is where the sheet's offset is about to be put. It is patched once the size of all
        // globals is known.
        sheetPositionAt.push_back(globals.Size());
        globals.PutU32(0); // where the sheet's BOF starts, filled in below
        globals.PutU8(0);  // visible
        globals.PutU8(0);  // worksheet
        globals.PutShortString(sheet->Name());
        globals.EndRecord();
    }

    // EXTSST positions count from the start of globals, which is also the start of the whole
    // stream because the globals come first.
    m_strings.Write(globals, textCells);
    globals.PutRecord(xls::kEof);

    // Sheets follow the globals in order. With 3000 bytes of globals and sheets of 500 and 800
    // bytes, the offsets are 3000 and 3500.
    uint32_t position = uint32_t(globals.Size());
    for (size_t i = 0; i < m_sheets.size(); ++i) {
        globals.PatchU32(sheetPositionAt[i], position);
        position += sheetSizes[i];
    }
    // Validity is checked after patching. A failed globals stream gives no parts at all.
    if (!globals.IsValid())
        return std::nullopt;
    parts[0] = globals.Bytes();
    return parts;
}

bool TXlsWorkbook::SaveToFile(const QString &fileName, QString *error) const
{
    TTempFile temp(fileName);
    const std::optional<QList<QByteArray>> stream = WorkbookStream();
    QString reason;
    // Nothing is written to disk when the stream could not be built.
    if (!stream) {
        reason = QStringLiteral("A record of the workbook is longer than the format allows");
    } else if (WriteCompoundFile(temp.ScratchPath(), QStringLiteral("Workbook"), *stream, reason)) {
        if (temp.Commit(false))
            return true;
        reason = temp.ErrorText();
        // Here the finished temporary file is removed as well, and the reason from the commit is
        // reported.
        QFile::remove(temp.Path());
    }
    if (error != nullptr)
        *error = reason;
    return false;
}

} // namespace lm
