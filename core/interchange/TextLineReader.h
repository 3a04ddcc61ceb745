#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QStringDecoder>
#include <QStringList>

namespace lm {

// Reads a text file line by line: mapped into memory where the system allows,
// otherwise in 64 KiB pieces, so that a file of any size takes little memory and
// no line can grow without bound. Lines end at CR LF, LF or a lone CR; Ctrl-Z
// marks at the end of the file are dropped. A UTF-8 byte-order mark is skipped;
// a UTF-16 file (with its mark) is read in pieces and handed on as UTF-8.
class TTextLineReader
{
public:
    static constexpr qsizetype kMaxLine = 1 << 20;

    enum TResult { Line, End, TooLong, Failed };

    bool Open(const QString &fileName);
    QString ErrorString() const { return m_file.errorString(); }
    // Back to the first line.
    bool Rewind();

    // The next line without its end; valid until the next call. TooLong when no
    // line end comes within kMaxLine bytes.
    TResult ReadLine(QByteArrayView &line);
    // The number of the line just read, counted from 1.
    qint64 LineNumber() const { return m_lineNumber; }

    // The first `count` lines of a file as text, for a preview; empty when it cannot be read.
    static QStringList FirstLines(const QString &fileName, int count);

    qint64 Position() const { return m_data == m_mapped && m_mapped ? m_start : m_file.pos(); }
    qint64 Size() const { return m_file.size(); }

private:
    bool Fill();

    QFile m_file;
    const char *m_mapped = nullptr;
    // The bytes at hand: the whole mapped file, or m_buffer.
    const char *m_data = nullptr;
    qsizetype m_size = 0;
    QByteArray m_buffer;
    qsizetype m_start = 0;
    qsizetype m_scanned = 0;
    qint64 m_lineNumber = 0;
    bool m_eof = false;
    bool m_utf16 = false;
    QStringDecoder m_utf16Decoder;
};

} // namespace lm
