#pragma once

#include "editor/ScheduleDocument.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace lm {

class TSchedule;

// The schedules open in the editor, in tab order, and the rules by which they
// are opened, saved and closed. Names compare without regard to case. The
// questions go through the core's message handler; the name for a Save As
// comes from an asker the window supplies.
class TScheduleDocumentList
{
public:
    // Given the proposed path, the chosen one, or an empty text when the user cancelled.
    using TSaveAsAsker = std::function<QString(const QString &proposedPath)>;
    // After every successful save of a document.
    using TSavedListener = std::function<void(TScheduleDocument &document)>;
    // Just before a closed document and its schedule are freed.
    using TClosingListener = std::function<void(TScheduleDocument &document)>;

    TScheduleDocumentList();
    ~TScheduleDocumentList();

    void SetSaveAsAsker(TSaveAsAsker asker) { m_saveAsAsker = std::move(asker); }
    void SetSavedListener(TSavedListener listener) { m_savedListener = std::move(listener); }
    void SetClosingListener(TClosingListener listener) { m_closingListener = std::move(listener); }

    int Count() const { return int(m_documents.size()); }
    TScheduleDocument &At(int index) { return *m_documents[size_t(index)]; }
    const TScheduleDocument &At(int index) const { return *m_documents[size_t(index)]; }
    // The entry with that path, or -1.
    int IndexOf(const QString &path) const;
    // The open schedule of that file, or nullptr.
    const TSchedule *FindOpen(const QString &path) const;

    // Opens a file, or finds it already open (nothing is read then). A schedule
    // template (".STF", ".ATF") opens as a new, never-saved schedule named by
    // NewSchedulePath. The index of the entry, or -1 when the file could not be read.
    int Open(const QString &path);
    // A new never-saved copy of `source`, named "Untitled<n>.SCD" in the open
    // audit folder (a bare name without one).
    int OpenCopy(const TSchedule &source);
    // Takes over an imported schedule: it has no file yet ("Untitled"), is
    // never-saved and modified, so that closing it asks before it is lost.
    int OpenImported(std::unique_ptr<TSchedule> schedule);
    // Takes over the temporary file of an interrupted save: it opens as the
    // file it stands for, modified; one cut short (fewer rows than its header
    // counts) opens never-saved, with a warning. -1 when it cannot be read or
    // that file is open.
    int OpenRecovered(const QString &tempPath);
    // Where a schedule made from the template goes: the template's name +
    // ".SCD", or + "2.SCD", "3.SCD", ... the first neither on disk nor open;
    // in the open audit folder, else beside the template.
    QString NewSchedulePath(const QString &templatePath) const;

    // Saves the entry; an untitled or never-saved one goes to SaveAs.
    bool Save(int index);
    // Asks for a name (proposing the current one) and saves under it. False
    // when cancelled, when the name is open in another tab, or when the save failed.
    bool SaveAs(int index);
    // Saves from left to right, stopping at the first save that fails.
    bool SaveAll();
    // Writes the temporary file of every modified schedule that has a path;
    // each stays modified. Nothing unless timed saves are configured.
    void AutoSaveAll();
    // Asks "Save changes to <name>? " for a modified schedule and removes the
    // entry with its temporary file. False, with the entry kept, when the user
    // cancelled or the save failed.
    bool Close(int index);
    // Writes the schedule without rows as a template: ".STF" is appended
    // unless the name ends in ".STF" or ".ATF". The path written, or empty on failure.
    QString SaveAsTemplate(int index, const QString &path);

private:
    // Saves under the document's path and tells the saved listener.
    bool Write(TScheduleDocument &document);
    bool IsTaken(const QString &path) const;
    int Add(std::unique_ptr<TSchedule> schedule, const QString &path, bool neverSaved);

    std::vector<std::unique_ptr<TScheduleDocument>> m_documents;
    TSaveAsAsker m_saveAsAsker;
    TSavedListener m_savedListener;
    TClosingListener m_closingListener;
};

} // namespace lm
