/*
 * Encodes report-file fields as little-endian bytes and decodes them again with bounds checks. The
 * Append functions grow a byte array. Every typed read of TRecordReader goes through Take, so the
 * first read that asks for more than is left marks the reader failed, and each read after it fails
 * as well.
 */
#include "ReportFile.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace lm::rpt {

void AppendU8(QByteArray &bytes, quint8 value)
{
    bytes.append(char(value));
}

void AppendU32(QByteArray &bytes, quint32 value)
{
    const quint32 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
}

void AppendU64(QByteArray &bytes, quint64 value)
{
    const quint64 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
}

void AppendF64(QByteArray &bytes, double value)
{
    quint64 raw = 0;
    // The double travels as its raw 64-bit pattern; F64 copies it back the same way.
    std::memcpy(&raw, &value, sizeof raw);
    AppendU64(bytes, raw);
}

void AppendString(QByteArray &bytes, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    AppendU32(bytes, quint32(utf8.size()));
    bytes.append(utf8);
}

bool TRecordReader::Take(qint64 count, const char *&data)
{
    // The test is written as count > size - position rather than position + count > size, so a
    // huge count cannot overflow the sum. A negative count fails too.
    if (m_failed || count < 0 || count > m_bytes.size() - m_position) {
        m_failed = true;
        return false;
    }
    data = m_bytes.constData() + m_position;
    m_position += count;
    return true;
}

bool TRecordReader::U8(quint8 &value)
{
    const char *data = nullptr;
    if (!Take(1, data))
        return false;
    value = quint8(*data);
    return true;
}

bool TRecordReader::U32(quint32 &value)
{
    const char *data = nullptr;
    if (!Take(4, data))
        return false;
    value = qFromLittleEndian<quint32>(data);
    return true;
}

bool TRecordReader::U64(quint64 &value)
{
    const char *data = nullptr;
    if (!Take(8, data))
        return false;
    value = qFromLittleEndian<quint64>(data);
    return true;
}

bool TRecordReader::F64(double &value)
{
    quint64 raw = 0;
    if (!U64(raw))
        return false;
    std::memcpy(&value, &raw, sizeof value);
    // A value that decodes to NaN, an infinity or a magnitude such as 1500.0 fails the whole
    // reader, not only this read.
    if (!std::isfinite(value) || std::fabs(value) > kMaxCoordinate) {
        m_failed = true;
        return false;
    }
    return true;
}

bool TRecordReader::String(QString &text)
{
    quint32 length = 0;
    const char *data = nullptr;
    // A damaged length larger than what is left fails inside Take before any bytes are taken.
    if (!U32(length) || !Take(qint64(length), data))
        return false;
    text = QString::fromUtf8(data, qsizetype(length));
    return true;
}

} // namespace lm::rpt
