#include "interchange/TextLineReader.h"

namespace lm {

namespace {

constexpr qint64 kChunk = 64 * 1024;

} // namespace

bool TTextLineReader::Open(const QString &fileName)
{
    m_file.close();
    m_file.setFileName(fileName);
    return m_file.open(QIODevice::ReadOnly) && Rewind();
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
    const QByteArray mark = m_file.peek(3);
    if (mark.startsWith("\xEF\xBB\xBF")) {
        m_file.skip(3);
    } else if (mark.startsWith("\xFF\xFE") || mark.startsWith("\xFE\xFF")) {
        m_utf16 = true;
        m_utf16Decoder = QStringDecoder(mark.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                                    : QStringConverter::Utf16BE);
        m_file.skip(2);
    }
    return true;
}

bool TTextLineReader::Fill()
{
    if (m_start > 0) {
        m_buffer.remove(0, m_start);
        m_scanned -= m_start;
        m_start = 0;
    }
    const QByteArray chunk = m_file.read(kChunk);
    if (chunk.isEmpty()) {
        m_eof = true;
        return false;
    }
    if (m_utf16)
        m_buffer += QString(m_utf16Decoder.decode(chunk)).toUtf8();
    else
        m_buffer += chunk;
    return true;
}

TTextLineReader::TResult TTextLineReader::ReadLine(QByteArrayView &line)
{
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n', m_scanned);
        if (end >= 0 || (m_eof && m_start < m_buffer.size())) {
            const qsizetype stop = end >= 0 ? end : m_buffer.size();
            qsizetype length = stop - m_start;
            if (length > 0 && m_buffer[stop - 1] == '\r')
                --length;
            ++m_lineNumber;
            if (length > kMaxLine)
                return TooLong;
            line = QByteArrayView(m_buffer.constData() + m_start, length);
            m_start = m_scanned = stop + (end >= 0 ? 1 : 0);
            return Line;
        }
        if (m_eof)
            return End;
        m_scanned = m_buffer.size();
        if (m_scanned - m_start > kMaxLine) {
            ++m_lineNumber;
            return TooLong;
        }
        if (!Fill() && m_file.error() != QFileDevice::NoError)
            return Failed;
    }
}

} // namespace lm
