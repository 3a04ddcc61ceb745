#pragma once

#include <QString>

namespace lm {

class TAudit;

// A folder named by its path, or by its name in the data location.
QString FolderPathOf(const QString &arg);

// Whether the path names a folder; false after a message.
bool FolderExists(const TAudit &audit, const QString &pathArg);

// Opens the folder named on the command line; false after a message when it is
// no audit folder. The recovery of unsaved files needs the program's editors, so
// they are left as they are and named; a command that saves (`forChange`)
// refuses them, so that it can never write over the only copy of that work.
bool OpenFolder(TAudit &audit, const QString &pathArg, bool forChange);

} // namespace lm
