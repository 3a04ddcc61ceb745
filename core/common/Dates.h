#pragma once

#include <QString>
#include <optional>

class QDateTime;

// The one date module of the system. A date value is a day count with fraction
// from 30 December 1899 (day 0); schedule files add kFileDateOffset so that the
// stored number counts days from 1 January 0001 as day 1.
namespace lm {

constexpr double kFileDateOffset = 693594.0;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
bool IsValidDate(int year, int month, int day);

// Day value of a calendar date; the date must be valid (1..9999).
double EncodeDate(int year, int month, int day);
// Calendar date of a day value; false when it lies outside years 1..9999.
bool DecodeDate(double date, int &year, int &month, int &day);

double Today();
int DayOfWeek(double date); // 1 = Sunday … 7 = Saturday
bool IsWeekend(double date);

double StartOfMonth(double date);
double EndOfMonth(double date);
double EndOfQuarter(double date);
// Moves by whole months; a day past the end of the target month becomes its
// last day, and a month-end date stays at month end.
double AddMonths(double date, int months);
// The smallest m >= 0 for which `from` moved on by m months (AddMonths) is on
// or after `to`: a part month counts as a whole one.
int MonthsToReach(double from, double to);

// The lenient reader of typed and imported dates: two-digit years 00-50 are
// 20xx and 51-99 are 19xx, month names, serial day numbers, yyyymmdd.
std::optional<double> ParseDateText(const QString &text);
// "mm/dd/yyyy" of ParseDateText, or an empty text when the text is no date.
QString NormalizeDateText(const QString &text);

// Formats with the program's date codes: d dd ddd dddd m mm mmm mmmm yy yyyy,
// "/" and text in quotes copied as is. An empty format means "mm/dd/yy".
QString FormatDate(double date, const QString &format = QString());
// FormatDate with the time codes too: h hh, n nn (m mm right after an hour),
// s ss, and "a/p" or "am/pm", which also switch the hour to the 12-hour clock.
QString FormatDateTime(double value, const QString &format);
// The day value of a local date and time, to the second.
double DateTimeValue(const QDateTime &moment);
// The day value of this moment, local time, to the second.
double Now();

} // namespace lm
