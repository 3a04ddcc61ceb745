/*
 * Maps the field numbers of TAXPAYER.INI to their keys and back, and derives an audit's name and
 * file base from its tax type and location. Two fixed tables give the keys, and entry n - 1 of
 * each is the key of field n, so their order must follow the TTaxpayerField and TAuditField enums.
 * Lookups by key search a table from the start.
 */
#include "audit/AuditFields.h"

namespace lm {

namespace {

// Each string is a key exactly as TAXPAYER.INI writes it; entry 21 ("NoLocations") is field
// tfNoLocations = 22.
const char *const kTaxpayerKeys[kTaxpayerFieldCount] = {
    "Taxpayer ID", "Folder ID", "FEIN", "Legal Name", "DBA", "Mailing Address 1", "Mailing Address 2",
    "Record Location 1", "Record Location 2", "Contact Person", "E-Mail", "Title", "Telephone", "Fax",
    "Date Case Started", "Date Case Completed", "Taxpayer 1", "Taxpayer 2", "Taxpayer 3", "Taxpayer 4",
    "Taxpayer 5", "NoLocations", "LocalAcctNum", "POA Name", "POA Mailing Address 1", "POA Mailing Address 2",
    "POA E-Mail", "POA Telephone", "POA Fax", "Entity ID", "Reports Printed", "Total Tax", "Total Interest",
    "Total Penalty", "Total Due",
};

const char *const kAuditKeys[kAuditFieldCount] = {
    "Tax Type", "Location ID", "License Number", "Audit Control Number", "Business Name", "Type of Business",
    "SIC Code", "Location Address 1", "Location Address 2", "Type of Ownership", "Ownership Other",
    "County Code", "Within City Limits", "City Code", "Beginning Period", "Ending Period",
    "Reporting Interval", "Schedules Used", "Audit Status", "Date Audit Started", "Date Audit Completed",
    "Auditor ID 1", "Auditor Name 1", "Auditor ID 2", "Auditor Name 2", "Auditor ID 3", "Auditor Name 3",
    "Interest Date", "Report Date", "Tax", "Penalty", "Interest", "Total", "Audit 1", "Audit 2", "Audit 3",
    "Audit 4", "Audit 5", "Percent 1", "Hours 1", "Percent 2", "Hours 2", "Percent 3", "Hours 3",
    "Business Category",
};

// Returns the position plus one, so that 0 can mean "no such key"; the match is exact and
// case-sensitive, so "legal name" finds nothing.
int IndexIn(const char *const *keys, int count, const QString &key)
{
    for (int i = 0; i < count; ++i)
        if (key == QLatin1String(keys[i]))
            return i + 1;
    return 0;
}

} // namespace

QString TaxpayerFieldKey(int field)
{
    // A number outside 1..35 (0, a negative, 36) gives an empty key rather than reading past the
    // table.
    return field >= 1 && field <= kTaxpayerFieldCount ? QLatin1String(kTaxpayerKeys[field - 1]) : QString();
}

QString AuditFieldKey(int field)
{
    return field >= 1 && field <= kAuditFieldCount ? QLatin1String(kAuditKeys[field - 1]) : QString();
}

int TaxpayerFieldIndex(const QString &key) { return IndexIn(kTaxpayerKeys, kTaxpayerFieldCount, key); }
int AuditFieldIndex(const QString &key) { return IndexIn(kAuditKeys, kAuditFieldCount, key); }

const QStringList &ReportingIntervals()
{
    static const QStringList intervals = {
        QStringLiteral("Monthly"), QStringLiteral("Quarterly"), QStringLiteral("Annually"),
        QStringLiteral("Fiscal Year"), QStringLiteral("28-Day"), QStringLiteral("4/4/5 Week"),
        QStringLiteral("Other"),
    };
    return intervals;
}

QString AuditNameOf(const QString &taxType, const QString &locationId)
{
    const QString location = locationId.trimmed();
    // The location is trimmed before the tests: "Sales" with " 012 " gives "Sales/012", with "n"
    // or " 000 " gives "Sales".
    if (location.isEmpty() || location.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0 || location == u"000")
        return taxType;
    return taxType + u'/' + location;
}

QString AuditFileBaseOf(const QString &auditName)
{
    // A copy is edited, so the name passed in keeps its "/": "Sales/012" gives the base
    // "Sales012".
    return QString(auditName).remove(u'/').remove(u'\\');
}

} // namespace lm
