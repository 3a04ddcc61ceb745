/*
 * Reads lines out of either a memory map of the whole file or a buffer refilled 64 KiB at a time,
 * and both cases share the fields m_data, m_size, m_start (where the current line begins) and
 * m_scanned (how far the search for its end has gone). Open maps the file and calls Rewind. Rewind
 * picks the mode from the byte-order mark. ReadLine scans for a line end and calls Fill when the
 * bytes at hand run out. A view that ReadLine returns points into the map or the buffer, so a
 * later Fill invalidates it.
 */
#include "interchange/TextLineReader.h"

#include "interchange/TextDecoder.h"

#include <algorithm>

namespace lm {

namespace {

constexpr qint64 kChunk = 64 * 1024;

// Old DOS programs end a text file with Ctrl-Z; it is no part of the text.
qsizetype WithoutEndOfFileMarks(const char *data, qsizetype size)
{
    // Only marks at the very end are dropped: for "ab\x1A\x1A" the size 4 becomes 2.
    while (size > 0 && data[size - 1] == '\x1A')
        --size;
    return size;
}

} // namespace

bool TTextLineReader::Open(const QString &fileName)
{
    // A map of an earlier file is released before the QFile is closed and renamed.
    if (m_mapped)
        m_file.unmap(reinterpret_cast<uchar *>(const_cast<char *>(m_mapped)));
    m_mapped = nullptr;
    m_file.close();
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    // An empty file, or one the system will not map, leaves m_mapped null and is read through the
    // buffer.
    if (m_file.size() > 0)
        m_mapped = reinterpret_cast<const char *>(m_file.map(0, m_file.size()));
    return Rewind();
}

bool TTextLineReader::Rewind()
{
    if (!m_file.seek(0))
        return false;
    m_buffer.clear();
    m_start = 0;
    m_scanned = 0;
    m_lineNumber = 0;
    m_eof = false;
    m_utf16 = false;
    m_data = nullptr;
    m_size = 0;
    // The mark is peeked, not read, so a file without one still starts at byte 0.
    const QByteArray mark = m_file.peek(3);
    // A UTF-16 file is decoded in pieces even when it is mapped, so its bytes are never handed out
    // raw.
    if (mark.startsWith("\xFF\xFE") || mark.startsWith("\xFE\xFF")) {
        m_utf16 = true;
        m_utf16Decoder = QStringDecoder(mark.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                                    : QStringConverter::Utf16BE);
        m_file.skip(2);
    } else if (m_mapped) {
        m_data = m_mapped;
        m_size = WithoutEndOfFileMarks(m_mapped, m_file.size());
        m_eof = true;
    }
    if (mark.startsWith("\xEF\xBB\xBF")) {
        if (m_data)
            m_start = m_scanned = 3;
        else
            m_file.skip(3);
    }
    return true;
}

bool TTextLineReader::Fill()
{
    // Bytes of lines already returned are dropped, so the buffer keeps only the unfinished line.
    // For example, start 100 and scanned 150 become 0 and 50.
    if (m_start > 0) {
        m_buffer.remove(0, m_start);
        m_scanned -= m_start;
        m_start = 0;
    }
    if (m_utf16) {
        const QByteArray chunk = m_file.read(kChunk);
        // The decoder is stateful, so a character split across two pieces is joined.
        m_buffer += QString(m_utf16Decoder.decode(chunk)).toUtf8();
        m_eof = chunk.isEmpty();
    } else {
        const qsizetype kept = m_buffer.size();
        m_buffer.resize(kept + kChunk);
        const qint64 got = m_file.read(m_buffer.data() + kept, kChunk);
        m_buffer.resize(kept + qMax<qint64>(got, 0));
        m_eof = got <= 0;
    }
    // Ctrl-Z marks are stripped only at end of file, since marks at the end of one piece could
    // still be followed by text.
    if (m_eof)
        m_buffer.truncate(WithoutEndOfFileMarks(m_buffer.constData(), m_buffer.size()));
    m_data = m_buffer.constData();
    m_size = m_buffer.size();
    // Stripping the marks may shorten the buffer below the saved positions.
    m_scanned = std::min(m_scanned, m_size);
    m_start = std::min(m_start, m_size);
    return !m_eof;
}

TTextLineReader::TResult TTextLineReader::ReadLine(QByteArrayView &line)
{
    for (;;) {
        qsizetype end = m_scanned;
        while (end < m_size && m_data[end] != '\n' && m_data[end] != '\r')
            ++end;
        // A CR as the last byte at hand may be the first half of a CR LF.
        const bool ended = end < m_size && (m_data[end] == '\n' || end + 1 < m_size || m_eof);
        // At end of file, bytes left without a line end still form the last line.
        if (ended || (m_eof && m_start < m_size)) {
            const qsizetype length = end - m_start;
            ++m_lineNumber;
            // The line is counted before the check, so LineNumber names the line that was too
            // long.
            if (length > kMaxLine)
                return TooLong;
            line = QByteArrayView(m_data + m_start, length);
            qsizetype next = end;
            if (ended) {
                next = end + 1;
                if (m_data[end] == '\r' && next < m_size && m_data[next] == '\n')
                    ++next;
            }
            m_start = m_scanned = next;
            return Line;
        }
        if (m_eof)
            return End;
        // The search resumes here after Fill instead of starting over at the line's start.
        m_scanned = end;
        if (m_scanned - m_start > kMaxLine) {
            ++m_lineNumber;
            return TooLong;
        }
        // Fill returns false at every end of file. Only a file error turns that into Failed;
        // otherwise the loop runs again with m_eof set, to hand out the last line or End.
        if (!Fill() && m_file.error() != QFileDevice::NoError)
            return Failed;
    }
}

QStringList TTextLineReader::FirstLines(const QString &fileName, int count)
{
    TTextLineReader reader;
    QStringList lines;
    QByteArrayView line;
    if (!reader.Open(fileName))
        return lines;
    while (lines.size() < count && reader.ReadLine(line) == Line)
        lines << TTextDecoder::DecodeGuessing(line.data(), line.size());
    return lines;
}

} // namespace lm
