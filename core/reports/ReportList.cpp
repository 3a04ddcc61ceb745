/*
 * Builds the list of reports a state may print, in index order, each paired with its index so that
 * names can be matched back to entries. IsShown drops the entries that belong to other states, and
 * one entry is renamed for a single state.
 */
#include "reports/ReportGenerator.h"

#include "shell/States.h"

namespace lm {

namespace {

const char *const kReportNames[kReportCount] = {
    "Master Billing",      "Debit/Credit Offset", "Location Summary", "Billing Summary", "Billing Sheet",
    "Tax Detail",          "Interest Detail",     "Penalty Detail",   "Combined Summary", "Formatted Schedule",
    "Processing Document", "Distribution",        "Filing Detail",    "Schedule Summary", "Raw Schedule",
    "Guardian Ad Litem",   "Forms",
};

// Debit/Credit Offset shows only for kNevada, and Processing Document and Guardian Ad Litem only
// for kSouthCarolina; every other index shows for all states.
bool IsShown(int index, int stateIndex)
{
    switch (index) {
    case kDebitCreditOffset:
        return stateIndex == kNevada;
    case kProcessingDocument:
    case kGuardianAdLitem:
        return stateIndex == kSouthCarolina;
    default:
        return true;
    }
}

} // namespace

QList<TReportEntry> ReportList(int stateIndex)
{
    QList<TReportEntry> entries;
    for (int index = 0; index < kReportCount; ++index) {
        if (!IsShown(index, stateIndex))
            continue;
        const QString name = index == kMasterBilling && stateIndex == kAlabama ? QStringLiteral("Local Recap")
                                                                               : QLatin1String(kReportNames[index]);
        entries.append({index, name});
    }
    return entries;
}

} // namespace lm
