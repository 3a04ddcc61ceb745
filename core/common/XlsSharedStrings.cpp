/*
 * Builds the workbook's shared string table and writes it as BIFF8 records. Add deduplicates texts
 * through a hash from text to index, so equal texts share one index, numbered in the order they
 * were first seen. Write emits the SST and moves on into CONTINUE records at the record size
 * limit. While doing so it notes where every perBucket-th string starts, and the EXTSST record
 * that follows lists those positions.
 */
#include "common/XlsSharedStrings.h"

#include "common/BiffStream.h"

#include <algorithm>
#include <vector>

namespace lm {

namespace {

constexpr uint16_t kSst = 0x00FC;
constexpr uint16_t kContinue = 0x003C;
constexpr uint16_t kExtSst = 0x00FF;
constexpr uint8_t kUncompressedFlag = 0x01;
constexpr qsizetype kStringHeaderSize = 3; // character count and option byte
constexpr qsizetype kMinStringsPerBucket = 8;
constexpr qsizetype kMaxStringsPerBucket = 0xFFFF;
constexpr qsizetype kMaxBuckets = 128;
constexpr qsizetype kBucketSize = 8;

struct TBucketStart
{
    uint32_t StreamPosition;
    uint16_t RecordOffset; // from the start of the record's header
};

} // namespace

uint32_t TXlsSharedStrings::Add(const QString &text)
{
    // A text already in the table returns its first index, so each text is stored once however
    // many cells use it.
    const auto found = m_index.constFind(text);
    if (found != m_index.constEnd())
        return found.value();
    const auto index = uint32_t(m_strings.size());
    m_strings.append(text);
    m_index.insert(text, index);
    return index;
}

void TXlsSharedStrings::Write(TBiffStream &stream, uint32_t references) const
{
    // Aims at about 128 buckets of at least 8 strings. For example, 2000 strings give
    // ceil(2000/128) = 16 per bucket, and 300 strings give 3, which is raised to 8.
    const qsizetype perBucket = std::clamp((m_strings.size() + kMaxBuckets - 1) / kMaxBuckets, kMinStringsPerBucket,
                                           kMaxStringsPerBucket);
    // The index is one record; beyond that the remaining strings are only found by reading.
    const qsizetype bucketLimit = (TBiffStream::kMaxRecordData - 2) / kBucketSize;
    std::vector<TBucketStart> buckets;
    const qsizetype maxData = TBiffStream::kMaxRecordData;

    stream.BeginRecord(kSst);
    stream.PutU32(references);
    stream.PutU32(uint32_t(m_strings.size()));
    for (qsizetype i = 0; i < m_strings.size(); ++i) {
        const QString &text = m_strings[i];
        const bool compressed = TBiffStream::IsCompressible(text);
        const qsizetype charSize = compressed ? 1 : 2;
        const uint8_t flags = compressed ? 0 : kUncompressedFlag;
        // A string's header never stands alone at the end of a record.
        const qsizetype firstPart = kStringHeaderSize + (text.isEmpty() ? 0 : charSize);
        if (stream.RecordDataSize() + firstPart > maxData) {
            stream.EndRecord();
            stream.BeginRecord(kContinue);
        }
        // The position is taken after any switch to CONTINUE, so it points at the string's header.
        // Buckets beyond bucketLimit are not listed.
        if (i % perBucket == 0 && qsizetype(buckets.size()) < bucketLimit)
            buckets.push_back({uint32_t(stream.Size()), uint16_t(stream.Size() - stream.RecordStart())});
        stream.PutU16(uint16_t(text.size()));
        stream.PutU8(flags);
        // Characters that do not fit go on in a CONTINUE record, which repeats the option byte.
        qsizetype done = 0;
        for (;;) {
            // Only whole characters fit. With 2-byte characters and an odd number of bytes left,
            // the last byte stays unused. An empty text fits 0 characters and leaves the loop at
            // once.
            const qsizetype fit = qMin((maxData - stream.RecordDataSize()) / charSize, text.size() - done);
            stream.PutCharacters(text, done, fit, compressed);
            done += fit;
            if (done == text.size())
                break;
            stream.EndRecord();
            stream.BeginRecord(kContinue);
            stream.PutU8(flags);
        }
    }
    stream.EndRecord();

    stream.BeginRecord(kExtSst);
    stream.PutU16(uint16_t(perBucket));
    for (const TBucketStart &bucket : buckets) {
        stream.PutU32(bucket.StreamPosition);
        stream.PutU16(bucket.RecordOffset);
        stream.PutU16(0);
    }
    stream.EndRecord();
}

} // namespace lm
