/*
 * Checks the cell formatting of exported workbooks using XlsLooks, which reads each cell's number
 * format, font, fill, alignment and borders. The reader is first checked against a file written by
 * LibreOffice. It is then used to check the looks ExportExcel gives to headings, rows, highlights,
 * redlines and totals. The operator<< prints a whole look, so every failed expectation shows the
 * full cell.
 */
#include "interchange/ScheduleExport.h"
#include "schedule/Schedule.h"
#include "support/QtPrinting.h"
#include "support/XlsLooks.h"
#include "support/ScheduleRows.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace lm;
using lm::test::TCellLook;
using lm::test::XlsLooks;

namespace lm::test {

std::ostream &operator<<(std::ostream &out, const TCellLook &look)
{
    // An absent colour prints as -1, so it stands apart from black, which is 0.
    out << "format '" << look.NumberFormat.toStdString() << "' bold " << look.Bold << " italic " << look.Italic
        << " strike " << look.StrikeOut << " font " << (look.FontColour ? int(*look.FontColour) : -1) << " fill "
        << (look.FillColour ? int(*look.FillColour) : -1) << " align " << look.Align << " wrap " << look.WrapText
        << " left " << look.LeftBorder << " right " << look.RightBorder << " top " << look.TopBorder << " bottom "
        << look.BottomBorder;
    return out;
}

} // namespace lm::test

// The reader of the formatting below, against a file LibreOffice wrote from
// data/formatted.fods (see data/README.md).
TEST(ExcelFormatting, ReaderSeesWhatLibreOfficeWrote)
{
    XlsLooks looks(LM_TEST_DATA "/interchange/data/formatted_by_libreoffice.xls");
    ASSERT_TRUE(looks.IsRead());

    const TCellLook heading = looks.Look(0, 0);
    // Alignments are the workbook's numbers: 1 left, 2 centre, 3 right; border values are line
    // styles, with 0 meaning none.
    EXPECT_EQ(heading.BottomBorder, 2) << heading;
    EXPECT_EQ(heading.Align, 1) << heading;
    EXPECT_FALSE(heading.FillColour) << heading;

    // Colours are compared as 0xRRGGBB values.
    EXPECT_EQ(looks.Look(0, 1).FillColour, 0x00FFFFu) << looks.Look(0, 1);

    const TCellLook money = looks.Look(1, 0);
    EXPECT_EQ(money.NumberFormat, "#,##0.00") << money;
    EXPECT_EQ(money.FillColour, 0xFFFF00u) << money;
    EXPECT_EQ(money.Align, 3) << money;
    EXPECT_FALSE(money.StrikeOut) << money;

    const TCellLook struck = looks.Look(2, 0);
    EXPECT_TRUE(struck.StrikeOut) << struck;
    EXPECT_EQ(struck.FontColour, 0xFF0000u) << struck;
    EXPECT_EQ(struck.Align, 2) << struck;

    // The date format is compared without regard to case.
    EXPECT_EQ(looks.Look(3, 0).NumberFormat.toLower(), "mm/dd/yy") << looks.Look(3, 0);

    const TCellLook total = looks.Look(4, 0);
    EXPECT_EQ(total.NumberFormat, "#,##0") << total;
    EXPECT_EQ(total.TopBorder, 1) << total;
    EXPECT_FALSE(total.Bold || total.Italic || total.WrapText) << total;

    const TCellLook emphasis = looks.Look(5, 0);
    EXPECT_TRUE(emphasis.Bold) << emphasis;
    EXPECT_TRUE(emphasis.Italic) << emphasis;
    EXPECT_TRUE(emphasis.WrapText) << emphasis;
    EXPECT_EQ(emphasis.LeftBorder, 5) << emphasis;
    EXPECT_EQ(emphasis.RightBorder, 1) << emphasis;
    EXPECT_EQ(emphasis.TopBorder, 0) << emphasis;
}

namespace {


} // namespace

TEST(ExcelFormatting, ExportShowsHighlightsRedlinesFormatsAndBorders)
{
    TSchedule s;
    s.InsertColumnEx(1, ctText, "Invoice", 8, 0, "", false, false, jLeft);
    s.InsertColumnEx(2, ctDate, "Date", 10, 0, "mm/dd/yyyy", false, false, jCenter);
    s.InsertColumnEx(3, ctNumeric, "Amount", 12, 2, "", true, true, jRight);
    s.InsertColumnEx(4, ctCheckBox, "Exempt", 1, 0, "", false, true, jCenter);
    // Qty uses thousands separators and shows no total, so the totals row has no cell for it.
    s.InsertColumnEx(5, ctNumeric, "Qty", 6, 0, "", true, false, jRight);
    lm::test::AppendCells(s, {"1001", "3/15/24", "1,234.50", "X", "3"});
    s.SetHighlight(lm::test::AppendCells(s, {"1002", "", "", "", ""}), 1);
    s.ToggleRedline(lm::test::AppendCells(s, {"1003", "1/2/23", "5", "", "1"}));
    const int both = lm::test::AppendCells(s, {"1004", "1/3/23", "6", "", "1"});
    s.SetHighlight(both, 2);
    s.ToggleRedline(both);
    s.SetHighlight(lm::test::AppendCells(s, {"1005", "", "7", "", "2"}), 3);
    s.SetHighlight(lm::test::AppendCells(s, {"1006", "", "8", "", "2"}), 4);
    s.RecalcTotals();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("Formats.xls");
    ASSERT_TRUE(ExportExcel(file, s));
    XlsLooks looks(file);
    ASSERT_TRUE(looks.IsRead());

    // Each column's alignment follows its Justification (jLeft gives 1, jCenter 2, jRight 3), for
    // the heading and for all six rows.
    const int aligns[] = {1, 2, 3, 2, 3};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(looks.Look(0, c).BottomBorder, 2) << c << ": " << looks.Look(0, c);
        for (int r = 0; r <= 6; ++r)
            EXPECT_EQ(looks.Look(r, c).Align, aligns[c]) << r << "," << c << ": " << looks.Look(r, c);
    }

    EXPECT_EQ(looks.Look(1, 0).NumberFormat, "General");
    EXPECT_EQ(looks.Look(1, 1).NumberFormat, "mm/dd/yy");
    EXPECT_EQ(looks.Look(1, 2).NumberFormat, "#,##0.00");
    EXPECT_EQ(looks.Look(1, 4).NumberFormat, "#,##0");
    EXPECT_FALSE(looks.Look(1, 2).FillColour);
    EXPECT_FALSE(looks.Look(1, 2).StrikeOut);
    EXPECT_FALSE(looks.Look(1, 2).FontColour);

    // Every cell of a row takes its fill and redline, the empty ones too; the
    // mark column does not.
    struct TRowLook
    {
        int Row;
        std::optional<uint32_t> Fill;
        bool Redlined;
    };
    // Highlights 1 to 4 give the fills 0xFFFF00, 0x00FFFF, 0x00FF00 and 0xFF0000; a redline adds a
    // struck 0xFF0000 font, with or without a fill.
    const TRowLook rows[] = {
        {2, 0xFFFF00, false}, {3, std::nullopt, true}, {4, 0x00FFFF, true}, {5, 0x00FF00, false}, {6, 0xFF0000, false},
    };
    for (const TRowLook &row : rows) {
        for (int c = 0; c < 5; ++c) {
            const TCellLook look = looks.Look(row.Row, c);
            EXPECT_TRUE(look.Found) << row.Row << "," << c;
            EXPECT_EQ(look.FillColour, row.Fill) << row.Row << "," << c << ": " << look;
            EXPECT_EQ(look.StrikeOut, row.Redlined) << row.Row << "," << c << ": " << look;
            EXPECT_EQ(look.FontColour, row.Redlined ? std::optional<uint32_t>(0xFF0000) : std::nullopt)
                << row.Row << "," << c << ": " << look;
        }
        // Column 5 is the mark column.
        EXPECT_FALSE(looks.Look(row.Row, 5).FillColour) << row.Row;
        EXPECT_FALSE(looks.Look(row.Row, 5).StrikeOut) << row.Row;
    }

    // In totals row 7, Amount and Exempt both take #,##0.00 and a top border.
    for (int c : {2, 3}) {
        EXPECT_EQ(looks.Look(7, c).NumberFormat, "#,##0.00") << c;
        EXPECT_EQ(looks.Look(7, c).TopBorder, 1) << c;
    }
    EXPECT_FALSE(looks.Look(7, 4).Found); // Qty shows no total
    EXPECT_FALSE(looks.Look(7, 0).Found);

    // The date column's Width of 10 is written as 11, the mark column as 1, and every other column
    // at its Width.
    const std::map<int, double> widths = {{0, 8}, {1, 11}, {2, 12}, {3, 1}, {4, 6}, {5, 1}};
    EXPECT_EQ(looks.ColumnWidths(), widths);
}
