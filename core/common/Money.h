#pragma once

#include <QString>

// Numbers and money: amounts are long double (the 80-bit extended of the
// schedule files); all reading and writing is independent of the process locale.
namespace lm {

// The blank value of a numeric schedule cell.
constexpr long double kBlankNumber = -99999.9999L;

inline bool IsBlankNumber(long double value)
{
    const long double difference = value - kBlankNumber;
    return difference < 1e-7L && difference > -1e-7L;
}

// The money reader: the first "CR" makes the value negative; blanks, "$" and ","
// are removed; the rest is read as a decimal number, 0 when it is none.
long double ParseNumber(const QString &text);

// The largest magnitude of a number a cell takes: a column of the most rows a
// schedule holds still totals far inside the extended type's range.
constexpr long double kMaxCellNumber = 1e15L;
// Whether the money reader would read `text` as a number beyond ±kMaxCellNumber
// (or beyond the extended type itself), which a cell refuses.
bool IsNumberOutOfRange(const QString &text);
inline bool IsCellNumber(long double value)
{
    return value >= -kMaxCellNumber && value <= kMaxCellNumber; // false for NaN too
}
// The message that refuses such an entry.
QString NumberOutOfRangeMessage(const QString &text);

// Reads a plain decimal number ("-12.5", "3", ".25"); false when the whole text is not one.
bool ReadDecimal(const QString &text, long double &value);

// Takes an amount to cents: ×100, nearest integer with ties to even, ÷100.
long double RoundToCents(long double value);
// Nearest integer, ties to even.
long double RoundHalfEven(long double value);

// "%*.*f": fixed point with the given decimals, padded on the left to width.
QString FormatFixed(long double value, int width, int decimals);
// "%*.*n": the same with thousands separators.
QString FormatThousands(long double value, int width, int decimals);
// ",0.00;(,0.00)": thousands separators, two decimals, a negative amount in
// parentheses ("1,234.50", "(12.50)"); an amount that rounds to zero is "0.00".
QString FormatAmount(long double value);
// "###,###,##0.00;CR ###,###,##0.00": the findings' amounts, a negative one
// as "CR " and its magnitude ("CR 1,234.50").
QString FormatCreditAmount(long double value);
// General format with at most 15 significant digits ("200", "0.125", "1E20").
QString FormatGeneral(long double value);

} // namespace lm
