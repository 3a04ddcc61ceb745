#pragma once

#include "findings/Interest.h"

#include <QString>
#include <QStringList>

namespace lm {

// The interest calculator: the interest on one amount due on one date up to
// another, by the same computation as the findings, with its detail text on
// demand. Holds what its window shows; the window passes the boxes' texts in
// as they are left and shows the texts back.
class TInterestCalculator
{
public:
    enum TMethod { Simple = 0, Compounded = 1 };

    explicit TInterestCalculator(const TInterestSettings &settings);

    // "Simple", "Compounded": the choices of "Interest Method ".
    static QStringList MethodNames();

    // The state on opening, `today` being the day value of today: Interest Date
    // today, Due Date 20 days after the end of the month two months back, the
    // method "Compounded", no amount and no result; the rates and the detail
    // schedule loaded anew. False when "Interest Rates.tab" could not be read:
    // there is no result then, whatever is typed.
    bool Open(double today);
    bool RatesLoaded() const { return m_ratesLoaded; }

    QString DueDateText() const { return m_dueDateText; }
    QString InterestDateText() const { return m_interestDateText; }
    QString AmountText() const { return m_amountText; }
    TMethod Method() const { return m_method; }
    // Empty when there is no result (a date that is no date).
    QString InterestText() const { return m_interestText; }
    QString TotalText() const { return m_totalText; }

    // A date box left: its text read by the lenient reader and written back as
    // "mm/dd/yyyy"; a text that is no date stays as typed.
    void LeaveDueDate(const QString &text);
    void LeaveInterestDate(const QString &text);
    // The amount box left, or the method changed: both recalculate.
    void LeaveAmount(const QString &text);
    void SetMethod(TMethod method);

    // INTEREST and TOTAL from the boxes; false, with both empty, when a date
    // is no date or there are no rates.
    bool Recalculate();

    // "Interest Details >>": writes "Interest Details.txt" into `folder` anew
    // through the recalculation and gives its path; empty when there was no
    // result or the file could not be written.
    QString WriteInterestDetails(const QString &folder);
    // Where the details go: the open audit folder, else the program folder.
    static QString InterestDetailsFolder();

    TInterestCalculation &Calculation() { return m_calculation; }

private:
    TInterestCalculation m_calculation;
    QString m_dueDateText;
    QString m_interestDateText;
    QString m_amountText;
    TMethod m_method = Compounded;
    bool m_ratesLoaded = false;
    QString m_interestText;
    QString m_totalText;
};

} // namespace lm
