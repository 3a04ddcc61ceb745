/*
 * Fills the program folder from the installed resources before anything else reads it. The program
 * folder and the update folder are made first. Each resource folder the program folder lacks is
 * then copied in through CopyFolderInPlace, which never replaces a folder that exists.
 */
#include "shell/ProgramSeed.h"

#include "common/FileUtils.h"
#include "common/Messages.h"
#include "common/ProgramFolders.h"
#include "shell/FolderCopy.h"

#include <QDir>
#include <QFileInfo>

namespace lm {

bool SeedProgramFolder()
{
    const QString program = ProgramFolder();
    // Both folders are needed, and failing to make either one is reported under the program
    // folder's name.
    if (!QDir().mkpath(program) || !QDir().mkpath(UpdateFolder())) {
        ShowError(QStringLiteral("The program folder %1 cannot be made.").arg(program));
        return false;
    }
    const QString resources = ResourceFolder();
    if (resources.isEmpty() || !QFileInfo(resources).isDir()) {
        ShowWarning(QStringLiteral("No installed resources were found (set LEVYMARCH_RESOURCES to their folder); "
                                   "the program folder %1 was not filled.").arg(program));
        return false;
    }
    bool seeded = true;
    for (const QString &name : {QStringLiteral("Default"), QStringLiteral("Sample Audits")}) {
        const QString source = FindFileCaseless(QDir(resources).filePath(name));
        const QString target = FindFileCaseless(QDir(program).filePath(name));
        // Names are matched without regard to case on both sides, so a "default" already present
        // counts as present and is left alone; a resource folder that is not installed is skipped
        // without a message.
        if (!QFileInfo(source).isDir() || QFileInfo::exists(target))
            continue;
        // A failed copy is reported and the next name is still tried; only the result records the
        // failure.
        if (!CopyFolderInPlace(source, target)) {
            ShowError(QStringLiteral("%1 cannot be copied into the program folder %2.").arg(name, program));
            seeded = false;
        }
    }
    return seeded;
}

} // namespace lm
