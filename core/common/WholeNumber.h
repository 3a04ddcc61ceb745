#pragma once

#include <QString>

#include <optional>

namespace lm {

// The digits of a box as a number: blanks around them are allowed; a sign,
// any other character, an empty box or a number beyond int are not.
inline std::optional<int> ParseWholeNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    for (const QChar c : trimmed)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const int value = trimmed.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace lm
