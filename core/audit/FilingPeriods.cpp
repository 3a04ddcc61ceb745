#include "audit/FilingPeriods.h"

#include "audit/AuditFields.h"
#include "common/Dates.h"
#include "common/Failure.h"
#include "schedule/SystemTables.h"

#include <algorithm>
#include <cmath>

namespace lm {

namespace {

enum TInterval { kMonthly, kQuarterly, kAnnually, kFiscalYear, kTwentyEightDay, kFourFourFive, kOther };

// Larger offsets do not fit the Audit Types column and would run past the calendar.
constexpr int kMaxOffsetPart = 999;

void ReadOffsetPart(const QString &text, int &part)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok && value >= 0 && value <= kMaxOffsetPart)
        part = value;
}

double EndOfYear(double date)
{
    int y, m, d;
    return DecodeDate(date, y, m, d) ? EncodeDate(y, 12, 31) : date;
}

// The end of the period that holds `date`, for the intervals of calendar periods.
double CalendarPeriodEnd(double date, int interval)
{
    switch (interval) {
    case kQuarterly:
        return EndOfQuarter(date);
    case kAnnually:
        return EndOfYear(date);
    default:
        return EndOfMonth(date);
    }
}

// `periods` counts the periods listed so far, the one ending at `end` included.
double NextPeriodEnd(double end, int interval, size_t periods)
{
    switch (interval) {
    case kQuarterly:
        return EndOfQuarter(AddMonths(end, 3));
    case kAnnually:
        return EndOfYear(AddMonths(end, 12));
    case kFiscalYear:
        return EndOfMonth(AddMonths(end, 12));
    case kTwentyEightDay:
        return end + 28;
    case kFourFourFive:
        // Every third period is five weeks long.
        return end + 28 + (periods % 3 == 2 ? 7 : 0);
    default:
        return EndOfMonth(AddMonths(end, 1));
    }
}

} // namespace

TDueOffset ParseDueOffset(const QString &text)
{
    TDueOffset offset;
    const int slash = text.indexOf(u'/');
    if (slash < 0)
        return offset;
    ReadOffsetPart(text.left(slash), offset.Months);
    ReadOffsetPart(text.mid(slash + 1), offset.Days);
    return offset;
}

double DueDateOf(double periodEnd, const TDueOffset &offset, const TSchedule &holidays, bool promoteWeekend,
                 bool promoteHoliday)
{
    double due = AddMonths(std::floor(periodEnd) + offset.Days, offset.Months);
    while ((promoteWeekend && IsWeekend(due)) || (promoteHoliday && IsHoliday(holidays, due)))
        due += 1;
    return due;
}

int ReportingIntervalIndex(const QString &text)
{
    return std::max<int>(ReportingIntervals().indexOf(text), kMonthly);
}

std::vector<double> FilingPeriodEnds(double begin, double end, int interval)
{
    begin = std::floor(begin);
    end = std::floor(end);
    double period = 0;
    switch (interval) {
    case kTwentyEightDay:
    case kFourFourFive:
        period = begin + 27;
        break;
    case kFiscalYear:
        period = AddMonths(begin - 1, 12);
        break;
    default:
        period = CalendarPeriodEnd(begin, interval);
        end = CalendarPeriodEnd(end, interval);
        break;
    }
    if (period > end)
        throw EFailure(QStringLiteral("Error in periods"));
    std::vector<double> ends;
    while (period <= end) {
        ends.push_back(period);
        const double next = NextPeriodEnd(period, interval, ends.size());
        // At the calendar's last year the month arithmetic stands still.
        if (next <= period)
            break;
        period = next;
    }
    return ends;
}

} // namespace lm
