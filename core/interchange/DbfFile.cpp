/*
 * Reads and writes dBase tables: fixed-length records behind a 32-byte header and a list of
 * 32-byte field descriptors. For reading, Open checks the header against the file size, collects
 * the fields and picks the text encoding; ReadRecord then loads one record into m_record, which
 * IsDeleted and FieldText inspect. Writing must go Create, AddField per field, EndFields, then
 * SetFieldText and WriteRecord per record, and finally Close, which adds the end-of-file byte and
 * rewrites the header with the final count. Fail records the error and leaves the object closed
 * and empty.
 */
#include "interchange/DbfFile.h"

#include "common/Dates.h"
#include "common/FileUtils.h"
#include "common/LittleEndian.h"
#include "common/Win1252.h"
#include "interchange/ScheduleExport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstring>

namespace lm {

namespace {

constexpr int kHeaderSize = 32;
constexpr int kDescriptorSize = 32;
constexpr char kTerminator = 0x0D;
constexpr char kEndOfFile = 0x1A;
// Field names end in a two-digit number.
constexpr int kMaxWrittenFields = 99;
// The record length is stored in 16 bits.
constexpr int kMaxRecordLength = 65535;

// Code pages of the language driver byte (header byte 29) that tables carry.
const char *CodePageOfDriver(uint8_t driver)
{
    switch (driver) {
    case 0x01: case 0x09: case 0x0B: case 0x0D: case 0x0F: case 0x11: case 0x15: case 0x18: case 0x19:
    case 0x1B:
        return "cp437";
    case 0x02: case 0x0A: case 0x0E: case 0x10: case 0x12: case 0x14: case 0x16: case 0x1A: case 0x1D:
    case 0x25: case 0x37:
        return "cp850";
    case 0x03: case 0x57: case 0x58: case 0x59:
        return "windows-1252";
    case 0x04:
        return "macintosh";
    case 0x08: case 0x17: case 0x66:
        return "cp865";
    case 0x13: case 0x7B:
        return "cp932";
    case 0x1C:
        return "cp863";
    case 0x1F: case 0x22: case 0x23: case 0x40: case 0x64:
        return "cp852";
    case 0x24:
        return "cp860";
    case 0x26: case 0x65:
        return "cp866";
    case 0x4D: case 0x7A:
        return "cp936";
    case 0x4E: case 0x79:
        return "cp949";
    case 0x4F: case 0x78:
        return "cp950";
    case 0x50: case 0x7C:
        return "cp874";
    case 0x67:
        return "cp861";
    case 0x6A:
        return "cp737";
    case 0x6B:
        return "cp857";
    case 0x7D:
        return "windows-1255";
    case 0x7E:
        return "windows-1256";
    case 0xC8:
        return "windows-1250";
    case 0xC9:
        return "windows-1251";
    case 0xCA:
        return "windows-1254";
    case 0xCB:
        return "windows-1253";
    case 0xCC:
        return "windows-1257";
    default:
        return nullptr;
    }
}

} // namespace

// Only a writer is closed here, so a table left open still gets its end mark and final header.
TDbfFile::~TDbfFile()
{
    if (m_file.isOpen() && m_writing)
        Close();
}

bool TDbfFile::Fail(const QString &error)
{
    // The error text stays, while the file, fields and record count are dropped, so later reads
    // and writes fail.
    m_error = error;
    m_file.close();
    m_fields.clear();
    m_recordCount = 0;
    return false;
}

// A ".cpg" file beside the table (as geographic tools write them) names the
// encoding; otherwise the language driver byte does; a table that says nothing
// is read as UTF-8 where its text is valid UTF-8 and as Windows-1252 elsewhere.
QByteArray TDbfFile::EncodingOfTable(uint8_t languageDriver) const
{
    const QFileInfo info(m_file.fileName());
    // The .cpg file is looked for beside the table, under the same base name in any letter case.
    const QString cpg = FindFileCaseless(info.dir().filePath(info.completeBaseName() + QStringLiteral(".cpg")));
    QFile cpgFile(cpg);
    if (cpgFile.exists() && cpgFile.open(QIODevice::ReadOnly)) {
        QByteArray name = cpgFile.read(64).trimmed();
        // A bare number, optionally after "ANSI ", "CP" or "CP-", becomes a code page name. Four
        // digits starting with 1 give "windows-" ("ANSI 1252" gives windows-1252), and other
        // numbers give "cp" ("866" gives cp866). Any other text is passed on as read.
        static const QRegularExpression digits(QStringLiteral("^(ANSI |CP|CP-)?([0-9]{3,5})$"),
                                               QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = digits.match(QString::fromLatin1(name));
        if (match.hasMatch()) {
            const QString number = match.captured(2);
            name = (number.startsWith(u'1') && number.size() == 4 ? QStringLiteral("windows-") : QStringLiteral("cp"))
                       .toLatin1()
                   + number.toLatin1();
        }
        if (!name.isEmpty())
            return name;
    }
    const char *codePage = CodePageOfDriver(languageDriver);
    // An empty name, when the driver byte is unknown, leaves the choice to TTextDecoder.
    return codePage ? QByteArray(codePage) : QByteArray();
}

bool TDbfFile::Open(const QString &fileName)
{
    m_writing = false;
    m_error.clear();
    m_fields.clear();
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("%1 could not be opened: %2").arg(BareFileName(fileName), m_file.errorString()));
    const qint64 fileSize = m_file.size();
    const QByteArray header = m_file.read(kHeaderSize);
    if (header.size() < kHeaderSize)
        return Fail(QStringLiteral("%1 is not a dBase file: it is too short.").arg(BareFileName(fileName)));
    const QString name = BareFileName(fileName);
    const char *h = header.constData();
    const uint8_t version = uint8_t(h[0]);
    // dBase III and IV (with or without memo and SQL flags), FoxPro and Visual FoxPro.
    if ((version & 0x07) != 3 && version != 0x30 && version != 0x31 && version != 0x32 && version != 0xF5)
        return Fail(QStringLiteral("%1 is not a dBase file.").arg(name));
    // Little-endian: the record count is at byte 4, the header length at 8 and the record length
    // at 10.
    const qint64 recordCount = U32(h + 4);
    m_headerLength = U16(h + 8);
    m_recordLength = U16(h + 10);
    // The header must hold at least its 32 bytes and the field list's end mark, and must fit in
    // the file.
    if (m_headerLength < kHeaderSize + 1 || m_headerLength > fileSize)
        return Fail(QStringLiteral("%1 is damaged: its header length does not fit the file.").arg(name));
    if (m_recordLength < 1)
        return Fail(QStringLiteral("%1 is damaged: its record length is 0.").arg(name));
    // The count must fit in the bytes after the header: a 1,033-byte file with a 33-byte header
    // and 100-byte records holds at most 10.
    if (recordCount > (fileSize - m_headerLength) / m_recordLength)
        return Fail(QStringLiteral("%1 is damaged: it holds fewer records than its header says (%2).")
                        .arg(name)
                        .arg(recordCount));
    m_decoder = TTextDecoder(EncodingOfTable(uint8_t(h[29])));

    const QByteArray descriptors = m_file.read(m_headerLength - kHeaderSize);
    if (descriptors.size() != m_headerLength - kHeaderSize)
        return Fail(QStringLiteral("%1 could not be read.").arg(name));
    // Byte 0 of each record is its deletion flag, so the first field starts at 1.
    int offset = 1;
    bool terminated = false;
    for (int pos = 0; pos < descriptors.size(); pos += kDescriptorSize) {
        const char *d = descriptors.constData() + pos;
        if (d[0] == kTerminator) {
            terminated = true;
            break;
        }
        // A trailing piece shorter than a descriptor ends the list without its end mark, which
        // fails below.
        if (pos + kDescriptorSize > descriptors.size())
            break;
        if (int(m_fields.size()) >= kMaxFields)
            return Fail(QStringLiteral("%1 has more than %2 fields.").arg(name).arg(kMaxFields));
        TField field;
        // The name is up to 11 bytes, ending at the first zero byte.
        field.Name = FromWin1252(d, qsizetype(strnlen(d, 11))).trimmed();
        field.Type = char(QChar::fromLatin1(d[11]).toUpper().toLatin1());
        field.Length = uint8_t(d[16]);
        field.Decimals = uint8_t(d[17]);
        // Character fields longer than 255 keep the high byte of their length in the decimals byte.
        if (field.Type == 'C' && field.Decimals > 0) {
            // A length byte of 16 with a decimals byte of 1 gives 16 + 256 = 272.
            field.Length += field.Decimals * 256;
            field.Decimals = 0;
        }
        field.Offset = offset;
        offset += field.Length;
        if (offset > m_recordLength)
            return Fail(QStringLiteral("%1 is damaged: field %2 does not fit in the record.").arg(name, field.Name));
        m_fields.push_back(field);
    }
    if (!terminated)
        return Fail(QStringLiteral("%1 is damaged: its field list has no end mark.").arg(name));
    m_recordCount = recordCount;
    m_record = QByteArray(m_recordLength, ' ');
    return true;
}

QString TDbfFile::FieldName(int i) const
{
    return i >= 0 && i < FieldCount() ? m_fields[size_t(i)].Name : QString();
}

char TDbfFile::FieldType(int i) const
{
    return i >= 0 && i < FieldCount() ? m_fields[size_t(i)].Type : '\0';
}

int TDbfFile::FieldLength(int i) const
{
    return i >= 0 && i < FieldCount() ? m_fields[size_t(i)].Length : 0;
}

bool TDbfFile::ReadRecord(qint64 n)
{
    const QString name = BareFileName(m_file.fileName());
    if (m_writing || !m_file.isOpen() || n < 0 || n >= m_recordCount) {
        m_error = QStringLiteral("%1 has no record %2.").arg(name).arg(n + 1);
        return false;
    }
    const qint64 offset = m_headerLength + n * m_recordLength;
    // The seek is skipped when the file already stands at the record, as it does when records are
    // read in order.
    if ((m_file.pos() != offset && !m_file.seek(offset))
        || m_file.read(m_record.data(), m_recordLength) != m_recordLength) {
        m_error = QStringLiteral("Record %1 of %2 could not be read.").arg(n + 1).arg(name);
        return false;
    }
    return true;
}

bool TDbfFile::IsDeleted() const
{
    // Any flag byte other than a blank counts as deleted, and so does a record buffer that was
    // never set up.
    return m_record.isEmpty() || m_record[0] != ' ';
}

QString TDbfFile::FieldText(int i)
{
    if (i < 0 || i >= FieldCount())
        return QString();
    const TField &field = m_fields[size_t(i)];
    return m_decoder.Decode(m_record.constData() + field.Offset, field.Length);
}

// ---- writing

bool TDbfFile::Create(const QString &fileName)
{
    m_writing = true;
    m_error.clear();
    m_fields.clear();
    m_recordCount = 0;
    // An empty table: the header plus its end mark, and records holding only the deletion flag.
    m_headerLength = kHeaderSize + 1;
    m_recordLength = 1;
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Fail(m_file.errorString());
    // This header is a placeholder; Close writes it again with the final counts.
    return WriteAt(0, HeaderBytes());
}

QByteArray TDbfFile::HeaderBytes() const
{
    QByteArray header(kHeaderSize, '\0');
    char *h = header.data();
    int year = 0, month = 0, day = 0;
    DecodeDate(Today(), year, month, day);
    h[0] = 3;
    // Years since 1900, which every dBase reader understands (2024 is 124).
    h[1] = char(year - 1900);
    h[2] = char(month);
    h[3] = char(day);
    PutU32(h + 4, uint32_t(m_recordCount));
    PutU16(h + 8, uint32_t(m_headerLength));
    PutU16(h + 10, uint32_t(m_recordLength));
    h[29] = 0x03; // Windows ANSI, the code page the text is written in
    return header;
}

bool TDbfFile::WriteAt(qint64 offset, const QByteArray &bytes)
{
    if ((m_file.pos() != offset && !m_file.seek(offset)) || m_file.write(bytes) != bytes.size())
        return Fail(m_file.errorString());
    return true;
}

bool TDbfFile::AddField(const QString &name, char type, int decimals, int length)
{
    if (!m_writing || !m_file.isOpen())
        return false;
    if (FieldCount() >= kMaxWrittenFields) {
        m_error = QStringLiteral("A dBase table holds at most %1 fields").arg(kMaxWrittenFields);
        return false;
    }
    TField field;
    // Each name is cut to 8 characters and given its two-digit position, so names stay distinct
    // within 10 bytes: a cleaned "A_Invoice" as the third field becomes "A_Invoic03".
    field.Name = CleanExportName(name).left(8) + QStringLiteral("%1").arg(FieldCount() + 1, 2, 10, QChar(u'0'));
    field.Type = type == 'D' || type == 'N' || type == 'L' || type == 'M' ? type : 'C';
    // Unknown type letters become Character. Date is fixed at 8 bytes and Logical at 1, the rest
    // take 1 to 254, and only Numeric keeps decimals, from 0 to 15.
    field.Length = field.Type == 'D' ? 8 : field.Type == 'L' ? 1 : qBound(1, length, 254);
    field.Decimals = field.Type == 'N' ? qBound(0, decimals, 15) : 0;
    // The field starts where the record ends so far, after the deletion flag and every earlier
    // field.
    field.Offset = m_recordLength;
    if (m_recordLength + field.Length > kMaxRecordLength) {
        m_error = QStringLiteral("The fields are longer together than a dBase record holds");
        return false;
    }

    QByteArray descriptor(kDescriptorSize, '\0');
    char *d = descriptor.data();
    const QByteArray nameBytes = ToWin1252(field.Name);
    // At most 10 name bytes are copied, so byte 10 stays a zero terminator.
    std::memcpy(d, nameBytes.constData(), size_t(qMin<qsizetype>(nameBytes.size(), 10)));
    d[11] = field.Type;
    PutU32(d + 12, uint32_t(field.Offset));
    d[16] = char(field.Length);
    d[17] = char(field.Decimals);
    // The descriptor goes in the slot after those already written, and the sizes change only once
    // it is on disk.
    if (!WriteAt(kHeaderSize + qint64(FieldCount()) * kDescriptorSize, descriptor))
        return false;
    m_fields.push_back(field);
    m_recordLength += field.Length;
    m_headerLength += kDescriptorSize;
    return true;
}

bool TDbfFile::EndFields()
{
    if (!m_writing || !m_file.isOpen())
        return false;
    // The record buffer is sized only now that the record length is final. SetFieldText and
    // WriteRecord do nothing until it matches, so EndFields must come first. The header length
    // already counts the end mark's byte.
    m_record = QByteArray(m_recordLength, ' ');
    return WriteAt(m_headerLength - 1, QByteArray(1, kTerminator));
}

void TDbfFile::SetFieldText(int i, const QString &text)
{
    if (i < 0 || i >= FieldCount() || m_record.size() != m_recordLength)
        return;
    const TField &field = m_fields[size_t(i)];
    QString value = text;
    // Numbers lose "$" and "," and are right-aligned, while other fields are left-aligned, each
    // cut to the field length: "$1,234.50" in a 10-byte field becomes three blanks, then
    // "1234.50".
    if (field.Type == 'N') {
        value.remove(u'$');
        value.remove(u',');
        value = value.trimmed();
    }
    QByteArray bytes = ToWin1252(value.left(field.Length));
    const QByteArray padding(field.Length - bytes.size(), ' ');
    bytes = field.Type == 'N' ? padding + bytes : bytes + padding;
    std::memcpy(m_record.data() + field.Offset, bytes.constData(), size_t(field.Length));
}

bool TDbfFile::WriteRecord(qint64 n)
{
    if (!m_writing || !m_file.isOpen() || m_record.size() != m_recordLength || n < 0 || n > 0xFFFFFFFELL)
        return false;
    // The deletion flag is cleared, the record count grows to cover the highest record written,
    // and the buffer is blanked for the next record.
    m_record[0] = ' ';
    if (!WriteAt(m_headerLength + n * m_recordLength, m_record))
        return false;
    m_recordCount = qMax(m_recordCount, n + 1);
    m_record.fill(' ');
    return true;
}

bool TDbfFile::Close()
{
    // A table already closed reports success only when no error was recorded.
    if (!m_file.isOpen())
        return m_error.isEmpty();
    if (!m_writing) {
        m_file.close();
        return true;
    }
    m_writing = false;
    // The end-of-file byte follows the last record, then the header is rewritten with the record
    // count and lengths. SyncToDisk runs before the file closes, and a failure there fails the
    // close.
    bool written = WriteAt(m_headerLength + m_recordCount * m_recordLength, QByteArray(1, kEndOfFile))
                   && WriteAt(0, HeaderBytes());
    if (written && !SyncToDisk(m_file))
        written = Fail(FileErrorText(m_file));
    m_file.close();
    return written;
}

} // namespace lm
