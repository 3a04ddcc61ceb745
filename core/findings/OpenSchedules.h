#pragma once

#include <QString>

namespace lm {

class TSchedule;

// The schedules open in editors, as the findings see them: an open schedule
// counts with its unsaved edits. The editor registers itself; without one
// every schedule is read from its file.
class IOpenSchedules
{
public:
    virtual ~IOpenSchedules() = default;
    // The editor's schedule of the file (compared without regard to case), or nullptr.
    virtual const TSchedule *OpenSchedule(const QString &path) const = 0;
};

void SetOpenSchedules(IOpenSchedules *openSchedules);

// Fills `copy` with a schedule of its own: the editor's when the file is open
// there, else the file's. What the caller does to it never reaches the editor.
// False when the file is not open and cannot be read.
bool LoadScheduleCopy(const QString &path, TSchedule &copy);
// Whether the file is open in an editor or exists.
bool ScheduleAvailable(const QString &path);

} // namespace lm
