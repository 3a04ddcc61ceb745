/*
 * Streams a report to a scratch file, then finishes it with a trailer and a rewritten header.
 * BeginDocument opens the scratch file and writes a header whose trailer offset is 0. Drawing
 * calls encode operations into m_pageOps for the current page only, and FinishPage writes that
 * buffer as one record when the next page starts. Pictures are written as soon as they are first
 * drawn, so they sit between page records, and the trailer's offsets locate both. Only the first
 * error is kept in m_error; once it is set, every later write is refused and EndDocument reports
 * false.
 */
#include "ReportFileWriter.h"

#include "ReportFile.h"
#include "common/FileUtils.h"
#include "common/TempFile.h"

#include <QBuffer>
#include <QImageWriter>

namespace lm {

using namespace rpt;

namespace {

QByteArray Header(quint64 trailerOffset, quint32 trailerLength)
{
    // 8 magic bytes plus u32 version, u32 reserved, u64 offset and u32 length make 28 bytes, the
    // same size whatever the values, so EndDocument can overwrite it in place.
    QByteArray bytes(kMagic, sizeof kMagic);
    AppendU32(bytes, kVersion);
    AppendU32(bytes, 0);
    AppendU64(bytes, trailerOffset);
    AppendU32(bytes, trailerLength);
    return bytes;
}

quint8 FontFlags(const TReportFont &font)
{
    // Bold sets bit 1 and italic sets bit 2, so bold italic is stored as 3.
    return quint8((font.Bold ? 1 : 0) | (font.Italic ? 2 : 0));
}

} // namespace

TReportFileWriter::TReportFileWriter(const QString &path)
    : m_path(path), m_metrics(std::make_unique<TTextMetrics>(m_font))
{
}

TReportFileWriter::~TReportFileWriter()
{
    if (m_open)
        Abandon();
}

void TReportFileWriter::Fail(const QString &reason)
{
    // Keeps the first reason, so a later write that fails because of the earlier one does not hide
    // the cause.
    if (m_error.isEmpty())
        m_error = QStringLiteral("The report file %1 could not be written: %2").arg(m_path, reason);
}

void TReportFileWriter::BeginDocument(const TPageSetup &setup)
{
    if (m_open)
        Abandon();
    m_setup = setup;
    m_error.clear();
    m_pages.clear();
    m_pictures.clear();
    m_pictureOfImage.clear();
    m_totals.clear();
    m_pageOpen = false;
    m_file.setFileName(ScratchPathOf(TempPathOf(m_path)));
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Fail(FileErrorText(m_file));
        return;
    }
    m_open = true;
    // This is a placeholder header; EndDocument seeks back and writes the real one over it.
    WriteBytes(Header(0, 0));
}

bool TReportFileWriter::WriteBytes(const QByteArray &bytes, TStored *stored)
{
    // Once an error is recorded, nothing more reaches the file.
    if (!m_open || !m_error.isEmpty())
        return false;
    // The offset is taken before writing, so it is where these bytes begin.
    const qint64 offset = m_file.pos();
    if (m_file.write(bytes) != bytes.size()) {
        Fail(FileErrorText(m_file));
        return false;
    }
    if (stored) {
        stored->Offset = quint64(offset);
        stored->Length = quint32(bytes.size());
    }
    return true;
}

void TReportFileWriter::FinishPage()
{
    if (!m_pageOpen)
        return;
    QByteArray record;
    // The 20 fixed bytes are two f64 page sizes and the u32 operation count.
    record.reserve(20 + m_pageOps.size());
    AppendF64(record, m_setup.WidthInches());
    AppendF64(record, m_setup.HeightInches());
    AppendU32(record, m_pageOpCount);
    record.append(m_pageOps);
    // An oversized record sets the error, so the WriteBytes below refuses it and the page is not
    // listed.
    if (record.size() > kMaxRecordBytes)
        Fail(QStringLiteral("a page holds more than the file format allows."));
    TStored stored;
    if (WriteBytes(record, &stored))
        m_pages.push_back(stored);
    m_pageOps.clear();
    m_pageOpCount = 0;
    m_pageOpen = false;
}

void TReportFileWriter::NewPage()
{
    FinishPage();
    m_pageOpen = true;
    // The new page has no font operation yet; StartOp writes one before the page's first text.
    m_fontOnPage = false;
}

// Drawing before the first NewPage draws on page 1. Each page states its font
// before its first text, so a page reads on its own.
void TReportFileWriter::StartOp(quint8 code)
{
    if (!m_pageOpen)
        NewPage();
    if ((code == opText || code == opMemo) && !m_fontOnPage) {
        AppendU8(m_pageOps, opFont);
        AppendString(m_pageOps, m_font.Name);
        // The stored size is the one the metrics report, not the one asked for, so the reader
        // draws at the size layout was measured with.
        AppendF64(m_pageOps, m_metrics->ReportedSize());
        AppendU8(m_pageOps, FontFlags(m_font));
        AppendU32(m_pageOps, quint32(m_font.Colour));
        // The font operation is counted like any other operation in the page's u32 count.
        ++m_pageOpCount;
        m_fontOnPage = true;
    }
    AppendU8(m_pageOps, code);
    ++m_pageOpCount;
}

void TReportFileWriter::SetFont(const TReportFont &font)
{
    m_font = font;
    m_metrics = std::make_unique<TTextMetrics>(font);
    // A font change invalidates the page's font operation, so the next text or memo writes a new
    // one.
    m_fontOnPage = false;
}

double TReportFileWriter::ReportedFontSize() const
{
    return m_metrics->ReportedSize();
}

double TReportFileWriter::TextWidth(const QString &text) const
{
    return m_metrics->TextWidth(text);
}

double TReportFileWriter::LineHeight() const
{
    return m_metrics->LineHeight();
}

void TReportFileWriter::Text(double x, double y, const QString &text, TTextAlign align)
{
    StartOp(opText);
    AppendF64(m_pageOps, x);
    AppendF64(m_pageOps, y);
    AppendU8(m_pageOps, quint8(align));
    AppendString(m_pageOps, text);
}

double TReportFileWriter::MemoText(double left, double right, double y, const QString &text)
{
    StartOp(opMemo);
    AppendF64(m_pageOps, left);
    AppendF64(m_pageOps, right);
    AppendF64(m_pageOps, y);
    AppendString(m_pageOps, text);
    // The height comes from the same metrics that lay out the text. For example, 3 wrapped lines
    // at a line height of 0.17 inch give 0.51.
    return m_metrics->WrapLines(text, right - left).size() * m_metrics->LineHeight();
}

void TReportFileWriter::Line(double x1, double y1, double x2, double y2, double widthPoints)
{
    StartOp(opLine);
    for (double value : {x1, y1, x2, y2, widthPoints})
        AppendF64(m_pageOps, value);
}

void TReportFileWriter::Shade(double left, double top, double right, double bottom, QRgb colour, int percent)
{
    StartOp(opShade);
    for (double value : {left, top, right, bottom})
        AppendF64(m_pageOps, value);
    AppendU32(m_pageOps, quint32(colour));
    // A percent of 150 is stored as 100, and -5 as 0.
    AppendU8(m_pageOps, quint8(std::clamp(percent, 0, 100)));
}

// A picture drawn on every page (the logo) is stored once.
int TReportFileWriter::StoredPicture(const QImage &image)
{
    // The image cache key identifies copies of the same QImage, so a logo drawn on each page maps
    // to one stored PNG.
    const auto known = m_pictureOfImage.constFind(image.cacheKey());
    if (known != m_pictureOfImage.constEnd())
        return known.value();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A picture that cannot be encoded, or whose PNG exceeds the record limit, returns -1, and
    // Picture then draws nothing.
    if (!QImageWriter(&buffer, "png").write(image))
        return -1;
    TStored stored;
    if (png.size() > kMaxRecordBytes || !WriteBytes(png, &stored))
        return -1;
    m_pictures.push_back(stored);
    const int index = int(m_pictures.size()) - 1;
    m_pictureOfImage.insert(image.cacheKey(), index);
    return index;
}

void TReportFileWriter::Picture(double left, double top, double width, double height, const QImage &image)
{
    // Null images and images wider or taller than kMaxPictureSide pixels are skipped silently.
    if (image.isNull() || image.width() > kMaxPictureSide || image.height() > kMaxPictureSide)
        return;
    const int index = StoredPicture(image);
    if (index < 0)
        return;
    StartOp(opPicture);
    // Width and height become the right and bottom edges, the rectangle form the reader expects.
    for (double value : {left, top, left + width, top + height})
        AppendF64(m_pageOps, value);
    AppendU32(m_pageOps, quint32(index));
}

void TReportFileWriter::SetPageTotal(const QString &name, int value)
{
    // Setting the same name again replaces its value, so each name appears once in the trailer.
    for (auto &total : m_totals) {
        if (total.first == name) {
            total.second = value;
            return;
        }
    }
    m_totals.emplace_back(name, value);
}

bool TReportFileWriter::EndDocument()
{
    if (!m_open) {
        // If BeginDocument could not open the file, its reason is already recorded and Fail keeps
        // it.
        Fail(QStringLiteral("the report was not begun."));
        return false;
    }
    // The last page is still buffered until this point.
    FinishPage();
    QByteArray trailer;
    AppendU32(trailer, quint32(m_pages.size()));
    for (const TStored &page : m_pages) {
        AppendU64(trailer, page.Offset);
        AppendU32(trailer, page.Length);
    }
    AppendU32(trailer, quint32(m_pictures.size()));
    for (const TStored &picture : m_pictures) {
        AppendU64(trailer, picture.Offset);
        AppendU32(trailer, picture.Length);
    }
    AppendU32(trailer, quint32(m_totals.size()));
    for (const auto &total : m_totals) {
        AppendString(trailer, total.first);
        // The int is stored by its bit pattern, which the format reads as i32.
        AppendU32(trailer, quint32(total.second));
    }
    TStored stored;
    if (trailer.size() > kMaxTrailerBytes)
        Fail(QStringLiteral("the report has more pages than the file format allows."));
    // The header is rewritten only when the trailer reached the file and the seek succeeded, so a
    // header with a trailer offset always points at written bytes.
    if (WriteBytes(trailer, &stored) && m_file.seek(0))
        WriteBytes(Header(stored.Offset, stored.Length));
    if (m_error.isEmpty() && !SyncToDisk(m_file))
        Fail(FileErrorText(m_file));
    m_file.close();
    m_open = false;
    TTempFile temp(m_path);
    // The file is committed in place of the target only when every step before it succeeded.
    if (m_error.isEmpty() && !temp.Commit(false))
        Fail(QStringLiteral("the finished file could not be put in its place (%1).").arg(temp.ErrorText()));
    if (!m_error.isEmpty()) {
        // On failure, the written file is removed and the error stays in ErrorText.
        QFile::remove(temp.Path());
        return false;
    }
    return true;
}

void TReportFileWriter::Abandon()
{
    if (m_open) {
        m_file.close();
        // Only the scratch file is removed; the target is not touched.
        QFile::remove(m_file.fileName());
    }
    m_open = false;
    m_pageOpen = false;
    m_pageOps.clear();
    m_pageOpCount = 0;
}

} // namespace lm
