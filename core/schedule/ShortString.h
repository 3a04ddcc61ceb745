#pragma once

#include <QString>
#include <cstdint>

// The length-prefixed strings of the schedule file: string[n] is one length byte
// and n character bytes, of which only the first `length` count.
namespace lm {

QString ReadShortString(const uint8_t *field, int maxLength);
// Writes at most maxLength characters; the unused bytes are zeroed.
void WriteShortString(uint8_t *field, int maxLength, const QString &text);

} // namespace lm
