#pragma once

#include <QString>
#include <functional>

// The column formula language: column letters, unsigned numbers, + - * / and the
// min/max/conditional operators < > ?, with parentheses. Formulas are compiled
// once to a postfix text and then evaluated per row.
namespace lm {

// The postfix text of a formula, or "#" when it cannot be evaluated.
QString CompileFormula(const QString &text);

// Evaluates a compiled formula; `columnValue` gives the value of the column at
// display position 1..26 in the row being computed.
long double EvaluateCompiledFormula(const QString &compiled, const std::function<long double(int)> &columnValue);

// Rewrites the column letters of a formula through a 26-letter map: the letter
// at position p of "A".."Z" becomes letterMap[p]. Formulas with "@" stay as they are.
QString RemapFormulaLetters(const QString &formula, const QString &letterMap);

} // namespace lm
