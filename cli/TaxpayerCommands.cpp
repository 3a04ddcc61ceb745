/*
 * Implements the `taxpayer` and `taxpayer-sheet` commands. `taxpayer databases` lists the readable
 * database descriptors of the state system folder as tab-separated lines. `taxpayer search` turns
 * its words into field criteria and finds a descriptor by name. It opens that TTaxpayerDatabase
 * and writes the matching records either as CSV of the display fields or as JSON of the values
 * mapped to window controls. `taxpayer-sheet` opens an audit folder read-only and prints its
 * taxpayer sheet into a file through TReportOutputFile and TReportPrinter. Each command checks its
 * words first and only then starts headless with CliStateChooser, so a usage error never needs a
 * state folder.
 */
#include "TaxpayerCommands.h"

#include "CliFolders.h"
#include "CliStateChooser.h"
#include "CliSupport.h"
#include "ReportCommands.h"

#include "audit/Audit.h"
#include "audit/DatabaseDescriptor.h"
#include "audit/TaxpayerDatabase.h"
#include "common/FileUtils.h"
#include "common/Messages.h"
#include "common/ProgramFolders.h"
#include "shell/StartUp.h"

#include "ReportPrinter.h"

#include <QFileInfo>

#include <cstdio>
#include <optional>

namespace lm {

namespace {

const QString kSearchUsage = QStringLiteral("taxpayer search DATABASE [--mapped] [FIELD=TEXT ...]");
const QString kSheetUsage = QStringLiteral("taxpayer-sheet PATH --out FILE");

// Writes the bytes unchanged, with no text conversion, so callers pass UTF-8.
void Write(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// A descriptor that cannot be read is warned about and skipped; the exit status is OK even when
// nothing was listed.
int ListDatabases()
{
    if (!StartHeadless(CliStateChooser()))
        return kExitFailed;
    const QStringList paths = FindDatabaseDescriptors(StateSystemFolder());
    if (paths.isEmpty())
        ShowWarning(QStringLiteral("No databases have been set up."));
    for (const QString &path : paths) {
        const std::optional<TDatabaseDescriptor> descriptor = ReadDatabaseDescriptor(path);
        if (!descriptor) {
            ShowWarning(QStringLiteral("%1 could not be read.").arg(BareFileName(path)));
            continue;
        }
        // One line per readable descriptor: name, caption and table name, joined by tabs.
        Write((QStringList{descriptor->Name, descriptor->Caption, descriptor->TableName}.join(u'\t') + u'\n').toUtf8());
    }
    return kExitOk;
}

// The descriptor of the state system folder with that name (any case); nothing after a message.
std::optional<TDatabaseDescriptor> FindDescriptor(const QString &name)
{
    // Collects the readable names so that the failure message can list the databases that do
    // exist.
    QStringList names;
    for (const QString &path : FindDatabaseDescriptors(StateSystemFolder())) {
        std::optional<TDatabaseDescriptor> descriptor = ReadDatabaseDescriptor(path);
        // A descriptor that cannot be read, but whose file name equals the requested name, ends
        // the search with that error instead of "no database".
        if (!descriptor && QFileInfo(path).completeBaseName().compare(name, Qt::CaseInsensitive) == 0) {
            ShowError(QStringLiteral("%1 could not be read.").arg(BareFileName(path)));
            return std::nullopt;
        }
        if (!descriptor)
            continue;
        // Names are compared without regard to case, and the first descriptor that matches is
        // taken.
        if (descriptor->Name.compare(name, Qt::CaseInsensitive) == 0)
            return descriptor;
        names << descriptor->Name;
    }
    if (names.isEmpty())
        ShowError(QStringLiteral("No databases have been set up."));
    else
        ShowError(QStringLiteral("There is no database %1; the databases are: %2.").arg(name, names.join(QStringLiteral(", "))));
    return std::nullopt;
}

void WriteCsv(const TDatabaseDescriptor &descriptor, const std::vector<TSearchRecord> &records)
{
    // A header row of the display field names comes first, then one row per record with the values
    // in that same order.
    Write(CsvLine(descriptor.DisplayFields));
    for (const TSearchRecord &record : records) {
        QStringList values;
        for (const QString &field : descriptor.DisplayFields)
            values << record.Value(field);
        Write(CsvLine(values));
    }
}

// One object per record, its controls in the descriptor's order.
void WriteMapped(const TDatabaseDescriptor &descriptor, const std::vector<TSearchRecord> &records)
{
    // The JSON is built by hand with JsonText so the members keep the order of FieldMappings,
    // which a QJsonObject would sort by key. A control missing from the mapped values is written
    // as an empty string.
    QStringList objects;
    for (const TSearchRecord &record : records) {
        const QHash<QString, QString> values = MappedValues(descriptor, record);
        QStringList members;
        for (const auto &[control, terms] : descriptor.FieldMappings)
            members << QStringLiteral("        ") + JsonText(control) + QStringLiteral(": ") + JsonText(values.value(control));
        objects << QStringLiteral("    {\n") + members.join(QStringLiteral(",\n")) + QStringLiteral("\n    }");
    }
    // No records gives "[]" and a newline rather than an empty array spread over lines.
    const QString json = objects.isEmpty() ? QStringLiteral("[]\n")
                                           : QStringLiteral("[\n") + objects.join(QStringLiteral(",\n")) + QStringLiteral("\n]\n");
    Write(json.toUtf8());
}

// The first word names the database. Every later word must be "--mapped" or FIELD=TEXT. Only the
// first '=' splits a criterion, so "Note=a=b" gives the field "Note" and the text "a=b". The field
// is trimmed but the text is kept as it is, so "Name= Smith" searches for " Smith". A word
// starting with '=' has no field and is a usage error.
int Search(QStringList args)
{
    if (args.isEmpty())
        return UsageError(kSearchUsage);
    const QString name = args.takeFirst();
    bool mapped = false;
    std::vector<std::pair<QString, QString>> criteria;
    for (const QString &arg : args) {
        const qsizetype equals = arg.indexOf(u'=');
        if (arg == u"--mapped")
            mapped = true;
        else if (equals > 0)
            criteria.emplace_back(arg.left(equals).trimmed(), arg.mid(equals + 1));
        else
            return UsageError(kSearchUsage, QStringLiteral("Unexpected argument: %1").arg(arg));
    }
    if (!StartHeadless(CliStateChooser()))
        return kExitFailed;
    const std::optional<TDatabaseDescriptor> descriptor = FindDescriptor(name);
    if (!descriptor)
        return kExitFailed;
    TTaxpayerDatabase database(*descriptor);
    std::vector<TSearchRecord> records;
    // Open must succeed before Search runs; either failure is shown with the database's own error
    // text.
    if (!database.Open() || !database.Search(criteria, records)) {
        ShowError(database.ErrorText());
        return kExitFailed;
    }
    // The warnings go to the message channel and the records are written anyway; an empty result
    // still writes the CSV header or "[]" and exits OK.
    if (database.Truncated())
        ShowWarning(QStringLiteral("Only the first %1 records found are shown.").arg(TTaxpayerDatabase::kRecordLimit));
    if (records.empty())
        ShowWarning(QStringLiteral("No records were found that match your criteria."));
    if (mapped)
        WriteMapped(*descriptor, records);
    else
        WriteCsv(*descriptor, records);
    return kExitOk;
}

} // namespace

int RunTaxpayerCommand(const QStringList &args)
{
    const QString command = args.value(0);
    // "databases" takes no further words; any extra word makes it a usage error.
    if (command == u"databases" && args.size() == 1)
        return ListDatabases();
    if (command == u"search")
        return Search(args.mid(1));
    return UsageError(QStringLiteral("taxpayer databases|search ..."));
}

int RunTaxpayerSheetCommand(const QStringList &args)
{
    QString path;
    QString out;
    // "--out" takes the next word. The first word not starting with "--" is the audit path. A
    // second path, any other option or a trailing "--out" is a usage error.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--out" && i + 1 < args.size())
            out = args[++i];
        else if (path.isEmpty() && !args[i].startsWith(QStringLiteral("--")))
            path = args[i];
        else
            return UsageError(kSheetUsage, QStringLiteral("Unexpected argument: %1").arg(args[i]));
    }
    if (path.isEmpty())
        return UsageError(kSheetUsage, QStringLiteral("No audit folder named."));
    if (out.isEmpty())
        return UsageError(kSheetUsage, QStringLiteral("No output file named (--out)."));
    // SetPath returns a fault text for an output path it rejects, and that is reported as a usage
    // error.
    TReportOutputFile output;
    const QString fault = output.SetPath(out);
    if (!fault.isEmpty())
        return UsageError(kSheetUsage, fault);
    // A missing output folder fails here, before the program starts or the audit folder is opened.
    if (!output.FolderExists())
        return kExitFailed;
    if (!StartHeadless(CliStateChooser()))
        return kExitFailed;
    TAudit audit(FolderPathOf(path));
    // Printing changes nothing in the folder.
    if (!OpenFolder(audit, path, false))
        return kExitFailed;
    TReportPrinter printer;
    // The output is connected to the printer before printing, and Finish decides the exit status
    // even when the sheet printed.
    if (!output.Connect(printer))
        return kExitFailed;
    if (!printer.PrintTaxpayerSheet(audit)) {
        ShowError(printer.ErrorText());
        return kExitFailed;
    }
    return output.Finish() ? kExitOk : kExitFailed;
}

QString TaxpayerUsage()
{
    return QStringLiteral(
        "  taxpayer databases              the taxpayer databases of the state system folder (\".dbi\"):\n"
        "                                  name, caption, table\n"
        "  taxpayer search DATABASE [--mapped] [FIELD=TEXT ...]\n"
        "                                  the records whose every FIELD starts with its TEXT, as CSV\n"
        "                                  with the display fields; --mapped: the values each record\n"
        "                                  gives the taxpayer window's controls, as JSON\n"
        "  taxpayer-sheet PATH --out FILE  the taxpayer information sheet of an audit folder as PDF\n"
        "                                  (.pdf), report file (.rpt) or text (.txt)\n");
}

} // namespace lm
