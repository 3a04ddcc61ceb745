/*
 * Tests TSchedulePropertiesForm, which turns a schedule's header properties into editable strings,
 * flags and list indexes (FromSchedule) and writes them back (ApplyTo). The list of tax types
 * comes from an Audit Types table, which shows names from column 2 and stores codes from column 1.
 * The fixture builds that table and a one-column schedule marked unmodified, and Applied runs the
 * full cycle of filling, editing, applying and reading back, so each test checks only what it
 * changes.
 */
#include "editor/SchedulePropertiesForm.h"
#include "schedule/Schedule.h"
#include "support/ScheduleRows.h"

#include <gtest/gtest.h>

namespace lm {
namespace {

using test::AppendCells;

// Codes in column A, names in column B, as the Audit Types table holds them.
void MakeAuditTypes(TSchedule &table)
{
    // Column 2 supplies the names shown in the form. Column 1 supplies the codes compared with and
    // stored in the header's TaxType.
    table.InsertColumnOfType(1, ctText, "Type Code", 5);
    table.InsertColumnOfType(2, ctText, "Tax Type", 30);
    AppendCells(table, {"ST", "Sales Tax"});
    AppendCells(table, {"UT", "Use Tax"});
    AppendCells(table, {"WT", "Withholding Tax"});
}

class SchedulePropertiesFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MakeAuditTypes(auditTypes);
        schedule.InsertColumnOfType(1, ctText, "Name", 20);
        // The flag is cleared so that a later Modified() shows what ApplyTo did and nothing from
        // the setup.
        schedule.SetModified(false);
    }

    // Fills a form from the schedule's current header, lets the test change fields, writes the
    // form back and returns the stored properties.
    TScheduleProperties Applied(const std::function<void(TSchedulePropertiesForm &)> &edit)
    {
        TSchedulePropertiesForm form = TSchedulePropertiesForm::FromSchedule(schedule, auditTypes);
        edit(form);
        form.ApplyTo(schedule);
        return schedule.Properties();
    }

    TSchedule auditTypes;
    TSchedule schedule;
};

TEST_F(SchedulePropertiesFormTest, FillingShowsTheHeader)
{
    TScheduleProperties props = schedule.Properties();
    props.Title = "Purchases 2021";
    props.TaxCodes = {"CITY", "CNTY", "", "X"};
    props.Comment = "Sampled\r\nrows";
    props.FormNumber = "F-12";
    props.RowTopMargin = 25;
    props.RowBottomMargin = 5;
    props.DefaultRateCategory = u'R';
    props.ReadOnly = true;
    props.LockRows = true;
    // The lower-case "ut" must still select the "UT" row, index 1, so codes match without regard
    // to case.
    props.TaxType = "ut";
    // The stored value 2 shows as list index 3, "Year", because the header keeps the index minus
    // one.
    props.SummaryInterval = 2;
    schedule.SetProperties(props);

    const TSchedulePropertiesForm form = TSchedulePropertiesForm::FromSchedule(schedule, auditTypes);
    EXPECT_EQ(form.Title, "Purchases 2021");
    EXPECT_EQ(form.TaxCodes[0], "CITY");
    EXPECT_EQ(form.TaxCodes[3], "X");
    EXPECT_EQ(form.Comment, "Sampled\r\nrows");
    EXPECT_EQ(form.FormNumber, "F-12");
    EXPECT_EQ(form.TopMargin, "25");
    EXPECT_EQ(form.BottomMargin, "5");
    EXPECT_EQ(form.RateCategory, "R");
    EXPECT_TRUE(form.ReadOnly);
    EXPECT_FALSE(form.LockColumns);
    EXPECT_TRUE(form.LockRows);
    EXPECT_EQ(form.TaxTypeNames, QStringList({"Sales Tax", "Use Tax", "Withholding Tax"}));
    EXPECT_EQ(form.TaxTypeIndex, 1);
    EXPECT_EQ(form.SummaryIntervalIndex, 3);
    EXPECT_EQ(TSchedulePropertiesForm::SummaryIntervals().value(form.SummaryIntervalIndex), "Year");
}

TEST_F(SchedulePropertiesFormTest, AHeaderOfZerosShowsMonthAndNoTaxType)
{
    // A fresh header stores interval 0, which is index 1, "Month". An empty tax type matches no
    // row, so the index is -1.
    const TSchedulePropertiesForm form = TSchedulePropertiesForm::FromSchedule(schedule, auditTypes);
    EXPECT_EQ(TSchedulePropertiesForm::SummaryIntervals().value(form.SummaryIntervalIndex), "Month");
    EXPECT_EQ(form.TaxTypeIndex, -1);
}

TEST_F(SchedulePropertiesFormTest, TheSummaryIntervalIsStoredAsIndexMinusOne)
{
    const QStringList intervals = TSchedulePropertiesForm::SummaryIntervals();
    // There are 15 entries from "Day" to "FY - Nov". "Day", at index 0, is stored as -1, and "FY -
    // Nov", at index 14, is stored as 13.
    ASSERT_EQ(intervals.size(), 15);
    EXPECT_EQ(intervals.first(), "Day");
    EXPECT_EQ(intervals.last(), "FY - Nov");
    const struct
    {
        const char *name;
        int stored;
    } cases[] = {{"Day", -1}, {"Month", 0}, {"Quarter", 1}, {"Year", 2}, {"FY - Jan", 3}, {"FY - Nov", 13}};
    for (const auto &c : cases) {
        const int index = int(intervals.indexOf(c.name));
        const TScheduleProperties props =
            Applied([index](TSchedulePropertiesForm &form) { form.SummaryIntervalIndex = index; });
        EXPECT_EQ(props.SummaryInterval, c.stored) << c.name;
        // Filling the form again must give back the chosen index, so the stored value works in
        // both directions.
        EXPECT_EQ(TSchedulePropertiesForm::FromSchedule(schedule, auditTypes).SummaryIntervalIndex, index);
    }
}

TEST_F(SchedulePropertiesFormTest, MarginsAreWholeNumbersElseZero)
{
    const struct
    {
        const char *typed;
        int stored;
    } cases[] = {{"25", 25}, {" 7 ", 7}, {"", 0}, {"1.5", 0}, {"-3", 0}, {"ab", 0}, {"99999999999", 0}};
    for (const auto &c : cases) {
        const TScheduleProperties props = Applied([&](TSchedulePropertiesForm &form) {
            form.TopMargin = c.typed;
            form.BottomMargin = c.typed;
        });
        EXPECT_EQ(props.RowTopMargin, c.stored) << c.typed;
        EXPECT_EQ(props.RowBottomMargin, c.stored) << c.typed;
    }
}

TEST_F(SchedulePropertiesFormTest, RateCategoryIsTheFirstCharacterOrABlank)
{
    // An empty field stores a blank, and a longer one stores only its first character.
    EXPECT_EQ(Applied([](TSchedulePropertiesForm &form) { form.RateCategory = ""; }).DefaultRateCategory, u' ');
    EXPECT_EQ(Applied([](TSchedulePropertiesForm &form) { form.RateCategory = "RX"; }).DefaultRateCategory, u'R');
}

TEST_F(SchedulePropertiesFormTest, OkWritesEveryPropertyCutToItsLengthAndMarksModified)
{
    // Each text is longer than its limit. The title is cut to 55 characters, each tax code to 5,
    // the comment to 400 and the form number to 10.
    const TScheduleProperties props = Applied([](TSchedulePropertiesForm &form) {
        form.Title = QString(60, u't');
        form.TaxCodes = {"ABCDEFG", "B", "C", "D"};
        form.Comment = QString(420, u'c');
        form.FormNumber = "FORM-12345678";
        form.ReadOnly = true;
        form.LockColumns = true;
        form.LockRows = true;
        form.TaxTypeIndex = 2;
    });
    EXPECT_TRUE(schedule.Modified());
    EXPECT_EQ(props.Title, QString(55, u't'));
    EXPECT_EQ(props.TaxCodes[0], "ABCDE");
    EXPECT_EQ(props.TaxCodes[3], "D");
    EXPECT_EQ(props.Comment.size(), 400);
    EXPECT_EQ(props.FormNumber, "FORM-12345");
    EXPECT_TRUE(props.ReadOnly && props.LockColumns && props.LockRows);
    // Index 2 is the third row, so its code "WT" is stored, not the name.
    EXPECT_EQ(props.TaxType, "WT");
}

TEST_F(SchedulePropertiesFormTest, TaxTypeCodesOfTheTableAreComparedAndStoredWithoutBlanks)
{
    TSchedule padded;
    padded.InsertColumnOfType(1, ctText, "Type Code", 5);
    padded.InsertColumnOfType(2, ctText, "Tax Type", 30);
    // Blanks around codes must be ignored both when the stored "ut" is matched and when "ST" is
    // written back.
    AppendCells(padded, {" ST", "Sales Tax"});
    AppendCells(padded, {"UT  ", "Use Tax"});
    TScheduleProperties props = schedule.Properties();
    props.TaxType = "ut";
    schedule.SetProperties(props);
    TSchedulePropertiesForm form = TSchedulePropertiesForm::FromSchedule(schedule, padded);
    EXPECT_EQ(form.TaxTypeIndex, 1);
    form.TaxTypeIndex = 0;
    form.ApplyTo(schedule);
    EXPECT_EQ(schedule.Properties().TaxType, "ST");
}

TEST_F(SchedulePropertiesFormTest, NothingChosenKeepsTheStoredTaxTypeAndInterval)
{
    TScheduleProperties props = schedule.Properties();
    props.TaxType = "OLD";
    // The stored interval 40 lies beyond the list, so the form shows no selection.
    props.SummaryInterval = 40; // beyond the list: a damaged header
    schedule.SetProperties(props);
    const TSchedulePropertiesForm form = TSchedulePropertiesForm::FromSchedule(schedule, auditTypes);
    EXPECT_EQ(form.TaxTypeIndex, -1);
    EXPECT_EQ(form.SummaryIntervalIndex, -1);
    // An index of -1 means nothing was chosen, so ApplyTo keeps the stored tax type and interval
    // unchanged.
    form.ApplyTo(schedule);
    EXPECT_EQ(schedule.Properties().TaxType, "OLD");
    EXPECT_EQ(schedule.Properties().SummaryInterval, 40);
}

TEST_F(SchedulePropertiesFormTest, AnEmptyAuditTypesTableGivesAnEmptyList)
{
    TSchedule empty;
    // A table with no rows gives no names and no selection.
    const TSchedulePropertiesForm form = TSchedulePropertiesForm::FromSchedule(schedule, empty);
    EXPECT_TRUE(form.TaxTypeNames.isEmpty());
    EXPECT_EQ(form.TaxTypeIndex, -1);
}

} // namespace
} // namespace lm
