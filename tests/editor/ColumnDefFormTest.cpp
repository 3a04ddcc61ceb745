/*
 * Checks TColumnDefForm, the editable copy of a column definition: FromDef fills its fields and
 * width boxes from a TColumnDef, a test then changes fields or calls ChangeType, SetFormula or
 * SetHeading, and ToDef validates the boxes and writes the result. ToDef also takes the original
 * definition, so fields the form does not show are carried over. On a validation error it returns
 * false with a message and leaves the output untouched. The static helpers DateFormats, PanelFor,
 * FormulaVisibleFor and JustificationFor fix the date list and the panel and justification that go
 * with each type.
 */
#include "editor/ColumnDefForm.h"
#include "schedule/Schedule.h"

#include <gtest/gtest.h>

#include <functional>

namespace lm {
namespace {

// Builds a plain definition of the given type, with a storage size derived from type and width.
// Numeric columns are right-justified and all others left-justified, so a check box does not start
// with the centred justification ChangeType gives it.
TColumnDef Definition(uint8_t type, uint16_t width)
{
    TColumnDef def;
    def.DataType = type;
    def.Heading = "Amount|Paid";
    def.Width = width;
    def.StorageSize = TColumnDef::StorageSizeFor(type, width);
    def.Decimals = 2;
    def.DateFormat = "mm/dd/yyyy";
    def.Justification = type == ctNumeric ? jRight : jLeft;
    return def;
}

// The definition the dialog hands back when OK is pressed without changes.
TColumnDef Confirmed(const TColumnDef &def, const std::function<void(TColumnDefForm &)> &edit = {})
{
    // Any edit runs between filling and reading back, so each test sees only what ToDef makes of
    // the changed form; a failed ToDef is reported with its message.
    TColumnDefForm form = TColumnDefForm::FromDef(def);
    if (edit)
        edit(form);
    TColumnDef out;
    QString error;
    EXPECT_TRUE(form.ToDef(def, out, error)) << error.toStdString();
    return out;
}

TEST(ColumnDefFormTest, FillingShowsEveryFieldOfTheDefinition)
{
    TColumnDef def = Definition(ctNumeric, 12);
    def.Significance = csTaxMeasure;
    def.UseCommas = true;
    def.ShowTotal = true;
    def.HideIfZero = true;
    def.NoPrint = true;
    def.Separator = true;
    def.PrintIfEmpty = true;
    def.FormulaPart1 = "  b*0.06 ";
    def.FormulaPart2 = " +c";
    // The two formula parts lose their outer blanks and are joined into one upper-cased text, as
    // the expected B*0.06+C shows.
    const TColumnDefForm form = TColumnDefForm::FromDef(def);
    EXPECT_EQ(form.DataType, ctNumeric);
    EXPECT_EQ(form.Heading, "Amount|Paid");
    EXPECT_EQ(form.Significance, csTaxMeasure);
    EXPECT_EQ(form.Justification, jRight);
    EXPECT_EQ(form.TextWidth, "12");
    // For a numeric column both width boxes show the stored width.
    EXPECT_EQ(form.NumericWidth, "12");
    EXPECT_EQ(form.Decimals, "2");
    EXPECT_EQ(TColumnDefForm::DateFormats().value(form.DateFormatIndex), "mm/dd/yyyy");
    EXPECT_EQ(form.Formula, "B*0.06+C");
    EXPECT_TRUE(form.UseCommas);
    // ShowTotal fills both the Total box and the ShowTotalCount box.
    EXPECT_TRUE(form.Total);
    EXPECT_TRUE(form.ShowTotalCount);
    EXPECT_TRUE(form.HideIfZero);
    // NoPrint is shown inverted, as Prints.
    EXPECT_FALSE(form.Prints);
    EXPECT_TRUE(form.Separator);
    EXPECT_TRUE(form.PrintIfEmpty);
    EXPECT_FALSE(form.ReadOnly);
    EXPECT_EQ(TColumnDefForm::PanelFor(form.DataType), TFormatPanel::Numeric);
    EXPECT_TRUE(TColumnDefForm::FormulaVisibleFor(form.DataType));
}

TEST(ColumnDefFormTest, NumericWidthBoxAndPanelDependOnTheType)
{
    struct Case
    {
        uint8_t type;
        const char *numericWidth;
        TFormatPanel panel;
        bool formulaVisible;
    };
    // Filled from a width of 9, the numeric width box shows that width only for a numeric column:
    // text and date columns show 15 and a check box shows 6, while the text width box always shows
    // 9. Only a text column hides the formula.
    const Case cases[] = {
        {ctText, "15", TFormatPanel::Text, false},
        {ctDate, "15", TFormatPanel::Date, true},
        {ctNumeric, "9", TFormatPanel::Numeric, true},
        {ctCheckBox, "6", TFormatPanel::CheckBox, true},
    };
    for (const Case &c : cases) {
        const TColumnDefForm form = TColumnDefForm::FromDef(Definition(c.type, 9));
        EXPECT_EQ(form.NumericWidth, c.numericWidth) << int(c.type);
        EXPECT_EQ(form.TextWidth, "9") << int(c.type);
        EXPECT_EQ(TColumnDefForm::PanelFor(c.type), c.panel) << int(c.type);
        EXPECT_EQ(TColumnDefForm::FormulaVisibleFor(c.type), c.formulaVisible) << int(c.type);
    }
}

TEST(ColumnDefFormTest, DateWidthIsTheLengthOfItsFormat)
{
    const struct
    {
        const char *format;
        int width;
    } cases[] = {{"mm/dd/yy", 8}, {"mmddyy", 6}, {"mmyy", 4}, {"mm/yy", 5},      {"mm/dd/yyyy", 10},
                 {"mmm-yy", 6},   {"mmm yyyy", 8}, {"dd-mmm-yy", 9}, {"mm-dd-yyyy", 10}};
    for (const auto &c : cases) {
        // Each format is picked by its place in the list, and the confirmed width is its character
        // count, for example 9 for dd-mmm-yy.
        const int index = int(TColumnDefForm::DateFormats().indexOf(c.format));
        ASSERT_GE(index, 0) << c.format;
        const TColumnDef out =
            Confirmed(Definition(ctDate, 10), [index](TColumnDefForm &form) { form.DateFormatIndex = index; });
        EXPECT_EQ(out.DateFormat, c.format);
        EXPECT_EQ(out.Width, c.width) << c.format;
    }
}

TEST(ColumnDefFormTest, TheTwelveDateFormatsInTheirOrder)
{
    EXPECT_EQ(TColumnDefForm::DateFormats(),
              QStringList({"mm/dd/yy", "mm-dd-yy", "mmddyy", "mmyy", "mm/yy", "mm-yy", "mmddyyyy", "mm/dd/yyyy",
                           "mm-dd-yyyy", "mmm-yy", "mmm yyyy", "dd-mmm-yy"}));
}

TEST(ColumnDefFormTest, AnUnknownDateFormatShowsAndStoresTheFirstItem)
{
    // Formats missing from the list, even an upper-case spelling of a listed one, fall back to
    // index 0, so the match is case-sensitive.
    for (const char *stored : {"yyyy-mm-dd", "", "MM/DD/YYYY"}) {
        TColumnDef def = Definition(ctDate, 10);
        def.DateFormat = stored;
        EXPECT_EQ(TColumnDefForm::FromDef(def).DateFormatIndex, 0) << stored;
        const TColumnDef out = Confirmed(def);
        EXPECT_EQ(out.DateFormat, "mm/dd/yy") << stored;
        // The fallback mm/dd/yy gives a width of 8.
        EXPECT_EQ(out.Width, 8) << stored;
    }
}

TEST(ColumnDefFormTest, ChangingTheTypeSelectsItsJustification)
{
    const struct
    {
        uint8_t from;
        uint8_t to;
        int justification;
        int width;
    } cases[] = {
        {ctNumeric, ctCheckBox, jCenter, 1}, // the numeric width box is not read for a check box
        {ctText, ctNumeric, jRight, 15},     // the numeric width box was filled with 15
        {ctNumeric, ctText, jLeft, 12},      // the text width box holds the old width
        {ctCheckBox, ctDate, jLeft, 10},     // "mm/dd/yyyy"
    };
    for (const auto &c : cases) {
        TColumnDef def = Definition(c.from, 12);
        // The stored justification starts out different from the expected one, so the check proves
        // ChangeType set it.
        def.Justification = jCenter == c.justification ? jLeft : jCenter;
        const TColumnDef out = Confirmed(def, [&](TColumnDefForm &form) {
            form.ChangeType(c.to);
            EXPECT_EQ(form.Justification, c.justification);
        });
        EXPECT_EQ(out.DataType, c.to);
        EXPECT_EQ(out.Justification, c.justification);
        EXPECT_EQ(out.Width, c.width) << int(c.from) << "->" << int(c.to);
    }
}

TEST(ColumnDefFormTest, ChoosingTheTypeTheColumnHasKeepsItsJustification)
{
    for (const uint8_t type : {ctText, ctDate, ctNumeric, ctCheckBox}) {
        TColumnDef def = Definition(type, 12);
        // Here too the stored justification differs from the type's default, so keeping it shows
        // that choosing the current type leaves it alone.
        def.Justification = jCenter == TColumnDefForm::JustificationFor(type) ? jLeft : jCenter;
        const TColumnDef out = Confirmed(def, [&](TColumnDefForm &form) { form.ChangeType(type); });
        EXPECT_EQ(out.DataType, type);
        EXPECT_EQ(out.Justification, def.Justification) << int(type);
    }
}

TEST(ColumnDefFormTest, AFormulaIsCutTo41AndStoredAs30Plus11)
{
    TColumnDef def = Definition(ctNumeric, 12);
    const QString typed = "a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+q+r+s+t+u+v+w"; // 45 characters
    ASSERT_EQ(typed.size(), 45);
    const TColumnDef out = Confirmed(def, [&](TColumnDefForm &form) { form.SetFormula(typed); });
    // The 41 kept characters split into a first part of 30 and a second of 11; the last four typed
    // characters are dropped.
    EXPECT_EQ(out.FormulaPart1, typed.left(30).toUpper());
    EXPECT_EQ(out.FormulaPart2, typed.mid(30, 11).toUpper());
    EXPECT_EQ(out.Formula(), typed.left(41).toUpper());
}

TEST(ColumnDefFormTest, AFormulaIsTrimmedAndUpperCased)
{
    const TColumnDef out =
        Confirmed(Definition(ctNumeric, 12), [](TColumnDefForm &form) { form.SetFormula("  b * 2  "); });
    // Only the outer blanks go; the blanks between the terms stay.
    EXPECT_EQ(out.FormulaPart1, "B * 2");
    EXPECT_EQ(out.FormulaPart2, "");
}

TEST(ColumnDefFormTest, PrintsIsNotNoPrintAndTotalFollowsTheType)
{
    TColumnDef def = Definition(ctNumeric, 12);
    TColumnDef out = Confirmed(def, [](TColumnDefForm &form) {
        form.Prints = false;
        form.Total = true;
        form.ShowTotalCount = false;
    });
    // Prints cleared is stored as NoPrint, and for a numeric column Total sets ShowTotal even with
    // ShowTotalCount cleared.
    EXPECT_TRUE(out.NoPrint);
    EXPECT_TRUE(out.ShowTotal);

    def.DataType = ctCheckBox;
    // For a check box the same Total box alone does not set ShowTotal.
    out = Confirmed(def, [](TColumnDefForm &form) {
        form.Prints = true;
        form.Total = true;
        form.ShowTotalCount = false;
    });
    EXPECT_FALSE(out.NoPrint);
    EXPECT_FALSE(out.ShowTotal);
}

TEST(ColumnDefFormTest, ATextWidthIsCappedAt250)
{
    const struct
    {
        const char *typed;
        int width;
    } cases[] = {{"250", 250}, {"251", 250}, {"999", 250}, {" 40 ", 40}, {"1", 1}};
    // Typed widths lose their blanks, and anything above 250 is stored as 250.
    for (const auto &c : cases) {
        const TColumnDef out =
            Confirmed(Definition(ctText, 20), [&](TColumnDefForm &form) { form.TextWidth = c.typed; });
        EXPECT_EQ(out.Width, c.width) << c.typed;
    }
}

TEST(ColumnDefFormTest, AWidthOrDecimalsThatIsNotAWholeNumberIsRefused)
{
    // A value too large for an int, like 99999999999, is reported as not a whole number. A zero
    // width, even typed as 00 with blanks, is reported as less than 1, with the blanks trimmed in
    // the message.
    const struct
    {
        uint8_t type;
        std::function<void(TColumnDefForm &)> edit;
        const char *error;
    } cases[] = {
        {ctText, [](TColumnDefForm &f) { f.TextWidth = "2x"; }, "The width \"2x\" is not a whole number."},
        {ctText, [](TColumnDefForm &f) { f.TextWidth = "-5"; }, "The width \"-5\" is not a whole number."},
        {ctNumeric, [](TColumnDefForm &f) { f.NumericWidth = ""; }, "The width \"\" is not a whole number."},
        {ctNumeric, [](TColumnDefForm &f) { f.Decimals = "a"; },
         "The number of decimal places \"a\" is not a whole number."},
        {ctText, [](TColumnDefForm &f) { f.TextWidth = "0"; }, "The width \"0\" is less than 1."},
        {ctText, [](TColumnDefForm &f) { f.TextWidth = " 00 "; }, "The width \"00\" is less than 1."},
        {ctNumeric, [](TColumnDefForm &f) { f.NumericWidth = "0"; }, "The width \"0\" is less than 1."},
        {ctNumeric, [](TColumnDefForm &f) { f.NumericWidth = "99999999999"; },
         "The width \"99999999999\" is not a whole number."},
    };
    for (const auto &c : cases) {
        const TColumnDef def = Definition(c.type, 12);
        TColumnDefForm form = TColumnDefForm::FromDef(def);
        c.edit(form);
        // The output starts as a copy with a marked heading, so the check below shows that a
        // failed ToDef writes nothing to it.
        TColumnDef out = def;
        out.Heading = "untouched";
        QString error;
        EXPECT_FALSE(form.ToDef(def, out, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(out.Heading, "untouched");
    }
    // Boxes of another type's panel are not read.
    const TColumnDef out = Confirmed(Definition(ctDate, 10), [](TColumnDefForm &f) {
        f.TextWidth = "x";
        f.NumericWidth = "y";
    });
    // A date column takes its width from its format, 10 for mm/dd/yyyy.
    EXPECT_EQ(out.Width, 10);
}

TEST(ColumnDefFormTest, FieldsTheDialogDoesNotShowAreKept)
{
    TColumnDef def = Definition(ctNumeric, 12);
    // DisplayWidth and the reserved fields are not on the form; ToDef copies them from the
    // original definition.
    def.DisplayWidth = 77;
    def.Reserved1 = 5;
    def.Reserved2 = 9;
    const TColumnDef out = Confirmed(def, [](TColumnDefForm &form) {
        form.SetHeading("A heading far longer than thirty characters");
        form.Significance = csAdjTax;
        form.ReadOnly = true;
        form.NoAutoComplete = true;
        form.Hidden = true;
        form.Percent = true;
        form.RoundValue = true;
        form.AutoIncrement = true;
        form.Decimals = "4";
        form.NumericWidth = "20";
    });
    EXPECT_EQ(out.DisplayWidth, 77);
    EXPECT_EQ(out.Reserved1, 5);
    EXPECT_EQ(out.Reserved2, 9);
    // A heading is cut to its first 30 characters.
    EXPECT_EQ(out.Heading, "A heading far longer than thir");
    EXPECT_EQ(out.Significance, csAdjTax);
    EXPECT_TRUE(out.ReadOnly && out.NoAutoComplete && out.Hidden && out.Percent && out.RoundValue
                && out.AutoIncrement);
    EXPECT_EQ(out.Decimals, 4);
    EXPECT_EQ(out.Width, 20);
}

TEST(ColumnDefFormTest, ADamagedDefinitionShowsTheFirstChoices)
{
    TColumnDef def = Definition(ctNumeric, 12);
    // Values past the end of each choice list select the first entry instead.
    def.DataType = 9;
    def.Significance = 40;
    def.Justification = 7;
    const TColumnDefForm form = TColumnDefForm::FromDef(def);
    EXPECT_EQ(form.DataType, ctText);
    EXPECT_EQ(form.Significance, csNone);
    EXPECT_EQ(form.Justification, jLeft);
}

} // namespace
} // namespace lm
