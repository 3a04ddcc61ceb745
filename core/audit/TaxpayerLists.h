#pragma once

#include "schedule/Schedule.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace lm {

// One entry of the business type list: the type and its SIC code.
struct TBusinessType
{
    QString Name;
    QString SicCode;
};

// The drop-down lists of the taxpayer window, drawn from the system tables of
// the state system folder: Tax Type (column 2 of "Audit Types.tab"), business
// categories and types ("Business Types.tab", sorted on C then A), Audit Status
// (column 2 of "Audit Status.tab") and ownership types (column 1 of
// "Ownership Types.tab", else a built-in list).
class TTaxpayerLists
{
public:
    TTaxpayerLists();

    // Reads the lists anew; a table that cannot be read leaves its list empty
    // (the ownership types keep the built-in list).
    void Load();

    const QStringList &TaxTypes() const { return m_taxTypes; }
    // Each distinct category once, in table order.
    const QStringList &BusinessCategories() const { return m_categories; }
    const QStringList &AuditStatuses() const { return m_statuses; }
    const QStringList &OwnershipTypes() const { return m_ownershipTypes; }
    // The business types of a category, in table order.
    std::vector<TBusinessType> BusinessTypesOf(const QString &category) const;

    struct TSicMatch
    {
        QString BusinessType;
        QString Category;
    };
    // The first row whose SIC code (column 2) is `code`; nothing when none.
    std::optional<TSicMatch> FindSicCode(const QString &code) const;

private:
    TSchedule m_businessTypes;
    QStringList m_taxTypes;
    QStringList m_categories;
    QStringList m_statuses;
    QStringList m_ownershipTypes;
};

// "Sole Proprietor", "Partnership", "LLC/LLP", "Unincorporated Association",
// "SC Corporation", "Foreign Corporation", "Other".
const QStringList &BuiltInOwnershipTypes();

} // namespace lm
