/*
 * Checks the date helpers, which hold a date as a day count in a double, with day 0 on December
 * 30, 1899, and the time of day as the fraction. EncodeDate and DecodeDate are checked as inverses
 * across their whole range. The other tests cover month and quarter arithmetic, month counting,
 * reading typed dates into mm/dd/yyyy text and formatting from codes.
 */
#include "common/Dates.h"

#include <gtest/gtest.h>

using namespace lm;

TEST(Dates, DayNumbersMatchTheFileOffset)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    // kFileDateOffset moves day counts to a scale on which January 1 of year 1 is day 1.
    EXPECT_EQ(EncodeDate(1, 1, 1) + kFileDateOffset, 1.0);
    EXPECT_EQ(EncodeDate(2006, 10, 10), 39000.0);
    int y, m, d;
    // -693593 and 2958465 are the lowest and highest days decoded; one day past either end is
    // refused below.
    for (double day : {-693593.0, -1.0, 0.0, 59.0, 60.0, 39000.0, 2958465.0}) {
        ASSERT_TRUE(DecodeDate(day, y, m, d)) << day;
        EXPECT_EQ(EncodeDate(y, m, d), day);
    }
    EXPECT_FALSE(DecodeDate(-693594.0, y, m, d)); // the blank date
    EXPECT_FALSE(DecodeDate(2958466.0, y, m, d)); // past 9999
}

TEST(Dates, MonthAndQuarterEnds)
{
    EXPECT_EQ(EndOfMonth(EncodeDate(2024, 2, 10)), EncodeDate(2024, 2, 29));
    EXPECT_EQ(EndOfMonth(EncodeDate(2023, 2, 10)), EncodeDate(2023, 2, 28));
    EXPECT_EQ(EndOfQuarter(EncodeDate(2023, 11, 1)), EncodeDate(2023, 12, 31));
    EXPECT_EQ(EndOfQuarter(EncodeDate(2023, 4, 1)), EncodeDate(2023, 6, 30));
    // AddMonths clamps to a shorter month's last day and keeps a month-end date at month end, so
    // it does not just copy the day number.
    EXPECT_EQ(AddMonths(EncodeDate(2023, 1, 31), 1), EncodeDate(2023, 2, 28));
    EXPECT_EQ(AddMonths(EncodeDate(2023, 2, 28), 1), EncodeDate(2023, 3, 31)); // month end stays at month end
    EXPECT_EQ(AddMonths(EncodeDate(2023, 3, 15), -3), EncodeDate(2022, 12, 15));
    // DayOfWeek counts Sunday as 1.
    EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 13)), 1); // a Sunday
    EXPECT_TRUE(IsWeekend(EncodeDate(2026, 12, 12)));
    EXPECT_FALSE(IsWeekend(EncodeDate(2026, 12, 14)));
}

TEST(Dates, MonthsToReachCountPartMonthsWhole)
{
    // MonthsToReach counts the months added to from until the result reaches or passes to, so a
    // part month counts whole: January 21 to March 21 is 2, one day more is 3, and an earlier
    // target gives 0. From 1/1/1, 119987 months reach only December 1, 9999, hence 119988.
    const struct
    {
        double from;
        double to;
        int months;
    } cases[] = {
        {EncodeDate(2022, 1, 21), EncodeDate(2022, 3, 21), 2},
        {EncodeDate(2022, 1, 21), EncodeDate(2022, 3, 22), 3},
        {EncodeDate(2022, 1, 21), EncodeDate(2022, 1, 22), 1},
        {EncodeDate(2022, 1, 21), EncodeDate(2022, 1, 21), 0},
        {EncodeDate(2022, 1, 21), EncodeDate(2021, 1, 1), 0},
        {EncodeDate(2023, 1, 31), EncodeDate(2023, 2, 28), 1},  // Jan 31 + 1 month is Feb 28
        {EncodeDate(2023, 2, 28), EncodeDate(2023, 3, 31), 1},  // a month end stays at month end
        {EncodeDate(2023, 2, 28), EncodeDate(2023, 4, 1), 2},
        {EncodeDate(1, 1, 1), EncodeDate(9999, 12, 31), 119988}, // past the last month the dates have
    };
    for (const auto &c : cases)
        EXPECT_EQ(MonthsToReach(c.from, c.to), c.months) << c.from << " " << c.to;
}

TEST(Dates, LenientReaderAcceptsTheTypedForms)
{
    // Two-digit years of 50 or less read as 20xx and higher ones as 19xx. Six digits read as
    // mmddyy and eight as yyyymmdd, a bare 39000 as a day count, 1/07 as the month's first day,
    // and any impossible date gives empty text.
    const struct
    {
        const char *typed;
        const char *normalised;
    } cases[] = {
        {"010507", "01/05/2007"},    {"1/5/51", "01/05/1951"},     {"1/5/50", "01/05/2050"},
        {"20070105", "01/05/2007"},  {"05-JAN-07", "01/05/2007"},  {"1/07", "01/01/2007"},
        {"39000", "10/10/2006"},     {"13/45/2007", ""},           {"", ""},
        {"  12.31.1999 ", "12/31/1999"}, {"2/29/2023", ""},        {"2/29/2024", "02/29/2024"},
        {"jan 5 2007", "01/05/2007"}, {"12/25/00", "12/25/2000"},  {"hello", ""},
        {"1/1/99", "01/01/1999"},    {"0/1/2000", ""},             {"//", ""},
        // Only the positions of month, day and year are read: a time of day after the year is ignored.
        {"12/25/1999 10:30", "12/25/1999"}, {"1/5/2007 23:59:59", "01/05/2007"}, {"13/25/1999 10:30", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NormalizeDateText(QString::fromLatin1(c.typed)), QString::fromLatin1(c.normalised)) << c.typed;
}

TEST(Dates, FormatsWithTheProgramCodes)
{
    // With no format the result is mm/dd/yy; a single m or d is not padded, and quoted text is
    // copied literally.
    const double date = EncodeDate(2007, 1, 5);
    EXPECT_EQ(FormatDate(date), "01/05/07");
    EXPECT_EQ(FormatDate(date, "mm/dd/yyyy"), "01/05/2007");
    EXPECT_EQ(FormatDate(date, "mmm"), "Jan");
    EXPECT_EQ(FormatDate(date, "mmmm d, yyyy"), "January 5, 2007");
    EXPECT_EQ(FormatDate(date, "yyyymmdd"), "20070105");
    EXPECT_EQ(FormatDate(date, "dddd"), "Friday");
    EXPECT_EQ(FormatDate(date, "m/d/yy"), "1/5/07");
    EXPECT_EQ(FormatDate(date, "'Q' mm/yy"), "Q 01/07");
}

TEST(Dates, FormatsTimesWithTheProgramCodes)
{
    // 15:04:05 is 54245 seconds, so about 0.628 of a day is added to the date.
    const double afternoon = EncodeDate(2007, 1, 5) + (15 * 3600 + 4 * 60 + 5) / 86400.0;
    const double midnight = EncodeDate(2007, 1, 5);
    const double noon = EncodeDate(2007, 1, 5) + 0.5;
    // nn is minutes, and mm after hh reads as minutes too; a/p, A/P and am/pm switch to a 12-hour
    // clock, marked in the case written, on which midnight shows as 12.
    EXPECT_EQ(FormatDateTime(afternoon, "mm/dd/yy hh:nn:ssa/p"), "01/05/07 03:04:05p");
    EXPECT_EQ(FormatDateTime(afternoon, "mm/dd/yyyy hh:nnA/P"), "01/05/2007 03:04P");
    EXPECT_EQ(FormatDateTime(afternoon, "hh:mm:ss"), "15:04:05");
    EXPECT_EQ(FormatDateTime(afternoon, "h:nn am/pm"), "3:04 pm");
    EXPECT_EQ(FormatDateTime(midnight, "hh:nna/p"), "12:00a");
    EXPECT_EQ(FormatDateTime(noon, "hh:nna/p"), "12:00p");
    EXPECT_EQ(FormatDateTime(midnight, "hh:nn"), "00:00");
    // Without time codes the date codes read as before.
    EXPECT_EQ(FormatDateTime(afternoon, "mm/dd/yy"), "01/05/07");
    // FormatDate has no time codes: hh is copied as written and mm is the month.
    EXPECT_EQ(FormatDate(afternoon, "hh mm"), "hh 01");
}
