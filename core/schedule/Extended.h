#pragma once

#include <cstdint>

// The 10-byte x87 extended real of the schedule files. On x86-64 long double is
// that very format, so the bytes are copied as they are.
namespace lm {

long double ReadExtended(const uint8_t *bytes);
void WriteExtended(uint8_t *bytes, long double value);

} // namespace lm
