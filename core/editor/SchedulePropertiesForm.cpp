/*
 * Converts a schedule's properties to and from the text and index fields of the properties form.
 * FromSchedule cuts texts to their field lengths, builds the tax type lists from the audit types
 * schedule (codes in column 1, names in column 2) and turns stored values into list indexes.
 * ApplyTo writes the fields back over a copy of the schedule's current properties and marks the
 * schedule modified. An index outside its list leaves that stored value as it was.
 */
#include "editor/SchedulePropertiesForm.h"

#include "common/WholeNumber.h"
#include "schedule/Schedule.h"

namespace lm {

namespace {

// A margin is a whole number of hundredths of an inch; anything else counts as 0.
int32_t MarginValue(const QString &text)
{
    return ParseWholeNumber(text).value_or(0);
}

} // namespace

const QStringList &TSchedulePropertiesForm::SummaryIntervals()
{
    static const QStringList intervals = {"Day",      "Month",    "Quarter",  "Year",     "FY - Jan",
                                          "FY - Feb", "FY - Mar", "FY - Apr", "FY - May", "FY - Jun",
                                          "FY - Jul", "FY - Aug", "FY - Sep", "FY - Oct", "FY - Nov"};
    return intervals;
}

TSchedulePropertiesForm TSchedulePropertiesForm::FromSchedule(const TSchedule &schedule, const TSchedule &auditTypes)
{
    const TScheduleProperties &props = schedule.Properties();
    TSchedulePropertiesForm form;
    form.Title = props.Title.left(kTitleLength);
    for (size_t i = 0; i < form.TaxCodes.size(); ++i)
        form.TaxCodes[i] = props.TaxCodes[i].left(kTaxCodeLength);
    form.Comment = props.Comment.left(kCommentLength);
    form.FormNumber = props.FormNumber.left(kFormNumberLength);
    form.TopMargin = QString::number(props.RowTopMargin);
    form.BottomMargin = QString::number(props.RowBottomMargin);
    // A null rate category gives an empty field rather than a one-character text.
    form.RateCategory = props.DefaultRateCategory.isNull() ? QString() : QString(props.DefaultRateCategory);
    form.ReadOnly = props.ReadOnly;
    form.LockColumns = props.LockColumns;
    form.LockRows = props.LockRows;

    for (int row = 1; row <= auditTypes.RowCount(); ++row) {
        // A code is a code without the blanks its table cell may hold around it.
        form.TaxTypeCodes << auditTypes.GetCellText(1, row).trimmed();
        form.TaxTypeNames << auditTypes.GetCellText(2, row);
    }
    const QString code = props.TaxType.trimmed();
    // An empty or blank stored code matches no entry, so TaxTypeIndex keeps the value the form
    // starts with.
    for (int i = 0; i < form.TaxTypeCodes.size() && !code.isEmpty(); ++i) {
        if (form.TaxTypeCodes[i].compare(code, Qt::CaseInsensitive) == 0) {
            form.TaxTypeIndex = i;
            break;
        }
    }

    // The list index is one above the stored interval: stored -1 is "Day" and stored 2 is index 3,
    // "Year". A stored value outside the fifteen entries gives -1, which selects nothing.
    const int interval = props.SummaryInterval + 1;
    form.SummaryIntervalIndex = interval >= 0 && interval < SummaryIntervals().size() ? interval : -1;
    return form;
}

void TSchedulePropertiesForm::ApplyTo(TSchedule &schedule) const
{
    TScheduleProperties props = schedule.Properties();
    props.Title = Title.left(kTitleLength);
    for (size_t i = 0; i < TaxCodes.size(); ++i)
        props.TaxCodes[i] = TaxCodes[i].left(kTaxCodeLength);
    // An empty field stores a space; otherwise only the first character is kept.
    props.DefaultRateCategory = RateCategory.isEmpty() ? QChar(u' ') : RateCategory.front();
    props.ReadOnly = ReadOnly;
    props.LockColumns = LockColumns;
    props.LockRows = LockRows;
    props.Comment = Comment.left(kCommentLength);
    props.FormNumber = FormNumber.left(kFormNumberLength);
    props.RowTopMargin = MarginValue(TopMargin);
    props.RowBottomMargin = MarginValue(BottomMargin);
    if (TaxTypeIndex >= 0 && TaxTypeIndex < TaxTypeCodes.size())
        props.TaxType = TaxTypeCodes[TaxTypeIndex].left(kTaxCodeLength);
    if (SummaryIntervalIndex >= 0 && SummaryIntervalIndex < SummaryIntervals().size())
        props.SummaryInterval = int8_t(SummaryIntervalIndex - 1);
    schedule.SetProperties(props);
    schedule.SetModified(true);
}

} // namespace lm
