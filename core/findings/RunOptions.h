#pragma once

#include <QString>

namespace lm {

class TFindingsMessages;
class TTaxRateTable;

// Which tax codes a report covers by the code lists of the report dialog.
enum class TCodeScope { AllCodes, StateOnly, LocalsOnly, OnlyCodes };

// Which tax codes a report covers by who administers them ("Admin" of Tax Rates).
enum class TAdminFilter { AllCodes, StateAdministeredOnly, AllExceptStateAdministered, OnlyAdministeredBy, ExceptAdministeredBy };

// ContestedStatus: "Normal (All)", "Contested", "Uncontested".
enum TContestedStatus { kNormalReport = 0, kContestedReport = 1, kUncontestedReport = 2 };

// The choices of one report generation.
struct TRunOptions
{
    int AuditIndex = 0;      // -1 for every audit
    double InterestDate = 0; // day value
    // A code is in scope when it is not contained in ExcludeCodes and, when
    // IncludeCodes is not empty, is contained in it (plain containment).
    QString IncludeCodes;
    QString ExcludeCodes;
    TAdminFilter AdminFilter = TAdminFilter::AllCodes;
    QString AdminText; // the box of "Only/Except Administered By:"
    int ContestedStatus = kNormalReport;
};

// Builds IncludeCodes and ExcludeCodes from a scope choice. Without an "S"
// column in Tax Rates the state's codes are the ones holding "STATE"; with one,
// every row lists its code + ":" on the side its box puts it. `codeList` is the
// text of "Only Codes:" (codes separated by semicolons).
void SetCodeScope(TRunOptions &options, TCodeScope scope, const QString &codeList, const TTaxRateTable &taxRates);

// Reads the interest date of a generation with the lenient date reader. An
// unreadable text is the error "Invalid interest date specfied "text"" and
// false: the findings cannot be computed without the date.
bool ReadInterestDate(TRunOptions &options, const QString &text, TFindingsMessages &messages);

} // namespace lm
