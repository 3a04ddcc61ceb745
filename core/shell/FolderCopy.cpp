#include "shell/FolderCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace lm {

namespace {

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
        const bool copied = entry.isDir() ? CopyTree(entry.filePath(), copy) : QFile::copy(entry.filePath(), copy);
        if (!copied)
            return false;
    }
    return true;
}

} // namespace

bool CopyFolderInPlace(const QString &source, const QString &target)
{
    if (!QFileInfo(source).isDir() || QFileInfo::exists(target))
        return false;
    // A leftover of an interrupted copy is ours to throw away.
    const QString temp = target + QStringLiteral(".LM$");
    QDir(temp).removeRecursively();
    if (!CopyTree(source, temp) || std::rename(QFile::encodeName(temp).constData(),
                                               QFile::encodeName(target).constData()) != 0) {
        QDir(temp).removeRecursively();
        return false;
    }
    return true;
}

} // namespace lm
