#pragma once

#include "schedule/ColumnDef.h"
#include "schedule/Row.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class QIODevice;

namespace lm {

// The header fields that are not structure: title, flags, keys and codes.
struct TScheduleProperties
{
    QString Title;                  // max 55
    uint8_t EditorFontSize = 0;
    QString SortKeys;               // max 6 column letters; lower case = descending
    QString GroupBy;                // max 6 column letters
    QChar DefaultRateCategory = u'G';
    uint8_t DateGrouping = 0;       // 0 date, 1 month, 2 quarter, 3 year, 4..14 fiscal year
    bool LockColumns = false;
    bool ReadOnly = false;
    std::array<QString, 4> TaxCodes; // TaxCodeA..TaxCodeD, max 5 each
    QString Comment;                // max 400
    QString FormNumber;             // max 10
    int32_t RowTopMargin = 0;       // 1/100 inch
    int32_t RowBottomMargin = 0;
    bool FitColumnsPending = false;
    QString TaxType;                // max 5
    uint8_t AuditIndex = 0;
    bool LockRows = false;
    int8_t SummaryInterval = 0;     // list index - 1: "Day" = -1, "Month" = 0, …
};

// Where the grid showed the schedule last: kept with the schedule in memory
// (never in the file) so that coming back to its tab restores the view.
struct TViewPosition
{
    int Row = 0;
    int Col = 0;
    int TopRow = 0;
    int LeftCol = 0;
};

// Rows taken out of a schedule whole, with the record layout they were cut for.
struct TRowBlock
{
    QByteArray Layout;
    std::vector<TRow> Rows;
};

// A typed table of up to 26 columns and 200000 rows. Columns are addressed by
// display position 1..ColCount (letters A..Z), rows by 1..RowCount; row 0 is the
// heading row and column 0 the row-number column. Out-of-range writes do nothing
// and out-of-range reads give a neutral value.
class TSchedule
{
public:
    static constexpr int kMaxColumns = 26;       // what a file may hold
    static constexpr int kMaxAddedColumns = 25;  // what AddColumn builds up to
    static constexpr int kMaxRows = 200000;
    static constexpr int kMaxNote = 255;
    static constexpr int kMaxTitle = 55;         // what a file holds; report titles run longer in memory
    static constexpr int kMaxComment = 400;
    static constexpr int kMaxFormNumber = 10;
    static constexpr int kMaxTaxCode = 5;
    static constexpr int kMaxKeys = 6;
    static constexpr int kMaxTextWidth = 250;
    static constexpr int kSubtotalLevels = 7;

    TSchedule();
    TSchedule(const TSchedule &) = delete;
    TSchedule &operator=(const TSchedule &) = delete;

    // ---- construction and files
    void Clear(); // removes the rows; the columns and header stay
    void Reset(); // back to a new schedule: no columns, no rows, no file name
    bool LoadFromFile(const QString &fileName);
    bool LoadHeader(const QString &fileName);
    // Reads a schedule from an open device; `name` is used in messages. The
    // schedule is replaced only when the bytes were recognised and read.
    bool LoadFromDevice(QIODevice &device, const QString &name, bool headerOnly = false, bool warn = true);
    bool SaveToFile(const QString &fileName);
    // Saves the way every file of the system is saved: into the ".LM$" file,
    // synced, then committed in place of `fileName` (with .bk1/.bk2 when
    // `keepBackups`). A temporary file that could not be committed stays: it
    // holds the only copy of the new version, for recovery.
    bool SaveSafely(const QString &fileName, bool keepBackups);
    bool SaveRowRange(const QString &fileName, int firstRow, int lastRow);
    bool SaveTemplate(const QString &fileName);
    void CopyFrom(const TSchedule &source);
    // Becomes an exact copy of `source`: header, columns and every row's stored
    // bytes, notes, highlights and redlines. The file name, Modified and the
    // view position stay.
    void CopyExactFrom(const TSchedule &source);
    void AppendRowsFrom(const TSchedule &source, int atRow, int firstRow, int lastRow);

    QString FileName() const { return m_fileName; }
    void SetFileName(const QString &fileName) { m_fileName = fileName; }
    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    bool Sorted() const { return m_sorted; }
    TViewPosition &ViewPosition() { return m_view; }
    const TViewPosition &ViewPosition() const { return m_view; }

    // ---- header
    const TScheduleProperties &Properties() const { return m_props; }
    // Cuts every text but the title to its field (the file cuts that) and sets Modified.
    void SetProperties(const TScheduleProperties &props);
    QString Title() const { return m_props.Title; }
    void SetTitle(const QString &title);
    QString SortKeys() const { return m_props.SortKeys; }
    QString GroupBy() const { return m_props.GroupBy; }
    void SetGroupBy(const QString &keys);
    QString TaxCode(int n) const; // n = 1..4 for TaxCodeA..TaxCodeD
    uint16_t RecordLength() const { return m_recordLength; }
    int DisplayOrder(int pos) const; // physical column shown at pos 1..26
    // The reserved header bytes are kept as read and written back unchanged.
    const QByteArray &RawHeader() const { return m_rawHeader; }

    // ---- columns
    int ColCount() const { return m_colCount; }
    bool GetColumnDef(int col, TColumnDef &def) const;
    const TColumnDef &ColumnDef(int col) const; // an empty definition outside 1..ColCount
    void SetColumnDef(int col, const TColumnDef &def);
    bool AddColumn(const TColumnDef &def);
    bool InsertColumn(int pos, const TColumnDef &def);
    bool InsertColumnOfType(int pos, TColumnType type, const QString &heading, int width);
    bool InsertColumnEx(int pos, TColumnType type, const QString &heading, int width, int decimals,
                        const QString &dateFormat, bool useCommas, bool showTotal, int justification);
    void DeleteColumn(int col);
    void MoveColumn(int from, int to);
    void InsertSequenceColumn(int pos);
    TColumnType ColumnType(int col) const;
    QString ColumnHeading(int col) const;
    void SetColumnHeading(int col, const QString &text);
    int HeadingLineCount(int col) const;
    QString HeadingLine(int col, int n) const;
    int ColumnBySignificance(int significance) const;
    int ColumnByHeading(const QString &text) const;
    int ColumnByLetterOrHeading(const QString &text) const;
    QString GetColumnFormula(int col) const;
    void SetColumnFormula(int col, const QString &text);
    bool HasFormula(int col) const;
    void SetColumnWidth(int col, int chars);
    bool IsColumnEmpty(int col) const;
    bool IsColumnVisible(int col) const;
    int Justification(int col) const;
    void SetJustification(int col, int justification);
    int Significance(int col) const;
    void SetSignificance(int col, int significance);
    bool NoPrint(int col) const;
    void SetNoPrint(int col, bool noPrint);
    bool ColumnReadOnly(int col) const;
    void SetColumnReadOnly(int col, bool readOnly);
    int Width(int col) const;
    int DisplayWidth(int col) const;
    void SetDisplayWidth(int col, int pixels);

    // ---- rows
    int RowCount() const { return int(m_rows.size()); }
    bool InsertRow(int at);
    bool AppendRow(int &row);
    void DeleteRows(int first, int last);
    // DeleteRows that hands the rows over as they were stored, so that
    // PutBackRows can restore them exactly.
    TRowBlock TakeRows(int first, int last);
    // Inserts the rows before row `at`; false (and nothing changes) when the
    // columns' record layout is no longer the one the rows were taken from.
    bool PutBackRows(int at, TRowBlock &block);
    // Removes every blank row (IsRowBlank) in one pass; gives how many went.
    int DeleteBlankRows();
    void MoveRow(int from, int to);
    bool IsRowBlank(int row) const;
    void InitRow(int row);
    bool IsRedlined(int row) const;
    void ToggleRedline(int row);
    int GetHighlight(int row) const;
    void SetHighlight(int row, int colour);
    uint32_t HighlightColour(int row) const; // 0xRRGGBB
    bool HasNote(int row) const;
    QString GetNote(int row) const;
    void SetNote(int row, const QString &text);
    void AppendNoteLine(int row, const QString &text);
    void MoveRedlinedRowsToTop();
    void MoveAnnotatedRowsToTop();
    void MoveHighlightedRowsToTop();

    // ---- cells
    QString GetCellText(int col, int row) const;
    void SetCellText(int col, int row, const QString &text);
    QString GetCellDisplayText(int col, int row) const;
    long double GetCellValue(int col, int row) const;
    void SetCellValue(int col, int row, long double value);
    double GetDate(int col, int row) const; // day value; blank = -693594
    void SetDate(int col, int row, double date);
    bool GetChecked(int col, int row) const;
    void SetChecked(int col, int row, bool checked);
    void FillCells(int col, int fromRow, const QString &text, int count);
    void SetCellTextWiden(int col, int row, const QString &text);
    QString FormatNumber(int col, long double value) const;
    // The stored numeric value as is (blank = -99999.9999); 0 outside numeric columns.
    long double GetRawNumber(int col, int row) const;

    // ---- totals
    long double ColumnTotal(int col) const;
    QString TotalText(int col) const;
    long double ComputeColumnSum(int col) const;
    void RecalcTotals();

    // ---- formulas
    void RecalcAll();
    void RecalcColumn(int col);
    bool RecalcRow(int row);
    void RecalcIfRunningTotals();
    QString ExpandColumnTotals(const QString &formula) const;
    long double EvaluateFormula(const QString &compiled, int row) const;
    bool CheckCircularReference(const QString &formula) const;

    // ---- sorting and searching
    bool Sort(const QString &keys);
    bool FindPrefix(const QString &text, int col, int &row, int startRow, QString *cellText = nullptr) const;
    bool FindExact(const QString &text, int col, int &row, int startRow) const;
    QString LookupValue(const QString &key, int keyCol, int resultCol) const;
    QString LookupByHeadings(const QString &key, const QString &keyHeading, const QString &resultHeading) const;
    bool BinarySearch(int col, const QString &key, int &row) const;
    bool FindLastEqual(int col, const QString &key, int &row) const;
    bool FindLastEqualMulti(const std::vector<int> &cols, const QStringList &keys, int &row) const;

    // ---- validation and tax codes
    bool ValidateForTax(QString &message) const;
    int CollectTaxCodeColumns();
    QString RowTaxCode(int n, int row) const;
    // The Tax Code column that code slot n (5 and on) reads; 0 for the implicit codes.
    int TaxCodeColumnOfSlot(int n) const;
    // A text cell's stored Windows-1252 bytes as GetCellText reads them, without
    // the trailing blanks and without decoding; empty for other cells. For
    // passes over many rows that compare cells with texts already known.
    QByteArrayView TextCellBytes(int col, int row) const;

    // ---- printing support
    void BeginSubtotals(int &levels);
    void NextSubtotalRow(bool &redlined, bool &breakFound, int &breakLevel);
    void RollUpSubtotalLevel(int level);
    QString SubtotalText(int col, int level) const;
    void SaveNoPrintFlags();
    void RestoreNoPrintFlags();
    bool PrintColumnLayout(int col, int &width, bool &separator, int &justification) const;

private:
    friend class TScheduleReader;
    friend class TScheduleWriter;

    // A load fills a fresh schedule and moves it in whole, so that a failed load
    // leaves this one untouched (the file name included).
    void TakeContentFrom(TSchedule &other);
    TSchedule &operator=(TSchedule &&) = default;

    bool ValidCol(int col) const { return col >= 1 && col <= m_colCount; }
    bool ValidRow(int row) const { return row >= 1 && row <= RowCount(); }
    int Phys(int col) const { return m_displayOrder[col - 1] - 1; } // 0-based physical index
    TColumnDef &Def(int col) { return m_columns[Phys(col)]; }
    const TColumnDef &Def(int col) const { return m_columns[Phys(col)]; }
    uint8_t *Cell(int col, int row) { return m_rows[row - 1].Cells.get() + m_offsets[Phys(col)]; }
    const uint8_t *Cell(int col, int row) const { return m_rows[row - 1].Cells.get() + m_offsets[Phys(col)]; }
    void RecomputeOffsets();
    // Type and storage size of every physical column: equal layouts read the same records.
    QByteArray RecordLayout() const;
    // Asks the processor to fetch the record of the row `ahead` rows further on:
    // the records lie apart in memory, and a pass over every row would
    // otherwise wait for each one in turn.
    void PrefetchAhead(size_t index) const
    {
        constexpr size_t ahead = 16;
        if (index + ahead >= m_rows.size())
            return;
        const uint8_t *record = m_rows[index + ahead].Cells.get();
        for (size_t line = 0; line < m_recordLength; line += 64)
            __builtin_prefetch(record + line);
    }
    TRow NewRow() const;
    void InitCell(int col, int row);
    void SetTextCell(int col, int row, const QString &text);
    void StoreNumber(int col, int row, long double value);
    // The value of a cell's bytes as GetCellValue gives it.
    static long double CellBytesValue(const uint8_t *cell, uint8_t dataType);
    // A value as a Numeric column with RoundValue keeps it.
    static long double RoundedForColumn(const TColumnDef &def, long double value);
    // Stores a computed value into a Date or Numeric cell without keeping the
    // column total, and gives what the cell now counts for in that total.
    long double WriteComputed(int col, int row, long double value);
    struct TComputedColumn;
    void EvaluateColumns(const std::vector<TComputedColumn> &columns);
    void AddRowToTotals(int row, int sign);
    void RemapFormulas(const QString &letterMap);
    void CopyCell(const TSchedule &source, int sourceCol, int sourceRow, int col, int row);
    bool DatePeriodDiffers(double a, double b) const;
    QString GroupLabel(int col, int row) const;

    TScheduleProperties m_props;
    int m_colCount = 0;
    std::array<TColumnDef, kMaxColumns> m_columns;
    std::array<uint8_t, kMaxColumns> m_displayOrder;
    uint16_t m_recordLength = 0;
    std::vector<TRow> m_rows;
    QByteArray m_rawHeader;

    QString m_fileName;
    bool m_modified = false;
    bool m_sorted = false;
    TViewPosition m_view;
    std::array<long double, kMaxColumns> m_totals{};
    std::array<uint16_t, kMaxColumns> m_offsets{};
    std::array<bool, kMaxColumns> m_savedNoPrint{};
    std::array<int, 4> m_exemptColumns{};   // display positions of the A- … D-Exempt columns
    std::vector<int> m_taxCodeColumns;      // display positions of the Tax Code columns

    // Subtotal iteration: 7 levels of 27 sums; slot 0 counts rows.
    std::array<std::array<long double, kMaxColumns + 1>, kSubtotalLevels> m_subtotals{};
    int m_subtotalRow = 0;
    int m_subtotalLevels = 0;
};

} // namespace lm
