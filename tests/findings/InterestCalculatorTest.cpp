/*
 * Tests TInterestCalculator with the rate tables of the InterestTablesTest fixture: the dates it
 * proposes on Open, how it reads typed dates and amounts, the interest and total under the
 * compounded and simple methods, credits, the case without a rate table, and the interest details
 * text file. Each test makes its own calculator from the same settings and opens it on a fixed day
 * so results do not depend on the real date.
 */
#include "findings/InterestCalculator.h"
#include "findings/InterestTestSupport.h"
#include "support/QtPrinting.h"
#include "support/RecordingMessages.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lm {
namespace {

using test::Day;

class InterestCalculatorTest : public test::InterestTablesTest
{
protected:
    static TInterestSettings Settings()
    {
        TInterestSettings settings;
        // Every calculator in these tests uses this state index.
        settings.StateIndex = 5;
        return settings;
    }
};

TEST_F(InterestCalculatorTest, DefaultDatesOnOpening)
{
    struct
    {
        const char *today;
        const char *due;
    } const cases[] = {
        {"05/15/2024", "04/20/2024"}, // end of March + 20
        {"03/31/2024", "02/20/2024"}, // end of January + 20
        {"01/10/2024", "12/20/2023"}, // end of November + 20
        {"04/30/2023", "03/20/2023"}, // end of February (common year) + 20
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.today);
        TInterestCalculator calculator(Settings());
        calculator.Open(Day(c.today));
        EXPECT_EQ(calculator.InterestDateText(), QString::fromLatin1(c.today));
        EXPECT_EQ(calculator.DueDateText(), QString::fromLatin1(c.due));
        EXPECT_EQ(calculator.Method(), TInterestCalculator::Compounded);
        EXPECT_TRUE(calculator.InterestText().isEmpty());
        // The detail schedule of a newly opened calculator has 9 columns.
        EXPECT_EQ(calculator.Calculation().DetailSchedule().ColCount(), 9);
    }
    EXPECT_EQ(TInterestCalculator::MethodNames(), QStringList({"Simple", "Compounded"}));
}

TEST_F(InterestCalculatorTest, InterestAndTotalOfTheAmount)
{
    TInterestCalculator calculator(Settings());
    calculator.Open(Day("05/15/2024"));
    // Loose input such as "1/20/23" or "Feb 10 2023" is kept as a date and shown as mm/dd/yyyy.
    calculator.LeaveDueDate(QStringLiteral("1/20/23"));
    calculator.LeaveInterestDate(QStringLiteral("Feb 10 2023"));
    EXPECT_EQ(calculator.DueDateText(), u"01/20/2023");
    EXPECT_EQ(calculator.InterestDateText(), u"02/10/2023");

    // "$1000" is read as 1,000 and shown with thousands separators and two decimals.
    calculator.LeaveAmount(QStringLiteral("$1000"));
    EXPECT_EQ(calculator.AmountText(), u"1,000.00");
    EXPECT_EQ(calculator.InterestText(), u"8.58"); // compounded: 3.62, then 4.96 on 1,003.62
    EXPECT_EQ(calculator.TotalText(), u"1,008.58");

    calculator.SetMethod(TInterestCalculator::Simple);
    // Simple interest on 1,000 over the same days is 0.03 less than the compounded 8.58.
    EXPECT_EQ(calculator.InterestText(), u"8.55");
    EXPECT_EQ(calculator.TotalText(), u"1,008.55");

    // A credit earns the refund rate: 11 days at 6 % and 10 at 3 % on 500.
    calculator.LeaveAmount(QStringLiteral("CR 500"));
    EXPECT_EQ(calculator.AmountText(), u"CR 500.00");
    EXPECT_EQ(calculator.InterestText(), u"CR 1.32");
    EXPECT_EQ(calculator.TotalText(), u"CR 501.32");

    // A date that is no date stays as typed and gives no result.
    calculator.LeaveDueDate(QStringLiteral("13/45/2023"));
    EXPECT_EQ(calculator.DueDateText(), u"13/45/2023");
    // Recalculate fails while a date is invalid and clears both results.
    EXPECT_FALSE(calculator.Recalculate());
    EXPECT_TRUE(calculator.InterestText().isEmpty());
    EXPECT_TRUE(calculator.TotalText().isEmpty());
}

TEST_F(InterestCalculatorTest, WithoutTheRateTableThereIsNoResult)
{
    test::RecordingMessages messages;
    // The default tables folder is cleared and the rate file removed so that no rate table can be
    // found.
    SetDefaultTablesFolder(QString());
    ASSERT_TRUE(QFile::remove(m_folder.filePath(QStringLiteral("Interest Rates.tab"))));
    TInterestCalculator calculator(Settings());
    EXPECT_FALSE(calculator.Open(Day("05/15/2024")));
    EXPECT_FALSE(calculator.RatesLoaded());
    calculator.LeaveAmount(QStringLiteral("1000"));
    EXPECT_FALSE(calculator.Recalculate());
    EXPECT_TRUE(calculator.InterestText().isEmpty());
    EXPECT_TRUE(calculator.TotalText().isEmpty());

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Without rates there is no result, so no details file is written and the returned path is
    // empty.
    EXPECT_TRUE(calculator.WriteInterestDetails(folder.path()).isEmpty());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Interest Details.txt"))));
}

TEST_F(InterestCalculatorTest, OpeningWithTheRateTableSucceeds)
{
    TInterestCalculator calculator(Settings());
    EXPECT_TRUE(calculator.Open(Day("05/15/2024")));
    EXPECT_TRUE(calculator.RatesLoaded());
}

TEST_F(InterestCalculatorTest, InterestDetailsWriteTheTextFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TInterestCalculator calculator(Settings());
    calculator.Open(Day("05/15/2024"));
    calculator.LeaveDueDate(QStringLiteral("01/20/2023"));
    calculator.LeaveInterestDate(QStringLiteral("01/31/2023"));
    calculator.SetMethod(TInterestCalculator::Simple);
    calculator.LeaveAmount(QStringLiteral("1000"));

    const QString path = calculator.WriteInterestDetails(folder.path());
    EXPECT_EQ(path, folder.filePath(QStringLiteral("Interest Details.txt")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The header shows the dates with two-digit years, and lines end in CRLF; the 3.62 at the end
    // is the interest for the 11 days.
    EXPECT_TRUE(text.startsWith("DUE DATE: 01/20/23   TAX AMOUNT: 1,000.00   INTEREST DATE: 01/31/23\r\n"));
    EXPECT_TRUE(text.endsWith("Interest For Period =         3.62\r\n\r\n\r\n"));
    file.close();

    // Without a result the file is left as it was.
    calculator.LeaveInterestDate(QStringLiteral("no date"));
    // With an invalid interest date there is no result, so the call returns an empty path and the
    // earlier file is not rewritten.
    EXPECT_TRUE(calculator.WriteInterestDetails(folder.path()).isEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), text);
}

} // namespace
} // namespace lm
