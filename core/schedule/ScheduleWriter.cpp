/*
 * Writes a schedule file: a fixed-size header built over the header bytes the schedule was read
 * with, then one entry per row. Each entry holds six state bytes, the row's raw cell record, and,
 * when the row has a note, a length byte followed by the note. Entries are collected in a buffer
 * of about 1 MiB and written as it fills, and the file is flushed to disk before Write reports
 * success.
 */
#include "schedule/ScheduleWriter.h"

#include "common/FileUtils.h"
#include "common/Win1252.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleLayout.h"
#include "schedule/ShortString.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace lm {

using namespace schedulefile;

namespace {

// One mebibyte, the point at which the buffered entries are written.
constexpr qsizetype kChunkSize = 1 << 20;

void PutU16(uint8_t *p, uint16_t v) { qToLittleEndian<quint16>(v, p); }
void PutI32(uint8_t *p, int32_t v) { qToLittleEndian<qint32>(v, p); }

bool WriteAll(QFile &file, const QByteArray &bytes)
{
    // A short write counts as a failure.
    return file.write(bytes) == bytes.size();
}

} // namespace

TScheduleWriter::TScheduleWriter(const TSchedule &schedule)
    : m_schedule(schedule)
{
}

QByteArray TScheduleWriter::Header(int rowCount) const
{
    const TSchedule &s = m_schedule;
    // The header read from the file is used only when it is exactly kHeaderSize, so reserved bytes
    // carry over; otherwise it starts from zeros.
    QByteArray raw = s.m_rawHeader.size() == kHeaderSize ? s.m_rawHeader : QByteArray(kHeaderSize, '\0');
    uint8_t *h = reinterpret_cast<uint8_t *>(raw.data());
    const TScheduleProperties &p = s.m_props;

    std::memcpy(h, kSignature, kSignatureSize);
    h[kSignatureSize] = 0;
    h[kEditorFontSize] = p.EditorFontSize;
    WriteShortString(h + kTitle, TSchedule::kMaxTitle, p.Title);
    // One byte per count; each column's record sits at kColumns plus kRecordSize times its 0-based
    // index.
    h[kColCount] = uint8_t(s.m_colCount);
    for (int k = 0; k < s.m_colCount; ++k)
        s.m_columns[k].WriteRecord(h + kColumns + TColumnDef::kRecordSize * k);
    // Copies exactly kMaxColumns bytes, one per possible column, whatever m_colCount is.
    std::memcpy(h + kDisplayOrder, s.m_displayOrder.data(), TSchedule::kMaxColumns);
    PutU16(h + kRecordLength, s.m_recordLength);
    WriteShortString(h + kSortKeys, TSchedule::kMaxKeys, p.SortKeys);
    WriteShortString(h + kGroupBy, TSchedule::kMaxKeys, p.GroupBy);
    h[kDefaultRateCategory] = uint8_t(ToWin1252Char(p.DefaultRateCategory));
    h[kDateGrouping] = p.DateGrouping;
    h[kLockColumns] = p.LockColumns;
    h[kReadOnly] = p.ReadOnly;
    for (int i = 0; i < 4; ++i)
        WriteShortString(h + kTaxCodes + kTaxCodeSize * i, TSchedule::kMaxTaxCode, p.TaxCodes[i]);
    PutI32(h + kRowCount, rowCount);
    // The comment is capped at kMaxComment characters and stored with no length byte; the area is
    // zeroed first, so the bytes after it read as zeros.
    const QByteArray comment = ToWin1252(p.Comment.left(TSchedule::kMaxComment));
    std::memset(h + kComment, 0, kCommentArea);
    std::memcpy(h + kComment, comment.constData(), size_t(comment.size()));
    WriteShortString(h + kFormNumber, TSchedule::kMaxFormNumber, p.FormNumber);
    PutI32(h + kRowTopMargin, p.RowTopMargin);
    PutI32(h + kRowBottomMargin, p.RowBottomMargin);
    h[kFitColumnsPending] = p.FitColumnsPending;
    WriteShortString(h + kTaxType, TSchedule::kMaxTaxCode, p.TaxType);
    h[kAuditIndex] = p.AuditIndex;
    h[kLockRows] = p.LockRows;
    h[kSummaryInterval] = uint8_t(p.SummaryInterval);
    return raw;
}

bool TScheduleWriter::Write(const QString &fileName, int firstRow, int count, QString *error) const
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        if (error)
            *error = FileErrorText(file);
        return false;
    }
    bool ok = WriteAll(file, Header(count));

    const qsizetype recordLength = m_schedule.m_recordLength;
    // An upper bound for one entry: state bytes, the record, the note length byte and the longest
    // note kept.
    const qsizetype largestEntry = kRowStateSize + recordLength + 1 + TSchedule::kMaxNote;
    QByteArray chunk;
    chunk.reserve(qMin(kChunkSize, count * largestEntry));
    for (int i = 0; ok && i < count; ++i) {
        // firstRow is 1-based; rows firstRow through firstRow + count - 1 must exist.
        const TRow &row = m_schedule.m_rows[size_t(firstRow - 1 + i)];
        const QByteArray note = row.Note();
        // Longer notes are cut to kMaxNote bytes, and the cut length goes both into state bytes 4
        // and 5 and into the note length byte.
        const qsizetype noteLength = qMin<qsizetype>(note.size(), TSchedule::kMaxNote);
        uint8_t state[kRowStateSize] = {row.Highlight, row.Redlined, row.HasNote(), row.Flags};
        PutU16(state + 4, uint16_t(noteLength));
        chunk.append(reinterpret_cast<const char *>(state), kRowStateSize);
        chunk.append(reinterpret_cast<const char *>(row.Cells.get()), recordLength);
        if (row.HasNote()) {
            chunk.append(char(noteLength));
            chunk.append(note.constData(), noteLength);
        }
        // Flushes once there may be no room for another full entry, so the buffer stays within
        // kChunkSize and the space reserved for it.
        if (chunk.size() > kChunkSize - largestEntry) {
            ok = WriteAll(file, chunk);
            chunk.resize(0);
        }
    }
    ok = ok && WriteAll(file, chunk);
    // A failure at any step skips the steps after it, and the error text comes from that first
    // failure.
    ok = ok && SyncToDisk(file);
    if (!ok && error)
        *error = FileErrorText(file);
    file.close();
    // Closing can report an error that the writes did not, and that error fails the call too.
    if (ok && file.error() != QFileDevice::NoError && error)
        *error = file.errorString();
    return ok && file.error() == QFileDevice::NoError;
}

} // namespace lm
