#pragma once

#include <QString>

#include <vector>

// The filing periods of an audit and their due dates: the rules behind the rows
// of its filing detail schedule.
namespace lm {

class TSchedule;

// When a return is due: Months and Days after the end of its period.
struct TDueOffset
{
    int Months = 0;
    int Days = 20;
};

// The "months/days" text of the Audit Types table ("1/0", "0/25"); a part that
// is missing or no number keeps its default (0 months, 20 days).
TDueOffset ParseDueOffset(const QString &text);

// The due date of the period ending `periodEnd`: Days on, then Months on (a
// month end stays a month end), then one day at a time past weekends and the
// days of column 1 of `holidays`, as far as the options ask.
double DueDateOf(double periodEnd, const TDueOffset &offset, const TSchedule &holidays, bool promoteWeekend,
                 bool promoteHoliday);

// The position of a "Reporting Interval" text in ReportingIntervals(); an
// unknown text counts as Monthly (0).
int ReportingIntervalIndex(const QString &text);

// The ends of the filing periods from `begin` through `end` for the reporting
// interval at `interval`. Raises EFailure "Error in periods" when the first
// period ends after `end`.
std::vector<double> FilingPeriodEnds(double begin, double end, int interval);

} // namespace lm
