#include "schedule/SystemTables.h"

#include "common/Dates.h"
#include "common/FileUtils.h"
#include "common/ProgramFolders.h"

#include <QDir>

#include <cmath>

namespace lm {

namespace {

// The load of a table into `table`, which stays empty when the file cannot be read.
bool LoadTable(const QString &path, TSchedule &table, const QString &sortKeys)
{
    table.Reset();
    if (!table.LoadFromFile(path)) {
        table.Reset();
        return false;
    }
    if (!sortKeys.isEmpty())
        table.Sort(sortKeys);
    return true;
}

} // namespace

void TSystemTables::LoadSystemTables()
{
    // A table that cannot be read stays empty, not the previous state's.
    m_taxRates.Clear();
    const QString folder = StateSystemFolder();
    if (!folder.isEmpty())
        m_taxRates.LoadRateTable(QDir(folder).filePath(QStringLiteral("Tax Rates.tab")));
    LoadWorkTable(QStringLiteral("Audit Types.tab"), m_auditTypes, QStringLiteral("B"));
    LoadWorkTable(QStringLiteral("Tax Code Lookup.tab"), m_taxCodeLookup, QStringLiteral("A"));
    LoadWorkTable(QStringLiteral("Interest Rates.tab"), m_interestRates, QStringLiteral("A"));
    for (const auto &listener : m_listeners)
        listener();
}

void TSystemTables::AddLoadListener(std::function<void()> listener)
{
    m_listeners.push_back(std::move(listener));
}

QString TSystemTables::TaxTypeName(const QString &code) const
{
    return m_auditTypes.LookupValue(code, 1, 2);
}

QString TSystemTables::TaxTypeCode(const QString &name) const
{
    return m_auditTypes.LookupValue(name, 2, 1);
}

TSystemTables &SystemTables()
{
    static TSystemTables tables;
    return tables;
}

// No state chosen yet means no tables, rather than files of the working folder.
bool LoadWorkTable(const QString &fileName, TSchedule &table, const QString &sortKeys)
{
    if (StateSystemFolder().isEmpty()) {
        table.Reset();
        return false;
    }
    return LoadTable(QDir(StateSystemFolder()).filePath(fileName), table, sortKeys);
}

bool LoadSummaryGroups(TSchedule &table)
{
    return LoadWorkTable(QStringLiteral("Summary Groups.tab"), table, QStringLiteral("A"));
}

bool LoadHolidays(TSchedule &table)
{
    return LoadWorkTable(QStringLiteral("Holidays.tab"), table, QStringLiteral("A"));
}

bool LoadDeclarationPenalty(TSchedule &table)
{
    return LoadWorkTable(QStringLiteral("Declaration Penalty.tab"), table, QStringLiteral("A"));
}

bool LoadBracketTable(const QString &code, TSchedule &table)
{
    // The code comes from schedule cells: it names a file of the state folder only.
    const QString fileName = code.trimmed() + QStringLiteral(".Tab");
    if (code.trimmed().isEmpty() || BareFileName(fileName) != fileName || fileName.startsWith(u'.')) {
        table.Reset();
        return false;
    }
    return LoadWorkTable(fileName, table, QStringLiteral("AB"));
}

QString SummaryGroupDescription(const TSchedule &summaryGroups, const QString &code)
{
    int row = 0;
    return summaryGroups.FindLastEqual(1, code, row) ? summaryGroups.GetCellText(2, row) : QString();
}

bool IsHoliday(const TSchedule &holidays, double date)
{
    int row = 0;
    return holidays.BinarySearch(1, FormatDate(std::floor(date), QStringLiteral("mm/dd/yyyy")), row);
}

} // namespace lm
