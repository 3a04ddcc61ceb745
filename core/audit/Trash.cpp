#include "audit/Trash.h"

#include "common/FileUtils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace lm {

namespace {

// Files of one name deleted again and again: past this many the trash counts as full.
constexpr int kMaxSameName = 10000;

bool MoveFile(const QString &from, const QString &to)
{
    if (RenameWithoutReplacing(from, to))
        return true;
    // Another device than the trash's: a copy, then the original goes.
    if (!QFile::copy(from, to))
        return false;
    if (QFile::remove(from))
        return true;
    QFile::remove(to);
    return false;
}

} // namespace

// QFile::moveToTrash is not used: when it cannot make the home trash it puts
// the file into the working directory.
bool MoveToTrash(const QString &path)
{
    const QFileInfo source(path);
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!source.isFile() || dataHome.isEmpty())
        return false;
    const QDir trash(QDir(dataHome).filePath(QStringLiteral("Trash")));
    if (!trash.mkpath(QStringLiteral("files")) || !trash.mkpath(QStringLiteral("info")))
        return false;
    for (int copy = 1; copy <= kMaxSameName; ++copy) {
        const QString name = copy == 1 ? source.fileName() : source.fileName() + u'.' + QString::number(copy);
        const QString target = trash.filePath(QStringLiteral("files/") + name);
        if (QFileInfo::exists(target))
            continue;
        // The info file is made first and exclusively: it reserves the name.
        QFile info(trash.filePath(QStringLiteral("info/") + name + QStringLiteral(".trashinfo")));
        if (!info.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (info.exists())
                continue;
            return false;
        }
        const QString deleted = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"));
        const QByteArray text = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(source.absoluteFilePath(), "/")
                                + "\nDeletionDate=" + deleted.toLatin1() + "\n";
        const bool written = info.write(text) == text.size() && info.flush();
        info.close();
        if (written && MoveFile(source.absoluteFilePath(), target))
            return true;
        info.remove();
        return false;
    }
    return false;
}

} // namespace lm
