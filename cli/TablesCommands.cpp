#include "TablesCommands.h"

#include "ScheduleCommands.h"

#include "common/FileUtils.h"
#include "common/Messages.h"
#include "common/ProgramFolders.h"
#include "schedule/SystemTables.h"
#include "schedule/TableSource.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace lm {

namespace {

// The tables of a state system folder besides Tax Rates and the bracket tables.
const char *const kOtherTables[] = {
    "Addl. Tax Rates.tab", "Tax Code Lookup.tab", "Audit Types.tab",   "Interest Rates.tab",
    "Summary Groups.tab",  "Holidays.tab",        "Business Types.tab", "Audit Status.tab",
    "Ownership Types.tab", "Declaration Penalty.tab",
};

int UsageError(const QString &usage)
{
    ShowError(QStringLiteral("Usage: levymarch-cli tables ") + usage);
    return kExitUsage;
}

int Compile(const QStringList &args)
{
    if (args.size() != 2)
        return UsageError(QStringLiteral("compile SOURCE TABLE"));
    QString error;
    if (!CompileTableSource(args[0], args[1], error)) {
        ShowError(error);
        return kExitFailed;
    }
    return kExitOk;
}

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

// Loads a table the way the program does and gives its row count; none when
// the folder does not hold it.
void AddTableInfo(QJsonObject &json, const QString &folder, const QString &fileName)
{
    if (!QFileInfo::exists(FindFileCaseless(QDir(folder).filePath(fileName))))
        return;
    TSchedule table;
    LoadWorkTable(fileName, table, QString());
    json[fileName] = QJsonObject{{QStringLiteral("RowCount"), table.RowCount()}};
}

int Info(const QStringList &args)
{
    if (args.size() != 1)
        return UsageError(QStringLiteral("info FOLDER"));
    const QString folder = QDir(args[0]).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        ShowError(QStringLiteral("Folder not found - %1").arg(args[0]));
        return kExitFailed;
    }
    // Only what the folder holds: nothing is fetched from the default tables.
    SetDefaultTablesFolder(QString());
    SetStateSystemFolder(folder);
    TSystemTables &tables = SystemTables();
    tables.LoadSystemTables(folder);

    QJsonObject json{{QStringLiteral("Folder"), folder},
                     {QStringLiteral("Tax Rates.tab"), TaxRatesInfo(tables.TaxRates())}};
    for (const char *name : kOtherTables)
        AddTableInfo(json, folder, QString::fromLatin1(name));
    // A bracket table is named after its tax code.
    const TSchedule &rates = tables.TaxRates().Table();
    for (int row = 1; row <= rates.RowCount(); ++row) {
        const QString code = rates.GetCellText(tables.TaxRates().TaxCodeColumn(), row).trimmed();
        if (!code.isEmpty() && BareFileName(code) == code)
            AddTableInfo(json, folder, code + QStringLiteral(".Tab"));
    }
    const QByteArray text = QJsonDocument(json).toJson(QJsonDocument::Indented);
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    return kExitOk;
}

} // namespace

int RunTablesCommand(const QStringList &args)
{
    const QString command = args.value(0);
    const QStringList rest = args.mid(1);
    if (command == u"compile")
        return Compile(rest);
    if (command == u"info")
        return Info(rest);
    return UsageError(QStringLiteral("compile|info ..."));
}

QString TablesUsage()
{
    return QStringLiteral(
        "  tables compile SOURCE TABLE     makes the table file TABLE from its text source\n"
        "  tables info FOLDER              loads the system tables of a state system folder and\n"
        "                                  prints the Tax Rates roles and each table's row count as JSON\n");
}

} // namespace lm
