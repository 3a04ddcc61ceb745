/*
 * Tests TSortKeys, which keeps a sort order as a string of column letters, A for column 1, with an
 * upper-case letter for an ascending key and a lower-case one for a descending key. The tests
 * check typed keys against a column count and convert between that stored form and the displayed
 * form, where a dash marks a descending key. They also cover the edits made by double, shift and
 * ctrl clicks on a column.
 */
#include "schedule/SortKeys.h"

#include <gtest/gtest.h>

using namespace lm;

namespace {

// Column numbers of the letters used below, A being column 1 and G column 7.
enum { A = 1, B = 2, C = 3, F = 6, G = 7 };

TEST(SortKeysTest, OnlyTheLettersOfExistingColumnsAreKeys)
{
    const struct
    {
        const char *keys;
        int colCount;
        bool valid;
    } cases[] = {
        {"aB", 2, true}, {" Ab ", 2, true}, {"C", 2, false}, {"c", 2, false}, {"A1", 2, false},
        {"", 2, false},  {"  ", 2, false},  {"A B", 2, false}, {"A-B", 2, false}, {"Zz", 26, true},
        {"ı", 26, false}, // dotless i: upper-cased it would pass for "I"
    };
    for (const auto &c : cases)
        EXPECT_EQ(TSortKeys::NameColumns(QString::fromUtf8(c.keys), c.colCount), c.valid) << c.keys;
    // KeyColumn gives the column a letter names in either case, or 0 when there is no such column:
    // B with one column gives 0.
    EXPECT_EQ(TSortKeys::KeyColumn(u'b', 2), 2);
    EXPECT_EQ(TSortKeys::KeyColumn(u'B', 1), 0);
}

TEST(SortKeysTest, DescendingKeysAreShownWithADashBeforeTheirLetter)
{
    const struct
    {
        const char *stored;
        const char *shown;
    } cases[] = {{"Ab", "A-B"}, {"", ""}, {"A", "A"}, {"b", "-B"}, {"aBc", "-AB-C"}};
    for (const auto &c : cases) {
        EXPECT_EQ(TSortKeys::ToDisplay(c.stored), c.shown) << c.stored;
        EXPECT_EQ(TSortKeys::FromDisplay(c.shown), c.stored) << c.shown;
    }
}

// FromDisplay passes characters other than letters and dashes through unchanged, so "a b" gives "A
// B" and rejecting them is left to NameColumns. A trailing dash is dropped and a repeated dash
// counts once, so "A--B" gives "Ab".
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

// The clicked column becomes the only key. Its direction flips only when it was already the sole
// key, so "AB" clicked on A gives "A", not "a".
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

// Every copy of the letter is removed and the letter is appended, reversed if it was present and
// ascending if new. A seventh key is not added to six.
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

// Columns 0, 27 and -1 have no letter, so each kind of click returns the keys unchanged.
TEST(SortKeysTest, ColumnsWithoutALetterLeaveTheKeysAlone)
{
    for (const int col : {0, 27, -1}) {
        EXPECT_EQ(TSortKeys::AfterDoubleClick("Ab", col), "Ab") << col;
        EXPECT_EQ(TSortKeys::AfterShiftClick("Ab", col), "Ab") << col;
        EXPECT_EQ(TSortKeys::AfterCtrlClick("Ab", col), "Ab") << col;
    }
}

} // namespace
