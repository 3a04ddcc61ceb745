/*
 * Tests TSortKeys, which keeps sort keys as a string of column letters where upper case sorts
 * ascending and lower case descending, and turns that string into the dashed text shown to the
 * user and back. It also turns double, shift and ctrl clicks on a column into a new key string.
 * Each test runs a table of cases and prints the input with any failure so the failing case can be
 * seen.
 */
#include "editor/SortKeys.h"

#include <gtest/gtest.h>

using namespace lm;

namespace {

// Column numbers named after the letter that stands for them in a key string; F and G are the
// sixth and seventh columns, used to test the limit on the number of keys.
enum { A = 1, B = 2, C = 3, F = 6, G = 7 };

TEST(SortKeysTest, DescendingKeysAreShownWithADashBeforeTheirLetter)
{
    const struct
    {
        const char *stored;
        const char *shown;
    } cases[] = {{"Ab", "A-B"}, {"", ""}, {"A", "A"}, {"b", "-B"}, {"aBc", "-AB-C"}};
    for (const auto &c : cases) {
        EXPECT_EQ(TSortKeys::ToDisplay(c.stored), c.shown) << c.stored;
        // The reverse check proves the two conversions round-trip for every stored form, including
        // the empty string.
        EXPECT_EQ(TSortKeys::FromDisplay(c.shown), c.stored) << c.shown;
    }
}

// A dash only marks the next letter, so "A-" and "-" lose the dash, and "A--B" gives "Ab" just as
// "A-B" does; spaces inside ("a b") and digits ("A1") are kept and only upper-cased.
TEST(SortKeysTest, TypedKeysAreTrimmedUpperCasedAndDashesMakeTheNextKeyDescending)
{
    const struct
    {
        const char *typed;
        const char *keys;
    } cases[] = {
        {"B-A", "Ba"},  {"b-a", "Ba"},   {"  a-b  ", "Ab"}, {"A-", "A"},    {"-", ""},
        {"A--B", "Ab"}, {"-a-b-c", "abc"}, {"", ""},       {"a b", "A B"}, {"A1", "A1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TSortKeys::FromDisplay(c.typed), c.keys) << c.typed;
}

// Only a column that is the sole key and ascending is reversed ("A" gives "a"); in every other
// case the column becomes the only key, ascending ("AB" clicked on A gives "A", "b" gives "B").
TEST(SortKeysTest, ADoubleClickSortsByTheColumnAloneAndTurnsItsAscendingSortAround)
{
    const struct
    {
        const char *keys;
        int col;
        const char *after;
    } cases[] = {
        {"", A, "A"}, {"A", A, "a"}, {"a", A, "A"}, {"AB", A, "A"}, {"B", A, "A"}, {"Ab", B, "B"}, {"b", B, "B"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TSortKeys::AfterDoubleClick(c.keys, c.col), c.after) << c.keys << " " << c.col;
}

// Every copy of the column's letter is removed and one is appended with the reversed direction, so
// "BA" clicked on B gives "Ab"; a new column is added only while there are fewer than six keys.
TEST(SortKeysTest, AShiftClickMovesTheColumnToTheEndWithItsDirectionReversed)
{
    const struct
    {
        const char *keys;
        int col;
        const char *after;
    } cases[] = {
        {"", B, "B"},              // a new key sorts ascending
        {"B", B, "b"},             // clicked again: descending
        {"b", B, "B"},             // and ascending again
        {"BA", B, "Ab"},           // moved to the end
        {"Ab", B, "AB"},
        {"bAb", B, "AB"},          // every copy of the letter goes
        {"ABCDE", F, "ABCDEF"},    // the sixth key
        {"ABCDEF", G, "ABCDEF"},   // a seventh is not added
        {"ABCDEF", C, "ABDEFc"},   // one of six moves
        {"ABCDEf", F, "ABCDEF"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TSortKeys::AfterShiftClick(c.keys, c.col), c.after) << c.keys << " " << c.col;
}

// Removes every occurrence of the column's letter in either case and leaves the order of the other
// keys; a column that is not a key leaves the string as it was.
TEST(SortKeysTest, ACtrlClickTakesTheColumnOut)
{
    const struct
    {
        const char *keys;
        int col;
        const char *after;
    } cases[] = {{"AbC", B, "AC"}, {"AbC", A, "bC"}, {"A", A, ""}, {"B", A, "B"}, {"", A, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(TSortKeys::AfterCtrlClick(c.keys, c.col), c.after) << c.keys << " " << c.col;
}

TEST(SortKeysTest, ColumnsWithoutALetterLeaveTheKeysAlone)
{
    // 0, -1 and 27 have no letter, so none of the three click kinds changes the keys.
    for (const int col : {0, 27, -1}) {
        EXPECT_EQ(TSortKeys::AfterDoubleClick("Ab", col), "Ab") << col;
        EXPECT_EQ(TSortKeys::AfterShiftClick("Ab", col), "Ab") << col;
        EXPECT_EQ(TSortKeys::AfterCtrlClick("Ab", col), "Ab") << col;
    }
}

} // namespace
