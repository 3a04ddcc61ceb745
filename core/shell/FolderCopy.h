#pragma once

#include <QString>

namespace lm {

// Copies the folder `source` with everything in it to the new folder `target`:
// the copy is made in a temporary sibling, put on the disk and renamed into
// place, so an interrupted copy never leaves half a folder under the final
// name. Nothing
// happens and false is returned when `target` exists or the copy fails.
bool CopyFolderInPlace(const QString &source, const QString &target);

} // namespace lm
