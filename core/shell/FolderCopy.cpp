#include "shell/FolderCopy.h"

#include "common/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace lm {

namespace {

bool CopyAndSyncFile(const QString &source, const QString &target)
{
    if (!QFile::copy(source, target))
        return false;
    QFile copy(target);
    return copy.open(QIODevice::ReadOnly) && SyncToDisk(copy);
}

// Every file and folder of the copy is on the disk before the copy is renamed
// into place, so a crash never leaves a folder of empty files under the final name.
bool CopyTree(const QString &source, const QString &target)
{
    if (!QDir().mkpath(target))
        return false;
    const QDir from(source);
    const QFileInfoList entries = from.entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // A linked folder may lead back into the copy's own source.
        if (entry.isDir() && entry.isSymLink())
            continue;
        const QString copy = QDir(target).filePath(entry.fileName());
        const bool copied = entry.isDir() ? CopyTree(entry.filePath(), copy) : CopyAndSyncFile(entry.filePath(), copy);
        if (!copied)
            return false;
    }
    return SyncFolder(target);
}

} // namespace

bool CopyFolderInPlace(const QString &source, const QString &target)
{
    if (!QFileInfo(source).isDir() || QFileInfo::exists(target))
        return false;
    // A leftover of an interrupted copy is ours to throw away.
    const QString temp = TempPathOf(target);
    QDir(temp).removeRecursively();
    if (!CopyTree(source, temp) || std::rename(QFile::encodeName(temp).constData(),
                                               QFile::encodeName(target).constData()) != 0) {
        QDir(temp).removeRecursively();
        return false;
    }
    SyncFolder(QFileInfo(target).absolutePath());
    return true;
}

} // namespace lm
