/*
 * Carries out the `schedule` subcommands on one schedule file. RunScheduleCommand dispatches on
 * the first word, and each subcommand checks how many arguments it got and loads a TSchedule by a
 * file lookup that ignores case. It then either writes JSON, CSV or tab-separated totals to
 * standard output, or changes the schedule and saves it through SaveSchedule. Commands that change
 * the file load through LoadForChange, which refuses a read-only schedule before any change is
 * made. Columns are numbered from 1 and shown as letters, and rows are numbered from 1, with row 0
 * as the heading.
 */
#include "ScheduleCommands.h"

#include "CliSupport.h"

#include "common/Dates.h"
#include "common/FileUtils.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "schedule/Schedule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cstdio>
#include <vector>

namespace lm {

namespace {

// Indexed directly by a column's data type value in TypeName.
const char *const kTypeNames[] = {"Text", "Date", "Numeric", "Check Box"};

// Writes the bytes as they are to standard output, adding no newline.
void Write(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// Column 1 gives "A" and column 3 gives "C".
QString Letter(int col)
{
    return QString(QChar(u'A' + col - 1));
}

// Gives an empty name for any data type outside ctText through ctCheckBox.
QString TypeName(int dataType)
{
    return dataType >= ctText && dataType <= ctCheckBox ? QString::fromLatin1(kTypeNames[dataType]) : QString();
}

// The file is looked up whatever the case of its name; `path` receives the name found.
bool Load(TSchedule &schedule, const QString &fileArg, QString &path)
{
    path = FindFileCaseless(fileArg);
    return schedule.LoadFromFile(path);
}

// Loads a schedule that a command is about to change: a read-only one is refused.
bool LoadForChange(TSchedule &schedule, const QString &fileArg, QString &path)
{
    if (!Load(schedule, fileArg, path))
        return false;
    // The read-only flag is a schedule property, checked after loading and before any change.
    if (schedule.Properties().ReadOnly) {
        ShowError(QStringLiteral("%1 is read-only.").arg(BareFileName(path)));
        return false;
    }
    return true;
}

// One object per column. Letter, TypeName, SignificanceName and Formula are derived, and the other
// keys copy the TColumnDef fields under their own names.
QJsonObject ColumnJson(const TSchedule &schedule, int col)
{
    const TColumnDef &def = schedule.ColumnDef(col);
    QJsonObject json;
    json[QStringLiteral("Letter")] = Letter(col);
    json[QStringLiteral("DataType")] = def.DataType;
    json[QStringLiteral("TypeName")] = TypeName(def.DataType);
    json[QStringLiteral("Heading")] = def.Heading;
    json[QStringLiteral("Significance")] = def.Significance;
    json[QStringLiteral("SignificanceName")] = SignificanceName(def.Significance);
    json[QStringLiteral("Justification")] = def.Justification;
    json[QStringLiteral("StorageSize")] = def.StorageSize;
    json[QStringLiteral("Width")] = def.Width;
    json[QStringLiteral("Reserved1")] = def.Reserved1;
    json[QStringLiteral("Decimals")] = def.Decimals;
    json[QStringLiteral("NoPrint")] = def.NoPrint;
    json[QStringLiteral("FormulaPart1")] = def.FormulaPart1;
    json[QStringLiteral("ReadOnly")] = def.ReadOnly;
    json[QStringLiteral("DateFormat")] = def.DateFormat;
    json[QStringLiteral("DisplayWidth")] = def.DisplayWidth;
    json[QStringLiteral("NoAutoComplete")] = def.NoAutoComplete;
    json[QStringLiteral("FormulaPart2")] = def.FormulaPart2;
    json[QStringLiteral("UseCommas")] = def.UseCommas;
    json[QStringLiteral("AutoIncrement")] = def.AutoIncrement;
    json[QStringLiteral("Separator")] = def.Separator;
    json[QStringLiteral("ShowTotal")] = def.ShowTotal;
    json[QStringLiteral("HideIfZero")] = def.HideIfZero;
    json[QStringLiteral("Hidden")] = def.Hidden;
    json[QStringLiteral("PrintIfEmpty")] = def.PrintIfEmpty;
    json[QStringLiteral("RoundValue")] = def.RoundValue;
    json[QStringLiteral("Percent")] = def.Percent;
    json[QStringLiteral("Reserved2")] = def.Reserved2;
    json[QStringLiteral("Formula")] = schedule.GetColumnFormula(col);
    return json;
}

int Info(const QStringList &args)
{
    // Takes exactly one argument, the file.
    if (args.size() != 1)
        return UsageError(QStringLiteral("schedule info FILE"));
    TSchedule schedule;
    QString path;
    if (!Load(schedule, args[0], path))
        return kExitFailed;

    const TScheduleProperties &props = schedule.Properties();
    QJsonObject json;
    json[QStringLiteral("Title")] = props.Title;
    json[QStringLiteral("EditorFontSize")] = props.EditorFontSize;
    json[QStringLiteral("ColCount")] = schedule.ColCount();
    json[QStringLiteral("RowCount")] = schedule.RowCount();
    json[QStringLiteral("RecordLength")] = schedule.RecordLength();
    json[QStringLiteral("SortKeys")] = props.SortKeys;
    json[QStringLiteral("GroupBy")] = props.GroupBy;
    json[QStringLiteral("DefaultRateCategory")] = QString(props.DefaultRateCategory);
    json[QStringLiteral("DateGrouping")] = props.DateGrouping;
    json[QStringLiteral("LockColumns")] = props.LockColumns;
    json[QStringLiteral("ReadOnly")] = props.ReadOnly;
    // The four tax codes become keys TaxCodeA through TaxCodeD.
    for (int n = 0; n < 4; ++n)
        json[QStringLiteral("TaxCode") + QChar(u'A' + n)] = props.TaxCodes[size_t(n)];
    json[QStringLiteral("Comment")] = props.Comment;
    json[QStringLiteral("FormNumber")] = props.FormNumber;
    json[QStringLiteral("RowTopMargin")] = props.RowTopMargin;
    json[QStringLiteral("RowBottomMargin")] = props.RowBottomMargin;
    json[QStringLiteral("FitColumnsPending")] = props.FitColumnsPending;
    json[QStringLiteral("TaxType")] = props.TaxType;
    json[QStringLiteral("AuditIndex")] = props.AuditIndex;
    json[QStringLiteral("LockRows")] = props.LockRows;
    json[QStringLiteral("SummaryInterval")] = props.SummaryInterval;
    QJsonArray columns;
    for (int col = 1; col <= schedule.ColCount(); ++col)
        columns.append(ColumnJson(schedule, col));
    json[QStringLiteral("Columns")] = columns;
    Write(QJsonDocument(json).toJson(QJsonDocument::Indented));
    return kExitOk;
}

int Show(QStringList args)
{
    // --rows may stand anywhere and may be repeated, since removeAll takes out every copy before
    // the file argument is counted.
    const bool withRows = args.removeAll(QStringLiteral("--rows")) > 0;
    // Any other --option is refused rather than taken as the file name.
    if (args.size() != 1 || args[0].startsWith(QStringLiteral("--")))
        return UsageError(QStringLiteral("schedule show FILE [--rows]"));
    TSchedule schedule;
    QString path;
    if (!Load(schedule, args[0], path))
        return kExitFailed;
    WriteScheduleCsv(schedule, withRows);
    return kExitOk;
}

// Col is 1-based, with A as 1. Row is as written, and 0 means the heading.
struct TCellEntry
{
    int Col = 0;
    int Row = 0;
    QString Text;
};

// Puts one entry into the schedule; false (with a message) when the cell does not
// exist or refuses the entry.
bool EnterCell(TSchedule &schedule, const TCellEntry &entry, const QString &fileName)
{
    // Col is never below 1 here, because Set makes it only from a letter.
    if (entry.Col > schedule.ColCount()) {
        ShowError(QStringLiteral("%1 has no column %2.").arg(fileName, Letter(entry.Col)));
        return false;
    }
    int row = entry.Row;
    // Row may be at most one past the last: with 5 rows, row 6 appends a row and row 7 is refused.
    if (row > schedule.RowCount() + 1) {
        ShowError(QStringLiteral("%1 has no row %2.").arg(fileName).arg(row));
        return false;
    }
    // The heading row is checked only against LockColumns. The read-only, date and number checks
    // below do not apply to it.
    if (row == 0) {
        if (schedule.Properties().LockColumns) {
            ShowError(QStringLiteral("The columns of %1 are locked.").arg(fileName));
            return false;
        }
        schedule.SetCellText(entry.Col, 0, entry.Text);
        return true;
    }
    if (schedule.ColumnReadOnly(entry.Col)) {
        ShowError(QStringLiteral("Column %1 of %2 is read-only.").arg(Letter(entry.Col), fileName));
        return false;
    }
    // A date the entry rules cannot read would leave the cell as it was without a word.
    if (schedule.ColumnType(entry.Col) == ctDate && !entry.Text.isEmpty() && !ParseDateText(entry.Text)) {
        ShowError(QStringLiteral("Invalid date: %1").arg(entry.Text));
        return false;
    }
    // A numeric entry out of range is refused with its own message rather than stored.
    if (schedule.ColumnType(entry.Col) == ctNumeric && IsNumberOutOfRange(entry.Text)) {
        ShowError(NumberOutOfRangeMessage(entry.Text));
        return false;
    }
    // Appending is checked against LockRows only after the entry itself has passed.
    if (row == schedule.RowCount() + 1) {
        if (schedule.Properties().LockRows) {
            ShowError(QStringLiteral("The rows of %1 are locked.").arg(fileName));
            return false;
        }
        // A refusal from AppendRow adds no message of its own here.
        if (!schedule.AppendRow(row))
            return false;
    }
    schedule.SetCellText(entry.Col, row, entry.Text);
    return true;
}

int Set(const QStringList &args)
{
    const QString usage = QStringLiteral("schedule set FILE CELL=TEXT...");
    if (args.size() < 2)
        return UsageError(usage);
    // A cell is one letter, in either case, and one to nine digits, so the row always fits in an
    // int.
    static const QRegularExpression cellPattern(QStringLiteral("^([A-Za-z])([0-9]{1,9})$"));
    std::vector<TCellEntry> entries;
    for (qsizetype i = 1; i < args.size(); ++i) {
        // Only the first "=" splits, so the text may itself contain "=", and "B3=" enters an empty
        // text.
        const qsizetype equals = args[i].indexOf(u'=');
        const QString cell = args[i].left(equals);
        const QRegularExpressionMatch match = cellPattern.match(cell);
        // Every argument is parsed before the file is loaded, so one malformed argument leaves the
        // file untouched.
        if (equals < 0 || !match.hasMatch())
            return UsageError(usage);
        // "b3" gives column 2, row 3.
        const int col = match.captured(1).toUpper().at(0).unicode() - u'A' + 1;
        entries.push_back({col, match.captured(2).toInt(), args[i].mid(equals + 1)});
    }

    TSchedule schedule;
    QString path;
    if (!LoadForChange(schedule, args[0], path))
        return kExitFailed;
    const QString fileName = BareFileName(path);
    // Entries are applied in order, and the first refused one ends the command before saving, so
    // the file is unchanged even though earlier entries were made in memory.
    for (const TCellEntry &entry : entries)
        if (!EnterCell(schedule, entry, fileName))
            return kExitFailed;
    // The result of SaveSchedule is returned as the exit status.
    return SaveSchedule(schedule, path, false);
}

int Totals(const QStringList &args)
{
    if (args.size() != 1)
        return UsageError(QStringLiteral("schedule totals FILE"));
    TSchedule schedule;
    QString path;
    if (!Load(schedule, args[0], path))
        return kExitFailed;
    for (int col = 1; col <= schedule.ColCount(); ++col) {
        const TColumnType type = schedule.ColumnType(col);
        // Only numeric and check-box columns have totals. Each gives one line holding letter,
        // heading and formatted total, separated by tabs.
        if (type != ctNumeric && type != ctCheckBox)
            continue;
        const QString total = schedule.FormatNumber(col, schedule.ColumnTotal(col)).trimmed();
        Write((Letter(col) + u'\t' + schedule.ColumnHeading(col) + u'\t' + total + u'\n').toUtf8());
    }
    return kExitOk;
}

int Sort(const QStringList &args)
{
    if (args.size() != 2)
        return UsageError(QStringLiteral("schedule sort FILE KEYS"));
    TSchedule schedule;
    QString path;
    if (!LoadForChange(schedule, args[0], path))
        return kExitFailed;
    // Nothing is saved when the keys are refused.
    if (!schedule.Sort(args[1])) {
        ShowError(QStringLiteral("Invalid sort keys: %1").arg(args[1]));
        return kExitFailed;
    }
    return SaveSchedule(schedule, path, false);
}

int Recalc(const QStringList &args)
{
    if (args.size() != 1)
        return UsageError(QStringLiteral("schedule recalc FILE"));
    TSchedule schedule;
    QString path;
    if (!LoadForChange(schedule, args[0], path))
        return kExitFailed;
    // Every formula column is recomputed before saving.
    schedule.RecalcAll();
    return SaveSchedule(schedule, path, false);
}

} // namespace

// The first line has one heading per column, preceded by Row, Highlight, Redlined and Note when
// withRows is set. Each data row then gives the same fields in the same order, with Redlined
// written as 1 or 0.
void WriteScheduleCsv(const TSchedule &schedule, bool withRows)
{
    QStringList fields;
    if (withRows)
        fields << QStringLiteral("Row") << QStringLiteral("Highlight") << QStringLiteral("Redlined") << QStringLiteral("Note");
    for (int col = 1; col <= schedule.ColCount(); ++col)
        fields << schedule.ColumnHeading(col);
    Write(CsvLine(fields));
    for (int row = 1; row <= schedule.RowCount(); ++row) {
        fields.clear();
        if (withRows)
            fields << QString::number(row) << QString::number(schedule.GetHighlight(row))
                   << QString::number(schedule.IsRedlined(row) ? 1 : 0) << schedule.GetNote(row);
        for (int col = 1; col <= schedule.ColCount(); ++col)
            fields << schedule.GetCellText(col, row);
        Write(CsvLine(fields));
    }
}

int RunScheduleCommand(const QStringList &args)
{
    // With no arguments the command word is empty, which falls through to the usage error.
    const QString command = args.value(0);
    const QStringList rest = args.mid(1);
    if (command == u"info")
        return Info(rest);
    if (command == u"show")
        return Show(rest);
    if (command == u"set")
        return Set(rest);
    if (command == u"totals")
        return Totals(rest);
    if (command == u"sort")
        return Sort(rest);
    if (command == u"recalc")
        return Recalc(rest);
    return UsageError(QStringLiteral("schedule info|show|set|totals|sort|recalc ..."));
}

// One usage line per subcommand, with the help for "set" running over two lines.
QString ScheduleUsage()
{
    return QStringLiteral(
        "  schedule info FILE              header and column definitions as JSON\n"
        "  schedule show FILE [--rows]     cells as CSV; --rows adds Row, Highlight, Redlined, Note\n"
        "  schedule set FILE CELL=TEXT...  enters each TEXT into its cell (B3; row 0 is the heading,\n"
        "                                  one row past the last appends a row) and saves\n"
        "  schedule totals FILE            totals of the numeric and check-box columns\n"
        "  schedule sort FILE KEYS         sorts by column letters (lower case descending) and saves\n"
        "  schedule recalc FILE            recomputes every formula column and the totals, and saves\n");
}

} // namespace lm
