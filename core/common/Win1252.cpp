/*
 * Converts between Windows-1252 bytes and QString at one UTF-16 unit per byte. Decoding maps bytes
 * 0x80..0x9F through kHighTable and passes every other byte through as the same code point.
 * Encoding reverses this and searches the table only for characters outside Latin-1.
 */
#include "common/Win1252.h"

namespace lm {

namespace {

// Code points of bytes 0x80..0x9F; 0 marks the five bytes without a character,
// which are kept as the C1 control of the same number.
const char16_t kHighTable[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t Decode(unsigned char byte)
{
    // Bytes 0x00..0x7F and 0xA0..0xFF equal their code points, so only the 32 bytes between need
    // the table.
    if (byte >= 0x80 && byte <= 0x9F && kHighTable[byte - 0x80] != 0)
        return kHighTable[byte - 0x80];
    return byte;
}

} // namespace

QString FromWin1252(const char *data, qsizetype size)
{
    QString text(size, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < size; ++i)
        out[i] = QChar(Decode(static_cast<unsigned char>(data[i])));
    return text;
}

QString FromWin1252(const QByteArray &bytes)
{
    return FromWin1252(bytes.constData(), bytes.size());
}

char ToWin1252Char(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    // This is a linear search of all 32 entries. A zero entry matches its own C1 control, so every
    // byte survives decoding and encoding unchanged. Surrogates and any other unmapped unit fall
    // through to '?'.
    for (int i = 0; i < 32; ++i)
        if (kHighTable[i] == u || (kHighTable[i] == 0 && u == 0x80 + i))
            return char(0x80 + i);
    return '?';
}

QByteArray ToWin1252(const QString &text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = ToWin1252Char(text[i]);
    return bytes;
}

} // namespace lm
