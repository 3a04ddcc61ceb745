/*
 * Reads a delimited text file into a schedule. Open reads the first record as the field names, and
 * Import copies chosen fields of the following records into new Text columns. ReadRecord fetches
 * lines from m_reader and keeps joining them while Split reports an open quote. Split leaves the
 * unquoted, trimmed bytes of every field in m_fieldBytes, with an offset and length pair per field
 * in m_spans. FieldText and FieldLength read those spans, so they hold only until the next
 * ReadRecord; Import rewinds and rereads the header for each of its two passes.
 */
#include "interchange/DelimitedTextSource.h"

#include "common/FileUtils.h"
#include "common/Messages.h"
#include "common/Progress.h"
#include "interchange/TextDecoder.h"
#include "schedule/Schedule.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace lm {

namespace {

bool IsBlank(char c)
{
    // The cast keeps bytes of 0x80 and above from reaching IsTrimmedAway as negative values.
    return IsTrimmedAway(static_cast<unsigned char>(c));
}

} // namespace

// An unusable delimiter falls back to a comma rather than failing.
TDelimitedTextSource::TDelimitedTextSource(QChar delimiter)
    : m_delimiter(IsUsableDelimiter(delimiter) ? char(delimiter.unicode()) : ',')
{
}

bool TDelimitedTextSource::IsUsableDelimiter(QChar delimiter)
{
    const char16_t c = delimiter.unicode();
    // The double quote is refused because Split reads it as the start of a quoted field; tab and
    // printable ASCII are the only other choices.
    return (c == u'\t' || (c >= 0x20 && c < 0x7F)) && c != u'"';
}

QString TDelimitedTextSource::KindDescription() const
{
    return QStringLiteral("Delimited Text File");
}

bool TDelimitedTextSource::Open(const QString &fileName)
{
    m_fileName = fileName;
    m_fields.clear();
    if (!m_reader.Open(fileName)) {
        ShowError(QStringLiteral("%1 could not be opened: %2").arg(BareFileName(fileName), m_reader.ErrorString()));
        return false;
    }
    QString error;
    // Passing true keeps an empty first line as the header, which then yields one field with an
    // empty name.
    const TRecordResult result = ReadRecord(true, error);
    if (result == Error) {
        // m_recordLine is the line where the failing record began.
        ReportLineError(m_recordLine, error);
        return false;
    }
    if (result == End) {
        ShowError(QStringLiteral("%1 is empty.").arg(BareFileName(fileName)));
        return false;
    }
    for (int i = 0; i < int(m_spans.size()); ++i) {
        TImportField field;
        field.Name = FieldText(i);
        field.TypeName = QStringLiteral("Text");
        m_fields.push_back(field);
    }
    return true;
}

bool TDelimitedTextSource::Split()
{
    // Both buffers are rebuilt from the whole of m_record on each call, so a record grown by a
    // further line is split again from its start.
    m_fieldBytes.clear();
    m_spans.clear();
    const char *p = m_record.data();
    const qsizetype size = qsizetype(m_record.size());
    // Returns the position of c at or after from, or size when there is none. from never passes
    // size here, so the length given to memchr is never negative.
    const auto find = [p, size](qsizetype from, char c) {
        const void *found = std::memchr(p + from, c, size_t(size - from));
        return found ? static_cast<const char *>(found) - p : size;
    };
    qsizetype i = 0;
    for (;;) {
        const qsizetype start = qsizetype(m_fieldBytes.size());
        // Leading blanks are skipped, but never past the delimiter itself, so with a tab delimiter
        // a tab still ends an empty field instead of being trimmed away.
        while (i < size && p[i] != m_delimiter && IsBlank(p[i]))
            ++i;
        if (i < size && p[i] == '"') {
            ++i;
            for (;;) {
                const qsizetype quote = find(i, '"');
                // An unmatched quote returns false with the buffers half filled; ReadRecord then
                // appends the next line and calls Split again.
                if (quote >= size)
                    return false;
                m_fieldBytes.append(p + i, size_t(quote - i));
                i = quote + 1;
                if (i < size && p[i] == '"') { // a doubled quote stands for one
                    m_fieldBytes += '"';
                    ++i;
                    continue;
                }
                break;
            }
        }
        // Bytes after the closing quote up to the delimiter are kept as well, so "ab" cd gives ab
        // cd.
        const qsizetype end = find(i, m_delimiter);
        m_fieldBytes.append(p + i, size_t(end - i));
        i = end;
        qsizetype first = start;
        qsizetype last = qsizetype(m_fieldBytes.size());
        // Trimming runs on the collected bytes, so blanks just inside the quotes go too: a quoted
        // " x " gives x.
        while (first < last && IsBlank(m_fieldBytes[size_t(first)]))
            ++first;
        while (last > first && IsBlank(m_fieldBytes[size_t(last - 1)]))
            --last;
        m_spans.emplace_back(first, last - first);
        // A trailing delimiter goes round once more and adds an empty last field, so a,b, gives
        // three fields.
        if (i >= size)
            return true;
        ++i; // the delimiter
    }
}

TDelimitedTextSource::TRecordResult TDelimitedTextSource::ReadRecord(bool first, QString &error)
{
    QByteArrayView line;
    for (;;) {
        const TTextLineReader::TResult result = m_reader.ReadLine(line);
        // m_recordLine is set only here, not while continuation lines are joined below, so it
        // stays the line where the record began.
        m_recordLine = m_reader.LineNumber();
        if (result == TTextLineReader::End)
            return End;
        if (result == TTextLineReader::Failed) {
            error = m_reader.ErrorString();
            return Error;
        }
        if (result == TTextLineReader::TooLong) {
            error = QStringLiteral("The line is longer than %1 characters.").arg(TTextLineReader::kMaxLine);
            return Error;
        }
        // An empty line carries nothing; a blank row would be removed anyway.
        if (first || !line.isEmpty())
            break;
    }
    m_record.assign(line.data(), size_t(line.size()));
    // While a quote is still open, the next line is joined with one blank in place of the line
    // break, and the whole record is split again.
    while (!Split()) {
        const TTextLineReader::TResult result = m_reader.ReadLine(line);
        if (result != TTextLineReader::Line) {
            // End means the file ran out inside the quotes.
            error = result == TTextLineReader::End ? QStringLiteral("A quoted field is not closed.")
                                                   : QStringLiteral("The line is longer than %1 characters.")
                                                         .arg(TTextLineReader::kMaxLine);
            return Error;
        }
        // The joined record, blank included, is held to the reader's line limit: a 100-byte record
        // plus a 50-byte line is checked as 151 against kMaxLine.
        if (qsizetype(m_record.size()) + line.size() + 1 > TTextLineReader::kMaxLine) {
            error = QStringLiteral("The line is longer than %1 characters.").arg(TTextLineReader::kMaxLine);
            return Error;
        }
        m_record += ' ';
        m_record.append(line.data(), size_t(line.size()));
    }
    return Record;
}

QString TDelimitedTextSource::FieldText(int i) const
{
    const auto &[offset, length] = m_spans[size_t(i)];
    // Each field's encoding is guessed from its own bytes.
    return TTextDecoder::DecodeGuessing(m_fieldBytes.data() + offset, length);
}

// The length of the field's text, counted without decoding where it is plain ASCII.
int TDelimitedTextSource::FieldLength(int i) const
{
    // Pure ASCII bytes are one character each, so the byte length is the answer. Any byte of 0x80
    // or more falls back to decoding and counting characters.
    const auto &[offset, length] = m_spans[size_t(i)];
    const char *p = m_fieldBytes.data() + offset;
    for (qsizetype k = 0; k < length; ++k)
        if (static_cast<unsigned char>(p[k]) >= 0x80)
            return int(FieldText(i).size());
    return int(length);
}

void TDelimitedTextSource::ReportLineError(qint64 line, const QString &error) const
{
    ShowError(QStringLiteral("Unable to import file.\r\nLevymarch encountered an error in row: %1.\r\n%2\r\n"
                             "Please correct the offending line in the file and retry.")
                  .arg(line)
                  .arg(error));
}

bool TDelimitedTextSource::Fail(qint64 line, const QString &error, TSchedule &schedule) const
{
    // Reports the error, then removes what the import put into the schedule; callers return its
    // false at once.
    ReportLineError(line, error);
    DiscardImport(schedule);
    return false;
}

// Two passes over the file: the first checks every record and finds how wide each
// column must be, the second fills the rows, so no column is rebuilt on the way.
bool TDelimitedTextSource::Import(TSchedule &schedule, const TImportOptions &options, IProgress &progress)
{
    // m_fields holds one entry per header field, so chosen values index both m_fields and m_spans.
    const int nameCount = int(m_fields.size());
    const std::vector<int> chosen = options.ChosenFields(nameCount);
    if (nameCount == 0 || chosen.empty()) {
        ShowError(QStringLiteral("No columns were chosen to import."));
        return false;
    }
    // FirstRow and LastRow count records after the header from 1, with skipped empty lines not
    // counted. A LastRow of 0 or less means no upper bound.
    const qint64 firstRow = std::max<qint64>(options.FirstRow, 1);
    const qint64 lastRow = options.LastRow > 0 ? options.LastRow : std::numeric_limits<qint64>::max();
    // Widths start at 1, so a column whose chosen values are all empty still gets a width of 1.
    std::vector<int> widths(chosen.size(), 1);
    // At least 1, so the progress total below is never zero for an empty file.
    const qint64 size = std::max<qint64>(m_reader.Size(), 1);

    for (int pass = 1; pass <= 2; ++pass) {
        QString error;
        if (!m_reader.Rewind() || ReadRecord(true, error) != Record)
            return Fail(1, error.isEmpty() ? m_reader.ErrorString() : error, schedule);
        if (pass == 2) {
            for (size_t c = 0; c < chosen.size(); ++c)
                schedule.InsertColumnOfType(int(c) + 1, ctText, m_fields[size_t(chosen[c])].Name, widths[c]);
        }
        qint64 record = 0;
        // record counts records read in this pass, and rows only those at or after firstRow; the
        // kMaxRows limit applies to rows.
        int rows = 0;
        // What follows the last record to import is not read, so its faults do not matter.
        while (record < lastRow && rows < TSchedule::kMaxRows) {
            const TRecordResult result = ReadRecord(false, error);
            if (result == End)
                break;
            if (result == Error)
                return Fail(m_recordLine, error, schedule);
            const int fieldCount = int(m_spans.size());
            // Every record is checked against the header's field count, including those before
            // firstRow, so such a fault stops pass 1 before any column is added.
            if (fieldCount > nameCount)
                return Fail(m_recordLine, QStringLiteral("Too many fields were found."), schedule);
            if (fieldCount < nameCount)
                return Fail(m_recordLine, QStringLiteral("Too few fields were found."), schedule);
            ++record;
            // Progress runs over twice the file size, pass 1 from 0 to size and pass 2 from size
            // to 2*size. For example, position 400 of a 1000-byte file in pass 2 reports 1400 of
            // 2000.
            progress.SetPosition(m_reader.Position() + (pass - 1) * size, 2 * size);
            if (progress.Aborted()) {
                DiscardImport(schedule);
                return false;
            }
            if (record < firstRow)
                continue;
            ++rows;
            if (pass == 1) {
                for (size_t c = 0; c < chosen.size(); ++c)
                    widths[c] = std::min(std::max(widths[c], FieldLength(chosen[c])), int(TSchedule::kMaxTextWidth));
                continue;
            }
            int row = 0;
            schedule.AppendRow(row);
            for (size_t c = 0; c < chosen.size(); ++c)
                schedule.SetCellText(int(c) + 1, row, FieldText(chosen[c]));
        }
        // The warning comes only when the row limit, not lastRow, ended the loop and another
        // record follows. Any result other than End, an error included, counts as another record.
        if (pass == 2 && rows == TSchedule::kMaxRows && record < lastRow && ReadRecord(false, error) != End)
            WarnOfRowsLeftOut(m_fileName);
    }
    return true;
}

} // namespace lm
