#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class QIODevice;

namespace lm {

class TSchedule;

// Reads the current schedule format and converts the version-3.0 and 2.0 files.
// The bytes are untrusted: the header is checked against itself before a row is
// allocated, and no more rows are built than the bytes can hold.
class TScheduleReader
{
public:
    TScheduleReader(QIODevice &device, const QString &name);

    // Fills `target`, a freshly constructed schedule. False after an error message.
    bool Read(TSchedule &target, bool headerOnly);

private:
    bool ReadHeader(TSchedule &s, const uint8_t *header, bool version30, int &rowCount) const;
    bool ReadRows(TSchedule &s, int rowCount);
    bool Read20(TSchedule &s, bool headerOnly);
    bool Read20Rows(TSchedule &s, int rowCount, int rowLength);
    bool Damaged() const;
    // A file shorter than its header says loads as far as it goes, with a warning
    // that names it and tells how much of it was there.
    void WarnOfShortHeader(TSchedule &s) const;
    void NoteMissingRows(TSchedule &s, int claimed, int whole, bool partialRow) const;

    // Copies up to `size` bytes and zeroes what the device no longer has;
    // gives the number of bytes that were there.
    qint64 Take(uint8_t *dest, qint64 size);
    bool Refill();
    int RowsTheBytesCanHold(int claimed, qint64 rowSize) const;

    QIODevice &m_device;
    QString m_name;
    std::unique_ptr<uint8_t[]> m_buffer;
    qint64 m_bufferSize = 0;
    qint64 m_pos = 0;
    qint64 m_fill = 0;
    bool m_atEnd = false;
};

} // namespace lm
