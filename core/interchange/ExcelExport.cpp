/*
 * Writes a schedule as an Excel workbook through TXlsWorkbook. ExportExcel makes the column styles
 * once, then fills one sheet per kRowsPerSheet schedule rows. Each sheet starts with
 * WriteHeadings, then gets WriteRow for each of its schedule rows, and WriteTotals runs only on
 * the last sheet. Cell styles are shared by all sheets and made on first use by CellStyle, keyed
 * by column, highlight and redline. After the data columns each row carries a mark column and then
 * its note. A failed save is reported through ShowError with the workbook's reason.
 */
#include "interchange/ExportSupport.h"
#include "interchange/ScheduleExport.h"

#include "common/Dates.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/XlsWorkbook.h"
#include "schedule/Schedule.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace lm {

namespace {

// A sheet holds 65,536 rows; the heading row and the totals row take two of
// them. A longer schedule goes on in further sheets, each with its own headings.
constexpr int kRowsPerSheet = TXlsSheet::kMaxRows - 2;
const QString kSheetName = QStringLiteral("Data");
constexpr double kDateColumnWidth = 11;
constexpr double kMarkColumnWidth = 1;
constexpr uint32_t kRedlineColour = 0xFF0000;
// The letter for highlight state n is at index n - 1; state 0 has none.
const QString kHighlightLetters = QStringLiteral("YBGR");
const QString kRedlineMark = QStringLiteral("X");
constexpr int kHighlightStates = 5; // none, yellow, aqua, lime, red

// Marks a style slot not yet added to the workbook; real style numbers come from AddStyle.
constexpr int kNoStyleYet = -1;

// The styles of one column: the heading, and a data cell by highlight and
// redline, each made when a row first needs it.
struct TColumnStyles
{
    int Heading = TXlsWorkbook::kDefaultStyle;
    // Indexed by highlight state and then by redline (0 or 1), so a column has at most ten cell
    // styles.
    std::array<std::array<int, 2>, kHighlightStates> Cells;
};

TXlsAlign AlignOf(int justification)
{
    switch (justification) {
    case jRight:
        return TXlsAlign::Right;
    case jCenter:
        return TXlsAlign::Centre;
    default:
        return TXlsAlign::Left;
    }
}

QString NumberFormatOf(const TColumnDef &def)
{
    switch (def.DataType) {
    case ctDate:
        return QStringLiteral("mm/dd/yy");
    case ctNumeric:
        return def.Decimals == 0 ? QStringLiteral("#,##0") : QStringLiteral("#,##0.") + QString(def.Decimals, u'0');
    default:
        return QString();
    }
}

int HighlightState(const TSchedule &schedule, int row)
{
    const int colour = schedule.GetHighlight(row);
    // Highlight values of kHighlightStates or more are treated as no highlight.
    return colour < kHighlightStates ? colour : 0;
}

std::vector<TColumnStyles> ColumnStyles(const TSchedule &schedule, TXlsWorkbook &book)
{
    // One slot more than the column count, so schedule columns, numbered from 1, index it
    // directly; slot 0 is unused.
    std::vector<TColumnStyles> styles(size_t(schedule.ColCount()) + 1);
    for (int col = 1; col <= schedule.ColCount(); ++col) {
        TXlsStyle heading;
        heading.Align = AlignOf(schedule.Justification(col));
        heading.BottomBorder = TXlsBorder::Medium;
        styles[size_t(col)].Heading = book.AddStyle(heading);
        for (auto &byRedline : styles[size_t(col)].Cells)
            byRedline.fill(kNoStyleYet);
    }
    return styles;
}

// A highlighted row is filled with the schedule's own colour of its highlight.
int CellStyle(TXlsWorkbook &book, const TSchedule &schedule, int col, int row, TColumnStyles &styles)
{
    const int state = HighlightState(schedule, row);
    const bool redlined = schedule.IsRedlined(row);
    // A reference, so the style made below is stored for later rows with the same column,
    // highlight and redline.
    int &style = styles.Cells[size_t(state)][redlined];
    if (style == kNoStyleYet) {
        TXlsStyle cell;
        cell.Align = AlignOf(schedule.Justification(col));
        cell.NumberFormat = NumberFormatOf(schedule.ColumnDef(col));
        if (state != 0)
            cell.FillColour = schedule.HighlightColour(row);
        if (redlined) {
            cell.StrikeOut = true;
            cell.FontColour = kRedlineColour;
        }
        style = book.AddStyle(cell);
    }
    return style;
}

// Each cell as the schedule holds it: blank cells stay empty (keeping their
// fill and alignment), and a value the sheet cannot hold as a number or a date
// (an unshown date before March 1900) goes in as the schedule's text.
void WriteCell(TXlsSheet &sheet, int sheetRow, const TSchedule &schedule, int col, int row, int style)
{
    // Schedule columns count from 1, sheet columns from 0.
    const int sheetCol = col - 1;
    bool written = false;
    switch (schedule.ColumnType(col)) {
    case ctDate: {
        const double date = schedule.GetDate(col, row);
        // The blank-date value and NaN fall through to the text path.
        if (date == -kFileDateOffset || std::isnan(date))
            break;
        written = sheet.SetDate(sheetRow, sheetCol, date, style);
        break;
    }
    case ctNumeric: {
        const long double value = schedule.GetRawNumber(col, row);
        if (IsBlankNumber(value) || std::isnan(value))
            break;
        written = sheet.SetNumber(sheetRow, sheetCol, double(value), style);
        break;
    }
    default:
        break;
    }
    // A date or number the sheet refused also goes in as text.
    if (written)
        return;
    const QString text = schedule.GetCellText(col, row);
    if (text.isEmpty())
        sheet.SetBlank(sheetRow, sheetCol, style);
    else
        sheet.SetText(sheetRow, sheetCol, text, style);
}

void WriteRow(TXlsWorkbook &book, TXlsSheet &sheet, int sheetRow, const TSchedule &schedule, int row,
              std::vector<TColumnStyles> &styles)
{
    const int colCount = schedule.ColCount();
    // Read once here for the mark column; CellStyle reads them again for each cell.
    const int state = HighlightState(schedule, row);
    const bool redlined = schedule.IsRedlined(row);
    for (int col = 1; col <= colCount; ++col)
        WriteCell(sheet, sheetRow, schedule, col, row, CellStyle(book, schedule, col, row, styles[size_t(col)]));

    // The mark sits at sheet column colCount, just after the last data column. A redlined row gets
    // the X whatever its highlight, and otherwise states 1 to 4 take the letters of
    // kHighlightLetters in order.
    if (redlined)
        sheet.SetText(sheetRow, colCount, kRedlineMark, TXlsWorkbook::kDefaultStyle);
    else if (state != 0)
        sheet.SetText(sheetRow, colCount, kHighlightLetters.mid(state - 1, 1), TXlsWorkbook::kDefaultStyle);
    // A note keeps its lines: a line break inside a cell is a bare line feed.
    if (schedule.HasNote(row)) {
        QString note = schedule.GetNote(row);
        note.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        sheet.SetText(sheetRow, colCount + 1, note, TXlsWorkbook::kDefaultStyle);
    }
}

void WriteHeadings(TXlsSheet &sheet, const TSchedule &schedule, const std::vector<TColumnStyles> &styles)
{
    for (int col = 1; col <= schedule.ColCount(); ++col) {
        sheet.SetText(0, col - 1, schedule.ColumnHeading(col), styles[size_t(col)].Heading);
        // Date columns get a fixed width of 11 rather than the schedule's width.
        sheet.SetColumnWidth(col - 1, schedule.ColumnType(col) == ctDate ? kDateColumnWidth : schedule.Width(col));
    }
    sheet.SetColumnWidth(schedule.ColCount(), kMarkColumnWidth);
}

void WriteTotals(TXlsSheet &sheet, int sheetRow, const TSchedule &schedule, int style)
{
    for (int col = 1; col <= schedule.ColCount(); ++col) {
        const TColumnType type = schedule.ColumnType(col);
        // Totals go under numeric and check box columns whose definition asks for one. All of them
        // use the two-decimal totals style, whatever the column's own format.
        if ((type == ctNumeric || type == ctCheckBox) && schedule.ColumnDef(col).ShowTotal)
            sheet.SetNumber(sheetRow, col - 1, double(schedule.ColumnTotal(col)), style);
    }
}

} // namespace

bool ExportExcel(const QString &fileName, const TSchedule &schedule)
{
    TXlsWorkbook book;
    // Built before any sheet, so heading and cell styles are added to the workbook once and reused
    // on every sheet.
    std::vector<TColumnStyles> styles = ColumnStyles(schedule, book);
    TXlsStyle totals;
    totals.NumberFormat = QStringLiteral("#,##0.00");
    totals.TopBorder = TXlsBorder::Thin;
    const int totalsStyle = book.AddStyle(totals);

    const int rowCount = schedule.RowCount();
    // Rounds up, with at least one sheet: 70,000 rows need (70,000 + 65,533) / 65,534 = 2 sheets.
    // An empty schedule still gets one sheet with headings and totals.
    const int sheetCount = std::max(1, (rowCount + kRowsPerSheet - 1) / kRowsPerSheet);
    for (int n = 0; n < sheetCount; ++n) {
        // Sheets are named Data, Data (2), Data (3) and so on.
        TXlsSheet &sheet = book.AddSheet(n == 0 ? kSheetName : QStringLiteral("%1 (%2)").arg(kSheetName).arg(n + 1));
        WriteHeadings(sheet, schedule, styles);
        const int firstRow = n * kRowsPerSheet + 1;
        const int lastRow = std::min(rowCount, firstRow + kRowsPerSheet - 1);
        for (int row = firstRow; row <= lastRow; ++row)
            WriteRow(book, sheet, row - firstRow + 1, schedule, row, styles);
        if (n == sheetCount - 1)
            WriteTotals(sheet, lastRow - firstRow + 2, schedule, totalsStyle);
    }

    QString reason;
    if (book.SaveToFile(fileName, &reason))
        return true;
    ShowError(WriteFailure(fileName, reason));
    return false;
}

} // namespace lm
