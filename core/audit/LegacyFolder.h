#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Audit folders of the 3.0 format: GNRLINFO.DAT holds the taxpayer and the
// periods of eight fixed accounts, ACCTNUM.DAT their account numbers, "*.PEN"
// the filing detail and "TP*.DAT" the tax paid. TAudit::ConvertLegacyFolder
// turns such a folder into a current one with these pieces.
namespace lm {

class TAudit;

constexpr int kLegacyAccountCount = 8;
constexpr int kLegacyGeneralInfoSize = 660;

struct TLegacyGeneralInfo
{
    QString LegalName;
    QString Dba;
    QString MailingAddress1;
    QString MailingAddress2;
    QString RecordLocation1;
    QString RecordLocation2;
    QString ContactPerson;
    QString Title;
    QString Telephone;
    QString Fax;
    QString AuditorName1;
    QString AuditorName2;
    std::array<QString, kLegacyAccountCount> BeginningPeriods;
    std::array<QString, kLegacyAccountCount> EndingPeriods;
    QString InterestDate;
    QString Fein;
    QString SicCode;
    QString TypeOfBusiness;
};

// The fields of GNRLINFO.DAT; nothing when the bytes are not 660 long or do not
// begin with its signature. A length byte larger than its field is cut to the field.
std::optional<TLegacyGeneralInfo> ReadLegacyGeneralInfo(const QByteArray &bytes);

// The audit name of account 1..8: "Sales Tax", "Seller's Use Tax", … The two
// "Other" accounts are "Other" and "Other 2", so that they stay two audits.
QString LegacyAccountName(int account);

// The name without extension that a ".PEN" file becomes: its first two letters
// name the account (SA, SU, CU, RE, LO, UT, O1, O2; else "Unknown") and the rest,
// unless it begins with "DEFAUL" or is empty, follows as " [rest]".
QString LegacyFilingDetailName(const QString &penFileName);

// The tax code that a "TP*.DAT" file's tax paid goes under: the name without
// extension, upper-cased, less "TP" and, unless the rest is "STATE", one more
// character ("TPSTATE.DAT" gives STATE, "TP1CITY.DAT" gives CITY).
QString LegacyTaxPaidCode(const QString &fileName);

// Sets the taxpayer fields and adds one audit per account with periods; the
// account numbers are the lines of ACCTNUM.DAT.
void ApplyLegacyGeneralInfo(TAudit &audit, const TLegacyGeneralInfo &info, const QStringList &accountNumbers);

// Turns one ".PEN" file into the audit's filing detail ".PER" and deletes it;
// false (the file kept) when it cannot be read or the result not saved.
bool ConvertLegacyFilingDetail(const TAudit &audit, const QString &penPath);

// Adds every account column of one "TP*.DAT" file that holds an amount to the
// account's ".TPD" file, made from CREDITS.ATF when new, and deletes it; false
// (the file kept) when any of it could not be carried over.
bool ConvertLegacyTaxPaid(const TAudit &audit, const QString &tpPath);

} // namespace lm
