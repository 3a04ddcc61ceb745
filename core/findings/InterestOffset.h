#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace lm {

class TInterestCalculation;
class TReportEngine;
class TSchedule;

// The Debit/Credit Offset: the net tax due of every audit of the folder by
// period, its running balance charged at the monthly rate until the interest
// date, and the ratio of that interest to the tax that every audit's interest
// is then computed by.
//
// The offset schedule comes from "Interest Offset.atf": column 1 the period
// end, then one column per audit (n of them), then the total due (n + 2), the
// running balance (n + 3), the monthly rate (n + 4), the months the balance
// runs (n + 5) and the template's interest of the row (n + 6).

// The template, without rows; false when it cannot be read.
bool LoadInterestOffsetTemplate(TSchedule &offset);

// Adds one audit: its column is the one headed with its tax type name (a new
// copy of column 2 for a tax type not met yet), and each period's net tax due,
// summed over the summary groups, is added into the row of the period's end,
// a row being inserted in date order for a period not met yet. `latestDue`
// becomes the latest due date of a last period. False when the schedule has no
// room for another audit column; nothing is added then.
bool AddAuditToInterestOffset(TSchedule &offset, int &auditColumns, const QString &taxTypeName,
                              const std::vector<double> &periodEnds, const std::vector<long double> &netTaxDue,
                              double lastDueDate, double &latestDue);

// Fills the total, balance, rate and month columns, recomputes the template's
// formulas and gives the interest-to-tax ratio (0 when the tax totals 0). The
// comment gets the ratio in front, and every audit heading " Due".
long double FinishInterestOffset(TSchedule &offset, int auditColumns, double latestDue, double interestDate,
                                 const TInterestCalculation &interest);

// Computes the findings of every audit of the engine's folder by the ratio
// method with ratio 0 (recording each; `afterAudit` runs after each, for the
// rows other reports collect), builds the offset schedule and leaves the engine
// computing interest by the ratio found, which it gives.
long double BuildInterestOffset(TReportEngine &engine, TSchedule &offset,
                                const std::function<void(int audit)> &afterAudit);

} // namespace lm
