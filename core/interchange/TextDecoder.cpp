/*
 * Turns the bytes of text files into QString. A TTextDecoder built from an encoding name uses
 * Windows-1252, UTF-8 or a Qt decoder for that name; an empty or unrecognised name leaves the mode
 * as constructed. Decode otherwise falls back to guessing, which tries plain ASCII, then
 * well-formed UTF-8, then Windows-1252.
 */
#include "interchange/TextDecoder.h"

#include "common/Win1252.h"

namespace lm {

namespace {

bool IsAscii(const char *data, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return false;
    return true;
}

bool IsValidUtf8(const char *data, qsizetype size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    qsizetype i = 0;
    while (i < size) {
        const unsigned char c = p[i];
        int extra = 0;
        // The lead byte sets the sequence length. C0, C1 and anything from F5 up are rejected
        // outright, and so is a stray continuation byte (80 to BF) in lead position.
        if (c < 0x80)
            extra = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            extra = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        // A sequence cut off by the end fails: for "C3 A9", i = 0 and extra = 1, and 1 < 2 passes,
        // but a lone "C3" does not.
        if (extra > 0 && i + extra >= size)
            return false;
        for (int k = 1; k <= extra; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

} // namespace

TTextDecoder::TTextDecoder(const QByteArray &encoding)
{
    const QByteArray name = encoding.trimmed().toLower();
    if (name.isEmpty())
        return;
    if (name == "windows-1252" || name == "cp1252" || name == "1252") {
        m_mode = Win1252;
    } else if (name == "utf-8" || name == "utf8") {
        m_mode = Utf8;
    } else {
        // A stateless decoder handles each call alone, so a multibyte character split across two
        // calls is not joined.
        m_decoder = QStringDecoder(encoding.constData(), QStringConverter::Flag::Stateless);
        if (m_decoder.isValid())
            m_mode = Other;
    }
}

QString TTextDecoder::Decode(const char *data, qsizetype size)
{
    switch (m_mode) {
    case Win1252:
        return FromWin1252(data, size);
    case Utf8:
        return QString::fromUtf8(data, size);
    case Other:
        return m_decoder.decode(QByteArrayView(data, size));
    case Guess:
        break;
    }
    return DecodeGuessing(data, size);
}

QString TTextDecoder::DecodeGuessing(const char *data, qsizetype size)
{
    if (IsAscii(data, size))
        return QString::fromLatin1(data, size);
    if (IsValidUtf8(data, size))
        return QString::fromUtf8(data, size);
    // Bytes that are neither ASCII nor well-formed UTF-8 are taken as Windows-1252.
    return FromWin1252(data, size);
}

} // namespace lm
