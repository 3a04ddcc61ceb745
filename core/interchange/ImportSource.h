#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace lm {

class IProgress;
class TSchedule;

// What a field of the source holds, as far as the import cares.
enum class TFieldKind {
    Text,
    Integer,  // small integer, integer, word, auto-increment
    Boolean,
    Number,   // floating point, currency, decimal
    Date,     // date, time, date-time
    Logical,  // a dBase logical (T, F, Y, N, ?)
};

struct TImportField
{
    QString Name;
    TFieldKind Kind = TFieldKind::Text;
    QString TypeName; // as the source calls it: "C", "Currency", "Long Integer", …
    int Size = 0;     // characters of a text field, 0 when the source gives none
};

// The boxes "Include sequence number column ", "Taxable Measure", "Taxable
// Checkbox" and "Taxable Percentage".
struct TImportMarkup
{
    bool SequenceColumn = false;
    bool TaxableMeasure = false;
    bool TaxableCheckbox = false;
    bool TaxablePercentage = false;

    int Count() const { return int(SequenceColumn) + int(TaxableMeasure) + int(TaxableCheckbox) + int(TaxablePercentage); }
};

// The choices of the import dialogs, kept between imports by the caller.
struct TImportOptions
{
    // The most columns a new schedule can be built with (TSchedule::kMaxAddedColumns),
    // markup columns included; the dialogs keep one more free, so that a column
    // can still change its type (the schedule rebuilds it beside the others).
    static constexpr int kMaxImportedColumns = 25;
    static constexpr int kMaxDialogColumns = 24;

    // Positions in Fields(), in the order the columns are to be made; empty means
    // the first ColumnLimit() fields.
    std::vector<int> Fields;
    // "Only Rows" start … end, counting records from 1; 0 means the first or the last.
    qint64 FirstRow = 0;
    qint64 LastRow = 0;
    // Worksheets: "Cell Range to Import", "First row contains headings",
    // "Ignore Column Separators ", "Ignore Row Separators".
    QString CellRange = QStringLiteral("B10..O9999");
    bool FirstRowHeadings = true;
    bool IgnoreColumnSeparators = true;
    bool IgnoreRowSeparators = true;
    TImportMarkup Markup;

    // Less one for every markup column asked for, so that they still fit.
    int ColumnLimit() const { return kMaxImportedColumns - Markup.Count(); }
    // The "(" + limit + " Max)" of the column dialog.
    int DialogColumnLimit() const { return kMaxDialogColumns - Markup.Count(); }
    // The chosen positions, or the first ColumnLimit() of `fieldCount`.
    std::vector<int> ChosenFields(int fieldCount) const;
};

// One reader of a foreign file. A dialog or the command-line tool opens the
// source, shows its tables (databases only) and fields, lets the user choose
// (TImportOptions) and then imports into a fresh schedule. Every failure is told
// to the user through the message handler; a cancel through IProgress is not.
class TImportSource
{
public:
    virtual ~TImportSource() = default;

    // Reads what the choices need: tables, fields, record count.
    virtual bool Open(const QString &fileName) = 0;
    // "DBF File (FoxPro, dBase III, dBase IV)" and the like.
    virtual QString KindDescription() const = 0;

    // Databases: the tables (for a workbook, the sheets) and the one chosen.
    virtual QStringList TableNames() const { return {}; }
    virtual bool SelectTable(const QString &name);
    virtual QString SelectedTable() const { return {}; }

    // The fields that can be imported; empty where the source has no field list
    // (worksheets and fixed-length text, where the cell range or the line decides).
    virtual std::vector<TImportField> Fields() const { return {}; }
    // Records of the chosen table, -1 when not known before reading ("???").
    virtual qint64 RecordCount() const { return -1; }

    // Fills `schedule` (which must be empty) from the file. False when the file
    // failed (told to the user) or the user cancelled; the schedule is then left empty.
    virtual bool Import(TSchedule &schedule, const TImportOptions &options, IProgress &progress) = 0;
};

// A cell holds one line: every line break of a source's text becomes a blank.
QString OneLine(const QString &text);

// Trimming a field removes blanks and control characters at both ends, in the
// bytes of a text file as in decoded text.
inline bool IsTrimmedAway(char16_t c)
{
    return c <= 0x20 || c == 0x7F;
}
QString TrimField(const QString &text);

// Empties a schedule a failed or cancelled import had begun to fill.
void DiscardImport(TSchedule &schedule);

// Says that `fileName` holds more rows than a schedule can and that only the
// first of them were imported.
void WarnOfRowsLeftOut(const QString &fileName);

} // namespace lm
