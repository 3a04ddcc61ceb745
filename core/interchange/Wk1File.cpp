/*
 * Reads Lotus 1-2-3 and Quattro Pro worksheets and writes Lotus ones, one length-framed record at
 * a time. When reading, Open checks that a BOF record comes first. ReadCell then walks the
 * records, skips those that are not cells, and passes each cell body to LotusCell or QuattroCell
 * according to the kind chosen at Open. When writing, the calls go Create (which writes BOF), then
 * WriteCell for each cell, then WriteEof, then Close (which syncs). Fail records the first error
 * and ends both reading and writing, so a caller checks ErrorString after a false return.
 */
#include "interchange/Wk1File.h"

#include "common/FileUtils.h"
#include "common/LittleEndian.h"
#include "common/Win1252.h"

#include <QHash>
#include <QStringDecoder>

#include <cmath>
#include <cstring>

namespace lm {

namespace {

enum : uint16_t {
    kBof = 0,
    kEof = 1,
    kInteger = 13,
    kNumber = 14,
    kLabel = 15,
    kFormula = 16,
    kString = 51, // the text result of the formula before it
};

// A cell record whose body is longer than this is skipped like a record that is not a cell.
constexpr int kMaxLotusBody = 506;
constexpr int kMaxQuattroBody = 507;
// This format byte decodes in IsLotusDate as kind 7, special 2, so it reads back as a date.
constexpr uint8_t kDateFormatD1 = 0x72;

// The low byte goes first: 300 is written as 0x2C 0x01, and -3 as 0xFD 0xFF.
void PutU16(QByteArray &bytes, int v)
{
    bytes.append(char(v & 0xFF));
    bytes.append(char((v >> 8) & 0xFF));
}

double DoubleAt(const char *p)
{
    double value;
    // memcpy lets the value sit at any offset in the body, aligned or not.
    std::memcpy(&value, p, sizeof value);
    return value;
}

void PutDouble(QByteArray &bytes, double value)
{
    char raw[8];
    std::memcpy(raw, &value, sizeof raw);
    bytes.append(raw, 8);
}

// NUL-terminated text inside the body from `start`; a text that runs to the end
// of the body without its NUL ends there.
QByteArray TextAt(const QByteArray &body, int start)
{
    if (start >= body.size())
        return QByteArray();
    const char *text = body.constData() + start;
    // strnlen stops at the body's end when no NUL comes.
    return QByteArray(text, qsizetype(strnlen(text, size_t(body.size() - start))));
}

// Lotus labels are in a DOS code page. Code page 850 holds every letter of
// Windows-1252; gnumeric reads .wk1 labels so, LibreOffice as code page 437,
// which places the common accented letters (é, ü, ñ …) alike. The upper half
// comes from the table the reading decodes with; a character it lacks is
// written as "?".
QByteArray ToLotusText(const QString &text)
{
    // The table is built once, on the first call. Each byte from 0x80 to 0xFF is decoded alone,
    // and only bytes that yield exactly one UTF-16 unit are kept, keyed by that unit.
    static const QHash<char16_t, char> upperHalf = [] {
        QHash<char16_t, char> bytes;
        QStringDecoder decoder(TWk1File::kLotusEncoding, QStringConverter::Flag::Stateless);
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const char c = char(byte);
            const QString decoded = decoder.decode(QByteArrayView(&c, 1));
            if (decoded.size() == 1)
                bytes.insert(decoded[0].unicode(), c);
        }
        return bytes;
    }();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text)
        bytes.append(c.unicode() < 0x80 ? char(c.unicode()) : upperHalf.value(c.unicode(), '?'));
    return bytes;
}

bool IsLotusDate(uint8_t format, bool integer)
{
    // Bits 4–6 of the format byte must be 7 and the low four bits select the case: 0x72 gives 7
    // and 2, a date, while 0x02 gives 0 and is not one.
    if (((format >> 4) & 0x07) != 7)
        return false;
    const int special = format & 0x0F;
    if (special == 2 || special == 3 || special == 4)
        return true;
    // Specials 10–12 count as dates only in integer cells, and special 9 only in number and
    // formula cells.
    return integer ? special >= 10 && special <= 12 : special == 9;
}

} // namespace

bool TWk1File::Fail(const QString &error)
{
    m_error = error;
    // m_atEnd stops any later ReadCell at once; the constant false lets callers write "return
    // Fail(...)".
    m_atEnd = true;
    return false;
}

bool TWk1File::Open(const QString &fileName, TWorksheetKind kind)
{
    m_kind = kind;
    m_writing = false;
    m_error.clear();
    m_file.close();
    m_file.setFileName(fileName);
    const QString name = BareFileName(fileName);
    if (!m_file.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("%1 could not be opened: %2").arg(name, m_file.errorString()));
    // The BOF record is only peeked; ReadCell later reads it and skips it like any other record
    // that is not a cell. A body length over 64 is taken as a file of another format.
    const QByteArray first = m_file.peek(4);
    if (first.size() < 4 || U16(first.constData()) != kBof || U16(first.constData() + 2) > 64)
        return Fail(kind == TWorksheetKind::Lotus ? QStringLiteral("%1 is not a Lotus 1-2-3 worksheet.").arg(name)
                                                  : QStringLiteral("%1 is not a Quattro Pro worksheet.").arg(name));
    m_atEnd = false;
    return true;
}

bool TWk1File::ReadCell(TWk1Cell &cell)
{
    const QString name = BareFileName(m_file.fileName());
    while (!m_atEnd) {
        // The record's start is kept for the damage messages.
        const qint64 at = m_file.pos();
        char head[4];
        const qint64 got = m_file.read(head, 4);
        if (got == 0) {
            m_atEnd = true; // a worksheet that stops without its EOF record ends there
            return false;
        }
        if (got != 4)
            return Fail(QStringLiteral("%1 is damaged: the record at byte %2 is cut short.").arg(name).arg(at));
        const uint16_t type = U16(head);
        const uint16_t length = U16(head + 2);
        // The length is checked against the bytes left before anything is read, so a bad length is
        // reported as damage rather than as a short read.
        if (length > m_file.size() - m_file.pos())
            return Fail(QStringLiteral("%1 is damaged: the record at byte %2 runs past the end of the file.")
                            .arg(name)
                            .arg(at));
        const int maxBody = m_kind == TWorksheetKind::Lotus ? kMaxLotusBody : kMaxQuattroBody;
        if (type == kEof) {
            m_atEnd = true;
            return false;
        }
        // kString is taken only from Lotus files; other types, and bodies over the limit, are
        // skipped whole.
        if (length > maxBody || (type != kInteger && type != kNumber && type != kLabel && type != kFormula
                                 && !(type == kString && m_kind == TWorksheetKind::Lotus))) {
            if (!m_file.skip(length))
                return Fail(QStringLiteral("%1 could not be read.").arg(name));
            continue;
        }
        const QByteArray body = m_file.read(length);
        if (body.size() != length)
            return Fail(QStringLiteral("%1 could not be read.").arg(name));
        const bool complete = m_kind == TWorksheetKind::Lotus ? LotusCell(type, body, cell)
                                                              : QuattroCell(type, body, cell);
        if (!complete)
            return Fail(QStringLiteral("%1 is damaged: the cell record at byte %2 is too short for its kind.")
                            .arg(name)
                            .arg(at));
        return true;
    }
    return false;
}

// Body: format byte, column and row (u16 each), then the value.
bool TWk1File::LotusCell(uint16_t type, const QByteArray &body, TWk1Cell &cell)
{
    const char *b = body.constData();
    // A 5-byte header (format, column, row) comes first, then a 2-byte integer (7 in all) or an
    // 8-byte double (13). A label needs only the header, since TextAt gives empty text past the
    // end.
    const int needed = type == kInteger ? 7 : type == kNumber || type == kFormula ? 13 : 5;
    if (body.size() < needed)
        return false;
    const uint8_t format = uint8_t(b[0]);
    // The cell is reset so that fields of the previous cell do not carry over.
    cell = TWk1Cell();
    cell.Col = U16(b + 1);
    cell.Row = U16(b + 3);
    switch (type) {
    case kInteger:
        cell.Value = int16_t(U16(b + 5));
        cell.Kind = IsLotusDate(format, true) ? TWk1CellKind::Date : TWk1CellKind::Integer;
        break;
    case kNumber:
    case kFormula:
        cell.Value = DoubleAt(b + 5);
        // The low four bits are kept for date cells too, even though they select the date form
        // there.
        cell.Decimals = format & 0x0F;
        cell.Kind = IsLotusDate(format, false) ? TWk1CellKind::Date : TWk1CellKind::Number;
        break;
    case kLabel:
    // Labels skip one prefix byte at 5; the text of kString records starts at 5.
    default: { // the text a formula gave has no alignment prefix
        const QByteArray text = TextAt(body, type == kLabel ? 6 : 5);
        cell.Kind = TWk1CellKind::Label;
        cell.Text = m_lotusText.Decode(text.constData(), text.size());
        break;
    }
    }
    return true;
}

// Body: column byte, a byte, row (u16), two bytes, then the value from byte 6.
// Quattro Pro cells are never dates.
bool TWk1File::QuattroCell(uint16_t type, const QByteArray &body, TWk1Cell &cell) const
{
    const char *b = body.constData();
    // Values start at byte 6: 6 + 2 = 8 for an integer, 6 + 8 = 14 for a double. A label needs
    // only 7, with its text from byte 7 on.
    const int needed = type == kInteger ? 8 : type == kLabel ? 7 : 14;
    if (body.size() < needed)
        return false;
    cell = TWk1Cell();
    cell.Col = uint8_t(b[0]);
    cell.Row = U16(b + 2);
    switch (type) {
    case kInteger:
        cell.Value = int16_t(U16(b + 6));
        cell.Kind = TWk1CellKind::Integer;
        break;
    case kLabel:
        cell.Kind = TWk1CellKind::Label;
        cell.Text = FromWin1252(TextAt(body, 7));
        break;
    default: // a number, or the stored result of a formula
        cell.Value = DoubleAt(b + 6);
        cell.Kind = TWk1CellKind::Number;
        break;
    }
    return true;
}

// ---- writing

bool TWk1File::Create(const QString &fileName)
{
    // Writing always produces a Lotus worksheet, whatever kind was last opened.
    m_kind = TWorksheetKind::Lotus;
    m_writing = true;
    m_error.clear();
    m_file.close();
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Fail(m_file.errorString());
    QByteArray bof;
    PutU16(bof, 0x0404);
    return WriteRecord(kBof, bof);
}

bool TWk1File::WriteRecord(uint16_t type, const QByteArray &body)
{
    QByteArray record;
    PutU16(record, type);
    PutU16(record, int(body.size()));
    record += body;
    if (m_file.write(record) != record.size())
        return Fail(m_file.errorString());
    return true;
}

bool TWk1File::WriteCell(const TWk1Cell &cell)
{
    // These rejections set no ErrorString. Rows run 0–8191 and columns 0–255.
    if (!m_writing || !m_file.isOpen() || cell.Row < 0 || cell.Row >= kMaxLotusRows || cell.Col < 0
        || cell.Col > 255)
        return false;
    QByteArray body;
    uint8_t format = 0;
    if (cell.Kind == TWk1CellKind::Number)
        format = uint8_t(qBound(0, cell.Decimals, 15));
    else if (cell.Kind == TWk1CellKind::Date)
        format = kDateFormatD1;
    body.append(char(format));
    PutU16(body, cell.Col);
    PutU16(body, cell.Row);
    switch (cell.Kind) {
    case TWk1CellKind::Integer:
        // The value is rounded half away from zero and clamped to 16 bits: -2.5 becomes -3, and
        // 40000.4 becomes 32767.
        PutU16(body, int(qBound(-32768.0, std::round(cell.Value), 32767.0)));
        return WriteRecord(kInteger, body);
    case TWk1CellKind::Number:
    // A date is written as a number record; only the D1 format byte marks it as a date.
    case TWk1CellKind::Date:
        PutDouble(body, cell.Value);
        return WriteRecord(kNumber, body);
    case TWk1CellKind::Label:
        body.append('\'');
        // The text is cut to 499 bytes, so 5 header bytes + 1 prefix + 499 + NUL = 506, exactly
        // kMaxLotusBody.
        body.append(ToLotusText(cell.Text).left(kMaxLotusBody - 7));
        body.append('\0');
        return WriteRecord(kLabel, body);
    }
    return false;
}

bool TWk1File::WriteEof()
{
    return m_writing && m_file.isOpen() && WriteRecord(kEof, QByteArray());
}

bool TWk1File::Close()
{
    // The sync runs only after an error-free write. Its failure goes through Fail, so the return
    // value reports it.
    if (m_writing && m_file.isOpen() && m_error.isEmpty() && !SyncToDisk(m_file))
        Fail(FileErrorText(m_file));
    m_writing = false;
    m_file.close();
    m_atEnd = true;
    return m_error.isEmpty();
}

} // namespace lm
