/*
 * Implements the import and export commands of the command line tool, which move schedules between
 * .SCD files and other file formats. Both parse their words with ParseArguments into a TArguments
 * and check that every option fits the chosen format before any file is read. Import builds a
 * TImportSource for the format, lists what it holds with --list, and otherwise reads it into a new
 * TSchedule, finishes it and saves it with a backup. Export loads the schedule and looks up a
 * writer function by format name, with SQLite databases going through ExportToSqlite, which
 * installs an agreeing message handler only for --overwrite.
 */
#include "InterchangeCommands.h"

#include "CliSupport.h"

#include "common/FileUtils.h"
#include "common/Messages.h"
#include "common/Progress.h"
#include "interchange/DatabaseExport.h"
#include "interchange/DelimitedTextSource.h"
#include "interchange/FinishImport.h"
#include "interchange/ImportFormats.h"
#include "interchange/ImportSource.h"
#include "interchange/ScheduleExport.h"
#include "schedule/Schedule.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>
#include <map>

namespace lm {

namespace {

// Passed whole to UsageError for every import argument error, together with the specific message
// when there is one.
const char kImportUsage[] =
    "import SOURCE OUT.SCD [--format csv|text|fixed|dbf|wk1|qpro|xls|mdb] [--table NAME] [--delimiter C]\n"
    "       [--headings | --no-headings] [--columns LIST] [--rows FIRST-LAST] [--range CELLS]\n"
    "       [--keep-separators] [--sequence] [--taxable-measure] [--taxable-checkbox] [--taxable-percentage]\n"
    "   or: import SOURCE --list [--format ...] [--table NAME] [--delimiter C] [--headings | --no-headings]";
const char kExportUsage[] = "export FILE.SCD OUT [--format csv|fixed|dbf|wk1|xls|sqlite] [--table NAME] [--overwrite]";

// Without a message only the usage text is shown.
int ImportUsageError(const QString &message = QString())
{
    return UsageError(QLatin1String(kImportUsage), message);
}

int ExportUsageError(const QString &message = QString())
{
    return UsageError(QLatin1String(kExportUsage), message);
}

// The whole of a Lotus or Quattro Pro worksheet, the range when none is given.
const char kWholeWorksheet[] = "A1..IV65536";

// Writes the UTF-8 bytes of text to standard output as they are, adding no newline, so each caller
// ends its own lines.
void Write(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// Options of the form "--name VALUE" and "--name=VALUE", and flags; the rest are
// positional words. False for an option without its value or one not known.
struct TArguments
{
    // Words not starting with "--", in order; a single-dash word such as "-x" also lands here.
    QStringList Positional;
    // Option values keyed by the full name with its dashes, such as "--rows"; a repeated option
    // keeps its last value.
    std::map<QString, QString> Values;
    QStringList Flags;

    // Names are passed with their dashes, as stored.
    bool Has(const char *flag) const { return Flags.contains(QLatin1String(flag)); }
    bool HasValue(const char *name) const { return Values.count(QLatin1String(name)) > 0; }
    QString Value(const char *name) const
    {
        const auto it = Values.find(QLatin1String(name));
        return it == Values.end() ? QString() : it->second;
    }
};

// A flag matches only without '=': "--list=1" is then tried as a value option and, not being one,
// fails as unknown. A value option takes the text after '=' or else the next word, even one
// starting with "--". Example: "--rows=2-5" and "--rows 2-5" both store "2-5".
bool ParseArguments(const QStringList &args, const QStringList &valueOptions, const QStringList &flags,
                    TArguments &parsed, QString &error)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (!arg.startsWith(QStringLiteral("--"))) {
            parsed.Positional << arg;
            continue;
        }
        const qsizetype equals = arg.indexOf(u'=');
        const QString name = equals < 0 ? arg : arg.left(equals);
        if (flags.contains(name) && equals < 0) {
            parsed.Flags << name;
        } else if (valueOptions.contains(name)) {
            if (equals >= 0) {
                parsed.Values[name] = arg.mid(equals + 1);
            } else if (i + 1 < args.size()) {
                parsed.Values[name] = args[++i];
            } else {
                error = QStringLiteral("%1 needs a value.").arg(name);
                return false;
            }
        } else {
            error = QStringLiteral("Unknown option %1.").arg(arg);
            return false;
        }
    }
    return true;
}

// An enumerator not listed in the switch falls through to an empty name.
QString KindName(TFieldKind kind)
{
    switch (kind) {
    case TFieldKind::Text: return QStringLiteral("text");
    case TFieldKind::Integer: return QStringLiteral("integer");
    case TFieldKind::Boolean: return QStringLiteral("boolean");
    case TFieldKind::Number: return QStringLiteral("number");
    case TFieldKind::Date: return QStringLiteral("date");
    case TFieldKind::Logical: return QStringLiteral("logical");
    }
    return QString();
}

// Prints the kind, the tables with "*" before the selected one, the record count when RecordCount
// is not negative, and one tab-separated line per field.
void List(const TImportSource &source)
{
    Write(QStringLiteral("Kind: %1\n").arg(source.KindDescription()));
    const QStringList tables = source.TableNames();
    if (!tables.isEmpty()) {
        Write(QStringLiteral("Tables:\n"));
        for (const QString &table : tables)
            Write((table == source.SelectedTable() ? QStringLiteral("* ") : QStringLiteral("  ")) + table + u'\n');
    }
    const qint64 records = source.RecordCount();
    if (records >= 0)
        Write(QStringLiteral("Records: %1\n").arg(records));
    const std::vector<TImportField> fields = source.Fields();
    if (!fields.empty())
        Write(QStringLiteral("Fields:\n"));
    for (size_t i = 0; i < fields.size(); ++i) {
        const TImportField &field = fields[i];
        // Fields are numbered from 1, the numbers --columns accepts; the two-argument arg fills %2
        // and %3 in one pass.
        QString line = QStringLiteral("%1\t%2\t%3").arg(i + 1).arg(field.Name, KindName(field.Kind));
        if (!field.TypeName.isEmpty())
            line += u'\t' + field.TypeName;
        if (field.Size > 0)
            line += QStringLiteral("(%1)").arg(field.Size);
        Write(line + u'\n');
    }
}

// "--columns" items are field numbers from 1 or field names (any case).
bool ChooseFields(const QString &list, const std::vector<TImportField> &fields, std::vector<int> &chosen)
{
    // Results are appended to chosen in list order, and the same field may be chosen twice.
    for (const QString &item : list.split(u',')) {
        const QString wanted = item.trimmed();
        bool isNumber = false;
        const int number = wanted.toInt(&isNumber);
        int found = -1;
        // A number out of range is not retried as a name: "7" with five fields fails even if a
        // field is named "7".
        if (isNumber && number >= 1 && number <= int(fields.size()))
            found = number - 1;
        for (size_t i = 0; found < 0 && !isNumber && i < fields.size(); ++i)
            if (fields[i].Name.compare(wanted, Qt::CaseInsensitive) == 0)
                found = int(i);
        if (found < 0) {
            ShowError(QStringLiteral("The source has no field %1.").arg(wanted));
            return false;
        }
        chosen.push_back(found);
    }
    return true;
}

// "FIRST-LAST", "FIRST-" or "-LAST", counting records from 1.
bool ParseRows(const QString &text, qint64 &first, qint64 &last)
{
    // Either side may be empty but not both; a missing side is stored as 0, meaning open. Example:
    // "5-10" gives 5 and 10, "-7" gives 0 and 7, "5-" gives 5 and 0, "10-5" fails, and "0-3" fails
    // since a given FIRST must be at least 1.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]*)-([0-9]*)$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch() || (match.captured(1).isEmpty() && match.captured(2).isEmpty()))
        return false;
    first = match.captured(1).toLongLong();
    last = match.captured(2).toLongLong();
    return (first == 0 || last == 0 || first <= last) && (match.captured(1).isEmpty() || first >= 1)
           && (match.captured(2).isEmpty() || last >= 1);
}

bool ParseDelimiter(const QString &text, QChar &delimiter)
{
    // "tab" and the two-character text \t both mean a tab; any other text must be exactly one
    // character.
    if (text == u"tab" || text == u"\\t") {
        delimiter = u'\t';
        return true;
    }
    if (text.size() != 1)
        return false;
    delimiter = text[0];
    return true;
}

bool IsWorksheet(TImportFormat format)
{
    return format == TImportFormat::Wk1 || format == TImportFormat::QuattroPro;
}

} // namespace

// Every option is checked against the format before the source is opened, so a wrong combination
// fails without reading anything.
int RunImportCommand(const QStringList &args)
{
    TArguments arguments;
    QString error;
    const QStringList valueOptions{QStringLiteral("--format"), QStringLiteral("--table"), QStringLiteral("--delimiter"),
                                   QStringLiteral("--columns"), QStringLiteral("--rows"), QStringLiteral("--range")};
    const QStringList flags{QStringLiteral("--headings"),         QStringLiteral("--no-headings"),
                            QStringLiteral("--keep-separators"),  QStringLiteral("--sequence"),
                            QStringLiteral("--taxable-measure"),  QStringLiteral("--taxable-checkbox"),
                            QStringLiteral("--taxable-percentage"), QStringLiteral("--list")};
    if (!ParseArguments(args, valueOptions, flags, arguments, error))
        return ImportUsageError(error);
    const bool listOnly = arguments.Has("--list");
    // --list takes only SOURCE; an import needs SOURCE and OUT.SCD.
    if (arguments.Positional.size() != (listOnly ? 1 : 2))
        return ImportUsageError();
    // The source path is matched caselessly on disk, and its extension picks the format unless
    // --format names one, which then wins.
    const QString sourcePath = FindFileCaseless(arguments.Positional[0]);

    TImportFormat format = ImportFormatOf(sourcePath);
    if (arguments.HasValue("--format")) {
        const std::optional<TImportFormat> named = ImportFormatNamed(arguments.Value("--format"));
        if (!named)
            return ImportUsageError(QStringLiteral("Unknown format %1.").arg(arguments.Value("--format")));
        format = *named;
    }
    // Tab is the default for text, comma for every other format.
    QChar delimiter = format == TImportFormat::Text ? u'\t' : u',';
    if (arguments.HasValue("--delimiter")) {
        if (format != TImportFormat::Csv && format != TImportFormat::Text)
            return ImportUsageError(QStringLiteral("--delimiter applies to csv and text."));
        // IsUsableDelimiter is checked too, so a one-character double quote is refused although
        // ParseDelimiter accepts it.
        if (!ParseDelimiter(arguments.Value("--delimiter"), delimiter)
            || !TDelimitedTextSource::IsUsableDelimiter(delimiter))
            return ImportUsageError(QStringLiteral("The delimiter must be one character (or \"tab\"), not the double quote."));
        // Any --delimiter turns csv into delimited text with that delimiter: "--format csv
        // --delimiter ;" reads as text split on ';'.
        format = TImportFormat::Text;
    }
    const bool headingsGiven = arguments.Has("--headings");
    const bool noHeadings = arguments.Has("--no-headings");
    if (headingsGiven && noHeadings)
        return ImportUsageError(QStringLiteral("Give --headings or --no-headings, not both."));
    // Only the worksheet formats and xls accept a headings option.
    if ((headingsGiven || noHeadings) && !IsWorksheet(format) && format != TImportFormat::Xls)
        return ImportUsageError(QStringLiteral("--headings and --no-headings apply to wk1, qpro and xls (delimited "
                                               "text always starts with its heading line)."));
    // An Excel sheet's first row names its fields, as the database layer reads a
    // sheet; a worksheet's range starts with data unless told otherwise.
    const bool headings = format == TImportFormat::Xls ? !noHeadings : headingsGiven;
    if (arguments.HasValue("--table") && format != TImportFormat::Xls && format != TImportFormat::Mdb)
        return ImportUsageError(QStringLiteral("--table applies to xls (a sheet) and mdb (a table)."));
    if ((arguments.HasValue("--range") || arguments.Has("--keep-separators")) && !IsWorksheet(format))
        return ImportUsageError(QStringLiteral("--range and --keep-separators apply to wk1 and qpro."));
    if ((arguments.HasValue("--columns") && (IsWorksheet(format) || format == TImportFormat::Fixed))
        || (arguments.HasValue("--rows") && IsWorksheet(format)))
        return ImportUsageError(QStringLiteral("Worksheets take --range in place of --columns and --rows; "
                                               "fixed-length text has one column."));

    TImportOptions options;
    options.FirstRowHeadings = headings;
    // The range is always set, the whole worksheet when --range is absent; only worksheet formats
    // may give --range.
    options.CellRange = arguments.HasValue("--range") ? arguments.Value("--range") : QLatin1String(kWholeWorksheet);
    // One switch drives both: without --keep-separators, rows of "-" and columns of "|" are
    // dropped, as the usage text says.
    options.IgnoreColumnSeparators = options.IgnoreRowSeparators = !arguments.Has("--keep-separators");
    // The markup columns are set before the --columns check below reads ColumnLimit.
    options.Markup.SequenceColumn = arguments.Has("--sequence");
    options.Markup.TaxableMeasure = arguments.Has("--taxable-measure");
    options.Markup.TaxableCheckbox = arguments.Has("--taxable-checkbox");
    options.Markup.TaxablePercentage = arguments.Has("--taxable-percentage");
    // An open side of --rows is left as 0 in FirstRow or LastRow.
    if (arguments.HasValue("--rows") && !ParseRows(arguments.Value("--rows"), options.FirstRow, options.LastRow))
        return ImportUsageError(QStringLiteral("--rows takes FIRST-LAST, FIRST- or -LAST, counting from 1."));

    const std::unique_ptr<TImportSource> source = MakeImportSource(format, delimiter, headings);
    if (!source->Open(sourcePath))
        return kExitFailed;
    // The table is selected before listing, so --list marks it with "*".
    if (arguments.HasValue("--table") && !source->SelectTable(arguments.Value("--table")))
        return kExitFailed;
    if (listOnly) {
        List(*source);
        return kExitOk;
    }
    // --columns is resolved after opening, since names and numbers are matched against the
    // source's own fields.
    if (arguments.HasValue("--columns")) {
        if (!ChooseFields(arguments.Value("--columns"), source->Fields(), options.Fields))
            return kExitFailed;
        if (int(options.Fields.size()) > options.ColumnLimit()) {
            ShowError(QStringLiteral("At most %1 columns can be imported with the markup columns asked for.")
                          .arg(options.ColumnLimit()));
            return kExitFailed;
        }
    }

    TSchedule schedule;
    NullProgress progress;
    // FinishImport runs only after a successful read; if either fails, OUT.SCD is not written.
    if (!source->Import(schedule, options, progress) || !FinishImport(schedule, sourcePath, options.Markup))
        return kExitFailed;
    // Scripts import into the same schedule again and again: the previous one stays as ".bk1".
    return SaveSchedule(schedule, arguments.Positional[1], true);
}

namespace {

using TExportWriter = bool (*)(const TSchedule &, const QString &);

// Adapts ExportExcel, whose arguments come in the other order, to the TExportWriter signature.
bool ExportXls(const TSchedule &schedule, const QString &fileName)
{
    return ExportExcel(fileName, schedule);
}

// The file writers of the export formats, by name; "sqlite" adds a table to a
// database and is handled apart.
const std::map<QString, TExportWriter> &ExportWriters()
{
    // Keys are lower case, matching the lowered --format and ExportFormatOf.
    static const std::map<QString, TExportWriter> writers{
        {QStringLiteral("csv"), &ExportCsv}, {QStringLiteral("fixed"), &ExportFixedText},
        {QStringLiteral("dbf"), &ExportDbf}, {QStringLiteral("wk1"), &ExportWk1},
        {QStringLiteral("xls"), &ExportXls},
    };
    return writers;
}

// Answers the question about replacing a table with yes: --overwrite was given.
class TOverwritingMessages : public StderrMessageHandler
{
public:
    // Installed only for --overwrite; otherwise the replacement question goes to the handler
    // already in place.
    bool Confirm(const QString &) override { return true; }
};

// The schedule as a new table of a SQLite database file, named by --table or
// after the schedule's file. A table of that name is replaced only with --overwrite.
int ExportToSqlite(const TSchedule &schedule, const QString &databasePath, const TArguments &arguments)
{
    // A name that CleanTableName reduces to nothing is refused before the database is touched.
    const QString table = arguments.HasValue("--table") ? arguments.Value("--table") : ProposedTableName(schedule);
    if (CleanTableName(table).isEmpty()) {
        ShowError(QStringLiteral("No table name: give --table."));
        return kExitFailed;
    }
    TOverwritingMessages overwriting;
    // The current handler is kept and restored after the export, whether or not it was replaced.
    IMessageHandler &previous = MessageHandler();
    if (arguments.Has("--overwrite"))
        SetMessageHandler(&overwriting);
    const bool exported = ExportDatabase({TDatabaseTarget::SqliteFile, databasePath}, schedule, table);
    SetMessageHandler(&previous);
    return exported ? kExitOk : kExitFailed;
}

QString ExportFormatOf(const QString &fileName)
{
    // Lower-cased, so "OUT.DBF" gives "dbf"; .txt maps to fixed, .db and .sqlite3 to sqlite, and
    // any other suffix passes through for the caller to check.
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension == u"txt")
        return QStringLiteral("fixed");
    if (extension == u"db" || extension == u"sqlite3")
        return QStringLiteral("sqlite");
    return extension;
}

} // namespace

int RunExportCommand(const QStringList &args)
{
    TArguments arguments;
    QString error;
    // Export knows only --format, --table and --overwrite; any other option is unknown.
    if (!ParseArguments(args, {QStringLiteral("--format"), QStringLiteral("--table")}, {QStringLiteral("--overwrite")},
                        arguments, error))
        return ExportUsageError(error);
    if (arguments.Positional.size() != 2)
        return ExportUsageError();
    const QString outPath = arguments.Positional[1];
    // --format is lowered so "CSV" matches; without it the output name's extension decides.
    const QString format = arguments.HasValue("--format") ? arguments.Value("--format").toLower()
                                                          : ExportFormatOf(outPath);
    if (format == u"mdb")
        return ExportUsageError(QStringLiteral("Access (.mdb) files cannot be written here; export the table into a "
                                               "SQLite database instead: a .db file, or --format sqlite."));
    const auto writer = ExportWriters().find(format);
    // The iterator stays at end only for sqlite, which returns through ExportToSqlite before the
    // writer is called.
    if (writer == ExportWriters().end() && format != u"sqlite")
        return ExportUsageError(QStringLiteral("Unknown export format \"%1\"; give --format.").arg(format));
    if (arguments.HasValue("--table") && format != u"sqlite")
        return ExportUsageError(QStringLiteral("--table applies to sqlite."));
    if (arguments.Has("--overwrite") && format != u"sqlite")
        return ExportUsageError(QStringLiteral("--overwrite applies to sqlite: other files are always replaced."));

    // The schedule is loaded only after every argument check, so a usage error reads no file.
    TSchedule schedule;
    if (!schedule.LoadFromFile(FindFileCaseless(arguments.Positional[0])))
        return kExitFailed;
    if (format == u"sqlite")
        return ExportToSqlite(schedule, outPath, arguments);
    return writer->second(schedule, outPath) ? kExitOk : kExitFailed;
}

QString InterchangeUsage()
{
    return QStringLiteral(
        "  import SOURCE OUT.SCD [options]  reads a taxpayer file into a new schedule; the format comes from\n"
        "                                   the extension (csv, dbf, wk1, wb1-wb3, xls, mdb; others are text)\n"
        "    --format F          csv, text (delimited, tab unless --delimiter), fixed (one column per line),\n"
        "                        dbf, wk1, qpro, xls, mdb\n"
        "    --delimiter C       field delimiter of delimited text (one character, or \"tab\")\n"
        "    --table NAME        the sheet (xls) or table (mdb); the first one otherwise\n"
        "    --headings          wk1, qpro: the first row of the range holds headings (xls: the default;\n"
        "                        delimited text always starts with its heading line)\n"
        "    --no-headings       xls: the sheet's first row is data, its fields are F1, F2, ... (wk1, qpro:\n"
        "                        the default)\n"
        "    --columns LIST      source fields to import, in order, by number or name (\"3,Amount\")\n"
        "    --rows FIRST-LAST   records to read, from 1 (csv, text, fixed, dbf, xls, mdb)\n"
        "    --range CELLS       wk1, qpro: cell range such as B10..O9999 (the whole sheet otherwise)\n"
        "    --keep-separators   wk1, qpro: keep rows of \"-\" and columns of \"|\"\n"
        "    --sequence, --taxable-measure, --taxable-checkbox, --taxable-percentage\n"
        "                        add the markup columns \"Seq#\", \"Taxable Amount\", \"IsTax\", \"%Taxable\"\n"
        "                        OUT.SCD is replaced; the previous one is kept as OUT.SCD.bk1\n"
        "  import SOURCE --list [options]   the kind, tables, record count and fields of the source\n"
        "  export FILE.SCD OUT [--format csv|fixed|dbf|wk1|xls|sqlite] [--table NAME] [--overwrite]\n"
        "                                   writes the schedule out; the format comes from the extension\n"
        "                                   (.txt is fixed-length text); OUT is replaced, but a table of a\n"
        "                                   sqlite database only with --overwrite\n");
}

} // namespace lm
