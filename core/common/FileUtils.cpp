#include "common/FileUtils.h"

#include "common/TempFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace lm {

QString FindFileCaseless(const QString &path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    QString folder = info.path();
    if (!QFileInfo::exists(folder) && folder != path)
        folder = FindFileCaseless(folder);
    const QDir dir(folder);
    if (!dir.exists())
        return path;
    const QString name = info.fileName();
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return path;
}

bool FileExistsCaseless(const QString &path)
{
    return QFileInfo::exists(FindFileCaseless(path));
}

QString BareFileName(const QString &path)
{
    const qsizetype slash = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(slash + 1);
}

namespace {

TCommitStepHook g_commitStepHook;

// A step the hook fails reports an input/output error, as a failing disk would.
bool StepFails(const char *step)
{
    if (!g_commitStepHook || !g_commitStepHook(QString::fromLatin1(step)))
        return false;
    errno = EIO;
    return true;
}

} // namespace

void SetCommitStepHook(TCommitStepHook hook)
{
    g_commitStepHook = std::move(hook);
}

bool CommitFile(const QString &tempPath, const QString &finalPath, bool keepBackups)
{
    if (!QFileInfo::exists(tempPath))
        return false;
    const QByteArray temp = QFile::encodeName(tempPath);
    const QByteArray target = QFile::encodeName(finalPath);
    const QByteArray bk1 = target + ".bk1";
    const QByteArray bk2 = target + ".bk2";
    // The old version waits under a name of its own until the new one is in place,
    // so that a failed commit leaves the backups as they were.
    const QByteArray staged = target + ".bk0";
    const bool stage = keepBackups && QFileInfo::exists(finalPath);
    if (stage) {
        ::unlink(staged.constData());
        // A hard link keeps the old version while it still stands under its own name.
        if (StepFails("keep backup")
            || (::link(target.constData(), staged.constData()) != 0
                && !QFile::copy(finalPath, QFile::decodeName(staged)))) {
            ::unlink(staged.constData());
            return false;
        }
    }
    if (StepFails("replace") || std::rename(temp.constData(), target.constData()) != 0) {
        if (stage)
            ::unlink(staged.constData());
        return false;
    }
    // From here the new version is committed; what fails now costs a backup, never the file.
    if (stage) {
        // A rename replaces .bk2 whatever its permission bits: only the folder's count.
        const bool rotated = !StepFails("rotate backups")
            && (!QFileInfo::exists(QFile::decodeName(bk1)) || std::rename(bk1.constData(), bk2.constData()) == 0)
            && std::rename(staged.constData(), bk1.constData()) == 0;
        if (!rotated)
            ::unlink(staged.constData());
    }
    // Make the rename itself durable.
    if (!StepFails("sync folder"))
        SyncFolder(QFileInfo(finalPath).absolutePath());
    return true;
}

QString TempPathOf(const QString &path)
{
    return path + QStringLiteral(".LM$");
}

bool WriteTempFile(const QString &path, const QByteArray &bytes, QString *error)
{
    TTempFile temp(path);
    if (temp.Write(bytes) && temp.Finish())
        return true;
    if (error)
        *error = temp.ErrorText();
    return false;
}

bool WriteFileSafely(const QString &path, const QByteArray &bytes, bool keepBackups)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    TTempFile temp(path);
    if (temp.Write(bytes) && temp.Commit(keepBackups))
        return true;
    QFile::remove(temp.Path());
    return false;
}

namespace {

// In bounded pieces: a copied attachment may be larger than memory allows at once.
bool CopyIntoScratchFile(const QString &source, const QString &scratchPath)
{
    constexpr qint64 kPieceSize = 1024 * 1024;
    QFile from(source);
    if (QFileInfo(source).isDir() || !from.open(QIODevice::ReadOnly))
        return false;
    QFile to(scratchPath);
    if (!to.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    while (!from.atEnd()) {
        const QByteArray piece = from.read(kPieceSize);
        if (piece.isEmpty() && from.error() != QFileDevice::NoError)
            return false;
        if (to.write(piece) != piece.size())
            return false;
    }
    return from.error() == QFileDevice::NoError && to.flush();
}

} // namespace

bool CopyFileSafely(const QString &source, const QString &target, bool keepBackups)
{
    TTempFile temp(target);
    if (CopyIntoScratchFile(source, temp.ScratchPath()) && temp.Commit(keepBackups))
        return true;
    QFile::remove(temp.Path());
    return false;
}

bool RenameWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // File systems without RENAME_NOREPLACE: check, then move.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    return !QFileInfo::exists(to) && std::rename(source.constData(), target.constData()) == 0;
}

bool SyncFolder(const QString &folder)
{
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return false;
    const bool synced = ::fsync(handle) == 0 || errno == EINVAL;
    ::close(handle);
    return synced;
}

bool SyncToDisk(QFile &file)
{
    if (!file.flush())
        return false;
    return ::fsync(file.handle()) == 0 || errno == EINVAL;
}

QString FileErrorText(const QFile &file)
{
    // A failed fsync leaves QFile without an error of its own.
    return file.error() != QFileDevice::NoError ? file.errorString() : SystemErrorText();
}

QString SystemErrorText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace lm
