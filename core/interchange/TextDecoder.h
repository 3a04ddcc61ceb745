#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

// Turns the text of a foreign file into QString. The schedule stores Windows-1252,
// so whatever the source's encoding, its text enters the schedule through
// SetCellText, which takes QString and keeps what Windows-1252 can hold.
namespace lm {

class TTextDecoder
{
public:
    // No encoding named: each piece is read as UTF-8 when it is valid UTF-8 and as
    // Windows-1252 otherwise (a Windows-1252 text with accents is practically never
    // valid UTF-8, so this tells the two apart piece by piece).
    TTextDecoder() = default;
    // "windows-1252", "UTF-8" or any encoding Qt knows ("IBM437", "windows-1251");
    // an unknown name falls back to guessing.
    explicit TTextDecoder(const QByteArray &encoding);

    QString Decode(const char *data, qsizetype size);

    // UTF-8 when valid, else Windows-1252.
    static QString DecodeGuessing(const char *data, qsizetype size);

private:
    enum TMode { Guess, Win1252, Utf8, Other };
    TMode m_mode = Guess;
    QStringDecoder m_decoder;
};

} // namespace lm
