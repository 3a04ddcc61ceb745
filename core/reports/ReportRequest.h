#pragma once

#include "findings/RunOptions.h"
#include "reports/ReportPrinter.h"

#include <QString>
#include <QStringList>

namespace lm {

// The "Reports To Print" entries by index; which are shown depends on the state.
enum TReportIndex {
    kMasterBilling = 0, // "Local Recap" in the state of index 0
    kDebitCreditOffset = 1,
    kLocationSummary = 2,
    kBillingSummary = 3,
    kBillingSheet = 4,
    kTaxDetail = 5,
    kInterestDetail = 6,
    kPenaltyDetail = 7,
    kCombinedSummary = 8,
    kFormattedSchedule = 9,
    kProcessingDocument = 10,
    kDistribution = 11,
    kFilingDetailReport = 12,
    kScheduleSummary = 13,
    kRawSchedule = 14,
    kGuardianAdLitem = 15,
    kForms = 16,
    kReportCount = 17
};

// Everything one report generation is asked for: the choices of the report
// generation dialog, or of the command line.
struct TReportRequest
{
    int AuditIndex = 0;       // the chosen audit
    bool PrintAll = false;    // every audit of the folder
    QString InterestDate;     // as typed; empty: the audit's own
    QStringList SchedulesUsed; // file names of the folder (schedules and forms)
    QStringList Reports;      // report names as listed for the state
    TWatermark Watermark = TWatermark::Draft;
    bool PrintAnnotations = false;
    bool PrintRedlines = true;
    bool ContinuousPageNumbers = true;
    bool ExportToExcel = false;
    bool PrintToAscii = false;
    int Copies = 1;
    TCodeScope Scope = TCodeScope::AllCodes;
    QString OnlyCodes;
    int ContestedStatus = kNormalReport;
    TAdminFilter AdminFilter = TAdminFilter::AllCodes;
    QString AdminText;
};

} // namespace lm
