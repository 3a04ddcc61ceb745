/*
 * Tests the column-fitting helpers, all working in inches. TabWidthInches turns a display width
 * and a font size into a column width. PlanPasses splits columns into page-wide passes that each
 * repeat the first column. SplitHeading and FitText shorten heading text through a measuring
 * function. Measure gives ten characters per inch, so a width of 1.2 holds 12 characters.
 */
#include "ColumnFit.h"

#include <gtest/gtest.h>

using namespace lm;

namespace {

// Ten characters per inch.
double Measure(const QString &text)
{
    return text.size() / 10.0;
}

std::vector<int> ColumnsOf(const std::vector<TPrintColumn> &pass)
{
    std::vector<int> columns;
    for (const TPrintColumn &column : pass)
        columns.push_back(column.Column);
    return columns;
}

std::vector<TPrintColumn> Columns(const std::vector<double> &widths)
{
    std::vector<TPrintColumn> columns;
    for (size_t i = 0; i < widths.size(); ++i)
        columns.push_back({int(i) + 1, widths[i], 0, false});
    return columns;
}

TEST(ColumnFitTest, TabWidthScalesTheDisplayWidthToTheFont)
{
    // Both cases agree with width times size over 768 plus 0.13; a size of zero or less leaves
    // only the 0.13.
    EXPECT_DOUBLE_EQ(TabWidthInches(10, 96), 10.0 / 8 + 0.13);
    EXPECT_DOUBLE_EQ(TabWidthInches(8, 48), 0.5 + 0.13);
    EXPECT_DOUBLE_EQ(TabWidthInches(10, 0), 0.13);
    EXPECT_DOUBLE_EQ(TabWidthInches(10, -5), 0.13);
}

TEST(ColumnFitTest, ColumnsThatFitArePrintedInOnePass)
{
    const auto passes = PlanPasses(Columns({2, 3, 3}), 8);
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(ColumnsOf(passes[0]), (std::vector<int>{1, 2, 3}));
}

TEST(ColumnFitTest, TheRestIsPrintedAgainBesideTheFirstColumn)
{
    // Traced: 2+3+2 is 7, and adding 1 would pass 7.5. The second pass starts from column 1's 2
    // inches and takes 1 and 4 to reach 7, leaving the 3 for a third pass.
    const auto passes = PlanPasses(Columns({2, 3, 2, 1, 4, 3}), 7.5);
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(ColumnsOf(passes[0]), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ColumnsOf(passes[1]), (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(ColumnsOf(passes[2]), (std::vector<int>{1, 6}));
}

TEST(ColumnFitTest, TheFirstColumnThatDoesNotFitEndsThePage)
{
    // The third column would fit after the first, but the second ends the page.
    const auto passes = PlanPasses(Columns({2, 5, 1}), 6);
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(ColumnsOf(passes[0]), std::vector<int>{1});
    // The second does not fit beside the first: it starts the pass alone.
    EXPECT_EQ(ColumnsOf(passes[1]), (std::vector<int>{2, 3}));
}

TEST(ColumnFitTest, AColumnWiderThanThePageGetsThePageWidth)
{
    const auto passes = PlanPasses(Columns({12, 2}), 8);
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(ColumnsOf(passes[0]), std::vector<int>{1});
    // The 12-inch column is cut to the page's 8 inches, and column 2 does not fit beside it.
    EXPECT_DOUBLE_EQ(passes[0][0].Width, 8);
    EXPECT_EQ(ColumnsOf(passes[1]), std::vector<int>{2});
}

TEST(ColumnFitTest, AColumnThatDoesNotFitBesideTheFirstIsPrintedAlone)
{
    // Traced: 3+4 fills pass one. 3+7 and 3+9 both exceed 8, so columns 3 and 4 each print alone,
    // and the 9 is cut to 8.
    const auto passes = PlanPasses(Columns({3, 4, 7, 9}), 8);
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(ColumnsOf(passes[1]), std::vector<int>{3});
    EXPECT_EQ(ColumnsOf(passes[2]), std::vector<int>{4});
    EXPECT_DOUBLE_EQ(passes[2][0].Width, 8);
    // No columns give no passes at all.
    EXPECT_TRUE(PlanPasses({}, 8).empty());
}

TEST(ColumnFitTest, AHeadingIsSplitAtTheLastBlankThatFits)
{
    struct Case
    {
        QString heading;
        double width;
        QStringList lines;
    };
    // At ten characters per inch, "Gross Sales" (11 characters) fits 1.2 but not 1.0, and
    // "Deductions" has no blank, so it is cut at 6 characters. With 3 as the line limit, the third
    // line takes the rest even beyond the width. "Taxable" fits 0.7 exactly.
    const Case cases[] = {
        {"Gross Sales", 2.0, {"Gross Sales"}},
        {"Gross Sales Amount", 1.2, {"Gross Sales", "Amount"}},
        {"Gross Sales Amount", 1.0, {"Gross", "Sales", "Amount"}},
        {"Deductions", 0.6, {"Deduct", "ions"}},
        {"One Two Three Four", 0.5, {"One", "Two", "Three Four"}},
        {"Taxable Amount", 0.7, {"Taxable", "Amount"}},
        {"", 1.0, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitHeading(c.heading, c.width, 3, Measure), c.lines) << c.heading.toStdString();
}

TEST(ColumnFitTest, FitTextKeepsTheLongestStartThatFits)
{
    // 0.4 inch holds four characters; a shorter text is kept whole and a zero width keeps nothing.
    EXPECT_EQ(FitText("abcdef", 0.4, Measure), "abcd");
    EXPECT_EQ(FitText("abc", 0.4, Measure), "abc");
    EXPECT_EQ(FitText("abc", 0, Measure), "");
}

} // namespace
