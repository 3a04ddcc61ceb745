#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace lm {

class TSchedule;

// A version of a schedule's file that Restore can go back to.
struct TRestoreChoice
{
    QString Path;
    QString Caption; // "Last Saved &Version (mm/dd  hh:nna/p)", "&Backup (…)", "&Previous Backup (…)"
};

// One schedule open in the editor: the schedule and the file it belongs to.
// The path keeps the case of the file on disk; an empty path stands for a
// schedule that has no file yet ("Untitled"). A never-saved schedule (made
// from a template or copied) has a proposed path, but its first save asks
// for a name.
class TScheduleDocument
{
public:
    TScheduleDocument(std::unique_ptr<TSchedule> schedule, const QString &path, bool neverSaved);
    ~TScheduleDocument();

    TSchedule &Schedule() { return *m_schedule; }
    const TSchedule &Schedule() const { return *m_schedule; }
    QString Path() const { return m_path; }
    // Takes a new path; the schedule's own file name follows.
    void SetPath(const QString &path);
    bool NeverSaved() const { return m_neverSaved; }
    void SetNeverSaved(bool neverSaved) { m_neverSaved = neverSaved; }
    bool Modified() const;

    // The tab caption: the file name without folder and extension, or "Untitled".
    QString Caption() const;
    // Path + ".LM$"; empty for an untitled schedule.
    QString TempPath() const;
    // Whether the path names `path`, without regard to case.
    bool HasPath(const QString &path) const;

    // Writes the temporary file and commits it in place of the file (with
    // .bk1/.bk2 when `keepBackups`); a saved system table reloads the system
    // tables, any other file of the open audit folder is reported as changed.
    // A failure says so and leaves the schedule modified; a temporary file that
    // was written but not committed stays, as the only copy of the new version.
    bool Save(bool keepBackups);
    // A timed save: only the temporary file, the schedule stays modified.
    bool WriteTimedSave();
    void DeleteTempFile();

    // The file, .bk1 and .bk2, each when it exists, with its menu caption.
    std::vector<TRestoreChoice> RestoreChoices() const;
    // Reloads the schedule from `file` (one of RestoreChoices). A schedule with
    // changes asks first. Restored from a backup, the schedule differs from its
    // file and counts as modified. False when nothing was reloaded.
    bool RestoreFrom(const QString &file);

private:
    std::unique_ptr<TSchedule> m_schedule;
    QString m_path;
    bool m_neverSaved = false;
};

} // namespace lm
