/*
 * Checks the money helpers on fixed inputs: parsing typed amounts with commas, dollar signs and CR
 * credits, the ±1E15 range test for a cell, half-even rounding to whole numbers and cents,
 * formatting that ignores the process locale, and round trips through the Windows-1252 code page.
 * Each table test pairs an input with its expected result and streams the input text into the
 * failure message, so a failing row can be found. The formatting test switches the process locale
 * and sets it back to "C" at its end, so later tests see the default again.
 */
#include "common/Money.h"
#include "common/Win1252.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace lm;

TEST(Money, ParseNumberReadsMoneyText)
{
    // CR before or after the digits makes a number negative. Text that is not one well-formed
    // number, such as a second point or a doubled CR, reads as 0. Exponent notation and a leading
    // point are accepted.
    const struct
    {
        const char *text;
        long double value;
    } cases[] = {
        {"1,234.50", 1234.5L}, {"$ 12", 12},   {"2CR", -2},      {"CR 1,000", -1000}, {"-3.25", -3.25L},
        {"abc", 0},            {"", 0},        {"1.2.3", 0},     {".5", 0.5L},        {"+7", 7},
        {"12CRCR", 0},         {"1e3", 1000},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

// A cell takes numbers within ±1E15: a full column of them still totals finitely.
TEST(Money, NumbersBeyondWhatACellTakesAreOutOfRange)
{
    // 1e15 and -1,000,000,000,000,000 lie exactly on the bounds and are accepted. A tiny value
    // like 1e-99999 is in range, and an expression such as 1e20*0 is not reported as out of range.
    const struct
    {
        const char *text;
        bool outOfRange;
    } cases[] = {
        {"1e15", false},         {"-1,000,000,000,000,000", false}, {"$999,999,999,999,999.99", false},
        {"1.1e4932", true},      {"1e99999", true},                 {"-2e15", true},
        {"1000000000000001", true}, {"CR 2,000,000,000,000,000", true}, {"1e-99999", false},
        {"12.50", false},        {"abc", false},                    {"", false},
        {"1e20*0", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsNumberOutOfRange(QString::fromLatin1(c.text)), c.outOfRange) << c.text;
}

TEST(Money, RoundsToCentsTiesToEven)
{
    EXPECT_EQ(RoundHalfEven(2.5L), 2);
    EXPECT_EQ(RoundHalfEven(3.5L), 4);
    EXPECT_EQ(RoundHalfEven(-2.5L), -2);
    EXPECT_EQ(RoundHalfEven(-2.6L), -3);
    // 0.125 becomes 12.5 cents and ties down to the even 12; 0.375 becomes 37.5 and ties up to 38.
    EXPECT_EQ(RoundToCents(0.125L), 0.12L);
    EXPECT_EQ(RoundToCents(0.375L), 0.38L);
    // -1.005 has no exact binary value, so the expected result is computed the same way instead of
    // being written as a literal.
    EXPECT_EQ(RoundToCents(-1.005L), RoundHalfEven(-1.005L * 100) / 100);
    // 19.999 scales to 1999.9 cents, which rounds to 2000, that is 20.
    EXPECT_EQ(RoundToCents(19.999L), 20);
}

TEST(Money, FormatsWithoutTheProcessLocale)
{
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // a comma decimal point must not leak in
    EXPECT_EQ(FormatFixed(1234.5L, 10, 2), "   1234.50");
    // A value that rounds to zero prints without a minus sign.
    EXPECT_EQ(FormatFixed(-0.001L, 0, 2), "0.00");
    EXPECT_EQ(FormatThousands(-1234567.891L, 0, 2), "-1,234,567.89");
    // 999.5 at no decimals ties to the even 1000, gains a separator and is padded on the left to
    // eight characters.
    EXPECT_EQ(FormatThousands(999.5L, 8, 0), "   1,000");
    EXPECT_EQ(FormatThousands(12, 0, 0), "12");
    // Large values print every integer digit instead of switching to exponent form.
    EXPECT_EQ(FormatFixed(1e30L, 0, 2), "1000000000000000000000000000000.00");
    EXPECT_EQ(FormatThousands(-1.5e18L, 0, 0), "-1,500,000,000,000,000,000");
    EXPECT_EQ(FormatFixed(123456789012345678.0L, 0, 1), "123456789012345678.0");
    EXPECT_EQ(FormatCreditAmount(-1234.5L), "CR 1,234.50");
    // A credit that rounds to zero loses the CR prefix.
    EXPECT_EQ(FormatCreditAmount(-0.004L), "0.00");
    // 1234567.125 ties to the even cent, .12.
    EXPECT_EQ(FormatCreditAmount(1234567.125L), "1,234,567.12");
    EXPECT_EQ(FormatGeneral(200), "200");
    EXPECT_EQ(FormatGeneral(0.125L), "0.125");
    // Small values stay plain, but large ones are written with an upper-case E.
    EXPECT_EQ(FormatGeneral(1e20L), "1E20");
    long double value = 0;
    EXPECT_TRUE(ReadDecimal("12.75", value));
    EXPECT_EQ(value, 12.75L);
    // Only a point is read as the decimal mark, even while the process locale uses a comma.
    EXPECT_FALSE(ReadDecimal("12,75", value));
    std::setlocale(LC_ALL, "C");
}

TEST(Win1252, RoundTripsTheHighCharacters)
{
    const QByteArray bytes("\x80\x85\x93\x94\x9f\xe9\xff", 7);
    const QString text = FromWin1252(bytes);
    EXPECT_EQ(text, QString::fromUtf8("€…“”Ÿéÿ"));
    EXPECT_EQ(ToWin1252(text), bytes);
    // A character that has no Windows-1252 byte becomes a question mark.
    EXPECT_EQ(ToWin1252(QString::fromUtf8("a\u4e2dz")), QByteArray("a?z"));
}
