#pragma once

#include <QString>

namespace lm {

// Moves a file to the user's trash (the freedesktop home trash,
// $XDG_DATA_HOME/Trash), from where the desktop can put it back. False, and
// the file left in place, when that cannot be done.
bool MoveToTrash(const QString &path);

} // namespace lm
