#pragma once

#include <QString>

#include <functional>

class QByteArray;
class QFile;

// File names are compared without regard to case, as on the system the audit
// folders come from; every look-up of a named file goes through here.
namespace lm {

// The existing path that matches `path` with any case of its file name (and of
// its folders); `path` itself when nothing matches.
QString FindFileCaseless(const QString &path);
bool FileExistsCaseless(const QString &path);

// The name without its folder, for either separator.
QString BareFileName(const QString &path);

// Puts a fully written temporary file in place of `finalPath`. With backups the
// old file becomes finalPath.bk1 and the old .bk1 becomes .bk2. The committed
// file is never absent: the old version stays under its name until the new one
// replaces it in one rename. False, with the file and its backups as they were,
// when the new version could not be put in place; once it is, a backup that
// cannot be rotated is given up rather than the commit.
bool CommitFile(const QString &tempPath, const QString &finalPath, bool keepBackups);

// The steps of CommitFile, in order: "keep backup" (the old file kept as .bk0),
// "replace" (the temporary file over the final one), "rotate backups" (.bk1 to
// .bk2, .bk0 to .bk1) and "sync folder" (the rename made durable).
// Tests install a hook that is asked before each step and makes it fail (with
// an input/output error) by answering true; an empty hook (the default) lets
// every step run.
using TCommitStepHook = std::function<bool(const QString &step)>;
void SetCommitStepHook(TCommitStepHook hook);

// The temporary file every save writes first: the name + ".LM$". It is written
// through TTempFile, so that a file of that name is always complete.
QString TempPathOf(const QString &path);
// Writes the temporary file of `path` completely and puts it on the disk; a
// failed write leaves no temporary file behind and gives the reason in `error`.
bool WriteTempFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// Writes through the temporary file and commits it (creating the folder when
// missing); false, with the previous file untouched and no temporary file left.
bool WriteFileSafely(const QString &path, const QByteArray &bytes, bool keepBackups = false);
// Copies `source` through the temporary file of `target`, puts the copy on the
// disk and commits it; false, with the target untouched and no temporary file
// left, when the source cannot be read or the copy not written.
bool CopyFileSafely(const QString &source, const QString &target, bool keepBackups);

// Moves a file or folder to a name that is not taken; never replaces an existing
// entry. False when the target exists or the move fails.
bool RenameWithoutReplacing(const QString &from, const QString &to);

// Has the system put a folder's entries (names made, renamed, removed) on the disk.
bool SyncFolder(const QString &folder);

// Flushes the file and has the system put it on the disk, so that a file about
// to be committed survives a crash. A device that cannot be synced (/dev/null)
// counts as synced. False on failure, with the reason in FileErrorText.
bool SyncToDisk(QFile &file);
// Why the last operation on `file` failed, in the system's words.
QString FileErrorText(const QFile &file);
// The system's words for the error of the last failed system call.
QString SystemErrorText();

} // namespace lm
