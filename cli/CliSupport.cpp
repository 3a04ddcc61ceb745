#include "CliSupport.h"

#include "common/FileUtils.h"
#include "common/Messages.h"
#include "schedule/Schedule.h"

#include <QFile>

namespace lm {

int SaveSchedule(TSchedule &schedule, const QString &path, bool keepBackups)
{
    const QString temp = path + QStringLiteral(".LM$");
    if (schedule.SaveToFile(temp) && CommitFile(temp, path, keepBackups))
        return kExitOk;
    QFile::remove(temp);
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
