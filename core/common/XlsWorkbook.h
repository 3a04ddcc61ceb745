#pragma once

#include "common/XlsSharedStrings.h"
#include "common/XlsSheet.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace lm {

enum class TXlsAlign : uint8_t { General = 0, Left = 1, Centre = 2, Right = 3 };

// Line styles of cell borders, by their codes in the file.
enum class TXlsBorder : uint8_t { None = 0, Thin = 1, Medium = 2, Thick = 5 };

// The look of a cell.
struct TXlsStyle
{
    QString NumberFormat; // e.g. "#,##0.00" or "mm/dd/yy"; empty = General
    bool Bold = false;
    bool Italic = false;
    bool StrikeOut = false;
    std::optional<uint32_t> FontColour; // 0xRRGGBB; the automatic colour when empty
    std::optional<uint32_t> FillColour; // 0xRRGGBB solid fill; none when empty
    TXlsAlign Align = TXlsAlign::General;
    bool WrapText = false;
    TXlsBorder LeftBorder = TXlsBorder::None;
    TXlsBorder RightBorder = TXlsBorder::None;
    TXlsBorder TopBorder = TXlsBorder::None;
    TXlsBorder BottomBorder = TXlsBorder::None;

    bool operator==(const TXlsStyle &) const = default;
};

// An Excel 97-2003 workbook (BIFF8 in an OLE2 compound file) built in memory and
// saved in one go: sheets of cells, the styles the cells refer to, and column
// widths. Fonts, number formats and the colour palette follow from the styles.
class TXlsWorkbook
{
public:
    static constexpr int kDefaultStyle = 0;
    static constexpr int kMaxSheetName = 31;
    static constexpr int kMaxStyles = 4035; // cell XFs the format allows after the style XFs

    TXlsWorkbook();
    TXlsWorkbook(const TXlsWorkbook &) = delete;
    TXlsWorkbook &operator=(const TXlsWorkbook &) = delete;

    // A new sheet after the others. The name is cut to 31 characters, each of
    // []:*?/\ becomes "_", and a name already taken (in any case) gets a number.
    TXlsSheet &AddSheet(const QString &name);

    // The handle cells use for this look; equal styles share one. Past
    // kMaxStyles distinct styles the default style is given.
    int AddStyle(const TXlsStyle &style);

    // The Workbook stream in parts: the globals, then each sheet; nothing when
    // a record came out longer than the format allows.
    std::optional<QList<QByteArray>> WorkbookStream() const;
    // Writes a temporary file beside `fileName` and puts it in place; false
    // (the target untouched, the system's reason in `error`) when that fails.
    bool SaveToFile(const QString &fileName, QString *error = nullptr) const;

private:
    QString UniqueSheetName(const QString &name) const;

    TXlsSharedStrings m_strings;
    std::vector<std::unique_ptr<TXlsSheet>> m_sheets;
    std::vector<TXlsStyle> m_styles; // [0] is the default look
};

} // namespace lm
