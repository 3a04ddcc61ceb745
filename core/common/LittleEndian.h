#pragma once

#include <cstdint>

// The numbers of the foreign file formats are little-endian whatever the machine.
namespace lm {

inline uint16_t U16(const char *p)
{
    return uint16_t(uint8_t(p[0]) | uint8_t(p[1]) << 8);
}

inline uint32_t U32(const char *p)
{
    return uint32_t(U16(p)) | uint32_t(U16(p + 2)) << 16;
}

inline void PutU16(char *p, uint32_t v)
{
    p[0] = char(v & 0xFF);
    p[1] = char((v >> 8) & 0xFF);
}

inline void PutU32(char *p, uint32_t v)
{
    PutU16(p, v);
    PutU16(p + 2, v >> 16);
}

} // namespace lm
