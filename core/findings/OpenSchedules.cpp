/*
 * Routes schedule reads through the editor registered by SetOpenSchedules. LoadScheduleCopy copies
 * the open schedule when there is one, else loads the file found without regard to case.
 * ScheduleAvailable accepts either. The registration is a single global pointer that is held but
 * not owned.
 */
#include "findings/OpenSchedules.h"

#include "common/FileUtils.h"
#include "schedule/Schedule.h"

namespace lm {

namespace {

IOpenSchedules *g_openSchedules = nullptr;

} // namespace

void SetOpenSchedules(IOpenSchedules *openSchedules)
{
    g_openSchedules = openSchedules;
}

bool LoadScheduleCopy(const QString &path, TSchedule &copy)
{
    if (g_openSchedules) {
        if (const TSchedule *open = g_openSchedules->OpenSchedule(path)) {
            copy.CopyFrom(*open);
            return true;
        }
    }
    return FileExistsCaseless(path) && copy.LoadFromFile(FindFileCaseless(path));
}

bool ScheduleAvailable(const QString &path)
{
    return (g_openSchedules && g_openSchedules->OpenSchedule(path)) || FileExistsCaseless(path);
}

} // namespace lm
