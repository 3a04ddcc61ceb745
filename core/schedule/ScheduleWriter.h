#pragma once

#include <QByteArray>
#include <QString>

namespace lm {

class TSchedule;

// Writes a schedule in the current format: the header as read (reserved bytes
// included) with the fields laid over it, then the row entries.
class TScheduleWriter
{
public:
    explicit TScheduleWriter(const TSchedule &schedule);

    // Creates or replaces the file with the `count` rows from `firstRow` on and
    // makes it durable. False, without a message, when that fails, with the
    // system's reason in `error` when asked for.
    bool Write(const QString &fileName, int firstRow, int count, QString *error = nullptr) const;
    // The 4096 header bytes for a file of `rowCount` rows.
    QByteArray Header(int rowCount) const;

private:
    const TSchedule &m_schedule;
};

} // namespace lm
