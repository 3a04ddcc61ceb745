/*
 * Appends time-stamped lines to the boot log while it is enabled. The enabled flag and an optional
 * replacement clock are shared state guarded by one mutex, and nothing is written until
 * StartBootLog has been called with true.
 */
#include "shell/BootLog.h"

#include "common/Dates.h"
#include "common/ProgramFolders.h"
#include "common/Win1252.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

namespace lm {

namespace {

QMutex g_lock;
bool g_enabled = false;
std::function<double()> g_clock;

QString BootLogPath()
{
    return ProgramFilePath(QStringLiteral("Bootlog.txt"));
}

} // namespace

void StartBootLog(bool enabled)
{
    QMutexLocker locker(&g_lock);
    g_enabled = enabled;
    if (!enabled)
        return;
    QDir().mkpath(ProgramFolder());
    QFile file(BootLogPath());
    // Truncate creates the file or empties an old one; the file closes when it goes out of scope,
    // and a failed open is ignored.
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void BootLog(const QString &message)
{
    QMutexLocker locker(&g_lock);
    if (!g_enabled)
        return;
    // A clock set through SetBootLogClock replaces Now for the time stamp.
    const double now = g_clock ? g_clock() : Now();
    const QString line = FormatDateTime(now, QStringLiteral("mm/dd/yy hh:nn:ssa/p")) + QStringLiteral("  ") + message
        + QStringLiteral("\r\n");
    QFile file(BootLogPath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        // The line is written in Windows-1252, and a file that cannot be opened loses the line
        // without any message.
        file.write(ToWin1252(line));
        file.flush();
    }
}

void SetBootLogClock(std::function<double()> clock)
{
    QMutexLocker locker(&g_lock);
    g_clock = std::move(clock);
}

} // namespace lm
