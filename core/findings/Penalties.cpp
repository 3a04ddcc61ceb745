/*
 * Computes each summary group's penalty per period from a filing detail schedule. Each column is
 * classified as a rate, an amount or a check-box formula. The operands for a period come from the
 * findings state and from the dates in filing detail row period + 1. Formulas are compiled once
 * and evaluated as postfix text. Both entry points rebuild PenaltyColumnAmounts as one matrix per
 * group (periods by columns) and set GroupPenalty from its row totals. ProrateContestedPenalties
 * does not read the filing detail; it scales a full run's stored amounts by each group's share of
 * net tax due.
 */
#include "findings/Penalties.h"

#include "common/Dates.h"
#include "common/Failure.h"
#include "common/Money.h"
#include "findings/FindingsMessages.h"
#include "findings/FindingsState.h"
#include "findings/RunOptions.h"
#include "schedule/Formula.h"
#include "schedule/Schedule.h"
#include "shell/States.h"

#include <cmath>
#include <map>
#include <vector>

namespace lm {

namespace {

bool IsBlankDate(double date)
{
    // A blank date is any value at or below -kFileDateOffset.
    return date <= -kFileDateOffset;
}

// A date of the audit's filing detail; the blank date past its last row or
// where the column is missing or holds no dates.
double FilingDate(const TSchedule *filingDetail, int col, int row)
{
    // Columns 1, 2 and 3 of the filing detail are read as dates; any other type counts as blank.
    if (!filingDetail || row > filingDetail->RowCount() || filingDetail->ColumnType(col) != ctDate)
        return -kFileDateOffset;
    return filingDetail->GetDate(col, row);
}

enum class TPenaltyKind { None, Rate, Amount, Formula };

struct TPenaltyColumn
{
    TPenaltyKind Kind = TPenaltyKind::None;
    QString Compiled; // the formula of a check-box column
};

// How each column of a filing detail gives a penalty; column c is entry c - 1.
std::vector<TPenaltyColumn> PenaltyColumnsOf(const TSchedule &schedule)
{
    // Credit and adjusted-tax columns keep the None kind, so they never add a penalty.
    std::vector<TPenaltyColumn> columns(size_t(schedule.ColCount()));
    for (int col = 1; col <= schedule.ColCount(); ++col) {
        const int significance = schedule.Significance(col);
        if (significance == csTaxCredit || significance == csAdjTax)
            continue;
        TPenaltyColumn &column = columns[size_t(col - 1)];
        if (schedule.ColumnType(col) == ctNumeric) {
            // A '%' in the heading makes the cell a percentage of T: a cell of 5 with T of 2000
            // gives 100.
            column.Kind = schedule.ColumnHeading(col).contains(u'%') ? TPenaltyKind::Rate : TPenaltyKind::Amount;
        } else if (schedule.ColumnType(col) == ctCheckBox) {
            column.Kind = TPenaltyKind::Formula;
            column.Compiled = CompileFormula(schedule.GetColumnFormula(col));
        }
    }
    return columns;
}

TPenaltyOperands OperandsOf(const TFindingsState &state, const TPenaltyInputs &inputs, int period, int group)
{
    TPenaltyOperands operands;
    const int row = period + 1;
    operands.PeriodEnd = FilingDate(inputs.FilingDetail, 1, row);
    const double due = FilingDate(inputs.FilingDetail, 2, row);
    operands.FiledDate = FilingDate(inputs.FilingDetail, 3, row);
    // An unfiled period counts as filed on the interest date, so the lateness runs up to the
    // interest date.
    if (IsBlankDate(operands.FiledDate))
        operands.FiledDate = inputs.InterestDate;
    operands.T = state.NetTaxDue(period, group);
    operands.I = state.GroupInterest.At(period, group);
    // Fractional days are truncated and early filing clamps to 0. For example, due 100 and filed
    // 112.5 give D = 12.
    const double daysLate = std::trunc(operands.FiledDate - due);
    operands.D = daysLate > 0 ? daysLate : 0;
    operands.M = MonthsToReach(due, operands.FiledDate);
    operands.P = MonthsToReach(due, inputs.InterestDate);
    return operands;
}

// The sum over the groups of the absolute tax due of each period.
std::vector<long double> AbsoluteTaxDueByPeriod(const TFindingsState &state)
{
    std::vector<long double> sums(size_t(state.PeriodCount()), 0);
    for (int p = 0; p < state.PeriodCount(); ++p)
        for (int g = 0; g < int(state.GroupList().size()); ++g)
            sums[size_t(p)] += std::fabs(state.NetTaxDue(p, g));
    return sums;
}

// A penalty amount typed into the filing detail, shared by the groups in
// proportion to their tax due; the last group takes what rounding left over,
// so that the shares add up to the amount.
long double SpreadAmount(const TFindingsState &state, long double cell, long double taxDue, long double allTaxDue,
                         int period, int group, int column)
{
    // Example with a cell of 100 and three groups each due 300: the first two get 33.33. The last
    // then gets 100 - 33.33 - 33.33 = 33.34.
    const long double share = allTaxDue > 0 ? std::fabs(taxDue / allTaxDue) : 0;
    long double amount = RoundToCents(cell * share);
    const int lastGroup = int(state.GroupList().size()) - 1;
    // Non-last groups, and a last group whose share rounds to 0 or less, keep their proportional
    // amount.
    if (group != lastGroup || amount <= 0)
        return amount;
    amount = RoundToCents(cell);
    // This reads amounts that earlier groups have already stored, which holds because
    // CalculatePenalties fills groups in ascending order.
    for (int other = 0; other < lastGroup; ++other)
        amount -= state.PenaltyColumnAmounts[size_t(other)].At(period, column);
    return amount;
}

// Negative penalties are dropped; the rest is taken to cents.
long double PenaltyAmount(long double value)
{
    return value < 0 ? 0 : RoundToCents(value);
}

} // namespace

long double EvaluateCompiledPenaltyFormula(const QString &compiled, const TPenaltyOperands &operands,
                                           TFindingsMessages *messages)
{
    // "#" marks a column without a formula, which gives 0.
    if (compiled == QLatin1String("#"))
        return 0;
    std::vector<long double> stack;
    // Popping an empty stack gives 0, so a short operand list cannot fail.
    const auto pop = [&stack]() {
        if (stack.empty())
            return 0.0L;
        const long double value = stack.back();
        stack.pop_back();
        return value;
    };
    // D and M depend on the filing date, so a blank one is reported each time either is used.
    const auto reportMissingFiledDate = [&]() {
        if (messages && IsBlankDate(operands.FiledDate))
            messages->ReportError(QStringLiteral("No filing date specified for ") + FormatDate(operands.PeriodEnd)
                                  + u'.');
    };
    QString number;
    // Digits and dots collect into a number that a ',' pushes, letters push operands, and any
    // other character is ignored. For example, "T0.05,*" with T = 2000 pushes 2000 and 0.05, then
    // multiplies them to 100.
    for (const QChar c : compiled) {
        switch (c.unicode()) {
        case u',': {
            long double value = 0;
            // A number that ReadDecimal rejects, such as an empty one, pushes nothing.
            if (ReadDecimal(number, value))
                stack.push_back(value);
            number.clear();
            break;
        }
        case u'T':
            stack.push_back(operands.T);
            break;
        case u'I':
            stack.push_back(operands.I);
            break;
        case u'P':
            stack.push_back(operands.P);
            break;
        case u'D':
            stack.push_back(operands.D);
            reportMissingFiledDate();
            break;
        case u'M':
            stack.push_back(operands.M);
            reportMissingFiledDate();
            break;
        case u'*':
        case u'+':
        case u'-':
        case u'/':
        case u'<':
        case u'>':
        case u'?': {
            const long double b = pop();
            const long double a = pop();
            switch (c.unicode()) {
            case u'*':
                stack.push_back(a * b);
                break;
            case u'+':
                stack.push_back(a + b);
                break;
            case u'-':
                stack.push_back(a - b);
                break;
            case u'/':
                stack.push_back(b == 0 ? 0 : a / b);
                break;
            case u'<':
                // '<' keeps the smaller operand and '>' the larger; '?' gives b only when a is
                // positive.
                stack.push_back(a < b ? a : b);
                break;
            case u'>':
                stack.push_back(a > b ? a : b);
                break;
            default: // ?
                stack.push_back(a > 0 ? b : 0);
                break;
            }
            break;
        }
        default:
            if ((c >= u'0' && c <= u'9') || c == u'.')
                number += c;
            break;
        }
    }
    // The result is the top of the stack; any values below it are ignored.
    return pop();
}

long double EvaluatePenaltyFormula(const QString &formula, const TPenaltyOperands &operands,
                                   TFindingsMessages *messages)
{
    return EvaluateCompiledPenaltyFormula(CompileFormula(formula), operands, messages);
}

void CalculatePenalties(TFindingsState &state, const TPenaltyInputs &inputs)
{
    // Without an audit filing detail, a default-constructed schedule is read instead, so every
    // group has one.
    static const TSchedule noFilingDetail;
    const TSchedule &auditFilingDetail = inputs.FilingDetail ? *inputs.FilingDetail : noFilingDetail;
    const int groups = int(state.GroupList().size());
    const int periods = state.PeriodCount();
    // Typed penalty amounts are shared among groups only for kSouthCarolina; otherwise each group
    // takes the full cell.
    const bool spreadAmounts = inputs.StateIndex == kSouthCarolina;
    const std::vector<long double> allTaxDue = AbsoluteTaxDueByPeriod(state);
    // Groups without a file of their own share the audit's: its formulas are compiled once.
    std::map<const TSchedule *, std::vector<TPenaltyColumn>> columnsOf;

    state.PenaltyColumnAmounts.assign(size_t(groups), TFindingsMatrix());
    for (int g = 0; g < groups; ++g) {
        const TSchedule &filingDetail = inputs.GroupFilingDetail ? inputs.GroupFilingDetail(g) : auditFilingDetail;
        // The cache is keyed by the schedule's address, so groups sharing one schedule reuse the
        // same compiled columns.
        auto found = columnsOf.find(&filingDetail);
        if (found == columnsOf.end())
            found = columnsOf.emplace(&filingDetail, PenaltyColumnsOf(filingDetail)).first;
        const std::vector<TPenaltyColumn> &columns = found->second;
        TFindingsMatrix &amounts = state.PenaltyColumnAmounts[size_t(g)];
        amounts.Reset(periods, int(columns.size()));

        for (int p = 0; p < periods; ++p) {
            const TPenaltyOperands operands = OperandsOf(state, inputs, p, g);
            const int row = p + 1;
            long double total = 0;
            for (int c = 0; c < int(columns.size()); ++c) {
                const int col = c + 1;
                long double value = 0;
                switch (columns[size_t(c)].Kind) {
                case TPenaltyKind::Rate:
                    value = filingDetail.GetCellValue(col, row) * operands.T / 100;
                    break;
                case TPenaltyKind::Amount:
                    value = filingDetail.GetCellValue(col, row);
                    if (spreadAmounts)
                        value = SpreadAmount(state, value, operands.T, allTaxDue[size_t(p)], p, g, c);
                    break;
                case TPenaltyKind::Formula:
                    if (filingDetail.GetChecked(col, row))
                        value = EvaluateCompiledPenaltyFormula(columns[size_t(c)].Compiled, operands, inputs.Messages);
                    break;
                case TPenaltyKind::None:
                    break;
                }
                // Values are stored after clamping and rounding, so SpreadAmount subtracts exactly
                // what earlier groups received.
                value = PenaltyAmount(value);
                amounts.Set(p, c, value);
                total += value;
            }
            // The rounded row total plus the group's adjusted penalty becomes its penalty for the
            // period.
            state.GroupPenalty.Set(p, g, RoundToCents(total) + state.GroupAdjPenalty.At(p, g));
        }
    }
}

void ProrateContestedPenalties(TFindingsState &state, int contestedStatus)
{
    const int groups = int(state.GroupList().size());
    const int periods = state.PeriodCount();
    const long double bothZeroFactor = contestedStatus == kUncontestedReport ? 1 : 0;

    state.PenaltyColumnAmounts.assign(size_t(groups), TFindingsMatrix());
    for (int g = 0; g < groups; ++g) {
        // The group's position in the full run; a group missing there stops the calculation with
        // EFailure.
        const int h = int(state.FullGroupList.indexOf(state.GroupList().at(g)));
        if (h < 0)
            throw EFailure(QStringLiteral("Unexpected error calculating contested penalties."));
        static const TFindingsMatrix noAmounts;
        const TFindingsMatrix &fullAmounts =
            size_t(h) < state.FullPenaltyColumnAmounts.size() ? state.FullPenaltyColumnAmounts[size_t(h)] : noAmounts;
        TFindingsMatrix &amounts = state.PenaltyColumnAmounts[size_t(g)];
        amounts.Reset(periods, fullAmounts.Columns());

        for (int p = 0; p < periods; ++p) {
            const long double full = state.FullNetTaxDue.At(p, h);
            const long double part = state.NetTaxDue(p, g);
            const long double rest = full - part;
            // Example: full 1000 and part 400 give a factor of 0.4, turning a 250 penalty into
            // 100. A positive part with no positive rest keeps the whole penalty. A part of 0 or
            // less gets none. A part and rest both 0 take bothZeroFactor.
            long double factor = 1;
            if (part == 0 && rest == 0)
                factor = bothZeroFactor;
            else if (part > 0 && rest > 0 && full != 0)
                factor = part / full;
            else if (part <= 0)
                factor = 0;
            long double total = 0;
            for (int c = 0; c < fullAmounts.Columns(); ++c) {
                const long double value = PenaltyAmount(factor * fullAmounts.At(p, c));
                amounts.Set(p, c, value);
                total += value;
            }
            state.GroupPenalty.Set(p, g, RoundToCents(total));
        }
    }
}

} // namespace lm
