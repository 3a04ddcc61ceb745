/*
 * Replaces a file by way of a synced temporary sibling, so a failure leaves either the old or the
 * new content.
 */
#include "shell/SafeWrite.h"

#include "common/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lm {

bool WriteFileSafely(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const QString temp = path + QStringLiteral(".LM$");
    QFile file(temp);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
        || !SyncToDisk(file)) {
        // The partial temporary file is removed, so no ".LM$" leftover stays beside the file.
        file.close();
        QFile::remove(temp);
        return false;
    }
    file.close();
    if (!CommitFile(temp, path, false)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

} // namespace lm
