#pragma once

#include <QString>
#include <QStringList>

namespace lm {

// The folder a configured data location names: "%MyDocuments%\" and
// "%MyDocuments\" (in any case, wherever they occur, with either slash) stand
// for the user's documents folder; the backslashes of a Windows spelling
// become slashes. Empty stays empty.
QString ExpandDataLocation(const QString &location, const QString &documentsFolder);

// The data locations chosen last, most recent first, as the browse button's
// drop-down menu offers them.
class TDataLocationHistory
{
public:
    static constexpr int kMaxEntries = 10;

    const QStringList &Items() const { return m_items; }
    // Puts the folder at the top; an older entry of the same text goes, and
    // the list keeps its first kMaxEntries.
    void Add(const QString &folder);

private:
    QStringList m_items;
};

} // namespace lm
