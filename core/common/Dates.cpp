/*
 * Converts between calendar dates and day values counted from 30 December 1899, and builds month
 * arithmetic, lenient parsing of typed dates and formatting on that conversion. EncodeDate goes
 * through DayNumber, a count from 1 January 0001, and subtracts kFileDateOffset. DecodeDate adds
 * the offset back and splits the count into 400-, 100-, 4- and 1-year cycles. The month helpers
 * and ParseDateText decode, adjust the calendar fields and encode again. Both formatters share one
 * scanner that walks the format code by code.
 */
#include "common/Dates.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace lm {

namespace {

const char *const kShortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char *const kLongMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char *const kShortDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char *const kLongDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Days from 1 January 0001 (day 1) to the given date, proleptic Gregorian.
long DayNumber(int year, int month, int day)
{
    // Days in the months before each month of a common year, indexed 1..12; the leap day is added
    // separately.
    static const int before[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const long y = year - 1;
    // Whole years before `year` with their leap days (every fourth year, less centuries, plus
    // every fourth century), then this year's months and day. For 1 January 0001 this gives 0 + 0
    // + 1 = 1.
    long n = y * 365 + y / 4 - y / 100 + y / 400 + before[month] + day;
    if (month > 2 && IsLeapYear(year))
        ++n;
    return n;
}

bool IsDigits(const QString &s)
{
    // An empty text counts as no number, so a missing field fails every check that uses this.
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Returning 0 makes IsValidDate reject any day of a bad month.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsValidDate(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

double EncodeDate(int year, int month, int day)
{
    return double(DayNumber(year, month, day)) - kFileDateOffset;
}

bool DecodeDate(double date, int &year, int &month, int &day)
{
    if (!std::isfinite(date))
        return false;
    // floor drops the time of day, and moves a negative fraction to the day before.
    const double whole = std::floor(date) + kFileDateOffset; // day 1 = 1 January 0001
    if (whole < 1 || whole > double(DayNumber(9999, 12, 31)))
        return false;
    long n = long(whole) - 1; // days since 1 January 0001
    // 146097 days make 400 Gregorian years, 36524 a century without its leap day, and 1461 four
    // years with one leap day.
    const long n400 = n / 146097;
    n %= 146097;
    long n100 = n / 36524;
    // Only the last day of a 400-year cycle, a leap 31 December, yields 4 here; the clamp keeps it
    // in the fourth century.
    if (n100 == 4)
        n100 = 3;
    n -= n100 * 36524;
    const long n4 = n / 1461;
    n %= 1461;
    long n1 = n / 365;
    // Likewise, the 366th day of a leap year yields 4 and belongs to the fourth year.
    if (n1 == 4)
        n1 = 3;
    n -= n1 * 365;
    year = int(n400 * 400 + n100 * 100 + n4 * 4 + n1 + 1);
    month = 1;
    // n is now the zero-based day of the year, which is consumed month by month.
    while (n >= DaysInMonth(year, month)) {
        n -= DaysInMonth(year, month);
        ++month;
    }
    day = int(n + 1);
    return true;
}

double Today()
{
    const QDate d = QDate::currentDate();
    return EncodeDate(d.year(), d.month(), d.day());
}

int DayOfWeek(double date)
{
    // Day 0 (30 December 1899) was a Saturday.
    long n = long(std::floor(date)) % 7;
    // In C++ a negative day value leaves a negative remainder; adding 7 brings it into 0..6.
    if (n < 0)
        n += 7;
    // Remainder 0 is Saturday and maps to 7; remainder 1 is Sunday and maps to 1.
    return int((n + 6) % 7) + 1;
}

bool IsWeekend(double date)
{
    const int d = DayOfWeek(date);
    return d == 1 || d == 7;
}

double StartOfMonth(double date)
{
    int y, m, d;
    // A value that cannot be decoded is returned unchanged, here and in the other month helpers.
    if (!DecodeDate(date, y, m, d))
        return date;
    return EncodeDate(y, m, 1);
}

double EndOfMonth(double date)
{
    int y, m, d;
    if (!DecodeDate(date, y, m, d))
        return date;
    return EncodeDate(y, m, DaysInMonth(y, m));
}

double EndOfQuarter(double date)
{
    int y, m, d;
    if (!DecodeDate(date, y, m, d))
        return date;
    // Last month of the quarter: month 5 gives (4 / 3) * 3 + 3 = 6.
    const int last = ((m - 1) / 3) * 3 + 3;
    return EncodeDate(y, last, DaysInMonth(y, last));
}

double AddMonths(double date, int months)
{
    int y, m, d;
    if (!DecodeDate(date, y, m, d))
        return date;
    // A month-end start stays at month end. For example, 28 February 2023 plus one month is 31
    // March, and 31 January 2023 plus one month clamps to 28 February.
    const bool monthEnd = d == DaysInMonth(y, m);
    // Counting months from year 0 lets a division split any shift into year and month. A target
    // before year 1 or after 9999 leaves the date as it was.
    int index = y * 12 + (m - 1) + months;
    const int ny = index / 12;
    const int nm = index % 12 + 1;
    if (ny < 1 || ny > 9999)
        return date;
    const int last = DaysInMonth(ny, nm);
    const int nd = monthEnd || d > last ? last : d;
    // The time-of-day fraction of the input is carried over.
    return EncodeDate(ny, nm, nd) + (date - std::floor(date));
}

int MonthsToReach(double from, double to)
{
    int y1, m1, d1, y2, m2, d2;
    if (!(to > from) || !DecodeDate(from, y1, m1, d1) || !DecodeDate(to, y2, m2, d2))
        return 0;
    // A month before the month of `to` is still before it, a month after it is after it.
    const int monthsApart = (y2 - y1) * 12 + (m2 - m1);
    // The month before the month of `to` is still before it, so the search starts there and takes
    // at most two steps. For example, from 15 January to 20 February: monthsApart = 1, and 15
    // February is still before, so the result is 2.
    int months = std::max(0, monthsApart - 1);
    while (months <= monthsApart && AddMonths(from, months) < to)
        ++months;
    return months;
}

std::optional<double> ParseDateText(const QString &text)
{
    // The three-letter month abbreviations back to back. A match counts only at a multiple of 3,
    // and index / 3 is then the zero-based month.
    static const QString months = QStringLiteral("JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC");
    QString s = text.trimmed();
    // Dashes, dots and spaces all become slashes, so the steps below see one separator.
    for (QChar &c : s)
        if (c == u'-' || c == u'.' || c == u' ')
            c = u'/';
    s = s.toUpper();
    if (s.isEmpty())
        return std::nullopt;

    // Five digits without a separator are read as a serial day value and rewritten as mm/dd/yyyy.
    if (!s.contains(u'/') && s.size() == 5) {
        bool ok = false;
        const int serial = s.toInt(&ok);
        if (!ok)
            return std::nullopt;
        int y, m, d;
        if (!DecodeDate(serial, y, m, d))
            return std::nullopt;
        s = QStringLiteral("%1/%2/%3")
                .arg(m, 2, 10, QChar(u'0'))
                .arg(d, 2, 10, QChar(u'0'))
                .arg(y, 4, 10, QChar(u'0'));
    }
    // A leading four-digit number above 1700 marks yyyymmdd, which is moved to mmddyyyy: 20240105
    // becomes 01052024. The text 01052024 starts with 105 and stays as it is.
    if (s.size() == 8 && IsDigits(s.left(4)) && s.left(4).toInt() > 1700)
        s = s.mid(4) + s.left(4);
    // A day before a month name moves the month to the front: 05/JAN/24 loses /JAN and gains 1/,
    // giving 1/05/24.
    if (s.size() == 9) {
        const int slash = s.indexOf(u'/');
        if (slash >= 0) {
            const int at = months.indexOf(s.mid(slash + 1, 3));
            if (at >= 0 && at % 3 == 0 && s.mid(slash + 1, 3).size() == 3) {
                s.remove(slash, 4);
                s.prepend(QString::number(at / 3 + 1) + u'/');
            }
        }
    }
    // Any remaining abbreviation becomes its month number in place.
    for (int i = 0; i < 12; ++i) {
        const int at = s.indexOf(months.mid(i * 3, 3));
        if (at >= 0)
            s.replace(at, 3, QString::number(i + 1));
    }
    // Single-digit fields are padded: 1/5/24 becomes 01/5/24 and then 01/05/24.
    if (s.size() > 1 && s[1] == u'/')
        s.insert(0, u'0');
    if (s.size() > 4 && s[4] == u'/')
        s.insert(3, u'0');
    // Bare digits get slashes after the month and the day: 010524 becomes 01/05/24.
    if (!s.contains(u'/')) {
        s.insert(qMin(2, int(s.size())), u'/');
        if (s.size() > 6)
            s.insert(5, u'/');
    }
    // A month and year alone take day 1: 01/2024 becomes 01/01/2024.
    if (s.size() > 2 && s.lastIndexOf(u'/') == 2 && s.indexOf(u'/') == 2)
        s.insert(3, QStringLiteral("01/"));
    // A one-digit year is padded to two digits.
    if (s.size() == 7)
        s.insert(6, u'0');
    // Two-digit years pivot at 50: 01/05/24 becomes 01/05/2024, and 01/05/75 becomes 01/05/1975.
    if (s.size() == 8) {
        const QString yy = s.mid(6, 2);
        if (!IsDigits(yy))
            return std::nullopt;
        s.insert(6, yy.toInt() <= 50 ? QStringLiteral("20") : QStringLiteral("19"));
    }
    // Only the fixed positions are read, so that whatever follows the year (a
    // time of day from an import, say) is ignored.
    const QString mm = s.mid(0, 2), dd = s.mid(3, 2), yyyy = s.mid(6, 4);
    if (!IsDigits(mm) || !IsDigits(dd) || !IsDigits(yyyy))
        return std::nullopt;
    const int y = yyyy.toInt(), m = mm.toInt(), d = dd.toInt();
    if (!IsValidDate(y, m, d))
        return std::nullopt;
    return EncodeDate(y, m, d);
}

QString NormalizeDateText(const QString &text)
{
    const std::optional<double> date = ParseDateText(text);
    return date ? FormatDate(*date, QStringLiteral("mm/dd/yyyy")) : QString();
}

namespace {

// The time codes of FormatDateTime: h hh, n nn (and m mm right after an hour),
// s ss, and "a/p" or "am/pm", which also turn the hour to the 12-hour clock.
struct TTimeOfDay
{
    int hour = 0;
    int minute = 0;
    int second = 0;
};

TTimeOfDay TimeOfDay(double value)
{
    // The fraction is rounded to whole seconds.
    int seconds = int(std::lround((value - std::floor(value)) * 86400.0));
    // The clamp keeps a value a moment before midnight at 23:59:59 instead of hour 24.
    seconds = std::clamp(seconds, 0, 86399);
    return {seconds / 3600, seconds / 60 % 60, seconds % 60};
}

QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0'));
}

QString FormatDayValue(double date, const QString &format, bool withTime)
{
    const QString fmt = format.isEmpty() ? QStringLiteral("mm/dd/yy") : format;
    int y, m, d;
    if (!DecodeDate(date, y, m, d))
        return QString();
    const TTimeOfDay time = TimeOfDay(date);
    // The 12-hour clock applies to every hour code once an a/p or am/pm marker appears anywhere in
    // the format.
    const bool twelveHour = withTime && (fmt.contains(QLatin1String("a/p"), Qt::CaseInsensitive)
                                         || fmt.contains(QLatin1String("am/pm"), Qt::CaseInsensitive));
    // Set after an hour code so that an m right after it, as in hh:mm, is read as minutes.
    // Separators leave it set; any other code clears it.
    bool afterHour = false;
    QString out;
    const int n = fmt.size();
    int i = 0;
    auto run = [&](QChar c) {
        int k = i;
        while (k < n && fmt[k].toLower() == c)
            ++k;
        return k - i;
    };
    while (i < n) {
        const QChar c = fmt[i];
        const QChar lc = c.toLower();
        // Quoted text is copied without its quotes; an unclosed quote runs to the end of the
        // format.
        if (c == u'"' || c == u'\'') {
            const int end = fmt.indexOf(c, i + 1);
            const int stop = end < 0 ? n : end;
            out += fmt.mid(i + 1, stop - i - 1);
            i = stop + 1;
        } else if (lc == u'd') {
            const int len = run(u'd');
            afterHour = false;
            // DayOfWeek minus one is 0 for Sunday, matching the day-name tables.
            const int dow = DayOfWeek(date) - 1;
            if (len == 1)
                out += QString::number(d);
            else if (len == 2)
                out += QStringLiteral("%1").arg(d, 2, 10, QChar(u'0'));
            else if (len == 3)
                out += QLatin1String(kShortDays[dow]);
            else
                out += QLatin1String(kLongDays[dow]);
            i += len;
        } else if (withTime && (lc == u'h' || (lc == u'm' && afterHour) || lc == u'n' || lc == u's')) {
            // Time codes take at most two letters, so hhh is read as hh followed by h.
            const int len = std::min(run(lc), 2);
            int value = lc == u'h' ? time.hour : lc == u's' ? time.second : time.minute;
            if (lc == u'h' && twelveHour)
                value = value % 12 == 0 ? 12 : value % 12;
            out += len == 2 ? TwoDigits(value) : QString::number(value);
            afterHour = lc == u'h';
            i += len;
        } else if (withTime && fmt.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            // The marker keeps the case written in the format: AM/PM yields AM or PM.
            out += time.hour < 12 ? fmt.mid(i, 2) : fmt.mid(i + 3, 2);
            i += 5;
        } else if (withTime && fmt.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            out += time.hour < 12 ? fmt[i] : fmt[i + 2];
            i += 3;
        } else if (lc == u'm') {
            const int len = run(u'm');
            afterHour = false;
            if (len == 1)
                out += QString::number(m);
            else if (len == 2)
                out += QStringLiteral("%1").arg(m, 2, 10, QChar(u'0'));
            else if (len == 3)
                out += QLatin1String(kShortMonths[m - 1]);
            else
                out += QLatin1String(kLongMonths[m - 1]);
            i += len;
        } else if (lc == u'y') {
            const int len = run(u'y');
            afterHour = false;
            // y and yy give two digits; any longer run gives four.
            if (len <= 2)
                out += QStringLiteral("%1").arg(y % 100, 2, 10, QChar(u'0'));
            else
                out += QStringLiteral("%1").arg(y, 4, 10, QChar(u'0'));
            i += len;
        } else {
            // Anything else is copied literally, including time codes when FormatDate calls with
            // no time.
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace

QString FormatDate(double date, const QString &format)
{
    return FormatDayValue(date, format, false);
}

QString FormatDateTime(double value, const QString &format)
{
    return FormatDayValue(value, format, true);
}

double DateTimeValue(const QDateTime &moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    // Seconds since midnight are taken as a fraction of 86400; milliseconds are dropped.
    return EncodeDate(date.year(), date.month(), date.day())
        + (time.hour() * 3600 + time.minute() * 60 + time.second()) / 86400.0;
}

double Now()
{
    return DateTimeValue(QDateTime::currentDateTime());
}

} // namespace lm
