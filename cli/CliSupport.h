#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the commands of levymarch-cli share: exit codes, saving a schedule and
// telling wrong usage.
namespace lm {

class TSchedule;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1; // missing or unrecognised file, refused entry, failed save
constexpr int kExitUsage = 2;

// Writes the ".LM$" file beside the schedule and only then puts it in place, so
// a failed save leaves the previous version untouched; with backups that version
// is kept as ".bk1". Gives the exit code.
int SaveSchedule(TSchedule &schedule, const QString &path, bool keepBackups);

// Shows `message` when there is one and "Usage: levymarch-cli " + usage; gives kExitUsage.
int UsageError(const QString &usage, const QString &message = QString());

// One CSV line (UTF-8, LF): a field holding a comma, a quote or a line break
// is quoted, its quotes doubled.
QByteArray CsvLine(const QStringList &fields);

// The text as a quoted JSON string.
QString JsonText(const QString &text);

} // namespace lm
