#include "schedule/Schedule.h"

#include "common/AsciiCase.h"
#include "common/Dates.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "schedule/Formula.h"

#include <cmath>

namespace lm {

namespace {

constexpr int kMaxReferenceLevels = 40;

bool IsComputedType(TColumnType type)
{
    return type == ctDate || type == ctNumeric;
}

// Formulas with "@" are commands of the editor, never evaluated here.
bool IsCommand(const QString &formula)
{
    return formula.contains(u'@');
}

// A compiled text that is "#" or empty (an unbalanced ")") has no value, and
// the column keeps what it holds.
bool IsEvaluable(const QString &compiled)
{
    return !compiled.isEmpty() && compiled != QLatin1String("#");
}

// Display position of a column letter, 0 for any other character.
int LetterColumn(QChar c)
{
    const QChar upper = AsciiUpper(c);
    return upper >= u'A' && upper <= u'Z' ? upper.unicode() - u'A' + 1 : 0;
}

// Bit p-1 set for every column letter p in the text.
uint32_t LetterMask(const QString &text)
{
    uint32_t mask = 0;
    for (const QChar c : text)
        if (c >= u'A' && c <= u'Z')
            mask |= 1u << (c.unicode() - u'A');
    return mask;
}

// A total as the grammar can read it back: a negative one as "(0-123)" because
// there is no unary minus after an operator, and large or tiny ones in fixed
// notation because the E of an exponent would read as column E.
QString TotalAsOperand(long double total)
{
    if (!std::isfinite(total) || total == 0)
        return QStringLiteral("0");
    const long double magnitude = std::fabs(total);
    QString text = FormatGeneral(magnitude);
    if (text.contains(u'E')) {
        text = FormatFixed(magnitude, 0, magnitude >= 1 ? 0 : 18);
        if (text.contains(u'.')) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
    }
    return total < 0 ? QStringLiteral("(0-") + text + u')' : text;
}

} // namespace

// A formula column ready to be evaluated row by row.
struct TSchedule::TComputedColumn
{
    int Col;
    TFormulaProgram Program;
};

// Columns are computed one after the other in display order. A plain formula
// reads only its own row, so a run of plain columns is computed in one pass
// down the rows with the same results; a column with totals ("!") starts a new
// run, because its totals must include the columns before it, and a running
// total ("$") takes a pass of its own.
void TSchedule::RecalcAll()
{
    std::vector<TComputedColumn> run;
    for (int col = 1; col <= ColCount(); ++col) {
        if (!IsComputedType(ColumnType(col)))
            continue;
        const QString formula = GetColumnFormula(col);
        if (IsCommand(formula))
            continue;
        if (formula.contains(u'$') || formula.contains(u'!')) {
            EvaluateColumns(run);
            run.clear();
        }
        if (formula.contains(u'$')) {
            RecalcColumn(col);
            continue;
        }
        const QString compiled = CompileFormula(ExpandColumnTotals(formula));
        if (IsEvaluable(compiled))
            run.push_back({col, TFormulaProgram(compiled)});
    }
    EvaluateColumns(run);
    // Every computed column has just been summed afresh, and every other total
    // is kept as its cells change: no further pass over the rows is needed.
}

void TSchedule::RecalcColumn(int col)
{
    const TColumnType type = ColumnType(col);
    if (!IsComputedType(type))
        return;
    const QString formula = GetColumnFormula(col);
    if (IsCommand(formula))
        return;

    const int dollar = formula.indexOf(u'$');
    if (dollar < 0) {
        const QString compiled = CompileFormula(ExpandColumnTotals(formula));
        if (IsEvaluable(compiled))
            EvaluateColumns({{col, TFormulaProgram(compiled)}});
        return;
    }
    const int source = dollar > 0 ? LetterColumn(formula.at(dollar - 1)) : 0;
    long double runningTotal = 0;
    long double total = 0;
    for (int row = 1; row <= RowCount(); ++row) {
        PrefetchAhead(size_t(row - 1));
        const bool redlined = IsRedlined(row);
        if (source > 0 && !redlined)
            runningTotal += GetCellValue(source, row);
        const long double counted = WriteComputed(col, row, runningTotal);
        if (!redlined)
            total += counted;
    }
    if (type == ctNumeric)
        m_totals[size_t(Phys(col))] = total;
}

// One pass down the rows computes every column of the run in order, reading the
// operands straight from the row's record, and sums each column afresh.
void TSchedule::EvaluateColumns(const std::vector<TComputedColumn> &columns)
{
    if (columns.empty())
        return;
    struct TOperand
    {
        int Col;
        uint16_t Offset;
        uint8_t DataType;
    };
    std::vector<std::vector<TOperand>> operands(columns.size());
    for (size_t i = 0; i < columns.size(); ++i)
        for (const int c : columns[i].Program.Columns())
            if (ValidCol(c))
                operands[i].push_back({c, m_offsets[size_t(Phys(c))], Def(c).DataType});

    std::vector<long double> totals(columns.size(), 0);
    TFormulaProgram::TColumnValues values{}; // columns beyond the last read as 0
    for (int row = 1; row <= RowCount(); ++row) {
        PrefetchAhead(size_t(row - 1));
        const TRow &record = m_rows[size_t(row - 1)];
        for (size_t i = 0; i < columns.size(); ++i) {
            for (const TOperand &operand : operands[i])
                values[size_t(operand.Col)] = CellBytesValue(record.Cells.get() + operand.Offset, operand.DataType);
            const long double counted = WriteComputed(columns[i].Col, row, columns[i].Program.Evaluate(values));
            if (!record.Redlined)
                totals[i] += counted;
        }
    }
    for (size_t i = 0; i < columns.size(); ++i)
        if (ColumnType(columns[i].Col) == ctNumeric)
            m_totals[size_t(Phys(columns[i].Col))] = totals[i];
}

bool TSchedule::RecalcRow(int row)
{
    if (!ValidRow(row))
        return false;
    for (int col = 1; col <= ColCount(); ++col) {
        const TColumnType type = ColumnType(col);
        if (!IsComputedType(type))
            continue;
        const QString formula = GetColumnFormula(col);
        // Totals and running totals depend on other rows.
        if (formula.contains(u'!') || formula.contains(u'$')) {
            RecalcAll();
            return true;
        }
        const QString compiled = CompileFormula(formula);
        if (!IsEvaluable(compiled))
            continue;
        const long double value = EvaluateFormula(compiled, row);
        if (type == ctNumeric)
            SetCellValue(col, row, value); // keeps the column total
        else
            WriteComputed(col, row, value);
    }
    return false;
}

void TSchedule::RecalcIfRunningTotals()
{
    for (int col = 1; col <= ColCount(); ++col) {
        const QString formula = GetColumnFormula(col);
        if (ColumnType(col) == ctNumeric && formula.contains(u'$') && !IsCommand(formula)) {
            RecalcAll();
            return;
        }
    }
}

QString TSchedule::ExpandColumnTotals(const QString &formula) const
{
    QString result = formula;
    for (int bang = result.indexOf(u'!'); bang > 0; bang = result.indexOf(u'!')) {
        const QChar letter = result.at(bang - 1);
        const int col = LetterColumn(letter);
        const TColumnType type = ColumnType(col);
        const long double total = type == ctNumeric || type == ctCheckBox ? ComputeColumnSum(col) : 0;
        result.replace(QString(letter) + u'!', TotalAsOperand(total), Qt::CaseInsensitive);
    }
    return result;
}

long double TSchedule::EvaluateFormula(const QString &compiled, int row) const
{
    return EvaluateCompiledFormula(compiled, [this, row](int col) { return GetCellValue(col, row); });
}

bool TSchedule::CheckCircularReference(const QString &formula) const
{
    if (IsCommand(formula))
        return false;
    // The letters a level expands to depend only on which letters it holds, so
    // each level is kept as a set; the text itself would grow without bound.
    uint32_t level = LetterMask(AsciiUpper(formula));
    for (int depth = 1; level != 0; ++depth) {
        if (depth > kMaxReferenceLevels) {
            ShowWarning(QStringLiteral("Circular column reference."));
            return true;
        }
        uint32_t next = 0;
        for (int col = 1; col <= 26; ++col) {
            if (!(level & (1u << (col - 1))))
                continue;
            const QString referenced = GetColumnFormula(col);
            if (!IsCommand(referenced))
                next |= LetterMask(referenced);
        }
        level = next;
    }
    return false;
}

} // namespace lm
