#pragma once

#include <QString>

namespace lm {

// A window that turns a foreign file into a new schedule; the main window hands
// it the files of the explorer's "Import File..".
class IScheduleImportTarget
{
public:
    virtual ~IScheduleImportTarget() = default;
    // Runs the import dialogs for the file; true when a schedule was opened.
    virtual bool ImportFile(const QString &path) = 0;
};

} // namespace lm
