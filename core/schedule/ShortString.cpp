/*
 * Converts between QString and the file's length-prefixed Windows-1252 fields, cutting text to
 * maxLength characters both ways.
 */
#include "schedule/ShortString.h"

#include "common/Win1252.h"

#include <cstring>

namespace lm {

QString ReadShortString(const uint8_t *field, int maxLength)
{
    // A length byte above maxLength is read as maxLength.
    const int length = qMin<int>(field[0], maxLength);
    return FromWin1252(reinterpret_cast<const char *>(field + 1), length);
}

void WriteShortString(uint8_t *field, int maxLength, const QString &text)
{
    const QByteArray bytes = ToWin1252(text.left(maxLength));
    std::memset(field, 0, size_t(maxLength) + 1);
    field[0] = uint8_t(bytes.size());
    std::memcpy(field + 1, bytes.constData(), size_t(bytes.size()));
}

} // namespace lm
