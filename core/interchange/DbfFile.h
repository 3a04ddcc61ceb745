#pragma once

#include "interchange/TextDecoder.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <vector>

namespace lm {

// A dBase table (dBase III and IV, FoxPro), opened either to read or to write,
// one file at a time. Reading checks every count, length and offset of the
// header against the file before a record is touched; a file that does not add
// up is refused with ErrorString() saying why. Fields are numbered from 0,
// records from 0.
class TDbfFile
{
public:
    static constexpr int kMaxFields = 500;

    struct TField
    {
        QString Name;
        char Type = 'C';   // C character, D date, N numeric, F float, L logical, M memo, other
        int Length = 0;
        int Decimals = 0;
        int Offset = 0;    // inside the record, after the deletion flag
    };

    TDbfFile() = default;
    TDbfFile(const TDbfFile &) = delete;
    TDbfFile &operator=(const TDbfFile &) = delete;
    ~TDbfFile();

    bool Open(const QString &fileName);
    bool Create(const QString &fileName);
    // Writing: rewrites the header with the record count and today's date and
    // syncs the file to disk. False when the file could not be completed.
    bool Close();
    // Reading: a message naming the file. Writing: the reason alone (the
    // system's words), since the file written is a temporary one.
    QString ErrorString() const { return m_error; }

    int FieldCount() const { return int(m_fields.size()); }
    qint64 RecordCount() const { return m_recordCount; }
    QString FieldName(int i) const;
    char FieldType(int i) const;
    int FieldLength(int i) const;

    // Reading.
    bool ReadRecord(qint64 n);
    bool IsDeleted() const;
    // The field's bytes as text in the table's code page, untrimmed.
    QString FieldText(int i);

    // Writing. The name goes through CleanExportName (ASCII letters, digits and
    // "_" stay), is cut to 8 characters and gets the two-digit field number.
    // Type 'D' is 8 long and 'L' 1 long whatever `length` says.
    bool AddField(const QString &name, char type, int decimals, int length);
    bool EndFields();
    // Numeric fields lose "$" and ","; the text is cut or padded with blanks to
    // the field's length, numbers right-aligned and everything else left-aligned.
    void SetFieldText(int i, const QString &text);
    bool WriteRecord(qint64 n);

private:
    bool Fail(const QString &error);
    bool WriteAt(qint64 offset, const QByteArray &bytes);
    QByteArray HeaderBytes() const;
    QByteArray EncodingOfTable(uint8_t languageDriver) const;

    QFile m_file;
    QString m_error;
    bool m_writing = false;
    std::vector<TField> m_fields;
    qint64 m_recordCount = 0;
    int m_headerLength = 0;
    int m_recordLength = 0;
    QByteArray m_record;
    TTextDecoder m_decoder;
};

} // namespace lm
