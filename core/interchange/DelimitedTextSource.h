#pragma once

#include "interchange/ImportSource.h"
#include "interchange/TextLineReader.h"

#include <string>
#include <utility>
#include <vector>

namespace lm {

// Delimited text: the first line holds the field names, every further line one
// record. A field may be enclosed in double quotes, a doubled quote inside
// standing for one; a quoted field may hold the delimiter and line breaks (a
// line break becomes a blank, as a cell holds one line). Every field is trimmed.
// A record with more or fewer fields than names stops the import with a message
// naming its line.
class TDelimitedTextSource : public TImportSource
{
public:
    // The delimiter is one ASCII character other than the double quote.
    explicit TDelimitedTextSource(QChar delimiter = u',');

    static bool IsUsableDelimiter(QChar delimiter);

    bool Open(const QString &fileName) override;
    QString KindDescription() const override;
    std::vector<TImportField> Fields() const override { return m_fields; }
    bool Import(TSchedule &schedule, const TImportOptions &options, IProgress &progress) override;

private:
    enum TRecordResult { Record, End, Error };

    // Reads the next record (skipping empty lines after the first) into m_spans.
    TRecordResult ReadRecord(bool first, QString &error);
    // Splits m_record; false while a quoted field is still open at its end.
    bool Split();
    QString FieldText(int i) const;
    int FieldLength(int i) const;
    void ReportLineError(qint64 line, const QString &error) const;
    bool Fail(qint64 line, const QString &error, TSchedule &schedule) const;

    char m_delimiter;
    QString m_fileName;
    std::vector<TImportField> m_fields;
    TTextLineReader m_reader;
    std::string m_record;
    std::string m_fieldBytes;
    std::vector<std::pair<qsizetype, qsizetype>> m_spans; // offset and length in m_fieldBytes
    qint64 m_recordLine = 0;
};

} // namespace lm
