/*
 * Keeps the recent audit folder names in memory and moves them to and from a Windows-1252 text
 * file, one name per CRLF line. RecentWork gives the single shared list, made on its first call.
 */
#include "shell/RecentWorkList.h"

#include "common/FileUtils.h"
#include "common/ProgramFolders.h"
#include "common/Win1252.h"
#include "common/FileUtils.h"

#include <QFile>
#include <QRegularExpression>

namespace lm {

void TRecentWorkList::Add(const QString &folderName, int count)
{
    // Walks backward so removing an entry does not shift those still to be checked; every case
    // variant goes, e.g. [b, A, c] with Add("a", 2) becomes [a, b].
    for (qsizetype i = m_items.size() - 1; i >= 0; --i)
        if (m_items[i].compare(folderName, Qt::CaseInsensitive) == 0)
            m_items.removeAt(i);
    m_items.prepend(folderName);
    // A count of zero or below leaves the list empty.
    while (m_items.size() > qMax(count, 0))
        m_items.removeLast();
}

void TRecentWorkList::Load(const QString &path)
{
    m_items.clear();
    QFile file(FindFileCaseless(path));
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Only the first kMaxFileSize bytes are decoded; CRLF, CR and LF all end a line, blank lines
    // are dropped, and duplicates stay as written.
    const QString text = FromWin1252(file.read(kMaxFileSize));
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        const QString name = line.trimmed();
        if (!name.isEmpty())
            m_items << name;
    }
}

bool TRecentWorkList::Save(const QString &path) const
{
    QByteArray bytes;
    for (const QString &name : m_items)
        bytes += ToWin1252(name) + "\r\n";
    return WriteFileSafely(FindFileCaseless(path), bytes);
}

QString TRecentWorkList::DefaultPath()
{
    return ProgramFilePath(QStringLiteral("RecentWorkList.TXT"));
}

TRecentWorkList &RecentWork()
{
    static TRecentWorkList list;
    return list;
}

} // namespace lm
