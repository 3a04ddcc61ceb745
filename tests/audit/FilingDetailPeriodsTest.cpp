/*
 * Tests the filing-period arithmetic. FilingPeriodEnds lists the period end dates from a begin
 * date to an end date for a reporting interval. ParseDueOffset reads a "months/days" due offset,
 * and DueDateOf adds that offset to a period end, moving the result past weekends and holidays
 * when asked. Dates are the day numbers ParseDateText returns and are compared as mm/dd/yyyy text.
 * The last test checks the sample audits' filing-detail tables against these same functions.
 */
#include "audit/FilingPeriods.h"
#include "common/Dates.h"
#include "common/Failure.h"
#include "common/ProgramFolders.h"
#include "schedule/Schedule.h"
#include "schedule/SystemTables.h"
#include "schedule/TableSource.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

namespace lm {
namespace {

// A date that fails to parse becomes -1, so a typo in a case shows up as a wrong result rather
// than an empty optional.
double Day(const QString &text)
{
    return ParseDateText(text).value_or(-1);
}

// Turns day numbers into mm/dd/yyyy texts so that failures print readable dates.
QStringList Texts(const std::vector<double> &dates)
{
    QStringList texts;
    for (double date : dates)
        texts << FormatDate(date, QStringLiteral("mm/dd/yyyy"));
    return texts;
}

// One interval scenario: the interval name, the begin and end dates, and the expected period ends.
struct TPeriodCase
{
    const char *interval;
    const char *begin;
    const char *end;
    const char *ends; // blank-separated
};

TEST(FilingPeriodEnds, EveryInterval)
{
    // 28-Day steps four weeks from the begin. 4/4/5 Week uses periods of 4, 4 and 5 weeks: 01/28,
    // 02/25, then 03/31, 35 days on. The "Other" case crosses the leap day 02/29/2024.
    const TPeriodCase cases[] = {
        // A begin inside its period starts with that period; the end is moved to its period's end.
        {"Monthly", "01/15/2022", "03/10/2022", "01/31/2022 02/28/2022 03/31/2022"},
        {"Other", "01/01/2024", "02/15/2024", "01/31/2024 02/29/2024"},
        {"Quarterly", "02/01/2021", "12/31/2021", "03/31/2021 06/30/2021 09/30/2021 12/31/2021"},
        {"Annually", "03/01/2020", "06/30/2022", "12/31/2020 12/31/2021 12/31/2022"},
        {"Fiscal Year", "07/01/2020", "06/30/2023", "06/30/2021 06/30/2022 06/30/2023"},
        // The day before the begin is a month end, so the year ends at a month end too.
        {"Fiscal Year", "03/01/2020", "03/01/2023", "02/28/2021 02/28/2022 02/28/2023"},
        {"28-Day", "01/01/2020", "04/30/2020", "01/28/2020 02/25/2020 03/24/2020 04/21/2020"},
        {"4/4/5 Week", "01/01/2020", "06/30/2020",
         "01/28/2020 02/25/2020 03/31/2020 04/28/2020 05/26/2020 06/30/2020"},
        // An unknown interval counts as Monthly.
        {"Weekly", "11/03/2023", "12/01/2023", "11/30/2023 12/31/2023"},
        {"Monthly", "06/01/2022", "06/01/2022", "06/30/2022"},
    };
    // The interval name is turned into the index that FilingPeriodEnds takes.
    for (const TPeriodCase &c : cases) {
        const int interval = ReportingIntervalIndex(QString::fromLatin1(c.interval));
        const auto ends = FilingPeriodEnds(Day(c.begin), Day(c.end), interval);
        EXPECT_EQ(Texts(ends).join(u' '), QString::fromLatin1(c.ends)) << c.interval << " from " << c.begin;
    }
}

// When the first period already ends after the end date, FilingPeriodEnds throws "Error in
// periods" rather than returning an empty list. For example, a fiscal year from 07/01/2020 ends
// 06/30/2021, one day after 06/29/2021.
TEST(FilingPeriodEnds, FirstPeriodAfterTheEndIsAnError)
{
    const struct
    {
        const char *interval;
        const char *begin;
        const char *end;
    } cases[] = {
        {"Monthly", "03/01/2022", "02/01/2022"},
        {"28-Day", "01/01/2020", "01/20/2020"},
        {"Fiscal Year", "07/01/2020", "06/29/2021"},
    };
    for (const auto &c : cases) {
        try {
            FilingPeriodEnds(Day(c.begin), Day(c.end), ReportingIntervalIndex(QString::fromLatin1(c.interval)));
            // Reaching this line means the call returned normally.
            ADD_FAILURE() << c.interval << " from " << c.begin << " raised nothing";
        } catch (const EFailure &failure) {
            EXPECT_EQ(failure.Message(), u"Error in periods");
        }
    }
}

// With interval index 0, December 9999 gives its single end, and the listing stops there instead
// of stepping past the calendar.
TEST(FilingPeriodEnds, StopsAtTheCalendarsLastDay)
{
    EXPECT_EQ(Texts(FilingPeriodEnds(Day("12/01/9999"), Day("12/31/9999"), 0)), QStringList{"12/31/9999"});
}

// Blanks around the parts are allowed. A months part that is missing, unreadable or negative gives
// 0. A days part that is missing, unreadable or too large gives 20, and text without a slash gives
// 0/20.
TEST(DueOffset, MonthsSlashDaysWithDefaults)
{
    const struct
    {
        const char *text;
        int months;
        int days;
    } cases[] = {
        {"1/0", 1, 0}, {"0/25", 0, 25}, {"", 0, 20},   {" 2 / 15 ", 2, 15}, {"x/5", 0, 5},
        {"2/y", 2, 20}, {"/", 0, 20},   {"30", 0, 20}, {"-1/5", 0, 5},      {"1/99999", 1, 20},
    };
    for (const auto &c : cases) {
        const TDueOffset offset = ParseDueOffset(QString::fromLatin1(c.text));
        EXPECT_EQ(offset.Months, c.months) << '"' << c.text << '"';
        EXPECT_EQ(offset.Days, c.days) << '"' << c.text << '"';
    }
}

// Due dates checked against a small holiday table built in memory, not read from disk.
class DueDateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        // The inline source declares a Date column and a Text column, then lists two holiday rows.
        // Any parse error is printed.
        ASSERT_TRUE(ReadTableSource(QStringLiteral("column: Holiday; Date; format=mm/dd/yyyy\n"
                                                   "column: Name; Text; width=30\n"
                                                   "rows:\n"
                                                   "01/17/2022 | Monday after a weekend\n"
                                                   "05/30/2022 | Memorial Day\n"),
                                    m_holidays, error))
            << error.toStdString();
    }

    // Parses the offset, applies the two move options (weekend first, then holiday, in argument
    // order), and formats the due date.
    QString Due(const char *periodEnd, const char *offset, bool weekend = false, bool holiday = false) const
    {
        const double due = DueDateOf(Day(periodEnd), ParseDueOffset(QString::fromLatin1(offset)), m_holidays,
                                     weekend, holiday);
        return FormatDate(due, QStringLiteral("mm/dd/yyyy"));
    }

    TSchedule m_holidays;
};

// A period that ends on a month's last day keeps its due date on a month end when months are
// added. So 01/31 + 1 month is 02/28, or 02/29 in 2024, and 04/30 goes to 05/31. Days alone are
// added plainly: 03/31 + 20 days is 04/20.
TEST_F(DueDateTest, MonthEndsStayMonthEnds)
{
    EXPECT_EQ(Due("01/31/2022", "1/0"), u"02/28/2022");
    EXPECT_EQ(Due("01/31/2024", "1/0"), u"02/29/2024");
    EXPECT_EQ(Due("04/30/2022", "1/0"), u"05/31/2022");
    EXPECT_EQ(Due("12/31/2022", "1/0"), u"01/31/2023");
    EXPECT_EQ(Due("03/31/2022", "0/20"), u"04/20/2022");
    EXPECT_EQ(Due("02/28/2022", "0/20"), u"03/20/2022");
    // The days come first: 01/11 + 20 days is a month end, kept a month on.
    EXPECT_EQ(Due("01/11/2022", "1/20"), u"02/28/2022");
}

TEST_F(DueDateTest, WeekendsAndHolidaysMoveTheDueDateOn)
{
    // 01/15/2022 is a Saturday; the Monday after it is a holiday.
    EXPECT_EQ(Due("12/31/2021", "0/15"), u"01/15/2022");
    // With both moves, Saturday 01/15 goes to Monday 01/17, which is a holiday, so it goes on to
    // Tuesday 01/18.
    EXPECT_EQ(Due("12/31/2021", "0/15", true, true), u"01/18/2022");
    // With the weekend move alone, the holiday Monday is accepted.
    EXPECT_EQ(Due("12/31/2021", "0/15", true, false), u"01/17/2022");
    // With the holiday move alone, a Saturday is not a holiday, so the date stays.
    EXPECT_EQ(Due("12/31/2021", "0/15", false, true), u"01/15/2022");
    // A holiday on a weekday alone.
    EXPECT_EQ(Due("05/10/2022", "0/20", false, true), u"05/31/2022");
    // 05/30 is a Monday, so the weekend move alone leaves it on the holiday.
    EXPECT_EQ(Due("05/10/2022", "0/20", true, false), u"05/30/2022");
}

// The sample audits' filing detail lists the periods and due dates the program
// makes for their audits (as TAXPAYER.INI of the sample folders gives them).
TEST(SampleFilingDetail, PeriodsAndDueDatesAreTheProgramsOwn)
{
    // Each sample's table file, given relative to the Sample Audits folder, together with the
    // period settings its audit uses.
    const struct
    {
        const char *file;
        const char *begin;
        const char *end;
        const char *interval;
        const char *offset;
    } samples[] = {
        {"Lakeshore Hospitality.AUD/Sales Tax.PER.txt", "01/01/2022", "12/31/2024", "Monthly", "0/20"},
        {"Lakeshore Hospitality.AUD/Lodgings Tax0012.PER.txt", "01/01/2022", "12/31/2024", "Quarterly", "0/25"},
        {"Prairie Hardware.AUD/Consumers Use Tax.PER.txt", "01/01/2021", "12/31/2023", "Quarterly", "1/0"},
    };
    // The holidays come from the shipped default folder. The state folder is cleared straight
    // after, so no later test sees it.
    SetStateSystemFolder(QStringLiteral(LM_DEFAULT_FOLDER));
    TSchedule holidays;
    ASSERT_TRUE(LoadHolidays(holidays));
    SetStateSystemFolder(QString());
    for (const auto &sample : samples) {
        QFile source(QStringLiteral(LM_TEST_DATA "/../resources/Sample Audits/") + QString::fromLatin1(sample.file));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << sample.file;
        TSchedule schedule;
        QString error;
        ASSERT_TRUE(ReadTableSource(QString::fromUtf8(source.readAll()), schedule, error)) << error.toStdString();
        const auto ends = FilingPeriodEnds(Day(sample.begin), Day(sample.end),
                                           ReportingIntervalIndex(QString::fromLatin1(sample.interval)));
        // The row count must match before rows are used to index the computed ends.
        ASSERT_EQ(schedule.RowCount(), int(ends.size())) << sample.file;
        const TDueOffset offset = ParseDueOffset(QString::fromLatin1(sample.offset));
        // Rows are 1-based. Column 1 holds the period end, and column 2 holds the due date with
        // both weekend and holiday moves applied.
        for (int row = 1; row <= schedule.RowCount(); ++row) {
            const double end = ends[size_t(row - 1)];
            EXPECT_EQ(schedule.GetDate(1, row), end) << sample.file << " row " << row;
            EXPECT_EQ(schedule.GetDate(2, row), DueDateOf(end, offset, holidays, true, true))
                << sample.file << " row " << row;
        }
    }
}

} // namespace
} // namespace lm
