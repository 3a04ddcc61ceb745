#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace lm {

class TSchedule;

// The values of every control of the Schedule Properties dialog, and the rules
// that fill them from a schedule's header and write them back.
struct TSchedulePropertiesForm
{
    static constexpr int kTitleLength = 55;
    static constexpr int kTaxCodeLength = 5;
    static constexpr int kCommentLength = 400;
    static constexpr int kFormNumberLength = 10;
    static constexpr int kRateCategoryLength = 1;

    QString Title;
    std::array<QString, 4> TaxCodes; // "Tax Code A" … "Tax Code D"
    QString Comment;
    QString FormNumber;
    QString TopMargin;    // 1/100 inch
    QString BottomMargin;
    QString RateCategory; // " Rate Category " / "Default"
    bool ReadOnly = false;
    bool LockColumns = false;
    bool LockRows = false;
    // The "Tax Type" list: the names of the Audit Types table in row order,
    // and the code of each; the selection is an index into both, -1 for none.
    QStringList TaxTypeNames;
    QStringList TaxTypeCodes;
    int TaxTypeIndex = -1;
    // Into SummaryIntervals(); -1 when the stored interval is none of them.
    int SummaryIntervalIndex = 1;

    // "Day", "Month", "Quarter", "Year", "FY - Jan" … "FY - Nov".
    static const QStringList &SummaryIntervals();

    // `auditTypes` is the Audit Types system table: codes in column A, names in column B.
    static TSchedulePropertiesForm FromSchedule(const TSchedule &schedule, const TSchedule &auditTypes);
    // Writes every property into the header and marks the schedule modified.
    // With nothing chosen in a list the schedule keeps what it had.
    void ApplyTo(TSchedule &schedule) const;
};

} // namespace lm
