#include "CliSupport.h"

#include "common/FileUtils.h"
#include "common/Messages.h"
#include "schedule/Schedule.h"

namespace lm {

int SaveSchedule(TSchedule &schedule, const QString &path, bool keepBackups)
{
    if (schedule.SaveSafely(path, keepBackups))
        return kExitOk;
    ShowError(QStringLiteral("Could not save %1.").arg(BareFileName(path)));
    return kExitFailed;
}

int UsageError(const QString &usage, const QString &message)
{
    if (!message.isEmpty())
        ShowError(message);
    ShowError(QStringLiteral("Usage: levymarch-cli ") + usage);
    return kExitUsage;
}

} // namespace lm
