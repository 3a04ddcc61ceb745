/*
 * Brings the cells of one range of a Lotus or Quattro Pro worksheet into a schedule as Text
 * columns. TCellRange::Parse turns the range the user typed into column and row numbers counted
 * from 1. Open only checks that the file reads as a worksheet. Import reads the file through
 * TWk1File twice and turns each cell into text with CellText. Any read error or abort shows or
 * ends with DiscardImport on the schedule.
 */
#include "interchange/WorksheetSource.h"

#include "common/AsciiCase.h"
#include "common/Dates.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/Progress.h"
#include "schedule/Schedule.h"

#include <algorithm>
#include <vector>

namespace lm {

namespace {

// Column letters (A … Z, AA …) and a row number; -1 and -1 when it is no cell.
void ParseCell(const QString &text, int &col, int &row)
{
    // Both values are -1 on every early return.
    col = row = -1;
    qsizetype i = 0;
    qint64 letters = 0;
    // Letters count in base 26 with A as 1: "AB" gives 1·26 + 2 = 28. The bound stops the sum
    // before it can overflow.
    while (i < text.size() && AsciiUpper(text[i]) >= u'A' && AsciiUpper(text[i]) <= u'Z' && letters < 100000) {
        letters = letters * 26 + (AsciiUpper(text[i]).unicode() - u'A' + 1);
        ++i;
    }
    bool ok = false;
    const int number = text.mid(i).toInt(&ok);
    // This rejects text with no letters, a rest that is not a number, a row below 1, a "+" that
    // toInt would accept, and too many letters. "B10" gives column 2 and row 10; "10" and "B+10"
    // give -1.
    if (i == 0 || !ok || number < 1 || text.mid(i).startsWith(u'+') || letters >= 100000)
        return;
    col = int(letters);
    row = number;
}

} // namespace

TCellRange TCellRange::Parse(const QString &text)
{
    QString range = text;
    // Only the first ',' and the first '-' are replaced, so "B10-O9999" becomes "B10..O9999" and
    // all three forms split the same way.
    range.remove(u' ');
    qsizetype at = range.indexOf(u',');
    if (at >= 0)
        range.replace(at, 1, QStringLiteral(".."));
    at = range.indexOf(u'-');
    if (at >= 0)
        range.replace(at, 1, QStringLiteral(".."));
    const qsizetype dots = range.indexOf(QStringLiteral(".."));
    const QString start = dots >= 0 ? range.left(dots) : range;
    QString end = dots >= 0 ? range.mid(dots + 2) : QString();
    // A single cell such as "B10" becomes the range B10..B10.
    if (end.isEmpty())
        end = start;
    TCellRange cells;
    ParseCell(start, cells.StartCol, cells.StartRow);
    ParseCell(end, cells.EndCol, cells.EndRow);
    return cells;
}

TWorksheetSource::TWorksheetSource(TWorksheetKind kind)
    : m_kind(kind)
{
}

bool TWorksheetSource::Open(const QString &fileName)
{
    m_fileName = fileName;
    TWk1File file;
    // This file object is only a probe; Import opens the stored name again for each pass.
    if (!file.Open(fileName, m_kind)) {
        ShowError(file.ErrorString());
        return false;
    }
    return true;
}

QString TWorksheetSource::KindDescription() const
{
    return m_kind == TWorksheetKind::Lotus ? QStringLiteral("WK1 File (Lotus 123 File)")
                                           : QStringLiteral("Wb? File (QuattroPro File)");
}

QString TWorksheetSource::CellText(const TWk1Cell &cell)
{
    switch (cell.Kind) {
    case TWk1CellKind::Integer:
        return QString::number(qint64(cell.Value));
    case TWk1CellKind::Number:
        return FormatGeneral(cell.Value);
    case TWk1CellKind::Date:
        return FormatDate(cell.Value, QStringLiteral("mm/dd/yy"));
    case TWk1CellKind::Label:
        break;
    }
    return TrimField(OneLine(cell.Text));
}

// Two passes over the file: the first finds how many rows and columns the range
// fills, how wide each column must be and which rows are drawn separators; the
// second fills the schedule, so no column is rebuilt and no row deleted on the way.
bool TWorksheetSource::Import(TSchedule &schedule, const TImportOptions &options, IProgress &progress)
{
    const TCellRange range = TCellRange::Parse(options.CellRange);
    if (!range.IsValid()) {
        ShowError(QStringLiteral("The cell range %1 cannot be read.").arg(options.CellRange));
        return false;
    }
    const int columnLimit = options.ColumnLimit();
    // Each column starts one character wide; a negative limit leaves no columns.
    std::vector<int> widths(size_t(std::max(columnLimit, 0)), 1);
    std::vector<bool> separator;  // by row of the range: its column-1 text is "-"
    std::vector<int> scheduleRow; // by row of the range: where it goes, 0 for none
    int colCount = 0;
    for (int pass = 1; pass <= 2; ++pass) {
        // TWk1File reads forward only, so each pass opens its own.
        TWk1File file;
        if (!file.Open(m_fileName, m_kind)) {
            ShowError(file.ErrorString());
            DiscardImport(schedule);
            return false;
        }
        if (pass == 2) {
            // Rows are appended for range rows 1 and up that are not separators, and scheduleRow
            // records where each went. A failed append leaves 0, and that row's cells are dropped.
            // Row 0, the headings, is never appended.
            for (int col = 1; col <= colCount; ++col)
                schedule.InsertColumnOfType(col, ctText, QString(), widths[size_t(col - 1)]);
            scheduleRow.assign(separator.size(), 0);
            int appended = 0;
            for (size_t row = 1; row < separator.size(); ++row)
                if (!separator[row] && schedule.AppendRow(appended))
                    scheduleRow[row] = appended;
        }
        // Both passes share one scale: at byte 400 of a 1000-byte file, pass 2 reports 1400 of
        // 2000. The minimum of 1 keeps the scale from being zero.
        const qint64 size = std::max<qint64>(file.Size(), 1);
        TWk1Cell cell;
        while (file.ReadCell(cell)) {
            progress.SetPosition(file.Position() + (pass - 1) * size, 2 * size);
            if (progress.Aborted()) {
                DiscardImport(schedule);
                return false;
            }
            if (!range.Contains(cell.Col + 1, cell.Row + 1))
                continue;
            // The worksheet counts from 0 and the range from 1. With range B10 and no headings,
            // the cell at Col 1, Row 9 becomes column 1, row 1; with headings it becomes row 0.
            const int col = cell.Col + 2 - range.StartCol;
            const int row = cell.Row + 2 - range.StartRow - (options.FirstRowHeadings ? 1 : 0);
            if (col > columnLimit || row > TSchedule::kMaxRows)
                continue;
            const QString text = CellText(cell);
            if (pass == 1) {
                colCount = std::max(colCount, col);
                // The vector's size also fixes how many rows pass 2 appends.
                if (size_t(row) >= separator.size())
                    separator.resize(size_t(row) + 1, false);
                if (col == 1 && row > 0)
                    separator[size_t(row)] = options.IgnoreRowSeparators && text == u"-";
                int &width = widths[size_t(col - 1)];
                width = std::min(std::max(width, int(text.size())), int(TSchedule::kMaxTextWidth));
                continue;
            }
            // Row 0 goes to the schedule's heading row; other rows go only where an append
            // succeeded.
            if (row == 0 || scheduleRow[size_t(row)] > 0)
                schedule.SetCellText(col, row == 0 ? 0 : scheduleRow[size_t(row)], text);
        }
        // ReadCell returns false both at the end and on damage; only the error text tells them
        // apart.
        if (!file.ErrorString().isEmpty()) {
            ShowError(file.ErrorString());
            DiscardImport(schedule);
            return false;
        }
    }
    if (options.IgnoreColumnSeparators)
        for (int col = schedule.ColCount(); col >= 1; --col)
            if (schedule.GetCellText(col, 1) == u"|")
                schedule.DeleteColumn(col);
    return true;
}

} // namespace lm
