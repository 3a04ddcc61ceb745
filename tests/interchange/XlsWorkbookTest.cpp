/*
 * Round-trips workbooks: each test builds a TXlsWorkbook, adds sheets and styles, saves it to a
 * temporary folder and reads the file back. FreeXlBook reads back cell values and sheet names, and
 * XlsLooks reads back formatting. Cells are set on a sheet from AddSheet, with a handle from
 * AddStyle or kDefaultStyle. SaveToFile must succeed before a reader opens the path. The
 * BiffStream test drives the record writer directly, checking that one overlong record leaves the
 * stream invalid.
 */
#include "common/BiffStream.h"
#include "common/XlsWorkbook.h"
#include "support/FreeXlBook.h"
#include "support/QtPrinting.h"
#include "support/XlsLooks.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <vector>

using namespace lm;
using lm::test::FreeXlBook;

TEST(XlsWorkbook, CellsInAnyOrderAndTheLastSettingStands)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TXlsWorkbook book;
    TXlsSheet &sheet = book.AddSheet("Numbers");
    // Cells are set out of row order and A1 is set twice, so the writer must order the cells
    // itself and let the later setting replace the earlier one, whether number or text.
    EXPECT_TRUE(sheet.SetText(2, 1, "late", TXlsWorkbook::kDefaultStyle));
    EXPECT_TRUE(sheet.SetNumber(0, 0, 1.5, TXlsWorkbook::kDefaultStyle));
    EXPECT_TRUE(sheet.SetNumber(2, 0, 7, TXlsWorkbook::kDefaultStyle));
    EXPECT_TRUE(sheet.SetText(0, 0, "replaced", TXlsWorkbook::kDefaultStyle));
    EXPECT_TRUE(sheet.SetNumber(65535, 3, -2.25, 12345)); // an unknown style falls back to the default
    // Three records of the string table: FreeXL reads a string split over two CONTINUE records no further.
    EXPECT_TRUE(sheet.SetText(3, 0, QString(16000, u'z'), TXlsWorkbook::kDefaultStyle));
    // A character outside Latin-1, repeated 3000 times, checks that wide text reads back
    // unchanged.
    EXPECT_TRUE(sheet.SetText(3, 1, QString(3000, QChar(0x20AC)), TXlsWorkbook::kDefaultStyle));
    // An empty text writes no cell: it reads back below as FREEXL_CELL_NULL.
    EXPECT_TRUE(sheet.SetText(3, 2, "", TXlsWorkbook::kDefaultStyle));

    // Each of these calls is refused: a row past 65535, a column past 255, a negative row, a NaN
    // or infinite number, and date serials outside the range the writer accepts. The refused calls
    // leave row 4 empty, as Type(4, 0) confirms below.
    EXPECT_FALSE(sheet.SetNumber(65536, 0, 1, TXlsWorkbook::kDefaultStyle));
    EXPECT_FALSE(sheet.SetNumber(0, 256, 1, TXlsWorkbook::kDefaultStyle));
    EXPECT_FALSE(sheet.SetText(-1, 0, "x", TXlsWorkbook::kDefaultStyle));
    EXPECT_FALSE(sheet.SetNumber(4, 0, std::nan(""), TXlsWorkbook::kDefaultStyle));
    EXPECT_FALSE(sheet.SetNumber(4, 0, std::numeric_limits<double>::infinity(), TXlsWorkbook::kDefaultStyle));
    EXPECT_FALSE(sheet.SetDate(4, 0, 60, TXlsWorkbook::kDefaultStyle)); // 28 February 1900
    EXPECT_FALSE(sheet.SetDate(4, 0, 2958466, TXlsWorkbook::kDefaultStyle)); // 1 January 10000

    TXlsSheet &wide = book.AddSheet("Wide");
    // Column 255 is the last column the format holds, so this sheet reads back 256 columns wide.
    EXPECT_TRUE(wide.SetText(1, 255, "last column", TXlsWorkbook::kDefaultStyle));

    const QString file = folder.filePath("Book.xls");
    ASSERT_TRUE(book.SaveToFile(file));
    FreeXlBook read(file);
    ASSERT_TRUE(read.IsOpen()) << read.OpenResult();
    ASSERT_TRUE(read.SelectSheet(0));
    EXPECT_EQ(read.SheetName(0), "Numbers");
    // Rows and columns count up to the highest cell written: row 65535 gives 65536 rows and column
    // 3 gives 4 columns.
    EXPECT_EQ(read.Rows(), 65536u);
    EXPECT_EQ(read.Columns(), 4u);
    EXPECT_EQ(read.Text(0, 0), "replaced");
    // A whole number set with SetNumber reads back through Text as "7", with no decimal part.
    EXPECT_EQ(read.Text(2, 0), "7");
    EXPECT_EQ(read.Text(2, 1), "late");
    EXPECT_DOUBLE_EQ(read.Number(65535, 3), -2.25);
    EXPECT_EQ(read.Text(3, 0), QString(16000, u'z'));
    EXPECT_EQ(read.Text(3, 1), QString(3000, QChar(0x20AC)));
    EXPECT_EQ(read.Type(3, 2), FREEXL_CELL_NULL);
    EXPECT_EQ(read.Type(4, 0), FREEXL_CELL_NULL);

    ASSERT_TRUE(read.SelectSheet(1));
    EXPECT_EQ(read.Columns(), 256u);
    EXPECT_EQ(read.Text(1, 255), "last column");
}

TEST(XlsWorkbook, SheetNamesAreCleanedAndUnique)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TXlsWorkbook book;
    // The names cover a duplicate that differs only in case, the characters / [ ] : * ? that sheet
    // names may not hold, an empty name and two names longer than 31 characters.
    const QStringList given = {"Data", "data", "Q1/Q2 [draft]: *?", "", QString(40, u'n'), QString(40, u'n')};
    for (const QString &name : given)
        book.AddSheet(name).SetText(0, 0, name, TXlsWorkbook::kDefaultStyle);
    // Traced: "data" clashes with "Data" ignoring case and gains " (2)"; each forbidden character
    // becomes "_"; the empty name takes Sheet plus its position, 4; 40 n's are cut to 31; the
    // second long name is cut to 27 so that " (2)" keeps it at 31.
    const QStringList expected = {"Data", "data (2)", "Q1_Q2 _draft__ __", "Sheet4", QString(31, u'n'),
                                  QString(27, u'n') + " (2)"};

    const QString file = folder.filePath("Names.xls");
    ASSERT_TRUE(book.SaveToFile(file));
    FreeXlBook read(file);
    ASSERT_TRUE(read.IsOpen()) << read.OpenResult();
    ASSERT_EQ(read.SheetCount(), unsigned(expected.size()));
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(read.SheetName(unsigned(i)), expected[i]);
        ASSERT_TRUE(read.SelectSheet(unsigned(i)));
        // A1 of each sheet holds the name as given, so each index ties the cleaned name to its
        // source.
        EXPECT_EQ(read.Text(0, 0), given[i]);
    }
}

TEST(XlsWorkbook, EqualStylesShareAHandle)
{
    TXlsWorkbook book;
    TXlsStyle money;
    money.NumberFormat = "#,##0.00";
    TXlsStyle struck = money;
    struck.StrikeOut = true;
    struck.FontColour = 0xFF0000;
    // A style equal to a default-constructed one maps to the default handle, and equal styles
    // return the same handle.
    EXPECT_EQ(book.AddStyle(TXlsStyle()), TXlsWorkbook::kDefaultStyle);
    const int first = book.AddStyle(money);
    EXPECT_NE(first, TXlsWorkbook::kDefaultStyle);
    EXPECT_EQ(book.AddStyle(money), first);
    EXPECT_NE(book.AddStyle(struck), first);

    // Distinct number formats past kMaxStyles exhaust the table; after that a new style gets
    // kDefaultStyle rather than a handle of its own.
    for (int i = 0; i < TXlsWorkbook::kMaxStyles + 10; ++i) {
        TXlsStyle many;
        many.NumberFormat = QString::number(i);
        book.AddStyle(many);
    }
    TXlsStyle beyond;
    beyond.NumberFormat = "beyond";
    EXPECT_EQ(book.AddStyle(beyond), TXlsWorkbook::kDefaultStyle);
}

// A colour the palette lacks never takes the slot of a colour a style already
// uses (0x333333 is a default colour near the end of the palette); once no slot
// is free, the nearest colour stands in.
TEST(XlsWorkbook, NewColoursKeepTheColoursInUse)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::vector<uint32_t> fills = {0x333333, 0x123456};
    constexpr size_t kFreeSlots = 48; // the palette's 56 colours less the 8 basic ones
    // Two fixed colours plus 46 generated ones make 48, one for each free slot; 0xFEFEFE is then
    // the 49th and finds no slot.
    for (uint32_t i = 0; fills.size() < kFreeSlots; ++i)
        fills.push_back(0x120000 + i);
    fills.push_back(0xFEFEFE);

    TXlsWorkbook book;
    TXlsSheet &sheet = book.AddSheet("Fills");
    for (size_t i = 0; i < fills.size(); ++i) {
        TXlsStyle style;
        style.FillColour = fills[i];
        ASSERT_TRUE(sheet.SetBlank(int(i), 0, book.AddStyle(style)));
    }
    const QString file = folder.filePath("Fills.xls");
    ASSERT_TRUE(book.SaveToFile(file));

    lm::test::XlsLooks looks(file);
    ASSERT_TRUE(looks.IsRead());
    for (size_t i = 0; i < kFreeSlots; ++i)
        EXPECT_EQ(looks.Look(int(i), 0).FillColour, fills[i]) << i;
    // With no slot left, 0xFEFEFE reads back as 0xFFFFFF.
    EXPECT_EQ(looks.Look(int(kFreeSlots), 0).FillColour, 0xFFFFFFu);
}

// A record longer than the format allows cannot have its length written: the
// stream is then invalid and the workbook is not saved.
TEST(BiffStream, AnOverlongRecordMakesTheStreamInvalid)
{
    TBiffStream stream;
    stream.BeginRecord(0x00FC);
    // A record of exactly kMaxRecordData bytes keeps the stream valid; one byte more makes IsValid
    // false.
    stream.PutZeros(TBiffStream::kMaxRecordData);
    stream.EndRecord();
    EXPECT_TRUE(stream.IsValid());
    stream.BeginRecord(0x003C);
    stream.PutZeros(TBiffStream::kMaxRecordData + 1);
    stream.EndRecord();
    EXPECT_FALSE(stream.IsValid());
}

// The looks the exports do not use yet are written too, as LibreOffice writes them.
TEST(XlsWorkbook, BoldItalicWrapAndSideBordersReadBack)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TXlsWorkbook book;
    TXlsStyle style;
    style.Bold = true;
    style.Italic = true;
    style.WrapText = true;
    style.LeftBorder = TXlsBorder::Thick;
    style.RightBorder = TXlsBorder::Thin;
    TXlsSheet &sheet = book.AddSheet("Looks");
    ASSERT_TRUE(sheet.SetText(0, 0, "emphasis", book.AddStyle(style)));
    ASSERT_TRUE(sheet.SetText(1, 0, "plain", TXlsWorkbook::kDefaultStyle));
    const QString file = folder.filePath("Looks.xls");
    ASSERT_TRUE(book.SaveToFile(file));

    lm::test::XlsLooks looks(file);
    ASSERT_TRUE(looks.IsRead());
    const lm::test::TCellLook emphasis = looks.Look(0, 0);
    EXPECT_TRUE(emphasis.Bold);
    EXPECT_TRUE(emphasis.Italic);
    EXPECT_TRUE(emphasis.WrapText);
    // Borders read back as the format's line codes: Thick as 5, Thin as 1 and an unset side as 0.
    EXPECT_EQ(emphasis.LeftBorder, 5);
    EXPECT_EQ(emphasis.RightBorder, 1);
    EXPECT_EQ(emphasis.TopBorder, 0);
    const lm::test::TCellLook plain = looks.Look(1, 0);
    // The unstyled cell checks that the bold, italic and wrap flags do not leak into the default
    // style.
    EXPECT_FALSE(plain.Bold || plain.Italic || plain.WrapText);
    EXPECT_EQ(plain.LeftBorder, 0);
}
