/*
 * Reads and writes numbers and money amounts with the standard character conversions, so the
 * process locale plays no part. Fixed produces all fixed-point text, and FormatFixed,
 * FormatThousands, FormatAmount and FormatCreditAmount build on it by padding, grouping digits and
 * marking negatives. ParseNumber and IsNumberOutOfRange share MoneyDigits, so both judge the same
 * text once "CR", blanks, "$" and "," are gone.
 */
#include "common/Money.h"

#include <charconv>
#include <cmath>
#include <string>

namespace lm {

namespace {

QString PadLeft(const QString &text, int width)
{
    return text.size() >= width ? text : QString(width - text.size(), u' ') + text;
}

// An extended value carries 18 significant decimal digits; digits beyond them
// are written as zeros rather than as the binary value's exact expansion.
constexpr int kSignificantDigits = 18;

std::string Fixed(long double value, int decimals)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
    // Decimals are clamped to 0..18, so a negative count gives none.
    decimals = qBound(0, decimals, kSignificantDigits);
    char buffer[6000];
    std::string text;
    // From 1e18 up, fixed output would show binary digits past the 18th; here 1.5e19 gives the
    // digits 150000000000000000 and exponent 19, and 19 + 1 − 18 = 2 zeros follow, giving
    // 15000000000000000000.
    if (std::fabs(value) >= 1e18L) {
        // "d.ddd…e+NN": the significant digits, then zeros up to the decimal point.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                          kSignificantDigits - 1);
        const std::string scientific(buffer, result.ptr);
        const size_t e = scientific.find('e');
        const int exponent = std::stoi(scientific.substr(e + 1));
        std::string digits = scientific.substr(0, e);
        digits.erase(digits.find('.'), 1);
        // The "-" stays in digits and counts toward its size, so a negative value adds one to the
        // target length to get the same number of zeros.
        const size_t sign = value < 0 ? 1 : 0;
        text = digits + std::string(size_t(exponent) + 1 + sign - digits.size(), '0');
        if (decimals > 0)
            text += '.' + std::string(size_t(decimals), '0');
        return text;
    }
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    text.assign(buffer, result.ptr);
    // A value that rounds to zero prints without its sign, as the fixed formats do.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

} // namespace

bool ReadDecimal(const QString &text, long double &value)
{
    const QByteArray latin = text.toLatin1();
    const char *first = latin.constData();
    const char *last = first + latin.size();
    // from_chars refuses a leading "+", so one is skipped here; an empty text or a lone "+" is not
    // a number.
    if (first != last && *first == '+')
        ++first;
    if (first == last)
        return false;
    // The character check keeps out "inf" and "nan", which from_chars would otherwise read as
    // numbers.
    for (const char *p = first; p != last; ++p)
        if (!((*p >= '0' && *p <= '9') || *p == '.' || *p == '-' || *p == 'e' || *p == 'E' || *p == '+'))
            return false;
    long double parsed = 0;
    const auto result = std::from_chars(first, last, parsed, std::chars_format::general);
    // The whole text must be used: "12x" fails even though "12" reads.
    if (result.ec != std::errc() || result.ptr != last)
        return false;
    value = parsed;
    return true;
}

namespace {

// The money reader's text without its "CR", blanks, "$" and ",".
QString MoneyDigits(const QString &text, bool &negative)
{
    QString s = text;
    // Only the first "CR" is removed: "$1,234.50 CR" gives "1234.50" and negative.
    const int cr = s.indexOf(QLatin1String("CR"));
    negative = cr >= 0;
    if (negative)
        s.remove(cr, 2);
    s.remove(u' ');
    s.remove(u'$');
    s.remove(u',');
    return s;
}

} // namespace

long double ParseNumber(const QString &text)
{
    bool negative = false;
    long double value = 0;
    if (!ReadDecimal(MoneyDigits(text, negative), value))
        return 0;
    return negative ? -value : value;
}

bool IsNumberOutOfRange(const QString &text)
{
    bool negative = false;
    QByteArray digits = MoneyDigits(text, negative).toLatin1();
    if (digits.startsWith('+'))
        digits.remove(0, 1);
    long double value = 0;
    const auto result = std::from_chars(digits.constData(), digits.constData() + digits.size(), value,
                                        std::chars_format::general);
    // Text that is not wholly a number reads as 0 in the money reader, which is in range.
    if (result.ptr != digits.constData() + digits.size())
        return false;
    // Beyond the extended type: too large, unless it is a tiny fraction (an exponent below zero).
    if (result.ec == std::errc::result_out_of_range)
        return !digits.contains("e-") && !digits.contains("E-");
    return result.ec == std::errc() && !IsCellNumber(value);
}

QString NumberOutOfRangeMessage(const QString &text)
{
    return QStringLiteral("%1 is too large for a cell: a number must lie between -1E15 and 1E15.").arg(text.trimmed());
}

long double RoundHalfEven(long double value)
{
    if (!std::isfinite(value))
        return value;
    const long double lower = std::floor(value);
    const long double diff = value - lower;
    if (diff > 0.5L)
        return lower + 1;
    if (diff < 0.5L)
        return lower;
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and −2.5 (floor −3, odd)
    // gives −2.
    return std::fmod(lower, 2.0L) == 0 ? lower : lower + 1;
}

long double RoundToCents(long double value)
{
    // E.g. 0.125 becomes 12.5 cents, which rounds to the even 12, giving 0.12.
    return RoundHalfEven(value * 100.0L) / 100.0L;
}

QString FormatFixed(long double value, int width, int decimals)
{
    return PadLeft(QString::fromLatin1(Fixed(value, decimals)), width);
}

QString FormatThousands(long double value, int width, int decimals)
{
    std::string text = Fixed(value, decimals);
    if (!std::isfinite(value))
        return PadLeft(QString::fromLatin1(text), width);
    const size_t start = text.front() == '-' ? 1 : 0;
    size_t end = text.find('.');
    if (end == std::string::npos)
        end = text.size();
    // Commas go in every third place left of the point, stopping short of the sign: "-1234567.89"
    // becomes "-1,234,567.89".
    for (long pos = long(end) - 3; pos > long(start); pos -= 3)
        text.insert(size_t(pos), 1, ',');
    return PadLeft(QString::fromLatin1(text), width);
}

QString FormatAmount(long double value)
{
    // The magnitude is formatted first and the sign judged on its rounded text, so -0.004 shows
    // "0.00" without parentheses.
    const QString text = FormatThousands(value < 0 ? -value : value, 0, 2);
    return value < 0 && text != u"0.00" ? u'(' + text + u')' : text;
}

QString FormatCreditAmount(long double value)
{
    const QString text = FormatThousands(value < 0 ? -value : value, 0, 2);
    return value < 0 && text != u"0.00" ? QStringLiteral("CR ") + text : text;
}

QString FormatGeneral(long double value)
{
    if (!std::isfinite(value))
        return QString::fromLatin1(Fixed(value, 0));
    char buffer[64];
    // Converted to double, so at most 15 significant digits are shown.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::general, 15);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer)).toUpper();
    // "1E+20" is written "1E20" and "1E-05" as "1E-5", as general format does.
    const int e = text.indexOf(u'E');
    if (e >= 0) {
        QString mantissa = text.left(e);
        QString exponent = text.mid(e + 1);
        const bool negative = exponent.startsWith(u'-');
        exponent.remove(0, exponent.startsWith(u'-') || exponent.startsWith(u'+') ? 1 : 0);
        // Leading zeros of the exponent go but one digit stays: "E+20" gives "20" and "E-05" gives
        // "5".
        while (exponent.size() > 1 && exponent.startsWith(u'0'))
            exponent.remove(0, 1);
        text = mantissa + u'E' + (negative ? QStringLiteral("-") : QString()) + exponent;
    }
    return text;
}

} // namespace lm
