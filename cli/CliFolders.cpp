/*
 * Turns a command-line word into an audit folder path and opens that folder for the commands.
 * FolderPathOf resolves the word. OpenFolder then checks in order that the folder exists, that it
 * is an audit folder, and how it stands with files left unsaved by an interrupted save, before
 * activating it.
 */
#include "CliFolders.h"

#include "audit/Audit.h"
#include "common/FileUtils.h"
#include "common/Messages.h"
#include "shell/Configuration.h"

#include <QDir>
#include <QFileInfo>

namespace lm {

bool FolderExists(const TAudit &audit, const QString &pathArg)
{
    if (QFileInfo(audit.FolderPath()).isDir())
        return true;
    ShowError(QStringLiteral("Folder not found - %1").arg(pathArg));
    return false;
}

bool OpenFolder(TAudit &audit, const QString &pathArg, bool forChange)
{
    if (!FolderExists(audit, pathArg))
        return false;
    // A folder kind of 0 marks a folder that is not an audit folder.
    if (audit.FolderKind() == 0) {
        ShowError(QStringLiteral("%1 is not an audit folder.").arg(pathArg));
        return false;
    }
    QStringList unsaved;
    // Only the bare file names are shown in the messages.
    for (const QString &path : audit.UnsavedFiles())
        unsaved << BareFileName(path);
    if (!unsaved.isEmpty() && forChange) {
        ShowError(QStringLiteral("%1 has unsaved files from an interrupted save: %2; open the folder in the program "
                                 "to recover them.")
                      .arg(pathArg, unsaved.join(QStringLiteral(", "))));
        return false;
    }
    if (!unsaved.isEmpty())
        ShowWarning(QStringLiteral("%1 has unsaved files from an interrupted save: %2; they are left as they are.")
                        .arg(pathArg, unsaved.join(QStringLiteral(", "))));
    // Activates the folder without recovering the unsaved files; they stay on disk as they are.
    if (!audit.ActivateLeavingUnsavedFiles()) {
        ShowError(QStringLiteral("%1 cannot be opened.").arg(pathArg));
        return false;
    }
    return true;
}

QString FolderPathOf(const QString &arg)
{
    // A word that is an existing folder or holds a slash is taken as a path: "audits/SMITH" is
    // resolved against the current folder. A plain "SMITH" becomes SMITH.AUD in the data location.
    if (QFileInfo(arg).isDir() || arg.contains(u'/'))
        return FindFileCaseless(QDir(arg).absolutePath());
    QString name = arg;
    // ".AUD" is added unless the name already ends with it in any case, so "Smith.aud" is kept as
    // typed.
    if (!name.endsWith(QStringLiteral(".AUD"), Qt::CaseInsensitive))
        name += QStringLiteral(".AUD");
    return FindFileCaseless(QDir(Configuration().DataLocationFolder()).filePath(name));
}

} // namespace lm
