#include "interchange/XlsDimensions.h"

#include "common/LittleEndian.h"

#include <QFile>
#include <QFileInfo>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include <algorithm>

namespace lm {

namespace {

constexpr uint16_t kDimensions = 0x0200;
constexpr int kRecordHeader = 4;
// BIFF8 counts rows in 32 bits (14-byte body), BIFF5 in 16 bits (10 bytes).
constexpr int kBiff8DimensionsSize = 14;
constexpr int kBiff5DimensionsSize = 10;

void InitGsf()
{
    static const bool initialised = [] {
        gsf_init();
        return true;
    }();
    Q_UNUSED(initialised);
}

// The sum of the claims in a workbook stream; it is walked record by record and
// never further than the file is long. -1 when a DIMENSION record is cut short.
qint64 SumClaims(GsfInput *stream, qint64 fileSize)
{
    const qint64 size = std::min<qint64>(gsf_input_size(stream), fileSize);
    qint64 cells = 0;
    qint64 at = 0;
    while (at + kRecordHeader <= size) {
        const guint8 *header = gsf_input_read(stream, kRecordHeader, nullptr);
        if (!header)
            break;
        const char *h = reinterpret_cast<const char *>(header);
        const uint16_t type = U16(h);
        const uint16_t length = U16(h + 2);
        at += kRecordHeader + length;
        if (at > size)
            break;
        // FreeXL reads a DIMENSION record as if it were whole: a short one is refused.
        if (type == kDimensions && length < kBiff5DimensionsSize)
            return -1;
        if (type == kDimensions) {
            const guint8 *body = gsf_input_read(stream, length, nullptr);
            if (!body)
                break;
            const char *b = reinterpret_cast<const char *>(body);
            const bool biff8 = length >= kBiff8DimensionsSize;
            const qint64 rows = biff8 ? qint64(U32(b + 4)) : qint64(U16(b + 2));
            const qint64 cols = biff8 ? qint64(U16(b + 10)) : qint64(U16(b + 6));
            cells += rows * cols;
        } else if (length > 0 && gsf_input_seek(stream, length, G_SEEK_CUR)) {
            break;
        }
    }
    return cells;
}

// The size the container's root entry gives the store of its small streams;
// -1 when the header or the entry cannot be read.
qint64 RootStoreSize(const QString &fileName)
{
    constexpr int kHeaderSize = 512;
    constexpr int kSectorShiftAt = 0x1E;
    constexpr int kFirstDirectorySectorAt = 0x30;
    constexpr int kEntrySizeAt = 0x78;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray header = file.read(kHeaderSize);
    if (header.size() < kHeaderSize)
        return -1;
    const int shift = U16(header.constData() + kSectorShiftAt);
    if (shift != 9 && shift != 12)
        return -1;
    const qint64 directory = (qint64(U32(header.constData() + kFirstDirectorySectorAt)) + 1) << shift;
    if (!file.seek(directory + kEntrySizeAt))
        return -1;
    const QByteArray size = file.read(8);
    if (size.size() < 8)
        return -1;
    // Version 3 containers (512-byte sectors) keep only the low 32 bits.
    const qint64 high = shift == 12 ? qint64(U32(size.constData() + 4)) : 0;
    return qint64(U32(size.constData())) | high << 32;
}

} // namespace

qint64 XlsClaimedCells(const QString &fileName)
{
    InitGsf();
    const qint64 fileSize = QFileInfo(fileName).size();
    GsfInput *input = gsf_input_stdio_new(QFile::encodeName(fileName).constData(), nullptr);
    if (!input)
        return -1;
    GsfInfile *ole = gsf_infile_msole_new(input, nullptr);
    g_object_unref(input);
    if (!ole)
        return -1;
    GsfInput *stream = gsf_infile_child_by_name(ole, "Workbook");
    if (!stream)
        stream = gsf_infile_child_by_name(ole, "Book");
    // A stream claiming more bytes than the file has is damaged: a reader that
    // loads streams whole would ask for that much memory.
    qint64 cells = -1;
    const qint64 rootStore = RootStoreSize(fileName);
    if (stream && (gsf_input_size(stream) > fileSize || rootStore < 0 || rootStore > fileSize)) {
        g_object_unref(stream);
        stream = nullptr;
    }
    if (stream) {
        cells = SumClaims(stream, fileSize);
        g_object_unref(stream);
    }
    g_object_unref(ole);
    return cells;
}

} // namespace lm
