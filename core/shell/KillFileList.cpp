#include "shell/KillFileList.h"

#include "common/FileUtils.h"
#include "common/Messages.h"
#include "common/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace lm {

QString TKillFileList::FileNameOfLine(const QString &line)
{
    const QString name = BareFileName(line.trimmed()).trimmed();
    if (name.isEmpty() || name == u"." || name == u"..")
        return QString();
    return name;
}

int TKillFileList::Process() const
{
    if (m_folder.isEmpty())
        return 0;
    const QDir folder(m_folder);
    const QString listPath = FindFileCaseless(folder.filePath(QStringLiteral("KillFileList.TXT")));
    QFile list(listPath);
    if (!list.exists())
        return 0;
    // A list cut short could end in the first part of a name, which names
    // another file: the list is taken whole or not at all.
    QByteArray bytes;
    if (list.open(QIODevice::ReadOnly) && list.size() <= kMaxListSize)
        bytes = list.read(kMaxListSize + 1);
    if (!list.isOpen() || list.error() != QFileDevice::NoError || list.size() > kMaxListSize
        || bytes.size() > kMaxListSize) {
        ShowError(QStringLiteral("%1 cannot be read whole: no file it names was deleted, and the list was kept.")
                      .arg(listPath));
        return 0;
    }
    list.close();

    int deleted = 0;
    for (const QString &line : FromWin1252(bytes).split(QRegularExpression(QStringLiteral("[\r\n]")))) {
        const QString name = FileNameOfLine(line);
        if (name.isEmpty())
            continue;
        const QString path = FindFileCaseless(folder.filePath(name));
        const QFileInfo info(path);
        // Only a file directly in the folder: never a sub-folder, never what a link points to.
        if ((info.isFile() || info.isSymLink()) && !info.isDir() && QFile::remove(path))
            ++deleted;
    }
    QFile::remove(listPath);
    return deleted;
}

} // namespace lm
