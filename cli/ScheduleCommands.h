#pragma once

#include <QString>
#include <QStringList>

// The `schedule` commands of levymarch-cli: info, show, set, totals and sort.
namespace lm {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1; // missing or unrecognised file, refused entry, failed save
constexpr int kExitUsage = 2;

// `args` are the words after "schedule"; the result is the exit status.
int RunScheduleCommand(const QStringList &args);

// The usage lines of the schedule commands, one per command.
QString ScheduleUsage();

} // namespace lm
