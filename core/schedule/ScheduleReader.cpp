/*
 * Reads a schedule from a QIODevice through a private buffer and recognises three signatures: the
 * current 4096-byte header, the 3144-byte version-3.0 header and the 1114-byte version-2.0 data
 * file. For the current and 3.0 formats, Read loads the header and ReadHeader checks it against
 * itself before filling the schedule. ReadRows then pulls each row's state bytes, cells and
 * optional note. Read20 and Read20Rows instead rebuild the column definitions from the old layout
 * and convert each fixed-width field into the current cell layout. All input passes through Take,
 * which zero-fills whatever the device no longer has, so a truncated file loads as far as it goes
 * and produces a warning rather than a failure.
 */
#include "schedule/ScheduleReader.h"

#include "common/Dates.h"
#include "common/Messages.h"
#include "common/Win1252.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleLayout.h"
#include "schedule/ShortString.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace lm {

using namespace schedulefile;

namespace {

// Upper bound of the buffer; each Refill asks the device for at most this many bytes, which is 1
// MiB.
constexpr qint64 kChunkSize = 1 << 20;

// The version-2.0 data file.
constexpr int kHeader20Size = 1114;
// A 2.0 header with more columns than this is rejected, and the per-column significance table in
// Read20 is sized by it.
constexpr int kMaxColumns20 = 20;
constexpr int kTitle20 = 25;
constexpr int kColCount20 = 81;
constexpr int kWidths20 = 82;
constexpr int kHeadings20 = 102;
constexpr int kTypes20 = 722;
constexpr int kDecimals20 = 742;
constexpr int kLetters20 = 762;
constexpr int kRowLength20 = 770;
constexpr int kRowCount20 = 772;
constexpr int kByte774 = 774;
constexpr int kSortKeys20 = 775;
constexpr int kFormulas20 = 790;
// A 2.0 text field exactly six bytes wide holds an "mmddyy" date; a number field takes ten bytes;
// a converted date column is given a display width of ten.
constexpr int kDateField20 = 6;
constexpr int kNumberField20 = 10;
constexpr int kDateWidth20 = 10;
// The significances given by the eight column letters, in the order they are
// applied: tax measure, transaction date, tax code, second tax code, tax
// category, A-, B- and C-exempt.
constexpr uint8_t kLetterSignificance20[8] = {csTaxMeasure, csTransactionDate, csTaxCode, csTaxCode,
                                              csTaxCategory, csAExempt,        csBExempt, csCExempt};

// Both helpers decode little-endian whatever the host's byte order.
uint16_t U16(const uint8_t *p) { return qFromLittleEndian<quint16>(p); }
int32_t I32(const uint8_t *p) { return qFromLittleEndian<qint32>(p); }

// Version-3.0 codes 2..7 are today's 1..6 and 9 is Location ID.
uint8_t TranslateSignificance30(uint8_t code)
{
    // Example: code 3 becomes 2 and code 9 becomes csLocationID, while 0, 1, 8 and anything above
    // 9 pass through unchanged.
    if (code >= 2 && code <= 7)
        return uint8_t(code - 1);
    if (code == 9)
        return csLocationID;
    return code;
}

// Keeps each single-column significance on the last column in display order
// that has it, as setting the columns one after the other would.
void ApplyOneColumnRule(std::array<TColumnDef, TSchedule::kMaxColumns> &columns, int colCount,
                        const uint8_t *displayOrder)
{
    // Indexed by the whole byte range, so any significance value read from a file stays in bounds.
    bool seen[256] = {};
    // Walks display positions from last to first, so the column met first, which is the last one
    // shown, keeps the significance. Example: if physical columns 3 and 1 are shown in that order
    // and share a single-column significance, column 1 keeps it and column 3 is set to csNone.
    for (int pos = colCount; pos >= 1; --pos) {
        // Display-order entries are 1-based physical column numbers; ReadHeader has already
        // checked that each one lies within 1..colCount.
        TColumnDef &def = columns[displayOrder[pos - 1] - 1];
        if (!IsSingleColumnSignificance(def.Significance))
            continue;
        if (seen[def.Significance])
            def.Significance = csNone;
        else
            seen[def.Significance] = true;
    }
}

QString ReadComment(const uint8_t *area)
{
    // The comment ends at its first NUL byte, or after kMaxComment bytes if there is none, and is
    // decoded as Windows-1252.
    const void *nul = std::memchr(area, 0, TSchedule::kMaxComment);
    const qsizetype length = nul ? static_cast<const uint8_t *>(nul) - area : TSchedule::kMaxComment;
    return FromWin1252(reinterpret_cast<const char *>(area), length);
}

// The 2.0 heading trimmed, without control characters and without anything above "z".
QString CleanHeading20(const uint8_t *field)
{
    // field[0] is a length byte, capped at kMaxHeading, and the characters start at field[1].
    const int length = qMin<int>(field[0], TColumnDef::kMaxHeading);
    int first = 1;
    int last = length;
    // Strips bytes at or below a blank from both ends. Among the bytes that remain, anything below
    // a blank or above 'z' is dropped. Example: length 5 and bytes " Ab\tc" give "Abc".
    while (first <= last && field[first] <= ' ')
        ++first;
    while (last >= first && field[last] <= ' ')
        --last;
    QByteArray kept;
    for (int i = first; i <= last; ++i)
        if (field[i] >= ' ' && field[i] <= 'z')
            kept += char(field[i]);
    return FromWin1252(kept);
}

// Only a type-1 field exactly six bytes wide counts as a date, so any other type-1 field of that
// width is read as a date as well.
bool IsDate20(uint8_t type, uint8_t width) { return type == 1 && width == kDateField20; }

// The bytes a field takes in a 2.0 row: 6 for a date, 10 for a number, and otherwise its declared
// width.
int FieldSize20(uint8_t type, uint8_t width)
{
    if (IsDate20(type, width))
        return kDateField20;
    if (type == 2)
        return kNumberField20;
    return width;
}

// "mmddyy" read as mm/dd/yy; a field that is no date becomes the blank date.
double Date20(const uint8_t *field)
{
    const char *c = reinterpret_cast<const char *>(field);
    // Example: "031599" is parsed as "03/15/99". A parsed date is shifted by kFileDateOffset into
    // the stored form, and a parse failure returns 0.0.
    const QString text = FromWin1252(c, 2) + u'/' + FromWin1252(c + 2, 2) + u'/' + FromWin1252(c + 4, 2);
    const std::optional<double> date = ParseDateText(text);
    return date ? *date + kFileDateOffset : 0.0;
}

} // namespace

// qBound's lower bound of 1 keeps an empty random-access device from getting a zero-sized buffer.
// A sequential device always gets the full chunk, whatever bytesAvailable reports.
TScheduleReader::TScheduleReader(QIODevice &device, const QString &name)
    : m_device(device)
    , m_name(name)
    // Large reads keep a big file fast; a small one needs no more than its size.
    , m_bufferSize(device.isSequential() ? kChunkSize : qBound<qint64>(1, device.bytesAvailable(), kChunkSize))
{
    // The buffer is left uninitialised; Take only copies the bytes between m_pos and m_fill, which
    // Refill has written.
    m_buffer = std::make_unique_for_overwrite<uint8_t[]>(size_t(m_bufferSize));
}

bool TScheduleReader::Read(TSchedule &s, bool headerOnly)
{
    // Sized for the current header even when a 3.0 header is read. Bytes 3144..4095 then stay
    // zero, and the current-format fields stored there read as zero or empty.
    QByteArray raw(kHeaderSize, '\0');
    uint8_t *header = reinterpret_cast<uint8_t *>(raw.data());
    // Only the signature and the byte after it are read before the format is known. Forcing byte
    // 24 to zero keeps the stored raw header as writers produce it.
    Take(header, kRecognisedSize);
    header[kSignatureSize] = 0;
    const char *signature = reinterpret_cast<const char *>(header);
    bool version30 = false;
    bool headerWhole = true;
    if (std::memcmp(signature, kSignature, kSignatureSize) == 0) {
        // False when the device ended inside the header; Take has already zeroed the missing tail.
        headerWhole = Take(header + kRecognisedSize, kHeaderSize - kRecognisedSize) == kHeaderSize - kRecognisedSize;
    } else if (std::memcmp(signature, kSignature30, kSignatureSize) == 0) {
        version30 = true;
        headerWhole = Take(header + kRecognisedSize, kHeader30Size - kRecognisedSize) == kHeader30Size - kRecognisedSize;
    } else if (std::memcmp(signature, kSignature20, kSignatureSize) == 0) {
        // The 2.0 path builds its own header array, so this buffer is discarded.
        return Read20(s, headerOnly);
    } else {
        ShowError(QStringLiteral("Unrecognized file type."));
        return false;
    }

    int rowCount = 0;
    if (!ReadHeader(s, header, version30, rowCount))
        return Damaged();
    if (!headerWhole)
        WarnOfShortHeader(s);
    // The whole raw header is kept on the schedule, including bytes the reader does not interpret.
    // RecomputeOffsets must run after the columns are set, because ReadRows uses the offsets it
    // produces.
    s.m_rawHeader = raw;
    s.RecomputeOffsets();
    // Rows are read only when the header arrived whole and more than the header was asked for. A
    // short header still returns true, with no rows, after its warning.
    return headerOnly || !headerWhole || ReadRows(s, rowCount);
}

bool TScheduleReader::ReadHeader(TSchedule &s, const uint8_t *h, bool version30, int &rowCount) const
{
    const int colCount = h[kColCount];
    if (colCount > TSchedule::kMaxColumns)
        return false;
    int recordLength = 0;
    // Each column record must have a known type, a text width of at most 255 and the storage size
    // its type and width call for. The sizes must add up to the header's record length, so that
    // every row can be cut into cells at fixed offsets.
    for (int k = 0; k < colCount; ++k) {
        TColumnDef &def = s.m_columns[k];
        def.ReadRecord(h + kColumns + TColumnDef::kRecordSize * k);
        if (def.DataType > ctCheckBox)
            return false;
        // A text cell's length byte cannot count beyond 255.
        if (def.DataType == ctText && def.Width > 255)
            return false;
        if (def.StorageSize != TColumnDef::StorageSizeFor(def.DataType, def.Width))
            return false;
        recordLength += def.StorageSize;
    }
    if (U16(h + kRecordLength) != recordLength)
        return false;
    // The display order must be a permutation of 1..colCount. Example for three columns: {2,3,1}
    // passes, while {2,2,1} fails on the duplicate and {4,1,2} fails on the range.
    bool shown[TSchedule::kMaxColumns + 1] = {};
    for (int pos = 0; pos < colCount; ++pos) {
        const int phys = h[kDisplayOrder + pos];
        if (phys < 1 || phys > colCount || shown[phys])
            return false;
        shown[phys] = true;
    }
    // A 3.0 file stores a 16-bit count at byte 83, and the current format a signed 32-bit count at
    // byte 3170. A negative count or one above kMaxRows is rejected.
    rowCount = version30 ? U16(h + kRowCount30) : I32(h + kRowCount);
    if (rowCount < 0 || rowCount > TSchedule::kMaxRows)
        return false;

    s.m_colCount = colCount;
    s.m_recordLength = uint16_t(recordLength);
    // All kMaxColumns bytes are copied, including positions beyond colCount, which were not
    // checked.
    std::memcpy(s.m_displayOrder.data(), h + kDisplayOrder, TSchedule::kMaxColumns);

    TScheduleProperties &p = s.m_props;
    p.EditorFontSize = h[kEditorFontSize];
    p.Title = ReadShortString(h + kTitle, TSchedule::kMaxTitle);
    p.SortKeys = ReadShortString(h + kSortKeys, TSchedule::kMaxKeys);
    p.GroupBy = ReadShortString(h + kGroupBy, TSchedule::kMaxKeys);
    const char category = char(h[kDefaultRateCategory]);
    // A zero byte means the default category 'G'; any other byte is decoded as one Windows-1252
    // character.
    p.DefaultRateCategory = category == 0 ? QChar(u'G') : FromWin1252(&category, 1).at(0);
    p.DateGrouping = h[kDateGrouping];
    p.LockColumns = h[kLockColumns] != 0;
    p.ReadOnly = h[kReadOnly] != 0;
    for (int i = 0; i < 4; ++i)
        p.TaxCodes[i] = ReadShortString(h + kTaxCodes + kTaxCodeSize * i, TSchedule::kMaxTaxCode);
    p.Comment = ReadComment(h + kComment);
    p.FormNumber = ReadShortString(h + kFormNumber, TSchedule::kMaxFormNumber);
    p.RowTopMargin = I32(h + kRowTopMargin);
    p.RowBottomMargin = I32(h + kRowBottomMargin);
    p.FitColumnsPending = h[kFitColumnsPending] != 0;
    p.TaxType = ReadShortString(h + kTaxType, TSchedule::kMaxTaxCode);
    p.AuditIndex = h[kAuditIndex];
    p.LockRows = h[kLockRows] != 0;
    // Read as a signed byte, so stored values above 127 become negative.
    p.SummaryInterval = int8_t(h[kSummaryInterval]);

    // A 3.0 file keeps codes B and C at their own offsets, and code A is always "STATE". Column
    // fitting is forced, because the 3.0 header has no byte for it.
    if (version30) {
        p.TaxCodes = {QStringLiteral("STATE"), ReadShortString(h + kTaxCodeB30, TSchedule::kMaxTaxCode),
                      ReadShortString(h + kTaxCodeC30, TSchedule::kMaxTaxCode), QString()};
        p.FitColumnsPending = true;
        // Every code is translated before the rule runs: applied column by column,
        // the rule would clear a column whose old code merely looks like a new one.
        for (int k = 0; k < colCount; ++k)
            s.m_columns[k].Significance = TranslateSignificance30(s.m_columns[k].Significance);
        ApplyOneColumnRule(s.m_columns, colCount, h + kDisplayOrder);
    }
    return true;
}

bool TScheduleReader::ReadRows(TSchedule &s, int rowCount)
{
    const int recordLength = s.m_recordLength;
    // A length byte beyond the width would let a reader run past the cell.
    std::vector<std::pair<int, uint8_t>> textCells;
    // Offsets and widths of the text columns are gathered once, so each row's clamp does not have
    // to scan the column definitions.
    for (int k = 0; k < s.m_colCount; ++k)
        if (s.m_columns[k].DataType == ctText)
            textCells.emplace_back(s.m_offsets[k], uint8_t(s.m_columns[k].Width));

    // The reservation is bounded by the bytes left, so a header claiming many rows in a short file
    // cannot force a large allocation.
    s.m_rows.reserve(size_t(RowsTheBytesCanHold(rowCount, kRowStateSize + recordLength)));
    int whole = 0;
    for (int i = 0; i < rowCount; ++i) {
        uint8_t state[kRowStateSize];
        // Zero state bytes means the file ended exactly on a row boundary, so no row is added.
        const qint64 stateBytes = Take(state, kRowStateSize);
        if (stateBytes == 0)
            break;
        TRow row;
        row.Highlight = state[0];
        row.Redlined = state[1] != 0;
        row.Flags = state[3];
        // Not initialised, but Take zero-fills any shortfall, so every byte of the cells is
        // defined.
        row.Cells = std::make_unique_for_overwrite<uint8_t[]>(size_t(recordLength));
        const qint64 cellBytes = Take(row.Cells.get(), recordLength);
        // A partial row is still kept, then reading stops once it has been stored.
        bool complete = stateBytes == kRowStateSize && cellBytes == recordLength;
        // state[2] is the note flag and state[4..5] the note's length. The note follows the cells
        // as a length byte plus noteLength bytes.
        if (state[2] != 0) {
            const int noteLength = U16(state + 4);
            // The note must fit the fixed buffer below, so a longer claimed length counts as
            // damage.
            if (noteLength > TSchedule::kMaxNote)
                return Damaged();
            uint8_t note[TSchedule::kMaxNote + 1];
            const qint64 noteBytes = Take(note, noteLength + 1);
            complete = complete && noteBytes == noteLength + 1;
            // The note takes the smallest of its own length byte, the state's length and the bytes
            // actually read after the length byte. Example: noteLength 10, note[0] 12 and only 6
            // bytes read give 5.
            const qint64 length = qMin<qint64>(qMin<int>(note[0], noteLength), qMax<qint64>(noteBytes - 1, 0));
            row.SetNote(QByteArray(reinterpret_cast<const char *>(note + 1), length));
        }
        // Example: a width-8 column whose length byte reads 200 is clamped to 8.
        for (const auto &[offset, width] : textCells)
            if (row.Cells[offset] > width)
                row.Cells[offset] = width;
        s.m_rows.push_back(std::move(row));
        if (!complete)
            break;
        ++whole;
    }
    // The last stored row is partial exactly when more rows were stored than arrived whole.
    NoteMissingRows(s, rowCount, whole, int(s.m_rows.size()) > whole);
    return true;
}

bool TScheduleReader::Read20(TSchedule &s, bool headerOnly)
{
    // The signature was already consumed by Read, so it is restored here and reading resumes at
    // byte 25; byte 24 stays zero.
    uint8_t h[kHeader20Size] = {};
    std::memcpy(h, kSignature20, kSignatureSize);
    const bool headerWhole = Take(h + kRecognisedSize, kHeader20Size - kRecognisedSize) == kHeader20Size - kRecognisedSize;

    const int colCount = h[kColCount20];
    const int rowLength = U16(h + kRowLength20);
    const int rowCount = U16(h + kRowCount20);
    if (colCount > kMaxColumns20)
        return Damaged();
    int fields = 0;
    for (int i = 0; i < colCount; ++i)
        fields += FieldSize20(h[kTypes20 + i], h[kWidths20 + i]);
    // The field sizes must add up to the stated row length, and a zero row length is allowed only
    // when no rows are claimed.
    if (fields != rowLength || (rowLength == 0 && rowCount > 0))
        return Damaged();

    uint8_t significance[kMaxColumns20] = {};
    // Each of the eight letter bytes names a column from 'A' onward and gives it the matching
    // significance. A letter outside the columns is ignored, and when two letters name the same
    // column the later one wins. Example: 'C' in the second slot marks the third column as the
    // transaction date.
    for (int j = 0; j < 8; ++j) {
        const int letter = h[kLetters20 + j] - 'A';
        if (letter >= 0 && letter < colCount)
            significance[letter] = kLetterSignificance20[j];
    }

    int recordLength = 0;
    for (int i = 0; i < colCount; ++i) {
        const uint8_t type = h[kTypes20 + i];
        const uint8_t width = h[kWidths20 + i];
        TColumnDef def;
        def.Heading = CleanHeading20(h + kHeadings20 + (TColumnDef::kMaxHeading + 1) * i);
        def.Significance = significance[i];
        def.Decimals = h[kDecimals20 + i];
        // All three fields start at the 2.0 width. Reserved1 keeps it, and StorageSize is
        // recomputed below once the type is settled.
        def.Width = def.StorageSize = def.Reserved1 = width;
        def.Justification = jLeft;
        if (IsDate20(type, width)) {
            def.DataType = ctDate;
            def.Width = kDateWidth20;
            def.DateFormat = QStringLiteral("mm/dd/yyyy");
        } else if (type == 2) {
            def.DataType = ctNumeric;
            def.Justification = jRight;
        } else if (width == 1 && def.Significance >= csAExempt && def.Significance <= csCExempt) {
            def.DataType = ctCheckBox;
            def.Justification = jCenter;
        } else {
            def.DataType = ctText;
        }
        def.StorageSize = TColumnDef::StorageSizeFor(def.DataType, def.Width);
        // Each 2.0 formula is a 16-byte short string holding at most 15 characters.
        def.SetFormula(ReadShortString(h + kFormulas20 + 16 * i, 15));
        recordLength += def.StorageSize;
        s.m_columns[i] = def;
    }

    s.m_colCount = colCount;
    s.m_recordLength = uint16_t(recordLength);
    // Old files have no display order, so columns are shown in physical order.
    for (int pos = 0; pos < TSchedule::kMaxColumns; ++pos)
        s.m_displayOrder[pos] = uint8_t(pos + 1);
    // The current header starts zeroed, and only byte 774 of the old header carries over, into
    // byte 3103.
    s.m_rawHeader = QByteArray(kHeaderSize, '\0');
    s.m_rawHeader[kByte3103] = char(h[kByte774]);
    TScheduleProperties &p = s.m_props;
    p.Title = ReadShortString(h + kTitle20, TSchedule::kMaxTitle);
    p.SortKeys = ReadShortString(h + kSortKeys20, TSchedule::kMaxKeys);
    p.DefaultRateCategory = u'G';
    p.TaxCodes = {QStringLiteral("STATE"), QString(), QString(), QString()};
    p.FitColumnsPending = true;
    s.RecomputeOffsets();
    if (!headerWhole)
        WarnOfShortHeader(s);
    return headerOnly || !headerWhole || Read20Rows(s, rowCount, rowLength);
}

bool TScheduleReader::Read20Rows(TSchedule &s, int rowCount, int rowLength)
{
    // One buffer of the 2.0 row length is reused for every row.
    std::vector<uint8_t> raw(static_cast<size_t>(rowLength));
    s.m_rows.reserve(size_t(RowsTheBytesCanHold(rowCount, rowLength)));
    int whole = 0;
    for (int r = 0; r < rowCount; ++r) {
        // Zero bytes means the file ended on a row boundary. A partial row is converted with its
        // zero-filled tail and ends the loop.
        const qint64 got = Take(raw.data(), rowLength);
        if (got == 0)
            break;
        TRow row;
        row.Cells = std::make_unique_for_overwrite<uint8_t[]>(s.m_recordLength);
        const uint8_t *field = raw.data();
        for (int k = 0; k < s.m_colCount; ++k) {
            const TColumnDef &def = s.m_columns[k];
            uint8_t *cell = row.Cells.get() + s.m_offsets[k];
            switch (def.DataType) {
            case ctDate: {
                const double date = Date20(field);
                // The parsed date is stored as the cell's 8-byte double.
                std::memcpy(cell, &date, sizeof date);
                field += kDateField20;
                break;
            }
            case ctNumeric:
                // The ten bytes are copied unchanged into the numeric cell, with no conversion.
                std::memcpy(cell, field, kNumberField20);
                field += kNumberField20;
                break;
            case ctCheckBox:
                // Any character but a blank is a mark; a byte the file did not have is none.
                cell[0] = field - raw.data() < got && field[0] != ' ';
                field += 1;
                break;
            default: {
                // Trailing blanks stay in the record; bytes the file did not have do not.
                int length = def.Width;
                // Only the zeros Take filled in are trimmed. Example: width 8 with the file ending
                // after 3 of its bytes gives length 3.
                while (length > 0 && field[length - 1] == 0)
                    --length;
                cell[0] = uint8_t(length);
                std::memcpy(cell + 1, field, def.Width);
                field += def.Width;
                break;
            }
            }
        }
        s.m_rows.push_back(std::move(row));
        if (got < rowLength)
            break;
        ++whole;
    }
    NoteMissingRows(s, rowCount, whole, int(s.m_rows.size()) > whole);
    return true;
}

bool TScheduleReader::Damaged() const
{
    // Always returns false, so callers can return its result directly.
    ShowError(QStringLiteral("The file %1 is damaged and cannot be read.").arg(m_name));
    return false;
}

void TScheduleReader::WarnOfShortHeader(TSchedule &s) const
{
    // Marks the schedule as cut short before warning.
    s.m_fileCutShort = true;
    ShowWarning(QStringLiteral("The file %1 is cut short inside its header.").arg(m_name));
}

void TScheduleReader::NoteMissingRows(TSchedule &s, int claimed, int whole, bool partialRow) const
{
    // Nothing is recorded when every claimed row arrived whole.
    if (whole == claimed)
        return;
    s.m_fileCutShort = true;
    QString text = QStringLiteral("The file %1 is shorter than its header says: %2 of its %3 rows were read.")
                       .arg(m_name)
                       .arg(whole)
                       .arg(claimed);
    if (partialRow)
        text += QStringLiteral(" Row %1 is incomplete.").arg(whole + 1);
    ShowWarning(text);
}

qint64 TScheduleReader::Take(uint8_t *dest, qint64 size)
{
    qint64 done = 0;
    // Copies from the buffer and refills it whenever it runs dry, stopping as soon as the device
    // gives nothing more.
    while (done < size && (m_pos < m_fill || Refill())) {
        const qint64 n = qMin(size - done, m_fill - m_pos);
        std::memcpy(dest + done, m_buffer.get() + m_pos, size_t(n));
        m_pos += n;
        done += n;
    }
    // The shortfall is zeroed so callers never see stale buffer bytes.
    std::memset(dest + done, 0, size_t(size - done));
    return done;
}

bool TScheduleReader::Refill()
{
    // Once the end is seen, the device is not read again.
    if (m_atEnd)
        return false;
    const qint64 n = m_device.read(reinterpret_cast<char *>(m_buffer.get()), m_bufferSize);
    m_pos = 0;
    m_fill = qMax<qint64>(n, 0);
    // A read returning zero or -1 both count as the end.
    m_atEnd = n <= 0;
    return !m_atEnd;
}

int TScheduleReader::RowsTheBytesCanHold(int claimed, qint64 rowSize) const
{
    // The bytes left are the unread buffer plus, on a random-access device, what the device still
    // has. The +1 leaves room for one partial row. Example: 1000 rows claimed, 100-byte rows and
    // 250 bytes left give 3.
    const qint64 left = (m_fill - m_pos) + (m_device.isSequential() ? 0 : m_device.bytesAvailable());
    return int(qMin<qint64>(claimed, left / qMax<qint64>(rowSize, 1) + 1));
}

} // namespace lm
