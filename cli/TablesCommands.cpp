/*
 * Implements the `tables` command words. `compile` hands a text source and a target table name to
 * CompileTableSource. `info` points the program at a state system folder, loads its system tables
 * and prints one indented JSON object to stdout. That object holds the Tax Rates column roles and
 * the row count of each catalogue table and each per-tax-code bracket table that the folder
 * actually holds. RunTablesCommand picks the action from the first word and passes it the
 * remaining words. TablesUsage gives the help lines that main joins into the full usage text.
 */
#include "TablesCommands.h"

#include "CliSupport.h"

#include "common/Messages.h"
#include "common/ProgramFolders.h"
#include "schedule/SystemTables.h"
#include "schedule/TableSource.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <cstdio>

namespace lm {

namespace {

// The tables of a state system folder besides Tax Rates and the bracket tables.
const char *const kOtherTables[] = {
    "Addl. Tax Rates.tab", "Tax Code Lookup.tab", "Audit Types.tab",   "Interest Rates.tab",
    "Summary Groups.tab",  "Holidays.tab",        "Business Types.tab", "Audit Status.tab",
    "Ownership Types.tab", "Declaration Penalty.tab",
};

// Takes exactly two words, source then table; the error text CompileTableSource fills in is shown
// and the exit status becomes failed.
int Compile(const QStringList &args)
{
    if (args.size() != 2)
        return UsageError(QStringLiteral("tables compile SOURCE TABLE"));
    QString error;
    if (!CompileTableSource(args[0], args[1], error)) {
        ShowError(error);
        return kExitFailed;
    }
    return kExitOk;
}

// The column numbers are reported as the tax-rate table gives them, alongside the table's row
// count and its category letters.
QJsonObject TaxRatesInfo(const TTaxRateTable &rates)
{
    return QJsonObject{
        {QStringLiteral("RowCount"), rates.Table().RowCount()},
        {QStringLiteral("TaxCodeColumn"), rates.TaxCodeColumn()},
        {QStringLiteral("EffectiveDateColumn"), rates.EffectiveDateColumn()},
        {QStringLiteral("DescriptionColumn"), rates.DescriptionColumn()},
        {QStringLiteral("TaxTypeColumn"), rates.TaxTypeColumn()},
        {QStringLiteral("SummaryGroupColumn"), rates.SummaryGroupColumn()},
        {QStringLiteral("DistributionColumn"), rates.DistributionColumn()},
        {QStringLiteral("AdminColumn"), rates.AdminColumn()},
        {QStringLiteral("StateOnlyColumn"), rates.StateOnlyColumn()},
        {QStringLiteral("CategoryLetters"), rates.CategoryLetters()},
    };
}

// Loads a table the way the program does and gives its row count.
void AddTableInfo(QJsonObject &json, const QString &fileName)
{
    TSchedule table;
    LoadWorkTable(fileName, table, QString());
    json[fileName] = QJsonObject{{QStringLiteral("RowCount"), table.RowCount()}};
}

int Info(const QStringList &args)
{
    if (args.size() != 1)
        return UsageError(QStringLiteral("tables info FOLDER"));
    // Made absolute so that the "Folder" member and the folder handed to SetStateSystemFolder do
    // not depend on the working folder.
    const QString folder = QDir(args[0]).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        ShowError(QStringLiteral("Folder not found - %1").arg(args[0]));
        return kExitFailed;
    }
    // The folder is set before LoadSystemTables runs, so the tables loaded next are the ones whose
    // row counts are reported.
    SetStateSystemFolder(folder);
    TSystemTables &tables = SystemTables();
    tables.LoadSystemTables();
    QJsonObject json{{QStringLiteral("Folder"), folder},
                     {QStringLiteral("Tax Rates.tab"), TaxRatesInfo(tables.TaxRates())}};

    // The other tables of the catalogue that the folder holds, and the bracket
    // tables, which are named after their tax codes.
    QMap<QString, QString> files; // lower-case name -> name on disk
    // The folder's files are keyed by lower-case name so a catalogue name matches whatever case is
    // on disk; "holidays.tab" finds "HOLIDAYS.TAB". When two files differ only in case, the one
    // listed last replaces the earlier.
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        files.insert(name.toLower(), name);
    QStringList names;
    for (const char *name : kOtherTables)
        names.append(QString::fromLatin1(name).toLower());
    const TTaxRateTable &rates = tables.TaxRates();
    // Rows run from 1 to RowCount; a blank tax-code cell adds nothing, and a code "ST" adds
    // "st.tab".
    for (int row = 1; row <= rates.Table().RowCount(); ++row) {
        const QString code = rates.Table().GetCellText(rates.TaxCodeColumn(), row).trimmed();
        if (!code.isEmpty())
            names.append((code + QStringLiteral(".Tab")).toLower());
    }
    // A code repeated over several rows, or one named like a catalogue table, is loaded and
    // reported only once.
    names.removeDuplicates();
    // Names with no file in the folder are skipped without a message; the JSON key is the name as
    // it is on disk.
    for (const QString &name : names)
        if (files.contains(name))
            AddTableInfo(json, files.value(name));

    const QByteArray text = QJsonDocument(json).toJson(QJsonDocument::Indented);
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    return kExitOk;
}

} // namespace

// With no words, `command` is empty and falls through to the usage error.
int RunTablesCommand(const QStringList &args)
{
    const QString command = args.value(0);
    const QStringList rest = args.mid(1);
    if (command == u"compile")
        return Compile(rest);
    if (command == u"info")
        return Info(rest);
    return UsageError(QStringLiteral("tables compile|info ..."));
}

QString TablesUsage()
{
    return QStringLiteral(
        "  tables compile SOURCE TABLE     makes the table file TABLE from its text source\n"
        "  tables info FOLDER              loads the system tables of a state system folder and\n"
        "                                  prints the Tax Rates roles and each table's row count as JSON\n");
}

} // namespace lm
