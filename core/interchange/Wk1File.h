#pragma once

#include "interchange/TextDecoder.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace lm {

enum class TWorksheetKind { Lotus, QuattroPro };

enum class TWk1CellKind { Integer, Number, Date, Label };

// One cell of a worksheet; rows and columns count from 0.
struct TWk1Cell
{
    int Row = 0;
    int Col = 0;
    TWk1CellKind Kind = TWk1CellKind::Label;
    double Value = 0;   // an integer, a number, or a date as a day value (2 = 1 January 1900)
    int Decimals = 0;   // of a number: the low four bits of its format byte
    QString Text;       // of a label, without its alignment prefix
};

// A Lotus 1-2-3 release 2 worksheet (".wk1"), read or written, and a Quattro Pro
// worksheet, read only: a sequence of records, each a u16 type, a u16 body length
// and the body. Lotus labels are in the DOS code page 850, Quattro Pro labels
// (a Windows program) in Windows-1252. Reading walks the records one by one and checks each length
// against the file and each cell body against its kind; a damaged file ends the
// reading with ErrorString() saying where.
class TWk1File
{
public:
    static constexpr int kMaxLotusRows = 8192;
    static constexpr char kLotusEncoding[] = "IBM850";

    bool Open(const QString &fileName, TWorksheetKind kind = TWorksheetKind::Lotus);
    bool Create(const QString &fileName);
    // Writing: syncs the file to disk; false when the file could not be completed.
    bool Close();
    // Reading: a message naming the file. Writing: the reason alone (the
    // system's words), since the file written is a temporary one.
    QString ErrorString() const { return m_error; }

    bool AtEnd() const { return m_atEnd; }
    // The next cell; false at the end of the worksheet or when the file is damaged
    // (then ErrorString() is set).
    bool ReadCell(TWk1Cell &cell);
    // Progress of the reading, in bytes.
    qint64 Position() const { return m_file.pos(); }
    qint64 Size() const { return m_file.size(); }

    bool WriteCell(const TWk1Cell &cell);
    bool WriteEof();

private:
    bool Fail(const QString &error);
    bool WriteRecord(uint16_t type, const QByteArray &body);
    bool LotusCell(uint16_t type, const QByteArray &body, TWk1Cell &cell);
    bool QuattroCell(uint16_t type, const QByteArray &body, TWk1Cell &cell) const;

    QFile m_file;
    QString m_error;
    TWorksheetKind m_kind = TWorksheetKind::Lotus;
    bool m_writing = false;
    bool m_atEnd = true;
    TTextDecoder m_lotusText{kLotusEncoding};
};

} // namespace lm
