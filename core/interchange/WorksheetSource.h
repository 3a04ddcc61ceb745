#pragma once

#include "interchange/ImportSource.h"
#include "interchange/Wk1File.h"

namespace lm {

// A cell range as the worksheet dialog takes it ("B10..O9999", "B10-O9999",
// "B10,O9999", "B10"); columns and rows count from 1, -1 for a cell that cannot
// be read.
struct TCellRange
{
    int StartCol = -1;
    int StartRow = -1;
    int EndCol = -1;
    int EndRow = -1;

    static TCellRange Parse(const QString &text);
    bool IsValid() const { return StartCol > 0 && StartRow > 0 && EndCol >= StartCol && EndRow >= StartRow; }
    bool Contains(int col, int row) const { return col >= StartCol && col <= EndCol && row >= StartRow && row <= EndRow; }
};

// A Lotus 1-2-3 or Quattro Pro worksheet: the cells of the chosen range are
// placed into Text columns, the first row of the range optionally as headings;
// rows of "-" and columns of "|" (drawn separators) are optionally dropped.
class TWorksheetSource : public TImportSource
{
public:
    explicit TWorksheetSource(TWorksheetKind kind);

    bool Open(const QString &fileName) override;
    QString KindDescription() const override;
    bool Import(TSchedule &schedule, const TImportOptions &options, IProgress &progress) override;

    // The text a cell arrives with: an integer as its digits, a number in general
    // format, a Lotus date as "mm/dd/yy", a label without its prefix, trimmed.
    static QString CellText(const TWk1Cell &cell);

private:
    TWorksheetKind m_kind;
    QString m_fileName;
};

} // namespace lm
