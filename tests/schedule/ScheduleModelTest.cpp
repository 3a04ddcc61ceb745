/*
 * Checks TSchedule's in-memory model: column layout and limits, how typed text becomes stored
 * numbers, dates and check marks, display fitting, totals, sorting and searching, tax-related
 * column significance, copying rows between schedules and the subtotal walk. Each test builds its
 * own small schedule with InsertColumnOfType or the MakeSales helper, fills rows through the
 * AppendCells support helper and reads results back through GetCellText, GetRawNumber,
 * GetCellValue and the related getters. The subtotal tests call BeginSubtotals first, then
 * NextSubtotalRow repeatedly, with RollUpSubtotalLevel and SubtotalText between the calls.
 */
#include "common/Dates.h"
#include "common/Money.h"
#include "schedule/Schedule.h"
#include "support/QtPrinting.h"
#include "support/RecordingMessages.h"
#include "support/ScheduleRows.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lm;

namespace {

// A: Name (text 10), B: Date, C: Amount (numeric 10.2), D: Exempt (check box)
void MakeSales(TSchedule &s)
{
    // Columns go in at positions 1 to 4 in order, so their letters A to D match the comment above.
    s.InsertColumnOfType(1, ctText, "Name", 10);
    s.InsertColumnOfType(2, ctDate, "Date", 10);
    s.InsertColumnOfType(3, ctNumeric, "Amount", 10);
    s.InsertColumnOfType(4, ctCheckBox, "Exempt", 1);
}


} // namespace

TEST(ScheduleModel, NewScheduleIsEmpty)
{
    TSchedule s;
    EXPECT_EQ(s.ColCount(), 0);
    EXPECT_EQ(s.RowCount(), 0);
    // A new schedule's display order is the identity for all 26 positions.
    for (int p = 1; p <= 26; ++p)
        EXPECT_EQ(s.DisplayOrder(p), p);
    // A column that does not exist reads as ctNone with empty text rather than failing.
    EXPECT_EQ(s.ColumnType(1), ctNone);
    EXPECT_EQ(s.GetCellText(1, 1), "");
}

TEST(ScheduleModel, TextCellBytesAreTheStoredTextOfTextCellsOnly)
{
    TSchedule s;
    MakeSales(s);
    int row = 0;
    ASSERT_TRUE(s.AppendRow(row));
    s.SetCellText(1, row, QString::fromUtf8("  Caf\u00e9  "));
    s.SetCellText(3, row, "12.50");
    EXPECT_EQ(s.TextCellBytes(1, row), QByteArrayView("  Caf\xe9")) << "Windows-1252, trailing blanks dropped as GetCellText does";
    // The result is empty for a numeric cell, for a row past the last one and for a column that
    // does not exist.
    EXPECT_TRUE(s.TextCellBytes(3, row).isEmpty());
    EXPECT_TRUE(s.TextCellBytes(1, row + 1).isEmpty());
    EXPECT_TRUE(s.TextCellBytes(9, row).isEmpty());
}

TEST(ScheduleModel, ColumnLimitIs25ForAdding)
{
    TSchedule s;
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(s.InsertColumnOfType(i + 1, ctNumeric, QString("N%1").arg(i), 8));
    // With 25 columns present a 26th is refused, and the count stays at 25.
    EXPECT_FALSE(s.InsertColumnOfType(1, ctText, "More", 5));
    EXPECT_EQ(s.ColCount(), 25);
    TColumnDef def = s.ColumnDef(1);
    def.DataType = ctText; // a retype rebuilds the column, which needs a free slot
    s.SetColumnDef(1, def);
    EXPECT_EQ(s.ColumnType(1), ctNumeric);
}

TEST(ScheduleModel, NumericEntryRules)
{
    const struct
    {
        const char *typed;
        long double stored;
        const char *note;
    } cases[] = {
        {"(1,234.50)", -1234.5L, ""},
        {"100*1.05", 100 * 1.05L, "Amount=100*1.05"},
        {"12%", 0.12L, ""},
        {"2CR", -2, ""},
        {"$1,000", 1000, ""},
        {"-7.5", -7.5L, ""},
        {"5/0", kBlankNumber, "Amount=5/0"},
        {"abc", 0, ""},
        {"10+", 10, "Amount=10+"},
        {"-12%", -0.12L, ""},
        {"(12%)", -0.12L, ""},
        {"-5", -5, ""},
    };
    for (const auto &c : cases) {
        // A fresh schedule for each case keeps an earlier case's note from showing up in a later
        // one.
        TSchedule s;
        MakeSales(s);
        // An empty cell list appends an empty row and returns its number.
        const int row = lm::test::AppendCells(s, {});
        s.SetCellText(3, row, c.typed);
        EXPECT_EQ(s.GetRawNumber(3, row), c.stored) << c.typed;
        EXPECT_EQ(s.GetNote(row), c.note) << c.typed;
    }
}

TEST(ScheduleModel, PercentColumnAndBlankEntry)
{
    TSchedule s;
    MakeSales(s);
    TColumnDef def = s.ColumnDef(3);
    def.Percent = true;
    s.SetColumnDef(3, def);
    const int row = lm::test::AppendCells(s, {"", "", "7.5"});
    // In a percent column the typed 7.5 is stored as 0.075 and shown with two decimals and a %
    // sign.
    EXPECT_EQ(s.GetCellValue(3, row), 0.075L);
    EXPECT_EQ(s.GetCellText(3, row), "7.50%");
    s.SetCellText(3, row, "");
    // Clearing a numeric cell stores kBlankNumber rather than 0, and the cell then shows nothing.
    EXPECT_EQ(s.GetRawNumber(3, row), kBlankNumber);
    EXPECT_EQ(s.GetCellText(3, row), "");
}

TEST(ScheduleModel, CheckBoxEntry)
{
    TSchedule s;
    MakeSales(s);
    const int row = lm::test::AppendCells(s, {});
    for (const char *on : {"x", "X", "1", "t", "Y"}) {
        // Each entry follows a clear, so every case starts unchecked; only single characters from
        // this set check the box.
        s.SetCellText(4, row, "");
        s.SetCellText(4, row, on);
        EXPECT_TRUE(s.GetChecked(4, row)) << on;
    }
    for (const char *off : {"yes", "TRUE", "0", "", "XX"}) {
        // Each entry follows a check, so every case has to clear it; multi-character text, "0" and
        // empty text all uncheck.
        s.SetCellText(4, row, "x");
        s.SetCellText(4, row, off);
        EXPECT_FALSE(s.GetChecked(4, row)) << off;
    }
    // An unchecked cell's text is a single blank.
    EXPECT_EQ(s.GetCellText(4, row), " ");
}

TEST(ScheduleModel, DateEntryKeepsTheCellOnBadText)
{
    TSchedule s;
    MakeSales(s);
    // "05-JAN-07" is accepted and shown as 01/05/2007.
    const int row = lm::test::AppendCells(s, {"", "05-JAN-07"});
    EXPECT_EQ(s.GetCellText(2, row), "01/05/2007");
    // Month 13 cannot be parsed, so the earlier date stays in the cell.
    s.SetCellText(2, row, "13/45/2007");
    EXPECT_EQ(s.GetCellText(2, row), "01/05/2007");
    s.SetCellText(2, row, "");
    EXPECT_EQ(s.GetCellText(2, row), "");
    // A cleared date's value is the negative of kFileDateOffset, not zero.
    EXPECT_EQ(s.GetCellValue(2, row), -kFileDateOffset);
}

TEST(ScheduleModel, TextIsCutAndWideNumbersShowHashes)
{
    TSchedule s;
    s.InsertColumnOfType(1, ctText, "Code", 3);
    s.InsertColumnEx(2, ctNumeric, "N", 6, 2, "", true, true, jRight);
    const int row = lm::test::AppendCells(s, {"ABCDEF", "123456"});
    EXPECT_EQ(s.GetCellText(1, row), "ABC");
    // 123456 with two decimals needs 9 characters, more than the width of 6, so the cell shows
    // hashes while keeping its value.
    EXPECT_EQ(s.GetCellText(2, row), "######");
    EXPECT_EQ(s.GetCellValue(2, row), 123456);
    s.SetCellText(2, row, "12.5");
    EXPECT_EQ(s.GetCellText(2, row), "12.50");
    // The display text is right-justified to the width of 6: "12.50" gains one leading blank.
    EXPECT_EQ(s.GetCellDisplayText(2, row), " 12.50");
    EXPECT_EQ(s.GetCellDisplayText(1, row), "ABC");
}

TEST(ScheduleModel, DisplayTextIsFittedToWidthByJustification)
{
    const struct
    {
        int justification;
        const char *typed;
        const char *shown;
    } cases[] = {
        // Text column of width 6: padded.
        {jLeft, "ab", "ab    "},
        {jRight, "ab", "    ab"},
        {jCenter, "ab", "  ab  "},
        {jCenter, "abc", " abc  "}, // the odd blank goes to the right
        // Date column of width 8 showing 10 characters: cut.
        {jLeft, "01/05/2007", "01/05/20"},
        {jRight, "01/05/2007", "/05/2007"},
        {jCenter, "01/05/2007", "01/05/20"}, // cut like a left-justified text
    };
    for (const auto &c : cases) {
        TSchedule s;
        s.InsertColumnEx(1, ctText, "T", 6, 0, "", false, false, c.justification);
        s.InsertColumnEx(2, ctDate, "D", 8, 0, "mm/dd/yyyy", false, false, c.justification);
        // Any typed text with a slash goes to the date column, everything else to the text column.
        const int col = QString(c.typed).contains(u'/') ? 2 : 1;
        const int row = lm::test::AppendCells(s, {});
        s.SetCellText(col, row, c.typed);
        EXPECT_EQ(s.GetCellDisplayText(col, row), c.shown) << c.justification << " " << c.typed;
    }
}

TEST(ScheduleModel, AutoIncrementNumbersNewRows)
{
    TSchedule s;
    s.InsertColumnOfType(1, ctText, "Name", 5);
    // The sequence column goes in at position 1, so Name moves to column 2.
    s.InsertSequenceColumn(1);
    for (int i = 0; i < 3; ++i)
        lm::test::AppendCells(s, {});
    EXPECT_EQ(s.GetCellText(1, 1), "1");
    EXPECT_EQ(s.GetCellText(1, 3), "3");
    s.InsertRow(2);
    EXPECT_EQ(s.GetCellText(1, 2), "2");
    // The new row 2 takes number 2, and the old row 2, now row 3, keeps its 2.
    EXPECT_EQ(s.GetCellText(1, 3), "2"); // rows below are not renumbered
    s.FillCells(1, 1, "10", 4);
    // Filling rows 1 to 4 from "10" counts up one per row: 10, 11, 12, 13.
    EXPECT_EQ(s.GetCellText(1, 4), "13");
}

TEST(ScheduleModel, TotalsFollowRedlinesAndEdits)
{
    TSchedule s;
    MakeSales(s);
    lm::test::AppendCells(s, {"a", "", "10", "x"});
    lm::test::AppendCells(s, {"b", "", "20.25", ""});
    lm::test::AppendCells(s, {"c", "", "5/0", "x"});
    // 10 + 20.25 = 30.25: the "5/0" cell holds the blank number and is left out, while the
    // check-box total counts the two checked rows.
    EXPECT_EQ(s.ColumnTotal(3), 30.25L);
    EXPECT_EQ(s.ColumnTotal(4), 2);
    s.ToggleRedline(1);
    // Redlining row 1 removes its 10 and its check from the totals.
    EXPECT_EQ(s.ColumnTotal(3), 20.25L);
    EXPECT_EQ(s.ColumnTotal(4), 1);
    s.SetCellText(3, 1, "99"); // a redlined row's change does not count
    EXPECT_EQ(s.ColumnTotal(3), 20.25L);
    s.ToggleRedline(1);
    // Clearing the redline adds the row's new 99: 99 + 20.25 = 119.25.
    EXPECT_EQ(s.ColumnTotal(3), 119.25L);
    s.DeleteRows(2, 2);
    EXPECT_EQ(s.ColumnTotal(3), 99);
    const long double kept = s.ColumnTotal(3);
    // A full recalculation must agree with the running totals kept through the edits.
    s.RecalcTotals();
    EXPECT_EQ(s.ColumnTotal(3), kept);
    EXPECT_EQ(s.TotalText(3).trimmed(), "99.00");
    EXPECT_EQ(s.TotalText(1), "");
    // An infinite value reads like not-a-number: empty and 0, so the total stays a number.
    s.SetCellValue(3, 1, HUGE_VALL);
    EXPECT_EQ(s.GetCellText(3, 1), "");
    EXPECT_EQ(s.GetCellValue(3, 1), 0);
    s.SetCellValue(3, 1, 4);
    // With row 2 deleted, only rows 1 and 2 remain and the "5/0" row adds nothing, so the total is
    // the 4 just set.
    EXPECT_EQ(s.ColumnTotal(3), 4);
}

TEST(ScheduleModel, RowCountLimitWarns)
{
    test::RecordingMessages messages;
    TSchedule s;
    s.InsertColumnOfType(1, ctCheckBox, "X", 1);
    for (int i = 0; i < TSchedule::kMaxRows; ++i)
        ASSERT_TRUE(s.InsertRow(s.RowCount() + 1));
    // Once kMaxRows (200000) rows exist, another insert fails and warns.
    EXPECT_FALSE(s.InsertRow(1));
    EXPECT_EQ(messages.warnings, QStringList{"The maximum number of rows per schedule (200000) has been reached."});
}

TEST(ScheduleModel, SignificanceIsUniqueWhereRequired)
{
    TSchedule s;
    MakeSales(s);
    s.SetSignificance(2, csTransactionDate);
    // Transaction Date may belong to one column only, so giving it to column 1 takes it from
    // column 2.
    s.SetSignificance(1, csTransactionDate);
    EXPECT_EQ(s.Significance(2), csNone);
    s.SetSignificance(1, csTaxCode);
    s.SetSignificance(2, csTaxCode);
    // Tax Code may be shared, so both columns keep it; ColumnBySignificance gives column 2 here.
    EXPECT_EQ(s.Significance(1), csTaxCode);
    EXPECT_EQ(s.ColumnBySignificance(csTaxCode), 2);
}

TEST(ScheduleModel, RetypingKeepsTextAndOtherFormulas)
{
    TSchedule s;
    MakeSales(s);
    s.InsertColumnOfType(5, ctNumeric, "Tax", 10);
    s.SetColumnFormula(5, "C*0.06");
    lm::test::AppendCells(s, {"01/02/2003", "", "100"});
    TColumnDef def = s.ColumnDef(1);
    def.DataType = ctDate;
    def.Width = 10;
    def.DateFormat = "mm/dd/yyyy";
    // Retyping column 1 to a date keeps its heading and turns the stored text "01/02/2003" into a
    // date that shows the same.
    s.SetColumnDef(1, def);
    EXPECT_EQ(s.ColumnType(1), ctDate);
    EXPECT_EQ(s.ColumnHeading(1), "Name");
    EXPECT_EQ(s.GetCellText(1, 1), "01/02/2003");
    EXPECT_EQ(s.GetColumnFormula(5), "C*0.06");
    EXPECT_EQ(s.GetCellText(3, 1), "100.00");
    // The rebuilt column gets the formula of the definition as given.
    def = s.ColumnDef(1);
    def.DataType = ctNumeric;
    def.SetFormula("A+C");
    s.SetColumnDef(1, def);
    EXPECT_EQ(s.ColumnType(1), ctNumeric);
    EXPECT_EQ(s.GetColumnFormula(1), "A+C");
    EXPECT_EQ(s.GetColumnFormula(5), "C*0.06");
}

TEST(ScheduleModel, SortByKeys)
{
    TSchedule s;
    s.InsertColumnOfType(1, ctText, "Key", 5);
    s.InsertColumnOfType(2, ctNumeric, "N", 8);
    s.InsertColumnOfType(3, ctText, "Tag", 5);
    const QStringList rows[] = {{"b", "2", "1"}, {"A", "1", "2"}, {"a", "3", "3"}, {"B", "", "4"}, {" a", "1", "5"}};
    for (const QStringList &r : rows)
        lm::test::AppendCells(s, r);
    // "A1" has a character that is not a letter, "AD" names a column this three-column schedule
    // lacks, and an empty key list is refused.
    EXPECT_FALSE(s.Sort("A1"));
    EXPECT_FALSE(s.Sort("AD"));
    EXPECT_FALSE(s.Sort(""));
    EXPECT_EQ(s.GetCellText(3, 1), "1"); // nothing sorted
    // Lower-case a sorts column A descending and upper-case B sorts column B ascending; letters
    // compare without regard to case, and " a" counts as equal to "a".
    ASSERT_TRUE(s.Sort("aB"));
    EXPECT_EQ(s.SortKeys(), "aB");
    EXPECT_TRUE(s.Sorted());
    QStringList order;
    for (int r = 1; r <= s.RowCount(); ++r)
        order << s.GetCellText(3, r);
    // b/B descending first (blank number lowest), then the a's by N ascending, equal keys stable.
    EXPECT_EQ(order, (QStringList{"4", "1", "2", "5", "3"}));
    s.SetCellText(2, 1, "7");
    // Editing a cell after sorting clears the Sorted flag.
    EXPECT_FALSE(s.Sorted());
}

TEST(ScheduleModel, SortKeysAreAsciiLetters)
{
    TSchedule s;
    for (int col = 1; col <= 9; ++col)
        s.InsertColumnOfType(col, ctText, QString(QChar(u'A' + col - 1)), 3);
    lm::test::AppendCells(s, {"", "", "", "", "", "", "", "", "2"});
    lm::test::AppendCells(s, {"", "", "", "", "", "", "", "", "1"});
    // A dotless i upper-cases to I but names no column.
    EXPECT_FALSE(s.Sort(QString::fromUtf8("\u0131")));
    EXPECT_EQ(s.SortKeys(), "");
    EXPECT_EQ(s.GetCellText(9, 1), "2");
    EXPECT_TRUE(s.Sort(" I "));
    EXPECT_EQ(s.SortKeys(), "I");
    EXPECT_EQ(s.GetCellText(9, 1), "1");
}

TEST(ScheduleModel, BinarySearchAndLastEqual)
{
    TSchedule s;
    s.InsertColumnOfType(1, ctText, "Code", 5);
    s.InsertColumnOfType(2, ctDate, "Effective", 10);
    s.InsertColumnOfType(3, ctNumeric, "Rate", 8);
    // The rows are in order on the code column without regard to case, as BinarySearch and the
    // FindLastEqual calls need.
    const QStringList rows[] = {{"AA", "01/01/2000", "1"}, {"bb", "01/01/2000", "2"}, {"BB", "07/01/2005", "3"},
                                {"BB", "07/01/2005", "4"}, {"cc", "01/01/2001", "5"}};
    for (const QStringList &r : rows)
        lm::test::AppendCells(s, r);
    int row = 0;
    EXPECT_TRUE(s.FindLastEqual(1, "bb", row));
    // "bb" matches bb, BB and BB without regard to case, and the last of them is row 4.
    EXPECT_EQ(row, 4);
    EXPECT_FALSE(s.BinarySearch(1, "BA", row));
    EXPECT_FALSE(s.BinarySearch(3, "1", row));
    // A search on the numeric column fails and leaves the row at 0.
    EXPECT_EQ(row, 0);
    // The date key is given as yyyymmdd text.
    EXPECT_TRUE(s.FindLastEqualMulti({1, 2}, {"BB", "20050701"}, row));
    EXPECT_EQ(row, 4);
    EXPECT_FALSE(s.FindLastEqualMulti({1, 2}, {"BB", "20050702"}, row));
    // The lookup returns the rate column's formatted text for the matching code.
    EXPECT_EQ(s.LookupValue("CC", 1, 3), "5.00");
    // Both the key and the headings match without regard to case.
    EXPECT_EQ(s.LookupByHeadings("aa", "code", "RATE"), "1.00");
    // "B" is only a prefix of the codes, so the lookup finds nothing; FindPrefix below does match
    // it, at row 2, the first "bb".
    EXPECT_EQ(s.LookupValue("B", 1, 3), "");
    EXPECT_TRUE(s.FindPrefix("b", 1, row, 0));
    EXPECT_EQ(row, 2);
}

TEST(ScheduleModel, ValidateForTax)
{
    TSchedule s;
    QString message;
    s.InsertColumnOfType(1, ctText, "When", 10);
    s.InsertColumnOfType(2, ctNumeric, "Amount", 10);
    // The checks run in a fixed order: date column present, measure column present, date column of
    // date type; each failure reports the first problem.
    EXPECT_FALSE(s.ValidateForTax(message));
    EXPECT_EQ(message, "Schedule does not contain a transaction date column.");
    s.SetSignificance(1, csTransactionDate);
    EXPECT_FALSE(s.ValidateForTax(message));
    EXPECT_EQ(message, "Schedule does not have a tax measure column.");
    s.SetSignificance(2, csTaxMeasure);
    EXPECT_FALSE(s.ValidateForTax(message));
    EXPECT_EQ(message, "Transaction date column is not a DATE type.");
    s.InsertColumnOfType(3, ctDate, "Date", 10);
    TColumnDef def = s.ColumnDef(3);
    def.Significance = csTransactionDate;
    s.SetColumnDef(3, def); // takes the significance from column A
    EXPECT_TRUE(s.ValidateForTax(message));
    EXPECT_EQ(message, "");
}

TEST(ScheduleModel, RowTaxCodes)
{
    TSchedule s;
    MakeSales(s);
    s.InsertColumnOfType(5, ctText, "Local", 5);
    s.InsertColumnOfType(6, ctText, "Local 2", 5);
    TScheduleProperties props = s.Properties();
    props.TaxCodes = {"STATE", "CITY", "", "TOOLONGCODE"};
    s.SetProperties(props);
    // Tax codes are cut to 5 characters: "TOOLONGCODE" reads as "TOOLO".
    EXPECT_EQ(s.TaxCode(4), "TOOLO");
    s.SetSignificance(4, csAExempt);
    s.SetSignificance(5, csTaxCode);
    s.SetSignificance(6, csTaxCode);
    lm::test::AppendCells(s, {"", "", "", "x", "L1", "L2"});
    lm::test::AppendCells(s, {"", "", "", "", "M1", ""});
    EXPECT_EQ(s.CollectTaxCodeColumns(), 6);
    // Row 1's A-Exempt box is checked, so its first code is empty, while unchecked row 2 gets
    // "STATE".
    EXPECT_EQ(s.RowTaxCode(1, 1), "");
    EXPECT_EQ(s.RowTaxCode(1, 2), "STATE");
    EXPECT_EQ(s.RowTaxCode(2, 1), "CITY");
    // The codes from column 5 onward come from the row's own text in the Tax Code columns, so they
    // are empty where that cell is empty.
    EXPECT_EQ(s.RowTaxCode(5, 1), "L1");
    EXPECT_EQ(s.RowTaxCode(6, 1), "L2");
    EXPECT_EQ(s.RowTaxCode(6, 2), "");
}

TEST(ScheduleModel, AppendRowsFromMapsByHeading)
{
    TSchedule source;
    MakeSales(source);
    source.InsertColumnOfType(5, ctText, "Extra", 5);
    TColumnDef precise = source.ColumnDef(3);
    precise.Decimals = 4;
    source.SetColumnDef(3, precise);
    lm::test::AppendCells(source, {"one", "12/31/1999", "1.23456", "x", "e1"});
    lm::test::AppendCells(source, {"two", "", "2", "", "e2"});
    source.ToggleRedline(2);
    source.SetNote(1, "a note");
    source.SetHighlight(1, 3);

    TSchedule locked;
    locked.InsertColumnOfType(1, ctNumeric, "Amount", 10);
    locked.InsertColumnOfType(2, ctText, "name", 3);
    TScheduleProperties props = locked.Properties();
    props.LockColumns = true;
    locked.SetProperties(props);
    // With LockColumns set no columns are added: source columns go to target columns with the same
    // heading, matched without regard to case, and the others are dropped.
    locked.AppendRowsFrom(source, 0, 0, 0);
    EXPECT_EQ(locked.ColCount(), 2);
    ASSERT_EQ(locked.RowCount(), 2);
    EXPECT_EQ(locked.GetCellValue(1, 1), 1.23456L); // same type: the value, not its two-decimal text
    EXPECT_EQ(locked.GetCellText(2, 1), "one");
    EXPECT_EQ(locked.GetNote(1), "a note");
    EXPECT_EQ(locked.GetHighlight(1), 3);
    EXPECT_TRUE(locked.IsRedlined(2));
    // The total counts only row 1, because row 2 arrives redlined.
    EXPECT_EQ(locked.ColumnTotal(1), 1.23456L);

    TSchedule copy;
    // CopyFrom takes all five columns and the exact stored values, not their shown text.
    copy.CopyFrom(source);
    EXPECT_EQ(copy.ColCount(), 5);
    EXPECT_EQ(copy.GetCellText(2, 1), "12/31/1999");
    EXPECT_EQ(copy.GetCellText(5, 2), "e2");
    EXPECT_EQ(copy.GetCellValue(3, 1), source.GetCellValue(3, 1));

    TSchedule loaded, loadedCopy; // a file may hold a highlight beyond the four colours
    ASSERT_TRUE(loaded.LoadFromFile(QStringLiteral(LM_TEST_DATA "/schedule/data/odd_highlight.scd")));
    loadedCopy.CopyFrom(loaded);
    EXPECT_EQ(loadedCopy.GetHighlight(1), loaded.GetHighlight(1));

    source.AppendRowsFrom(source, 1, 1, 2); // pasting a schedule into itself
    EXPECT_EQ(source.RowCount(), 4);
    // Two rows were appended, and the first of them, row 3, holds source row 1's "one".
    EXPECT_EQ(source.GetCellText(1, 3), "one");
}

TEST(ScheduleModel, SubtotalsBreakByGroup)
{
    TSchedule s;
    s.InsertColumnOfType(1, ctText, "Region", 5);
    s.InsertColumnOfType(2, ctDate, "Date", 10);
    s.InsertColumnOfType(3, ctNumeric, "Amount", 10);
    const QStringList rows[] = {{"E", "01/15/2023", "1"}, {"e", "02/10/2023", "2"},
                                {"E", "04/01/2023", "4"}, {"W", "04/02/2023", "8"}};
    for (const QStringList &r : rows)
        lm::test::AppendCells(s, r);
    TScheduleProperties props = s.Properties();
    props.GroupBy = "AB";
    // The first group letter is the outer level: a change in A reports level 1 and a change in B
    // level 0.
    props.DateGrouping = 2; // quarters
    s.SetProperties(props);
    int levels = 0;
    s.BeginSubtotals(levels);
    ASSERT_EQ(levels, 2);
    bool redlined, found;
    int level;
    s.NextSubtotalRow(redlined, found, level);
    // Rows 1 and 2 hold "E" and "e", which match without regard to case, and both dates fall in
    // the first quarter.
    EXPECT_FALSE(found); // same region, same quarter
    s.NextSubtotalRow(redlined, found, level);
    EXPECT_TRUE(found);
    EXPECT_EQ(level, 0); // the quarter changes
    EXPECT_EQ(s.SubtotalText(3, 0), "3.00");
    // The count of rows in the group shows under column 0, and the region label "e" comes from the
    // group's last row.
    EXPECT_EQ(s.SubtotalText(0, 0), "2");
    EXPECT_EQ(s.SubtotalText(2, 0), "03/23");
    EXPECT_EQ(s.SubtotalText(1, 0), "e");
    // Rolling level 0 up adds the finished quarter into the region level, which then holds 3.
    s.RollUpSubtotalLevel(0);
    s.NextSubtotalRow(redlined, found, level);
    EXPECT_TRUE(found);
    EXPECT_EQ(level, 1); // the region changes
    s.RollUpSubtotalLevel(0);
    // After the second quarter group (4) is rolled up, the E region holds 1 + 2 + 4 = 7.
    EXPECT_EQ(s.SubtotalText(3, 1), "7.00");
    EXPECT_EQ(s.SubtotalText(2, 1), ""); // the inner group's label is not shown at the outer level
    s.NextSubtotalRow(redlined, found, level);
    EXPECT_TRUE(found);
    // After the last row the reported level equals the level count, 2.
    EXPECT_EQ(level, 2);
}

TEST(ScheduleModel, SubtotalGroupLetterWithoutColumnNeverBreaks)
{
    TSchedule s;
    s.InsertColumnOfType(1, ctText, "Region", 5);
    s.InsertColumnOfType(2, ctNumeric, "Amount", 10);
    for (const char *region : {"E", "E", "W"})
        lm::test::AppendCells(s, {region, "1"});
    s.SetGroupBy("AZ"); // Z names no column
    int levels = 0;
    s.BeginSubtotals(levels);
    // The letter Z still counts as a level even though no column has it.
    ASSERT_EQ(levels, 2);
    bool redlined, found;
    int level;
    const struct
    {
        bool found;
        int level;
    } expected[] = {{false, 0}, {true, 1}, {true, 2}};
    for (const auto &e : expected) {
        s.NextSubtotalRow(redlined, found, level);
        EXPECT_EQ(found, e.found);
        if (found) {
            EXPECT_EQ(level, e.level);
        }
    }
}

TEST(ScheduleModel, MoveRowsToTop)
{
    TSchedule s;
    s.InsertColumnOfType(1, ctText, "Tag", 5);
    for (const char *tag : {"1", "2", "3", "4"})
        lm::test::AppendCells(s, {tag});
    s.ToggleRedline(2);
    s.ToggleRedline(4);
    // Redlined rows 2 and 4 move to the top as 4 then 2, and the others keep their order.
    s.MoveRedlinedRowsToTop();
    QStringList order;
    for (int r = 1; r <= s.RowCount(); ++r)
        order << s.GetCellText(1, r);
    EXPECT_EQ(order, (QStringList{"4", "2", "1", "3"}));
    s.SetHighlight(3, 2);
    s.SetHighlight(4, 1);
    // The new rows 3 and 4 carry highlights 2 and 1 and come to the top in that order.
    s.MoveHighlightedRowsToTop();
    EXPECT_EQ(s.GetHighlight(1), 2);
    EXPECT_EQ(s.GetHighlight(2), 1);
}

TEST(ScheduleModel, SortOrdersNumbersAndDatesByValue)
{
    TSchedule s;
    s.InsertColumnEx(1, ctNumeric, "N", 25, 6, "", false, true, jRight);
    s.InsertColumnOfType(2, ctDate, "D", 10);
    const char *numbers[] = {"3", "-0.5", "", "0.000001", "-1000000", "2.5", "0", "-5", "1e15", "-0.000001"};
    const char *dates[] = {"1/2/2020", "", "12/31/1899", "1/1/1900", "7/4/1776", "1/1/2020", "", "3/3/3000", "1/1/0001", "2/2/2002"};
    for (int i = 0; i < 10; ++i)
        lm::test::AppendCells(s, {numbers[i], dates[i]});
    // Row 4's value is replaced by one that shows as "0.000000" but is not zero.
    s.SetCellValue(1, 4, 1e-300L); // far below a double's range
    ASSERT_TRUE(s.Sort("A"));
    QStringList order;
    for (int r = 1; r <= s.RowCount(); ++r)
        order << s.GetCellText(1, r);
    // The blank value (-99999.9999) sits between -1000000 and -5.
    EXPECT_EQ(order, (QStringList{"-1000000.000000", "", "-5.000000", "-0.500000", "-0.000001", "0.000000",
                                  "0.000000", "2.500000", "3.000000", "1000000000000000.000000"}));
    EXPECT_EQ(s.GetCellValue(1, 7), 1e-300L); // the tiny value sorts after the zero
    // Lower-case b sorts the dates descending: years from 0001 to 3000 order by value, and blank
    // dates come last.
    ASSERT_TRUE(s.Sort("b"));
    order.clear();
    for (int r = 1; r <= s.RowCount(); ++r)
        order << s.GetCellText(2, r);
    EXPECT_EQ(order, (QStringList{"03/03/3000", "01/02/2020", "01/01/2020", "02/02/2002", "01/01/1900",
                                  "12/31/1899", "07/04/1776", "01/01/0001", "", ""}));
}

TEST(ScheduleModel, SubtotalCountsOfCheckBoxesAreNotCut)
{
    TSchedule s;
    s.InsertColumnOfType(1, ctText, "Region", 5);
    s.InsertColumnOfType(2, ctCheckBox, "Exempt", 1);
    s.InsertColumnEx(3, ctNumeric, "N", 4, 0, "", false, true, jRight);
    for (int i = 0; i < 12; ++i)
        lm::test::AppendCells(s, {"E", "x", "9999"});
    s.SetGroupBy("A");
    int levels = 0;
    s.BeginSubtotals(levels);
    bool redlined = false, found = false;
    int level = 0;
    // Steps until the first break, which in this one-region schedule comes after all 12 rows.
    while (!found)
        s.NextSubtotalRow(redlined, found, level);
    // The count "12" shows in full though the check-box column is only 1 wide.
    EXPECT_EQ(s.SubtotalText(2, 0), "12");
    EXPECT_EQ(s.SubtotalText(3, 0), "####"); // 119988 does not fit four characters
}
