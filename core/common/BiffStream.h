#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace lm {

// Builds a stream of BIFF8 records: each a 2-byte type, a 2-byte length and at
// most kMaxRecordData bytes of data, all little-endian. A record is begun, filled
// and ended; its length is filled in when it ends. A record that ends longer
// makes the stream invalid: its length cannot be written, and the file would be
// damaged.
class TBiffStream
{
public:
    static constexpr qsizetype kMaxRecordData = 8224;
    static constexpr qsizetype kHeaderSize = 4;

    void BeginRecord(uint16_t type);
    void EndRecord();
    // An empty record of one type, such as EOF.
    void PutRecord(uint16_t type);
    // The BOF record that opens a substream of the given type.
    void PutBof(uint16_t substreamType);

    void PutU8(uint8_t value);
    void PutU16(uint16_t value);
    void PutU32(uint32_t value);
    void PutDouble(double value);
    void PutZeros(qsizetype count);
    // A string with an 8-bit character count (sheet and font names) or a 16-bit
    // one (formats), then the option byte and the characters.
    void PutShortString(const QString &text);
    void PutString(const QString &text);
    // The characters alone, one byte each when compressed, else UTF-16.
    void PutCharacters(const QString &text, qsizetype from, qsizetype count, bool compressed);

    // Data bytes of the open record so far, and where its header starts.
    qsizetype RecordDataSize() const { return m_bytes.size() - m_recordStart - kHeaderSize; }
    qsizetype RecordStart() const { return m_recordStart; }

    bool IsValid() const { return !m_overlong; }
    qsizetype Size() const { return m_bytes.size(); }
    void PatchU32(qsizetype at, uint32_t value);
    const QByteArray &Bytes() const { return m_bytes; }

    // True when every character fits one byte (ISO-8859-1), so the string can be stored compressed.
    static bool IsCompressible(const QString &text);

private:
    QByteArray m_bytes;
    qsizetype m_recordStart = -1;
    bool m_overlong = false;
};

} // namespace lm
