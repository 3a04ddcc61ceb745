#include "schedule/Formula.h"

#include "common/AsciiCase.h"
#include "common/Money.h"

#include <algorithm>
#include <vector>

namespace lm {

namespace {

constexpr int kMaxStack = 25;

bool IsNumberChar(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'.';
}

bool IsLetter(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

int InputPrecedence(QChar op)
{
    switch (op.unicode()) {
    case u'(':
        return 5;
    case u'*':
    case u'/':
        return 3;
    case u'+':
    case u'-':
        return 2;
    default: // < > ?
        return 1;
    }
}

int StackPrecedence(QChar op)
{
    switch (op.unicode()) {
    case u'*':
    case u'/':
        return 3;
    case u'+':
    case u'-':
        return 2;
    case u'<':
    case u'>':
    case u'?':
        return 1;
    default: // ( and the bottom marker #
        return 0;
    }
}

long double Apply(QChar op, long double left, long double right)
{
    switch (op.unicode()) {
    case u'<':
        return left < right ? left : right;
    case u'>':
        return left > right ? left : right;
    case u'?':
        return left > 0 ? right : 0;
    case u'+':
        return left + right;
    case u'-':
        return left - right;
    case u'*':
        return left * right;
    default: // /
        return right == 0 ? kBlankNumber : left / right;
    }
}

// The most values the evaluator holds at once for a postfix text; an operator
// with missing operands leaves one value, as the evaluator reads them as 0.
int StackDepth(const QString &compiled)
{
    int depth = 0;
    int deepest = 0;
    for (const QChar c : compiled) {
        if (c == u',' || IsLetter(c))
            ++depth;
        else if (QStringLiteral("*/+-<>?").contains(c))
            depth = std::max(depth - 2, 0) + 1;
        deepest = std::max(deepest, depth);
    }
    return deepest;
}

} // namespace

QString CompileFormula(const QString &text)
{
    if (text.contains(u'@'))
        return QStringLiteral("#");

    const QString upper = AsciiUpper(text);
    QString output;
    QString stack = QStringLiteral("#");
    bool atStart = true;

    auto endNumber = [&output]() {
        if (!output.isEmpty() && IsNumberChar(output.back()))
            output += u',';
    };

    for (const QChar c : upper) {
        if (IsNumberChar(c) || IsLetter(c)) {
            output += c;
            atStart = false;
            continue;
        }
        if (!QStringLiteral("()+-*/<>?").contains(c))
            continue;
        // A leading operator gets an implicit 0 in front, which is all the
        // unary minus the language has.
        if (atStart && c != u'(') {
            output += u'0';
            atStart = false;
        }
        endNumber();
        QChar popped = stack.back();
        stack.chop(1);
        if (c == u')') {
            while (popped != u'(' && popped != u'#') {
                output += popped;
                popped = stack.back();
                stack.chop(1);
            }
            if (popped == u'#')
                return QString();
            continue;
        }
        while (StackPrecedence(popped) >= InputPrecedence(c)) {
            output += popped;
            popped = stack.back();
            stack.chop(1);
        }
        stack += popped;
        stack += c;
    }
    endNumber();
    for (qsizetype i = stack.size() - 1; i >= 0; --i)
        output += stack.at(i);
    // The evaluator's stack holds 25 values; a deeper expression is refused.
    return StackDepth(output) > kMaxStack ? QStringLiteral("#") : output;
}

// A missing operand reads as 0, so "A+" gives A and an empty text gives 0.
// Compiling refuses expressions deeper than the stack; a hand-made text that
// goes deeper gives 0. The depth does not depend on the row, so it is known here.
TFormulaProgram::TFormulaProgram(const QString &compiled)
{
    QString number;
    int depth = 0;
    for (const QChar c : compiled) {
        TStep step{char(c.unicode())};
        if (IsNumberChar(c)) {
            number += c;
            continue;
        }
        if (c == u',') {
            // An unreadable number such as "1.2.3" pushes nothing and stays in the buffer.
            if (!ReadDecimal(number, step.Number))
                continue;
            number.clear();
            step.Kind = 'n';
            ++depth;
        } else if (IsLetter(c)) {
            step.Kind = 'c';
            step.Column = c.unicode() - u'A' + 1;
            if (std::find(m_columns.begin(), m_columns.end(), step.Column) == m_columns.end())
                m_columns.push_back(step.Column);
            ++depth;
        } else if (QStringLiteral("*/+-<>?").contains(c)) {
            depth = std::max(depth - 2, 0) + 1;
        } else {
            continue;
        }
        if (depth > kMaxStack) {
            m_overflows = true;
            return;
        }
        m_steps.push_back(step);
    }
}

long double TFormulaProgram::Evaluate(const TColumnValues &values) const
{
    if (m_overflows)
        return 0;
    long double stack[kMaxStack];
    int size = 0;
    const auto pop = [&stack, &size]() { return size > 0 ? stack[--size] : 0.0L; };
    for (const TStep &step : m_steps) {
        if (step.Kind == 'n') {
            stack[size++] = step.Number;
        } else if (step.Kind == 'c') {
            stack[size++] = values[size_t(step.Column)];
        } else {
            const long double right = pop();
            const long double left = pop();
            stack[size++] = Apply(QChar(step.Kind), left, right);
        }
    }
    return pop();
}

long double EvaluateCompiledFormula(const QString &compiled, const std::function<long double(int)> &columnValue)
{
    const TFormulaProgram program(compiled);
    TFormulaProgram::TColumnValues values{};
    for (const int col : program.Columns())
        values[size_t(col)] = columnValue(col);
    return program.Evaluate(values);
}

QString RemapFormulaLetters(const QString &formula, const QString &letterMap)
{
    if (formula.contains(u'@'))
        return formula;
    QString result = formula;
    for (QChar &c : result) {
        const int p = c.unicode() - u'A';
        if (IsLetter(c) && p < letterMap.size())
            c = letterMap.at(p);
    }
    return result;
}

} // namespace lm
