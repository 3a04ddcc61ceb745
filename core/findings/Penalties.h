#pragma once

#include "common/Dates.h"

#include <QString>
#include <functional>

namespace lm {

class TFindingsMessages;
class TFindingsState;
class TSchedule;

// The operands of a penalty formula for one period and group.
struct TPenaltyOperands
{
    long double T = 0; // net tax due
    long double I = 0; // interest
    long double P = 0; // months from the due date to the interest date
    long double D = 0; // days late
    long double M = 0; // months late
    double PeriodEnd = 0;
    double FiledDate = 0; // the blank date when neither a filed date nor an interest date is known
};

// What the penalty computation reads besides the findings.
struct TPenaltyInputs
{
    const TSchedule *FilingDetail = nullptr;  // the audit's: period p is row p + 1
    // The filing detail of group g (its own file, else the audit's); rows
    // beyond its end read as blank cells. Unset: the audit's for every group.
    std::function<const TSchedule &(int group)> GroupFilingDetail;
    double InterestDate = -kFileDateOffset; // the blank date when none is known
    int StateIndex = 0;
    TFindingsMessages *Messages = nullptr;
};

// A check-box column's formula on the operands: compiled like a column
// formula, with T I P D M as its operands. An empty formula gives 0.
long double EvaluatePenaltyFormula(const QString &formula, const TPenaltyOperands &operands,
                                   TFindingsMessages *messages);
// The same on the postfix text CompileFormula made of the formula, so that a
// column's formula is compiled once for all its periods. "#" gives 0.
long double EvaluateCompiledPenaltyFormula(const QString &compiled, const TPenaltyOperands &operands,
                                           TFindingsMessages *messages);

// PenaltyColumnAmounts and GroupPenalty of every period and group (full pass).
void CalculatePenalties(TFindingsState &state, const TPenaltyInputs &inputs);
// The same for the second pass of a contested or uncontested report, by the
// share of the full pass's penalties that this pass's tax due carries. Raises
// EFailure("Unexpected error calculating contested penalties.") for a group
// the full pass did not have.
void ProrateContestedPenalties(TFindingsState &state, int contestedStatus);

} // namespace lm
