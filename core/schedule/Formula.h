#pragma once

#include <QString>
#include <array>
#include <functional>
#include <vector>

// The column formula language: column letters, unsigned numbers, + - * / and the
// min/max/conditional operators < > ?, with parentheses. Formulas are compiled
// once to a postfix text and then evaluated per row.
namespace lm {

// The postfix text of a formula, or "#" when it cannot be evaluated.
QString CompileFormula(const QString &text);

// A compiled formula read once into steps, so that a column of many rows is
// evaluated without reading its text or its numbers again.
class TFormulaProgram
{
public:
    using TColumnValues = std::array<long double, 27>; // indexed by display position 1..26

    explicit TFormulaProgram(const QString &compiled);
    // The display positions the formula reads, each once.
    const std::vector<int> &Columns() const { return m_columns; }
    // `values` holds the row's value of every column in Columns().
    long double Evaluate(const TColumnValues &values) const;

private:
    struct TStep
    {
        char Kind;          // 'n' number, 'c' column, or the operator character
        int Column = 0;
        long double Number = 0;
    };
    std::vector<TStep> m_steps;
    std::vector<int> m_columns;
    bool m_overflows = false;
};

// Evaluates a compiled formula once; `columnValue` gives the value of the column
// at display position 1..26 in the row being computed.
long double EvaluateCompiledFormula(const QString &compiled, const std::function<long double(int)> &columnValue);

// Rewrites the column letters of a formula through a 26-letter map: the letter
// at position p of "A".."Z" becomes letterMap[p]. Formulas with "@" stay as they are.
QString RemapFormulaLetters(const QString &formula, const QString &letterMap);

} // namespace lm
