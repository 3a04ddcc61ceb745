/*
 * Checks that ParseWholeNumber accepts only unsigned decimal digits, with optional blanks around
 * them and leading zeros allowed. It returns no value for empty text, signs, points, inner blanks,
 * digits of other scripts, or anything above 2147483647.
 */
#include "common/WholeNumber.h"

#include <gtest/gtest.h>

namespace lm {
namespace {

TEST(WholeNumberTest, OnlyDigitsWithBlanksAroundThemAreAWholeNumber)
{
    const struct
    {
        const char *text;
        std::optional<int> value;
    } cases[] = {
        {"0", 0},          {"42", 42},         {" 7\t", 7},         {"007", 7},
        {"2147483647", 2147483647},            {"2147483648", std::nullopt},
        {"", std::nullopt}, {"  ", std::nullopt}, {"+5", std::nullopt}, {"-5", std::nullopt},
        {"1.5", std::nullopt}, {"1 2", std::nullopt}, {"12a", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseWholeNumber(QString::fromLatin1(c.text)), c.value) << c.text;
    // Digits of other scripts are not digits of a box.
    EXPECT_EQ(ParseWholeNumber(QStringLiteral("\u0661\u0662")), std::nullopt);
}

} // namespace
} // namespace lm
