/*
 * Reads a report file. Open checks the header's magic, version and trailer position against the
 * file size, then ReadTrailer loads the page and picture record tables and the named page totals.
 * Later calls reopen the file by path: ReadPage reads one page record and ParsePage decodes its
 * drawing operations, carrying the current font from font operations to later text, while Picture
 * decodes one stored PNG. Text on pages gets the totals' placeholders replaced by their values,
 * and every failure leaves a message in m_error.
 */
#include "ReportDocument.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cstring>

namespace lm {

using namespace rpt;

namespace {

// Smallest size of each part on disk, for checking counts before reserving.
constexpr qint64 kStoredEntryBytes = 12;
constexpr qint64 kTotalEntryBytes = 8;
constexpr qint64 kSmallestOpBytes = 18;
// Two doubles and the operation count: 8 + 8 + 4 bytes.
constexpr qint64 kPageHeaderBytes = 20;

// A table entry is an 8-byte offset and a 4-byte length. The count is checked at 12 bytes per
// entry against the bytes left before reserving, so a count of a million with 100 bytes left is
// refused without allocating. Each record must start after the header and end inside the file; the
// end test subtracts from the file size so offset + length cannot overflow.
bool ReadTable(TRecordReader &reader, qint64 fileSize, std::vector<std::pair<qint64, qint64>> &entries)
{
    quint32 count = 0;
    if (!reader.U32(count) || qint64(count) * kStoredEntryBytes > reader.Left())
        return false;
    entries.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        quint64 offset = 0;
        quint32 length = 0;
        if (!reader.U64(offset) || !reader.U32(length))
            return false;
        if (offset < quint64(kHeaderSize) || offset > quint64(fileSize) || length > quint64(fileSize) - offset
            || qint64(length) > kMaxRecordBytes)
            return false;
        entries.emplace_back(qint64(offset), qint64(length));
    }
    return true;
}

} // namespace

bool TReportDocument::Refuse(const QString &path, const QString &reason)
{
    // Close drops any tables already loaded, so a refused file leaves the document closed.
    Close();
    m_error = QStringLiteral("The report file %1 cannot be shown: %2").arg(path, reason);
    return false;
}

void TReportDocument::Close()
{
    m_path.clear();
    m_pages.clear();
    m_pictures.clear();
    m_totals.clear();
}

bool TReportDocument::Open(const QString &path)
{
    Close();
    m_error.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Refuse(path, file.errorString());
    const qint64 fileSize = file.size();
    const QByteArray header = file.read(kHeaderSize);
    // The magic is checked before the length so a short foreign file gets the "not a report file"
    // message rather than the damaged one.
    if (header.size() < qint64(sizeof kMagic) || std::memcmp(header.constData(), kMagic, sizeof kMagic) != 0)
        return Refuse(path, QStringLiteral("it is not a report file of this program."));
    if (header.size() < kHeaderSize)
        return Refuse(path, QStringLiteral("the file is damaged (it ends inside its header)."));
    TRecordReader reader(header);
    quint8 skipped = 0;
    for (size_t i = 0; i < sizeof kMagic; ++i)
        reader.U8(skipped);
    quint32 version = 0, reserved = 0, trailerLength = 0;
    quint64 trailerOffset = 0;
    reader.U32(version);
    reader.U32(reserved);
    reader.U64(trailerOffset);
    reader.U32(trailerLength);
    if (version != kVersion)
        return Refuse(path, QStringLiteral("it was written in format version %1; this program reads version %2.")
                                .arg(version)
                                .arg(kVersion));
    // A zero trailer offset marks a file whose writing never finished.
    if (trailerOffset == 0)
        return Refuse(path, QStringLiteral("the report was never finished."));
    // The same bounds as table entries, plus kMaxTrailerBytes, before the trailer is read into
    // memory.
    if (trailerOffset < quint64(kHeaderSize) || trailerOffset > quint64(fileSize)
        || trailerLength > quint64(fileSize) - trailerOffset || qint64(trailerLength) > kMaxTrailerBytes)
        return Refuse(path, QStringLiteral("the file is damaged (its page table lies outside the file)."));
    if (!file.seek(qint64(trailerOffset)))
        return Refuse(path, file.errorString());
    const QByteArray trailer = file.read(qint64(trailerLength));
    if (trailer.size() != qint64(trailerLength))
        return Refuse(path, QStringLiteral("the file is damaged (its page table cannot be read)."));
    if (!ReadTrailer(trailer, fileSize))
        return Refuse(path, QStringLiteral("the file is damaged (its page table is not valid)."));
    // The path is set only on success, and IsOpen rests on it.
    m_path = path;
    return true;
}

bool TReportDocument::ReadTrailer(const QByteArray &trailer, qint64 fileSize)
{
    TRecordReader reader(trailer);
    std::vector<std::pair<qint64, qint64>> pages, pictures;
    // The page table, then the picture table, then the totals; the trailer must be used up
    // exactly.
    if (!ReadTable(reader, fileSize, pages) || !ReadTable(reader, fileSize, pictures))
        return false;
    for (const auto &[offset, length] : pages) {
        // A page shorter than its own header cannot be parsed.
        if (length < kPageHeaderBytes)
            return false;
        m_pages.push_back({offset, length});
    }
    for (const auto &[offset, length] : pictures)
        m_pictures.push_back({offset, length});
    quint32 totalCount = 0;
    if (!reader.U32(totalCount) || qint64(totalCount) * kTotalEntryBytes > reader.Left())
        return false;
    for (quint32 i = 0; i < totalCount; ++i) {
        QString name;
        quint32 value = 0;
        if (!reader.String(name) || !reader.U32(value))
            return false;
        // Stored unsigned and read back as signed, so 0xFFFFFFFF gives -1.
        m_totals.emplace_back(name, int(qint32(value)));
    }
    return reader.Left() == 0;
}

bool TReportDocument::ReadRecord(const TStored &stored, QByteArray &bytes) const
{
    QFile file(m_path);
    // The file is reopened for each record and its size checked again, since it may have changed
    // since Open.
    if (!file.open(QIODevice::ReadOnly) || file.size() < stored.Offset + stored.Length || !file.seek(stored.Offset)) {
        m_error = QStringLiteral("The report file %1 cannot be read any more.").arg(m_path);
        return false;
    }
    bytes = file.read(stored.Length);
    if (bytes.size() != stored.Length) {
        m_error = QStringLiteral("The report file %1 cannot be read any more.").arg(m_path);
        return false;
    }
    return true;
}

bool TReportDocument::ReadPage(int index, TReportPage &page) const
{
    // Reset here and again on a parse failure, so a caller never sees a half-filled page.
    page = TReportPage();
    if (index < 0 || index >= PageCount()) {
        m_error = QStringLiteral("The report file %1 has no page %2.").arg(m_path).arg(index + 1);
        return false;
    }
    QByteArray bytes;
    if (!ReadRecord(m_pages[size_t(index)], bytes))
        return false;
    if (!ParsePage(bytes, page)) {
        page = TReportPage();
        m_error = QStringLiteral("The report file %1 is damaged: page %2 cannot be read.").arg(m_path).arg(index + 1);
        return false;
    }
    return true;
}

bool TReportDocument::ParsePage(const QByteArray &bytes, TReportPage &page) const
{
    TRecordReader reader(bytes);
    quint32 opCount = 0;
    if (!reader.F64(page.WidthInches) || !reader.F64(page.HeightInches) || !reader.U32(opCount))
        return false;
    // Each operation takes at least kSmallestOpBytes, so a count the bytes left cannot hold is
    // refused before reserving.
    if (page.WidthInches <= 0 || page.HeightInches <= 0 || qint64(opCount) * kSmallestOpBytes > reader.Left())
        return false;
    page.Ops.reserve(opCount);
    TReportFont font;
    for (quint32 i = 0; i < opCount; ++i) {
        quint8 code = 0;
        if (!reader.U8(code))
            return false;
        TReportOp op;
        switch (code) {
        // Sets the font for the text and memo operations after it and adds no operation itself;
        // bit 0 of the flags is bold, bit 1 italic.
        case opFont: {
            quint8 flags = 0;
            quint32 colour = 0;
            if (!reader.String(font.Name) || !reader.F64(font.Size) || !reader.U8(flags) || !reader.U32(colour))
                return false;
            font.Bold = flags & 1;
            font.Italic = flags & 2;
            font.Colour = QRgb(colour);
            continue;
        }
        case opText: {
            quint8 align = 0;
            op.Kind = TReportOpKind::Text;
            // Alignments above 2 are refused.
            if (!reader.F64(op.X1) || !reader.F64(op.Y1) || !reader.U8(align) || !reader.String(op.Text) || align > 2)
                return false;
            op.Align = TTextAlign(align);
            op.Font = font;
            break;
        }
        case opMemo:
            op.Kind = TReportOpKind::Memo;
            if (!reader.F64(op.X1) || !reader.F64(op.X2) || !reader.F64(op.Y1) || !reader.String(op.Text))
                return false;
            op.Font = font;
            break;
        case opLine:
            op.Kind = TReportOpKind::Line;
            if (!reader.F64(op.X1) || !reader.F64(op.Y1) || !reader.F64(op.X2) || !reader.F64(op.Y2)
                || !reader.F64(op.WidthPoints))
                return false;
            break;
        case opShade: {
            quint32 colour = 0;
            quint8 percent = 0;
            op.Kind = TReportOpKind::Shade;
            if (!reader.F64(op.X1) || !reader.F64(op.Y1) || !reader.F64(op.X2) || !reader.F64(op.Y2)
                || !reader.U32(colour) || !reader.U8(percent) || percent > 100)
                return false;
            op.Colour = QRgb(colour);
            op.Percent = percent;
            break;
        }
        case opPicture: {
            quint32 picture = 0;
            op.Kind = TReportOpKind::Picture;
            if (!reader.F64(op.X1) || !reader.F64(op.Y1) || !reader.F64(op.X2) || !reader.F64(op.Y2)
                || !reader.U32(picture) || picture >= quint32(PictureCount()))
                return false;
            op.PictureIndex = int(picture);
            break;
        }
        default:
            // Any unknown operation code makes the whole page unreadable.
            return false;
        }
        if (op.Kind == TReportOpKind::Text || op.Kind == TReportOpKind::Memo)
            op.Text = WithTotals(std::move(op.Text));
        page.Ops.push_back(std::move(op));
    }
    // Bytes left after the last operation also make the page invalid.
    return reader.Left() == 0;
}

QString TReportDocument::WithTotals(QString text) const
{
    // Text without '{' comes back unchanged; otherwise each total's placeholder is replaced by its
    // decimal value.
    if (!text.contains(QLatin1Char('{')))
        return text;
    for (const auto &[name, value] : m_totals)
        text.replace(IReportOutput::PageTotalPlaceholder(name), QString::number(value));
    return text;
}

int TReportDocument::PageTotal(const QString &name) const
{
    // The first total of that name wins.
    for (const auto &[total, value] : m_totals)
        if (total == name)
            return value;
    return -1;
}

QImage TReportDocument::Picture(int index) const
{
    if (index < 0 || index >= PictureCount())
        return QImage();
    QByteArray bytes;
    if (!ReadRecord(m_pictures[size_t(index)], bytes))
        return QImage();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Read as PNG only; the size from the picture's header is checked against kMaxPictureSide
    // before decoding, so an oversized picture yields a null image without being decoded.
    QImageReader reader(&buffer, "png");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return QImage();
    return reader.read();
}

} // namespace lm
