/*
 * Tests the tax functions against the tables that the engine test fixture compiles. ComputeTax
 * takes a measure to cents with ties going to the even cent. TaxRate gives the rate in force on a
 * date for the key's category. Bracket codes work from rows chosen by date and lower bound, and
 * under state "SC" the IIT code uses bracket midpoints in whole units. A bracket table name that
 * would lead out of the state folder is refused. Day turns mm/dd/yyyy text into the date value
 * these functions take, or -1 when the text does not parse.
 */
#include "common/Dates.h"
#include "findings/EngineTestSupport.h"
#include "findings/TaxComputation.h"
#include "shell/States.h"

#include <gtest/gtest.h>

namespace lm {
namespace {

double Day(const char *text)
{
    return ParseDateText(QString::fromLatin1(text)).value_or(-1);
}

using TaxComputationTest = test::EngineTest;

TEST_F(TaxComputationTest, TaxIsTakenToCentsTiesToEven)
{
    // Each measure lies exactly on a half cent, so only the tie rule decides it: 0.125 goes down
    // to 0.12 and 0.135 goes up to 0.14, the even cent both times, and the negatives mirror them.
    const struct
    {
        long double measure;
        long double tax;
    } cases[] = {{0.125L, 0.12L}, {0.135L, 0.14L}, {-0.125L, -0.12L}, {-0.135L, -0.14L}, {2.5L, 2.5L}, {0, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(ComputeTax("ST", "ONE  G", c.measure, Day("06/30/2022")), c.tax) << double(c.measure);
    EXPECT_EQ(ComputeTax("ST", "ST   G", 1234.50L, Day("01/31/2022")), 61.72L); // 61.725 held a little below
}

TEST_F(TaxComputationTest, TheRateInForceOnTheDateOfTheKeysCategory)
{
    const struct
    {
        const char *key;
        const char *date;
        long double rate;
    } cases[] = {
        {"ST   G", "02/28/2022", 0.05L}, {"ST   G", "03/01/2022", 0.06L}, {"ST   R", "03/31/2022", 0.07L},
        {"ST   R", "12/31/2014", 0},     {"st   g", "02/28/2022", 0.05L}, {"ST   X", "02/28/2022", 0},
        {"LATE G", "06/30/2022", 0},     {"LATE G", "07/01/2022", 0.04L}, {"ZZ   G", "06/30/2022", 0},
        {"01", "06/30/2022", 0.02L}, // no category: the last rate column
    };
    // Keys match whatever their case ("st   g" gives 0.05 like "ST   G"). An unknown category (X),
    // an unknown code (ZZ), a date before every row (2014) and a date before a code's first rate
    // (LATE before 07/01/2022) each give a rate of 0.
    for (const auto &c : cases)
        EXPECT_EQ(TaxRate("ST", c.key, Day(c.date)), c.rate) << c.key << " " << c.date;
    // With no rate in force yet, the tax on 1000 is 0 rather than an error.
    EXPECT_EQ(ComputeTax("ST", "LATE G", 1000, Day("06/30/2022")), 0);
    // TaxCodeRow gives 0 for a code that is not in the table and a positive row for a known one.
    EXPECT_EQ(TaxCodeRow("ST", "ZZ   G"), 0);
    EXPECT_GT(TaxCodeRow("ST", "ST   G"), 0);
}

TEST_F(TaxComputationTest, BracketsByDateAndLowerBound)
{
    const struct
    {
        long double measure;
        const char *date;
        long double tax;
    } cases[] = {
        {500, "06/30/2022", 5},           // 0.01 × 500
        {1500, "06/30/2022", 40},         // 10 + 0.02 × 1500
        {1000.125L, "06/30/2022", 30},    // 10 + 20.0025
        {-5, "06/30/2022", 0},            // below every lower bound
        {500, "01/01/2023", 250},         // the 2023 row
        {500, "12/31/2014", 0},           // before every row
    };
    // Each case first picks the row in force on the date and then the bracket by its lower bound;
    // 1000.125 gives 10 + 20.0025 = 30.0025, which rounds to 30.
    for (const auto &c : cases)
        EXPECT_EQ(ComputeTax("ST", "BRK  G", c.measure, Day(c.date)), c.tax) << double(c.measure) << " " << c.date;
    // A bracket code has no single rate, and TaxRate reports that as -1.
    EXPECT_EQ(TaxRate("ST", "BRK  G", Day("06/30/2022")), -1);
    EXPECT_TRUE(HasBracketTable("BRK  G"));
    // Outside the midpoint state, IIT is an ordinary bracket code.
    EXPECT_EQ(ComputeTax("ST", "IIT  G", 1234.56L, Day("06/30/2022")), 37.04L);
}

TEST_F(TaxComputationTest, IitBracketsAtTheMidpointInWholeUnits)
{
    // The state is switched for this test only; the same "IIT  G" key was an ordinary bracket code
    // under the default state in the previous test.
    ASSERT_TRUE(SetState(41));
    ASSERT_EQ(StateCode(StateIndex()), "SC");
    const struct
    {
        long double measure;
        long double tax;
    } cases[] = {
        {1234.56L, 37},     // midpoint 1225 × 0.03 = 36.75
        {7049.99L, 602},    // midpoint 7050: 250 + 352.50, to the even unit
        {3010, 211},        // midpoint 3025: 90 + 121
        {7000, 602},        // midpoint 7050
        {150000, 7750},     // not replaced: 250 + 7500
        {0, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ComputeTax("ST", "IIT  G", c.measure, Day("06/30/2022")), c.tax) << double(c.measure);
}

TEST_F(TaxComputationTest, ABracketTableIsABareNameOfTheStateFolder)
{
    // A table where "../x.Tab" would lead out of the state folder.
    Compile(test::EngineData("outside.Tab.txt"), QDir(m_stateFolder).filePath("../x.Tab"));
    ASSERT_TRUE(QFile::exists(HomePath("x.Tab")));
    // Both a "../" name and a backslash name must be refused, so neither gives a rate, a tax or a
    // bracket table even though x.Tab exists.
    for (const char *key : {"../x G", "a\\b  G"}) {
        EXPECT_EQ(TaxRate("ST", key, Day("06/30/2022")), -1) << key;
        EXPECT_EQ(ComputeTax("ST", key, 500, Day("06/30/2022")), 0) << key;
        EXPECT_FALSE(HasBracketTable(key)) << key;
    }
}

} // namespace
} // namespace lm
