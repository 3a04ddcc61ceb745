#include "common/FileUtils.h"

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

bool StepFails(const char *step)
{
    return g_commitStepHook && g_commitStepHook(QString::fromLatin1(step));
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
    if (keepBackups && QFileInfo::exists(finalPath)) {
        const QByteArray bk1 = target + ".bk1";
        const QByteArray bk2 = target + ".bk2";
        // A rename replaces .bk2 whatever its permission bits: only the folder's count.
        if (QFileInfo::exists(QFile::decodeName(bk1))
            && (StepFails("rotate backups") || std::rename(bk1.constData(), bk2.constData()) != 0))
            return false;
        // A hard link keeps the old version as .bk1 while it still stands under its own name.
        ::unlink(bk1.constData());
        if (StepFails("keep backup")
            || (::link(target.constData(), bk1.constData()) != 0
                && !QFile::copy(finalPath, QFile::decodeName(bk1))))
            return false;
    }
    if (StepFails("replace") || std::rename(temp.constData(), target.constData()) != 0)
        return false;
    // Make the rename itself durable.
    const QByteArray folder = QFile::encodeName(QFileInfo(finalPath).absolutePath());
    bool synced = !StepFails("sync folder");
    if (FILE *dir = std::fopen(folder.constData(), "r")) {
        synced = synced && (::fsync(fileno(dir)) == 0 || errno == EINVAL);
        std::fclose(dir);
    }
    return synced;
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
