#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace lm {

constexpr int kTaxpayerFieldCount = 35;
constexpr int kAuditFieldCount = 45;
// The section of TAXPAYER.INI that holds the taxpayer fields; every other section is an audit.
inline const QString kGeneralSection = QStringLiteral("General Information");

// The keys of TAXPAYER.INI in their order; fields are numbered from 1.
QString TaxpayerFieldKey(int field);
QString AuditFieldKey(int field);
// The field number of a key (compared exactly), 0 when there is none.
int TaxpayerFieldIndex(const QString &key);
int AuditFieldIndex(const QString &key);

// "Monthly", "Quarterly", "Annually", "Fiscal Year", "28-Day", "4/4/5 Week", "Other".
const QStringList &ReportingIntervals();

// An audit's name: the tax type, followed by "/" and the location unless that
// is empty, "N" (any case) or "000".
QString AuditNameOf(const QString &taxType, const QString &locationId);
// The name without its "/" (and any "\", which would name a folder too): the
// base of the audit's file names.
QString AuditFileBaseOf(const QString &auditName);

// One audit inside an audit folder.
class TAuditFields
{
public:
    // The base of the audit's file names when it was added or last saved, so
    // that the files can follow a change of the name.
    QString FileBase;
    std::array<QString, kAuditFieldCount> Values;      // field n at n - 1
    std::array<QString, kAuditFieldCount> SavedValues; // as last loaded or saved

    QString Value(int field) const { return Values[size_t(field - 1)]; }
};

} // namespace lm
