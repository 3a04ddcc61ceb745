#pragma once

#include <QString>
#include <QStringList>

namespace lm {

// The audit folders opened last, most recent first, kept in
// "RecentWorkList.TXT" of the program folder (one name a line).
class TRecentWorkList
{
public:
    const QStringList &Items() const { return m_items; }
    void Clear() { m_items.clear(); }

    // Moves the name to the top (adding it when new, the same name in another
    // case counting as the same) and keeps the first `count` names.
    void Add(const QString &folderName, int count);

    // A missing file leaves the list empty.
    void Load(const QString &path);
    // Through a temporary file beside it; false when it cannot be written.
    bool Save(const QString &path) const;

    static QString DefaultPath();

    // Longer files are no list of ours: reading stops there.
    static constexpr qint64 kMaxFileSize = 1024 * 1024;

private:
    QStringList m_items;
};

// The program's list.
TRecentWorkList &RecentWork();

} // namespace lm
