#pragma once

#include "ReportOutput.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// The report file (".RPT"): the pages of a report as drawing operations, in
// inches and points. All numbers are little-endian.
//
//   header   magic (8 bytes), version (u32), reserved (u32),
//            trailer offset (u64), trailer length (u32); offset 0 while the
//            file is being written
//   pages    one record each: width and height in inches (f64 f64), the
//            number of operations (u32), the operations
//   pictures PNG bytes, each stored once however often it is drawn
//   trailer  page count (u32) and per page offset (u64) and length (u32);
//            picture count (u32) and per picture offset and length; page
//            total count (u32) and per total its name (string) and value (i32)
//
// A string is its UTF-8 length (u32) and bytes. An operation is its code (u8)
// and its fields; a font operation sets the font of the texts after it on
// the same page.
namespace lm {

namespace rpt {

constexpr char kMagic[8] = {'L', 'M', 'R', 'P', 'T', '\x1a', '\r', '\n'};
constexpr quint32 kVersion = 1;
constexpr qint64 kHeaderSize = 28;

enum TOpCode : quint8 { opFont = 1, opText = 2, opMemo = 3, opLine = 4, opShade = 5, opPicture = 6 };

// Sizes a damaged file cannot make the reader take on.
constexpr qint64 kMaxRecordBytes = 256ll * 1024 * 1024;
constexpr qint64 kMaxTrailerBytes = 64ll * 1024 * 1024;
constexpr double kMaxCoordinate = 1000.0; // inches or points, either sign
constexpr int kMaxPictureSide = 5000;     // pixels

void AppendU8(QByteArray &bytes, quint8 value);
void AppendU32(QByteArray &bytes, quint32 value);
void AppendU64(QByteArray &bytes, quint64 value);
void AppendF64(QByteArray &bytes, double value);
void AppendString(QByteArray &bytes, const QString &text);

// Reads fields from bytes of untrusted origin: every read is checked against
// what is left; after the first failed read every read fails.
class TRecordReader
{
public:
    explicit TRecordReader(const QByteArray &bytes) : m_bytes(bytes) {}

    bool U8(quint8 &value);
    bool U32(quint32 &value);
    bool U64(quint64 &value);
    // A finite number within kMaxCoordinate.
    bool F64(double &value);
    bool String(QString &text);

    qint64 Left() const { return m_failed ? 0 : m_bytes.size() - m_position; }
    bool Failed() const { return m_failed; }

private:
    bool Take(qint64 count, const char *&data);

    const QByteArray &m_bytes;
    qint64 m_position = 0;
    bool m_failed = false;
};

} // namespace rpt

enum class TReportOpKind { Text, Memo, Line, Shade, Picture };

// One drawing operation as the reader gives it, in inches (line widths in
// points). Text: X1, Y1 and Align; Memo: X1 (left), X2 (right), Y1; Line: from
// X1, Y1 to X2, Y2; Shade and Picture: the rectangle X1, Y1 to X2, Y2.
struct TReportOp
{
    TReportOpKind Kind = TReportOpKind::Text;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    TTextAlign Align = TTextAlign::Left;
    QString Text;           // page totals filled in
    TReportFont Font;       // Text and Memo
    double WidthPoints = 0; // Line
    QRgb Colour = 0;        // Shade
    int Percent = 0;        // Shade
    int PictureIndex = -1;  // Picture
};

struct TReportPage
{
    double WidthInches = 8.5;
    double HeightInches = 11;
    std::vector<TReportOp> Ops;
};

} // namespace lm
