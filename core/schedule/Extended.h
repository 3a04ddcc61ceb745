#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

// The 10-byte x87 extended real of the schedule files. On x86-64 long double is
// that very format, so the bytes are copied as they are.
static_assert(LDBL_MANT_DIG == 64 && sizeof(long double) >= 10,
              "long double must be the 80-bit x87 extended format");

namespace lm {

inline long double ReadExtended(const uint8_t *bytes)
{
    long double value = 0;
    std::memcpy(&value, bytes, 10);
    return value;
}

inline void WriteExtended(uint8_t *bytes, long double value)
{
    std::memcpy(bytes, &value, 10);
}

} // namespace lm
