#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace lm {

constexpr int kTaxpayerFieldCount = 35;
constexpr int kAuditFieldCount = 45;
// The section of TAXPAYER.INI that holds the taxpayer fields; every other section is an audit.
inline const QString kGeneralSection = QStringLiteral("General Information");

// The field numbers, named after their keys (as the controls that edit them).
enum TTaxpayerField : int {
    tfTaxpayerID = 1, tfFolderID = 2, tfFEIN = 3, tfLegalName = 4, tfDBA = 5, tfMailingAddress1 = 6,
    tfMailingAddress2 = 7, tfRecordLocation1 = 8, tfRecordLocation2 = 9, tfContactPerson = 10, tfEMail = 11,
    tfTitle = 12, tfTelephone = 13, tfFax = 14, tfDateCaseStarted = 15, tfDateCaseCompleted = 16,
    tfTaxpayer1 = 17, tfTaxpayer2 = 18, tfTaxpayer3 = 19, tfTaxpayer4 = 20, tfTaxpayer5 = 21,
    tfNoLocations = 22, tfLocalAcctNum = 23, tfPOAName = 24, tfPOAMailingAddress1 = 25,
    tfPOAMailingAddress2 = 26, tfPOAEMail = 27, tfPOATelephone = 28, tfPOAFax = 29, tfEntityID = 30,
    tfReportsPrinted = 31, tfTotalTax = 32, tfTotalInterest = 33, tfTotalPenalty = 34, tfTotalDue = 35
};
enum TAuditField : int {
    afTaxType = 1, afLocationID = 2, afLicenseNumber = 3, afAuditControlNumber = 4, afBusinessName = 5,
    afTypeofBusiness = 6, afSICCode = 7, afLocationAddress1 = 8, afLocationAddress2 = 9,
    afTypeofOwnership = 10, afOwnershipOther = 11, afCountyCode = 12, afWithinCityLimits = 13, afCityCode = 14,
    afBeginningPeriod = 15, afEndingPeriod = 16, afReportingInterval = 17, afSchedulesUsed = 18,
    afAuditStatus = 19, afDateAuditStarted = 20, afDateAuditCompleted = 21, afAuditorID1 = 22,
    afAuditorName1 = 23, afAuditorID2 = 24, afAuditorName2 = 25, afAuditorID3 = 26, afAuditorName3 = 27,
    afInterestDate = 28, afReportDate = 29, afTax = 30, afPenalty = 31, afInterest = 32, afTotal = 33,
    afAudit1 = 34, afAudit2 = 35, afAudit3 = 36, afAudit4 = 37, afAudit5 = 38, afPercent1 = 39, afHours1 = 40,
    afPercent2 = 41, afHours2 = 42, afPercent3 = 43, afHours3 = 44, afBusinessCategory = 45
};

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
