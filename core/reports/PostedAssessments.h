#pragma once

#include <QString>
#include <vector>

namespace lm {

class TSchedule;

// The assessments a final or revised report posts to the case-management
// service: the all-audits export of the generation ("Export.atf": column 1
// Location ID, 5 tax type code, 6 rate category, 18 tax + interest + penalty)
// made ready for posting, and the runs of rows the user confirms.

// Column 5 becomes the "Account Type" of the Audit Types row whose "Type Code"
// it holds (empty when there is none), an empty column 6 "_" and an empty
// column 1 "N".
void PrepareAssessmentRows(TSchedule &rows, const TSchedule &auditTypes);

// Consecutive prepared rows of one Location ID and account type.
struct TAssessmentRun
{
    QString LocationId;
    QString AccountType;
    QString TaxType;       // "Tax Type" of the Audit Types row of the account type
    long long Amount = 0;  // the sum of column 18 in 1/10000
};
std::vector<TAssessmentRun> AssessmentRuns(const TSchedule &rows, const TSchedule &auditTypes);

// "The following assessments will be posted to Casewell:", a line per run with
// its tax type, Location ID and amount, and "OK to proceed?".
QString AssessmentConfirmationText(const std::vector<TAssessmentRun> &runs);

} // namespace lm
