#pragma once

#include <QString>
#include <QStringList>

// The `schedule` commands of levymarch-cli: info, show, set, totals and sort.
namespace lm {

// `args` are the words after "schedule"; the result is the exit status.
int RunScheduleCommand(const QStringList &args);

// The usage lines of the schedule commands, one per command.
QString ScheduleUsage();

} // namespace lm
