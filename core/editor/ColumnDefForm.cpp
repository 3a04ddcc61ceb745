/*
 * Turns a column definition into the values of the Column Properties dialog's controls, and those
 * values back into a definition. FromDef fills the form from a stored definition, setting
 * out-of-range codes to 0 and deriving both width boxes from the type. ChangeType keeps the
 * justification in step with the type radios. ToDef checks every box before it writes anything,
 * then copies `original` and overwrites only the fields the dialog shows. DateFormats is the list
 * that DateFormatIndex points into in both directions.
 */
#include "editor/ColumnDefForm.h"

#include "common/WholeNumber.h"
#include "schedule/Schedule.h"

#include <algorithm>
#include <optional>

namespace lm {

namespace {

// The Numeric width box's value when the column is Text or Date, because the definition's width
// then belongs to the other type.
constexpr int kTextAndDateNumericWidth = 15;
constexpr int kCheckBoxNumericWidth = 6;

// A width box's number; false with `error` set when it is no whole number or 0.
bool ReadWidth(const QString &text, int &width, QString &error)
{
    // Only a failed parse and 0 are refused here; the caller decides any upper limit.
    const std::optional<int> typed = ParseWholeNumber(text);
    if (!typed) {
        error = QStringLiteral("The width \"%1\" is not a whole number.").arg(text.trimmed());
        return false;
    }
    // A cell of no width could hold nothing, and a text cell of none no record byte.
    if (*typed == 0) {
        error = QStringLiteral("The width \"%1\" is less than 1.").arg(text.trimmed());
        return false;
    }
    width = *typed;
    return true;
}

// The value itself when it lies in 0..last, else 0; for example, InRange(7, 3) gives 0 and
// InRange(2, 3) gives 2.
int InRange(int value, int last)
{
    return value >= 0 && value <= last ? value : 0;
}

} // namespace

// Built once on the first call; FromDef and ToDef both depend on this order, because the form
// stores a position and the definition stores the text.
const QStringList &TColumnDefForm::DateFormats()
{
    static const QStringList formats = {"mm/dd/yy",   "mm-dd-yy",   "mmddyy", "mmyy",   "mm/yy",    "mm-yy",
                                        "mmddyyyy",   "mm/dd/yyyy", "mm-dd-yyyy", "mmm-yy", "mmm yyyy", "dd-mmm-yy"};
    return formats;
}

// Any other type, including an out-of-range one, shows the Text panel.
TFormatPanel TColumnDefForm::PanelFor(int dataType)
{
    switch (dataType) {
    case ctDate:
        return TFormatPanel::Date;
    case ctNumeric:
        return TFormatPanel::Numeric;
    case ctCheckBox:
        return TFormatPanel::CheckBox;
    default:
        return TFormatPanel::Text;
    }
}

// Numbers go right, check boxes go centre, and every other type goes left.
int TColumnDefForm::JustificationFor(int dataType)
{
    switch (dataType) {
    case ctNumeric:
        return jRight;
    case ctCheckBox:
        return jCenter;
    default:
        return jLeft;
    }
}

TColumnDefForm TColumnDefForm::FromDef(const TColumnDef &def)
{
    TColumnDefForm form;
    // A damaged file may hold any byte: the radios show the first choice then.
    form.DataType = InRange(def.DataType, ctCheckBox);
    form.SetHeading(def.Heading);
    form.Significance = InRange(def.Significance, kSignificanceCount - 1);
    form.Justification = InRange(def.Justification, jCenter);
    // The Text box takes the stored width whatever the type, so for a Date column it shows the
    // length of the date format.
    form.TextWidth = QString::number(def.Width);
    // A format that is not in the list gives -1, which max turns into 0, the first format.
    form.DateFormatIndex = std::max(0, int(DateFormats().indexOf(def.DateFormat)));
    // The Numeric box shows the stored width only for a Numeric column; a check box shows 6 and
    // any other type shows 15.
    switch (form.DataType) {
    case ctNumeric:
        form.NumericWidth = QString::number(def.Width);
        break;
    case ctCheckBox:
        form.NumericWidth = QString::number(kCheckBoxNumericWidth);
        break;
    default:
        form.NumericWidth = QString::number(kTextAndDateNumericWidth);
        break;
    }
    form.Decimals = QString::number(def.Decimals);
    form.UseCommas = def.UseCommas;
    form.AutoIncrement = def.AutoIncrement;
    form.Total = def.ShowTotal;
    form.HideIfZero = def.HideIfZero;
    form.Percent = def.Percent;
    form.RoundValue = def.RoundValue;
    // Both total checkboxes start from ShowTotal; ToDef writes back only the one that belongs to
    // the column's type.
    form.ShowTotalCount = def.ShowTotal;
    form.SetFormula(def.Formula());
    form.ReadOnly = def.ReadOnly;
    form.Prints = !def.NoPrint;
    form.NoAutoComplete = def.NoAutoComplete;
    form.Separator = def.Separator;
    form.Hidden = def.Hidden;
    form.PrintIfEmpty = def.PrintIfEmpty;
    return form;
}

void TColumnDefForm::ChangeType(int dataType)
{
    // Clamped as in FromDef, so an out-of-range value acts as Text.
    dataType = InRange(dataType, ctCheckBox);
    // Choosing the type the column has already keeps the justification the user set.
    if (dataType == DataType)
        return;
    DataType = dataType;
    Justification = JustificationFor(DataType);
}

bool TColumnDefForm::ToDef(const TColumnDef &original, TColumnDef &def, QString &error) const
{
    // value() with a default turns an index outside the list into the first format instead of
    // failing.
    const QString dateFormat = DateFormats().value(DateFormatIndex, DateFormats().first());
    int width = 0;
    // For example, a Date column with "mm/dd/yyyy" gets a width of 10, and a Check Box column
    // always gets 1.
    switch (DataType) {
    case ctText:
        if (!ReadWidth(TextWidth, width, error))
            return false;
        // A text cell keeps its length in one byte.
        width = std::min(width, int(TSchedule::kMaxTextWidth));
        break;
    case ctDate:
        width = int(dateFormat.size());
        break;
    case ctNumeric:
        if (!ReadWidth(NumericWidth, width, error))
            return false;
        // Width is stored as uint16_t, so 70000 becomes 65535 before the cast below.
        width = std::min(width, 0xFFFF);
        break;
    default:
        width = 1;
        break;
    }
    // Decimals is parsed for every type, so an unreadable box blocks the save even for a Text
    // column.
    const std::optional<int> decimals = ParseWholeNumber(Decimals);
    if (!decimals) {
        error = QStringLiteral("The number of decimal places \"%1\" is not a whole number.").arg(Decimals.trimmed());
        return false;
    }

    // All checks come before this copy, so on a false return `def` is left as the caller passed
    // it.
    def = original;
    def.DataType = uint8_t(DataType);
    def.Heading = Heading.left(kHeadingLength);
    def.Significance = uint8_t(Significance);
    def.Justification = uint8_t(Justification);
    def.DateFormat = dateFormat;
    def.Width = uint16_t(width);
    // For example, 300 decimals are stored as 255.
    def.Decimals = uint8_t(std::min(*decimals, 255));
    def.SetFormula(Formula.left(kFormulaLength));
    def.NoPrint = !Prints;
    // A check box keeps its " Checkbox Format " total; every other type keeps the numeric Total.
    def.ShowTotal = DataType == ctCheckBox ? ShowTotalCount : Total;
    def.UseCommas = UseCommas;
    def.AutoIncrement = AutoIncrement;
    def.HideIfZero = HideIfZero;
    def.Percent = Percent;
    def.RoundValue = RoundValue;
    def.ReadOnly = ReadOnly;
    def.NoAutoComplete = NoAutoComplete;
    def.Separator = Separator;
    def.Hidden = Hidden;
    def.PrintIfEmpty = PrintIfEmpty;
    return true;
}

} // namespace lm
