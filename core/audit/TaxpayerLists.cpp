/*
 * Loads the taxpayer window's drop-down lists from the state system tables and answers lookups on
 * them. Load reads the tax types and audit statuses as single columns, keeps the whole business
 * type table, and builds the category list from it; the ownership types come from their own table
 * or the built-in list. BusinessTypesOf and FindSicCode scan the kept table row by row, so they
 * need Load to have run first.
 */
#include "audit/TaxpayerLists.h"

#include "common/FileUtils.h"
#include "common/ProgramFolders.h"
#include "schedule/SystemTables.h"

#include <QDir>

namespace lm {

namespace {

// Column numbers in "Business Types.tab": type, SIC code and category.
constexpr int kTypeColumn = 1;
constexpr int kSicColumn = 2;
constexpr int kCategoryColumn = 3;

// Rows run from 1 to RowCount and each cell is trimmed; an empty table gives an empty list.
QStringList ColumnOf(const TSchedule &table, int col)
{
    QStringList values;
    for (int row = 1; row <= table.RowCount(); ++row)
        values << table.GetCellText(col, row).trimmed();
    return values;
}

// The ownership table is optional: without it the built-in list stands, and
// its absence is no error to report.
QStringList LoadOwnershipTypes()
{
    const QString folder = StateSystemFolder();
    const QString fileName = QStringLiteral("Ownership Types.tab");
    TSchedule table;
    // The built-in list is used when there is no state system folder, the file is missing (the
    // name is matched in any case), or it cannot be read.
    if (folder.isEmpty() || !FileExistsCaseless(QDir(folder).filePath(fileName))
        || !LoadWorkTable(fileName, table, QString()))
        return BuiltInOwnershipTypes();
    return ColumnOf(table, 1);
}

} // namespace

const QStringList &BuiltInOwnershipTypes()
{
    static const QStringList types = {
        QStringLiteral("Sole Proprietor"), QStringLiteral("Partnership"),
        QStringLiteral("LLC/LLP"), QStringLiteral("Unincorporated Association"),
        QStringLiteral("SC Corporation"), QStringLiteral("Foreign Corporation"),
        QStringLiteral("Other"),
    };
    return types;
}

TTaxpayerLists::TTaxpayerLists()
    : m_ownershipTypes(BuiltInOwnershipTypes())
{
}

void TTaxpayerLists::Load()
{
    m_taxTypes = ColumnOf(SystemTables().AuditTypes(), 2);

    LoadWorkTable(QStringLiteral("Business Types.tab"), m_businessTypes, QStringLiteral("CA"));
    // Sorted on the category, so each category's rows stand together.
    m_categories.clear();
    QString previous;
    // Only repeats next to each other are dropped: "A", "A", "B", "A" gives "A", "B", "A".
    for (const QString &category : ColumnOf(m_businessTypes, kCategoryColumn)) {
        if (category != previous)
            m_categories << category;
        previous = category;
    }

    TSchedule statuses;
    LoadWorkTable(QStringLiteral("Audit Status.tab"), statuses, QString());
    m_statuses = ColumnOf(statuses, 2);

    m_ownershipTypes = LoadOwnershipTypes();
}

std::vector<TBusinessType> TTaxpayerLists::BusinessTypesOf(const QString &category) const
{
    std::vector<TBusinessType> types;
    // Categories are compared trimmed and exactly, case included; an unknown category gives an
    // empty list.
    for (int row = 1; row <= m_businessTypes.RowCount(); ++row)
        if (m_businessTypes.GetCellText(kCategoryColumn, row).trimmed() == category)
            types.push_back({m_businessTypes.GetCellText(kTypeColumn, row).trimmed(),
                             m_businessTypes.GetCellText(kSicColumn, row).trimmed()});
    return types;
}

std::optional<TTaxpayerLists::TSicMatch> TTaxpayerLists::FindSicCode(const QString &code) const
{
    const QString wanted = code.trimmed();
    // A blank code returns nothing before the scan, so rows with an empty SIC cell never match.
    if (wanted.isEmpty())
        return std::nullopt;
    for (int row = 1; row <= m_businessTypes.RowCount(); ++row)
        if (m_businessTypes.GetCellText(kSicColumn, row).trimmed() == wanted)
            return TSicMatch{m_businessTypes.GetCellText(kTypeColumn, row).trimmed(),
                             m_businessTypes.GetCellText(kCategoryColumn, row).trimmed()};
    return std::nullopt;
}

} // namespace lm
