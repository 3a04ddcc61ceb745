/*
 * Serialises BIFF8 records into one growing byte array, with every integer written little-endian.
 * To write a record, call BeginRecord, which notes where the header starts and writes the type
 * with a zero length, then the Put calls that append its data, then EndRecord, which measures the
 * data and patches the length into the header. Records cannot nest, because only one start offset
 * is kept. A record longer than kMaxRecordData sets a flag that IsValid reports from then on.
 */
#include "common/BiffStream.h"

#include "common/XlsRecords.h"

#include <QtEndian>

#include <cstring>

namespace lm {

namespace {

// Option-byte flag: when set, the characters follow as two-byte UTF-16 units instead of one byte
// each.
constexpr uint8_t kUncompressedFlag = 0x01;
constexpr uint16_t kBuildId = 0x0DBB;
constexpr uint16_t kBuildYear = 0x07CC;
constexpr uint32_t kLowestVersion = 0x06;

} // namespace

void TBiffStream::BeginRecord(uint16_t type)
{
    // EndRecord uses this offset to find the length field, two bytes past it.
    m_recordStart = m_bytes.size();
    PutU16(type);
    // Placeholder length, overwritten by EndRecord once the data size is known.
    PutU16(0);
}

void TBiffStream::EndRecord()
{
    const qsizetype length = RecordDataSize();
    // The flag is never cleared, so one overlong record makes the whole stream invalid.
    if (length > kMaxRecordData)
        m_overlong = true;
    qToLittleEndian<quint16>(quint16(length), m_bytes.data() + m_recordStart + 2);
}

void TBiffStream::PutRecord(uint16_t type)
{
    BeginRecord(type);
    EndRecord();
}

void TBiffStream::PutBof(uint16_t substreamType)
{
    BeginRecord(xls::kBof);
    PutU16(xls::kBiff8Version);
    PutU16(substreamType);
    PutU16(kBuildId);
    PutU16(kBuildYear);
    PutU32(0); // file history flags
    PutU32(kLowestVersion);
    EndRecord();
}

void TBiffStream::PutU8(uint8_t value)
{
    m_bytes.append(char(value));
}

void TBiffStream::PutU16(uint16_t value)
{
    char bytes[2];
    qToLittleEndian<quint16>(value, bytes);
    m_bytes.append(bytes, 2);
}

void TBiffStream::PutU32(uint32_t value)
{
    char bytes[4];
    qToLittleEndian<quint32>(value, bytes);
    m_bytes.append(bytes, 4);
}

void TBiffStream::PutDouble(double value)
{
    uint64_t bits = 0;
    // The double's raw IEEE bits are copied into an integer and written little-endian like the
    // other numbers.
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[8];
    qToLittleEndian<quint64>(bits, bytes);
    m_bytes.append(bytes, 8);
}

void TBiffStream::PutZeros(qsizetype count)
{
    m_bytes.append(count, '\0');
}

void TBiffStream::PutShortString(const QString &text)
{
    // Longer texts are cut to 255 characters.
    const qsizetype count = qMin<qsizetype>(text.size(), 255);
    // IsCompressible checks the whole text, so a wide character beyond the cut still forces
    // UTF-16.
    const bool compressed = IsCompressible(text);
    PutU8(uint8_t(count));
    PutU8(compressed ? 0 : kUncompressedFlag);
    PutCharacters(text, 0, count, compressed);
}

void TBiffStream::PutString(const QString &text)
{
    const qsizetype count = qMin<qsizetype>(text.size(), 0xFFFF);
    const bool compressed = IsCompressible(text);
    PutU16(uint16_t(count));
    PutU8(compressed ? 0 : kUncompressedFlag);
    PutCharacters(text, 0, count, compressed);
}

void TBiffStream::PutCharacters(const QString &text, qsizetype from, qsizetype count, bool compressed)
{
    const QChar *chars = text.constData() + from;
    if (compressed) {
        const qsizetype start = m_bytes.size();
        // The buffer is resized once and then filled in place. Each character keeps only the low
        // byte of its code, so callers pass compressed only after IsCompressible agrees.
        m_bytes.resize(start + count);
        char *out = m_bytes.data() + start;
        for (qsizetype i = 0; i < count; ++i)
            out[i] = char(chars[i].unicode());
        return;
    }
    for (qsizetype i = 0; i < count; ++i)
        PutU16(chars[i].unicode());
}

void TBiffStream::PatchU32(qsizetype at, uint32_t value)
{
    qToLittleEndian<quint32>(value, m_bytes.data() + at);
}

bool TBiffStream::IsCompressible(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

} // namespace lm
