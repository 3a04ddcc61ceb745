#pragma once

#include <QString>
#include <QStringList>

// The `schedule` commands of levymarch-cli: info, show, set, totals and sort.
namespace lm {

class TSchedule;

// `args` are the words after "schedule"; the result is the exit status.
int RunScheduleCommand(const QStringList &args);

// The cells as CSV, headings first, as `schedule show` prints them; `withRows`
// adds row number, highlight, redline and note.
void WriteScheduleCsv(const TSchedule &schedule, bool withRows);

// The usage lines of the schedule commands, one per command.
QString ScheduleUsage();

} // namespace lm
