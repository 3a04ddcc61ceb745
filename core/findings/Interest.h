#pragma once

#include "schedule/Schedule.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace lm {

class TFindingsState;

// What the interest computation takes from the program and the audit.
struct TInterestSettings
{
    int StateIndex = 0;
    bool MonthlyMethod = false;  // "Use Monthly Interest Calculation Method"
    bool RefundInterest = true;  // "Refund Interest for Overstated Periods"
    long double Pre1985Rate = 0; // Audit Types column 5 of the audit's tax type
    // The configuration's options, the current state and the pre-1985 rate of
    // the tax type named `taxTypeName`.
    static TInterestSettings Current(const QString &taxTypeName);
};

// Interest on the net tax due of a period from the day after its due date to
// the interest date, segment by segment as the rates change: simple daily,
// compounded daily or monthly.
class TInterestCalculation
{
public:
    TInterestCalculation();
    ~TInterestCalculation();

    void SetSettings(const TInterestSettings &settings) { m_settings = settings; }
    const TInterestSettings &Settings() const { return m_settings; }

    // "Interest Rates.tab" of the state system folder into the work table, sorted on column 1.
    bool LoadRateTable();
    // The group's monthly rates from the Tax Rates "Interest Rate" column when
    // its code has any there, else "Interest Rates.tab" again. `taxType` is the
    // tax type code the Tax Rates rows are kept under.
    void UseRatesOfGroup(const QString &taxType, const QString &group);
    const TSchedule &RateTable() const { return m_rates; }
    // The annual rate in force on the date: the refund column for an amount
    // below -0.009, else the group's column, else the general rate.
    long double InterestRateOn(const QString &group, long double amount, double date) const;

    // The interest detail schedule, made anew from "Interest Details.atf".
    bool LoadDetailSchedule();
    TSchedule &DetailSchedule() { return m_detail; }
    // While open, the next ComputeInterest writes its lines to the text file and
    // closes it. `rewrite` starts the file afresh, else the lines are appended.
    // False when an existing file to append to cannot be read.
    bool OpenInterestDetailText(const QString &path, bool rewrite);
    bool InterestDetailTextOpen() const { return m_textOpen; }
    // Writes what was gathered through a temporary file; false when it could not be put in place.
    bool CloseInterestDetailText();
    // Whether the last closing of the text file failed to put it in place.
    bool DetailTextWriteFailed() const { return m_textWriteFailed; }

    // The interest on `tax` due on `dueDate` up to `interestDate`, to the cent.
    long double ComputeInterest(bool writeDetail, const QString &group, bool compound, long double tax,
                                double interestDate, double dueDate);

    // GroupInterest and GroupRefundInterest of every period and group, period by
    // period, with the settings set before; `dueDates` holds the due date of
    // each period, `taxType` is the audit's tax type code.
    void CalculateInterest(TFindingsState &state, const std::vector<double> &dueDates, const QString &taxType,
                           double interestDate);
    // GroupInterest = GroupRefundInterest = NetTaxDue × ratio + GroupAdjInterest.
    static void CalculateInterestByRatio(TFindingsState &state, long double ratio);
    // Whether CalculateInterest met a refund where the state pays refund interest on its own report.
    bool RefundMet() const { return m_refundMet; }

private:
    struct TSegment;

    // The rate column for the group and the amount; 0 when the table has none.
    int RateColumnFor(const QString &group, long double amount) const;
    // The last row in force on the date; 0 when even the first row is later.
    int RowOn(double date) const;
    double EffectiveDate(int row) const;
    // The end of the segment that starts on `start` in rate row `row`.
    double SegmentEnd(double start, double interestDate, int row, bool daily) const;
    void AddDetailRow(const QString &group, double dueDate, long double tax, bool firstRow, const TSegment &segment,
                      bool interestCounts);
    void WriteText(const QString &line);

    TInterestSettings m_settings;
    TSchedule m_rates;
    bool m_ratesOfFile = false; // m_rates holds "Interest Rates.tab" as read
    TSchedule m_detail;
    bool m_textOpen = false;
    QString m_textPath;
    QByteArray m_textBytes;
    bool m_textWriteFailed = false;
    bool m_refundMet = false;
};

} // namespace lm
