/*
 * Turns a configured data location into a slash-separated path and keeps a capped,
 * most-recent-first list of chosen locations.
 */
#include "shell/DataLocation.h"

#include <QDir>
#include <QRegularExpression>

namespace lm {

QString ExpandDataLocation(const QString &location, const QString &documentsFolder)
{
    static const QRegularExpression placeholder(QStringLiteral("%MyDocuments%?[\\\\/]"),
                                                QRegularExpression::CaseInsensitiveOption);
    QString expanded = location;
    // The slash after the placeholder is consumed, so "%MyDocuments%\Audits" gives the documents
    // folder, then "/Audits".
    expanded.replace(placeholder, QDir::cleanPath(documentsFolder) + u'/');
    expanded.replace(u'\\', u'/');
    return expanded;
}

void TDataLocationHistory::Add(const QString &folder)
{
    // Removing equal entries first moves a re-added folder to the top rather than listing it
    // twice.
    m_items.removeAll(folder);
    m_items.prepend(folder);
    while (m_items.size() > kMaxEntries)
        m_items.removeLast();
}

} // namespace lm
