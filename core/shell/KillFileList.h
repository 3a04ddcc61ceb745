#pragma once

#include <QString>

namespace lm {

// "KillFileList.TXT" of the state system folder: an update names there the
// files of the folder it retires. Each line names one file of that folder
// only: a folder part is dropped, and ".", ".." and empty names are skipped,
// so the list can never reach outside the folder.
class TKillFileList
{
public:
    explicit TKillFileList(const QString &folder) : m_folder(folder) {}

    // Deletes every named file that is present, then the list itself. Gives
    // how many files went. A list that cannot be read whole (larger than
    // kMaxListSize, say) deletes nothing, stays, and is reported.
    int Process() const;

    // The file a line names, or an empty text when the line names none.
    static QString FileNameOfLine(const QString &line);

    // A longer list is no list of ours.
    static constexpr qint64 kMaxListSize = 1024 * 1024;

private:
    QString m_folder;
};

} // namespace lm
