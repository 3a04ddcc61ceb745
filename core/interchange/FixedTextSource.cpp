/*
 * Imports a text file into a single text column, one row per line. Open opens the line reader.
 * Import then reads the file twice: the first pass measures the widest kept line, and the second
 * creates the column at that width and appends the rows. Both passes apply the same row window and
 * row limit, and progress spans both as twice the file size. A read error, an overlong line or a
 * cancel empties the schedule through DiscardImport and returns false.
 */
#include "interchange/FixedTextSource.h"

#include "common/FileUtils.h"
#include "common/Messages.h"
#include "common/Progress.h"
#include "interchange/TextDecoder.h"
#include "schedule/Schedule.h"

#include <algorithm>
#include <limits>

namespace lm {

bool TFixedTextSource::Open(const QString &fileName)
{
    m_fileName = fileName;
    if (!m_reader.Open(fileName)) {
        ShowError(QStringLiteral("%1 could not be opened: %2").arg(BareFileName(fileName), m_reader.ErrorString()));
        return false;
    }
    return true;
}

QString TFixedTextSource::KindDescription() const
{
    return QStringLiteral("Fixed Length Text File");
}

// The first pass finds the longest line, so the column is made as wide as it
// will need to be once instead of being widened row after row.
bool TFixedTextSource::Import(TSchedule &schedule, const TImportOptions &options, IProgress &progress)
{
    const qint64 firstRow = std::max<qint64>(options.FirstRow, 1);
    const qint64 lastRow = options.LastRow > 0 ? options.LastRow : std::numeric_limits<qint64>::max();
    // The size is at least 1, so an empty file never reports progress out of 0.
    const qint64 size = std::max<qint64>(m_reader.Size(), 1);
    int width = 0;
    for (int pass = 1; pass <= 2; ++pass) {
        if (!m_reader.Rewind()) {
            ShowError(QStringLiteral("%1 could not be read: %2").arg(BareFileName(m_fileName), m_reader.ErrorString()));
            DiscardImport(schedule);
            return false;
        }
        if (pass == 2)
            schedule.InsertColumnOfType(1, ctText, BareFileName(m_fileName).left(30), std::max(width, 1));
        int rows = 0;
        QByteArrayView line;
        for (;;) {
            const TTextLineReader::TResult result = m_reader.ReadLine(line);
            if (result == TTextLineReader::End)
                break;
            const qint64 number = m_reader.LineNumber();
            if (result != TTextLineReader::Line) {
                ShowError(result == TTextLineReader::TooLong
                              ? QStringLiteral("Line %1 of %2 is longer than %3 characters.")
                                    .arg(number)
                                    .arg(BareFileName(m_fileName))
                                    .arg(TTextLineReader::kMaxLine)
                              : QStringLiteral("%1 could not be read: %2").arg(BareFileName(m_fileName),
                                                                              m_reader.ErrorString()));
                DiscardImport(schedule);
                return false;
            }
            // Lines after LastRow end the pass. Lines before FirstRow still advance progress below
            // but add no row.
            if (number > lastRow)
                break;
            // Only kept lines count toward kMaxRows. The warning is given only in pass 2, so the
            // user sees it once.
            if (rows >= TSchedule::kMaxRows) {
                if (pass == 2)
                    WarnOfRowsLeftOut(m_fileName);
                break;
            }
            // Pass 1 fills the first half of the bar and pass 2 the second: at byte 500 of a
            // 1000-byte file, pass 2 reports 1500 of 2000.
            progress.SetPosition(m_reader.Position() + (pass - 1) * size, 2 * size);
            if (progress.Aborted()) {
                DiscardImport(schedule);
                return false;
            }
            if (number < firstRow)
                continue;
            ++rows;
            const QString text = TTextDecoder::DecodeGuessing(line.data(), line.size());
            if (pass == 1) {
                // Decoded length, not byte count, sets the width, capped at kMaxTextWidth.
                width = std::min(std::max(width, int(text.size())), int(TSchedule::kMaxTextWidth));
                continue;
            }
            int row = 0;
            schedule.AppendRow(row);
            schedule.SetCellText(1, row, text);
        }
    }
    return true;
}

} // namespace lm
