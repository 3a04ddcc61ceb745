/*
 * Copies 10-byte x87 extended reals between schedule bytes and long double; the static_assert
 * stops builds where long double has another format.
 */
#include "schedule/Extended.h"

#include <cfloat>
#include <cstring>

static_assert(LDBL_MANT_DIG == 64 && sizeof(long double) >= 10,
              "long double must be the 80-bit x87 extended format");

namespace lm {

long double ReadExtended(const uint8_t *bytes)
{
    long double value = 0;
    std::memcpy(&value, bytes, 10);
    return value;
}

void WriteExtended(uint8_t *bytes, long double value)
{
    std::memcpy(bytes, &value, 10);
}

} // namespace lm
