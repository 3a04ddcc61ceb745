/*
 * Holds the open schedule documents in tab order and carries out the editor's rules for opening,
 * saving and closing them. Each document enters through Add, and paths are compared through
 * TScheduleDocument::HasPath, without regard to case. Open, OpenRecovered and SaveAs each refuse
 * or reuse a path that is already open. Save sends untitled and never-saved documents to SaveAs,
 * which takes its name from the window's asker; both end in Write, which saves and then calls the
 * saved listener. Close settles unsaved changes, deletes the temporary file and calls the closing
 * listener before the document is freed.
 */
#include "editor/ScheduleDocumentList.h"

#include "audit/Audit.h"
#include "common/FileUtils.h"
#include "common/Messages.h"
#include "common/TempFile.h"
#include "schedule/Schedule.h"
#include "shell/Configuration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lm {

namespace {

// Far more than a folder holds; it only bounds the search for a free name.
constexpr int kMaxNameNumber = 100000;

// Read at each save, so a changed setting applies to the next save.
bool KeepBackups()
{
    return Configuration().IsChecked(QStringLiteral("UseBackups"));
}

bool HasSuffix(const QString &path, const char *suffix)
{
    return QFileInfo(path).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

bool IsScheduleTemplate(const QString &path)
{
    return HasSuffix(path, "STF") || HasSuffix(path, "ATF");
}

} // namespace

TScheduleDocumentList::TScheduleDocumentList() = default;

TScheduleDocumentList::~TScheduleDocumentList() = default;

int TScheduleDocumentList::IndexOf(const QString &path) const
{
    // An empty path matches no entry, so untitled documents are never found by path.
    if (path.isEmpty())
        return -1;
    for (size_t i = 0; i < m_documents.size(); ++i)
        if (m_documents[i]->HasPath(path))
            return int(i);
    return -1;
}

const TSchedule *TScheduleDocumentList::FindOpen(const QString &path) const
{
    const int index = IndexOf(path);
    return index < 0 ? nullptr : &At(index).Schedule();
}

int TScheduleDocumentList::Add(std::unique_ptr<TSchedule> schedule, const QString &path, bool neverSaved)
{
    m_documents.push_back(std::make_unique<TScheduleDocument>(std::move(schedule), path, neverSaved));
    // Each new entry goes at the end, so its index is Count() - 1.
    return Count() - 1;
}

bool TScheduleDocumentList::IsTaken(const QString &path) const
{
    // A path is taken when a file exists under it in any case, or when an open document, even one
    // never saved, has it.
    return FileExistsCaseless(path) || IndexOf(path) >= 0;
}

int TScheduleDocumentList::Open(const QString &path)
{
    const int open = IndexOf(path);
    if (open >= 0)
        return open;
    auto schedule = std::make_unique<TSchedule>();
    // When the load fails, -1 is returned and nothing is added.
    if (!schedule->LoadFromFile(path))
        return -1;
    // The loader names the file as it stands on disk, whatever case it was asked for.
    const QString found = schedule->FileName();
    // For example, Sales.STF opens as Sales.SCD, or Sales2.SCD if that name is taken; it is
    // never-saved, so Save asks for a name and does not write over the template.
    if (IsScheduleTemplate(found)) {
        const QString newPath = NewSchedulePath(found);
        return Add(std::move(schedule), newPath, true);
    }
    return Add(std::move(schedule), found, false);
}

int TScheduleDocumentList::OpenCopy(const TSchedule &source)
{
    auto schedule = std::make_unique<TSchedule>();
    schedule->CopyFrom(source);
    schedule->RecalcTotals();
    const TAudit *audit = CurrentAudit();
    // For example, with Untitled1.SCD and Untitled2.SCD taken, the copy gets Untitled3.SCD; once
    // every number up to kMaxNameNumber is taken, it opens without a path.
    for (int n = 1; n <= kMaxNameNumber; ++n) {
        const QString name = QStringLiteral("Untitled%1.SCD").arg(n);
        const QString path = audit ? QDir(audit->FolderPath()).filePath(name) : name;
        if (!IsTaken(path))
            return Add(std::move(schedule), path, true);
    }
    return Add(std::move(schedule), QString(), true);
}

int TScheduleDocumentList::OpenImported(std::unique_ptr<TSchedule> schedule)
{
    schedule->RecalcTotals();
    const int index = Add(std::move(schedule), QString(), true);
    // Marked modified after Add, so that closing asks before the import is lost.
    At(index).Schedule().SetModified(true);
    return index;
}

int TScheduleDocumentList::OpenRecovered(const QString &tempPath)
{
    // For example, "A.SCD.LM$" stands for "A.SCD" once its four-character suffix is chopped.
    if (!tempPath.endsWith(QLatin1String(".LM$"), Qt::CaseInsensitive))
        return -1;
    const QString path = tempPath.chopped(4);
    // A file that is already open is refused, so that no second tab holds a recovered copy of it.
    if (IndexOf(path) >= 0)
        return -1;
    auto schedule = std::make_unique<TSchedule>();
    if (!schedule->LoadFromFile(tempPath))
        return -1;
    schedule->RecalcTotals();
    // The reader has said what the cut-short copy lacks; it opens as never
    // saved, so that it can replace the file only under a name the user gives.
    const bool cutShort = schedule->FileCutShort();
    const int index = Add(std::move(schedule), path, cutShort);
    // Modified in both cases, because the recovered content is not what the file holds.
    At(index).Schedule().SetModified(true);
    if (cutShort)
        ShowWarning(QStringLiteral("The unsaved copy of %1 is incomplete. It is open so that you can keep what it "
                                   "holds: saving it asks for a name.")
                        .arg(BareFileName(path)));
    return index;
}

QString TScheduleDocumentList::NewSchedulePath(const QString &templatePath) const
{
    const TAudit *audit = CurrentAudit();
    // The open audit folder, or else the template's own folder.
    const QDir folder(audit ? audit->FolderPath() : QFileInfo(templatePath).absolutePath());
    const QString base = QFileInfo(BareFileName(templatePath)).completeBaseName();
    for (int n = 1; n <= kMaxNameNumber; ++n) {
        // The first candidate has no number: base.SCD, then base2.SCD, base3.SCD and so on; empty
        // when all of them are taken.
        const QString number = n == 1 ? QString() : QString::number(n);
        const QString path = folder.filePath(base + number + QStringLiteral(".SCD"));
        if (!IsTaken(path))
            return path;
    }
    return QString();
}

bool TScheduleDocumentList::Save(int index)
{
    TScheduleDocument &document = At(index);
    if (document.Path().isEmpty() || document.NeverSaved())
        return SaveAs(index);
    return Write(document);
}

bool TScheduleDocumentList::Write(TScheduleDocument &document)
{
    if (!document.Save(KeepBackups()))
        return false;
    if (m_savedListener)
        m_savedListener(document);
    return true;
}

bool TScheduleDocumentList::SaveAs(int index)
{
    TScheduleDocument &document = At(index);
    const TAudit *audit = CurrentAudit();
    // The proposed name is the current file name, in the audit folder if one is open, else in the
    // file's own folder, else bare.
    const QString name = document.Path().isEmpty() ? QStringLiteral("Untitled") : BareFileName(document.Path());
    QString folder;
    if (audit)
        folder = audit->FolderPath();
    else if (!document.Path().isEmpty())
        folder = QFileInfo(document.Path()).absolutePath();
    const QString proposed = folder.isEmpty() ? name : QDir(folder).filePath(name);
    // With no asker set, SaveAs always returns false.
    const QString asked = m_saveAsAsker ? m_saveAsAsker(proposed) : QString();
    if (asked.isEmpty())
        return false;
    // An existing file in another case is that file, not a second one.
    const QString chosen = FindFileCaseless(asked);
    const int other = IndexOf(chosen);
    // Choosing this document's own path is allowed; only another tab's path is refused.
    if (other >= 0 && other != index) {
        ShowError(QStringLiteral("The file %1 is open in another tab; close it first.").arg(BareFileName(chosen)));
        return false;
    }
    // The old name keeps its timed save and the never-saved mark until the new file is written.
    const QString oldPath = document.Path();
    const QString oldTemp = document.TempPath();
    // A name that differs only in case is the same file, so the document keeps its path.
    const bool renamed = !document.HasPath(chosen);
    if (renamed)
        document.SetPath(chosen);
    // On failure the old path comes back, so the tab still points to its previous file.
    if (!Write(document)) {
        if (renamed)
            document.SetPath(oldPath);
        return false;
    }
    document.SetNeverSaved(false);
    // The old name's temporary file is removed only once the new file is written.
    if (renamed && !oldTemp.isEmpty())
        QFile::remove(oldTemp);
    return true;
}

bool TScheduleDocumentList::SaveAll()
{
    // A saved schedule without changes is left alone: saving it again would
    // push a distinct older version out of the backups for an identical copy.
    for (int i = 0; i < Count(); ++i) {
        const TScheduleDocument &document = At(i);
        // Untitled and never-saved documents are always saved, even when unchanged.
        if (!document.Modified() && !document.NeverSaved() && !document.Path().isEmpty())
            continue;
        // Documents to the right of a failed save stay unsaved.
        if (!Save(i))
            return false;
    }
    return true;
}

void TScheduleDocumentList::AutoSaveAll()
{
    if (!Configuration().IsChecked(QStringLiteral("UseTimedSaves")))
        return;
    // Documents without a path have no temporary file name, so untitled schedules get no timed
    // save.
    for (const auto &document : m_documents)
        if (document->Modified() && !document->Path().isEmpty())
            document->WriteTimedSave();
}

bool TScheduleDocumentList::Close(int index)
{
    TScheduleDocument &document = At(index);
    if (document.Modified()) {
        switch (AskYesNoCancel(QStringLiteral("Save changes to ") + document.Caption() + QStringLiteral("? "))) {
        case TAnswer::Cancel:
            return false;
        case TAnswer::Yes:
            if (!Save(index))
                return false;
            break;
        case TAnswer::No:
            // No discards the changes: the flag is cleared before the closing listener sees the
            // document.
            document.Schedule().SetModified(false);
            break;
        }
    }
    // The temporary file goes whether the changes were saved or discarded; the listener runs
    // before erase, so the document is still valid inside it.
    document.DeleteTempFile();
    if (m_closingListener)
        m_closingListener(document);
    m_documents.erase(m_documents.begin() + index);
    return true;
}

QString TScheduleDocumentList::SaveAsTemplate(int index, const QString &path)
{
    QString target = path;
    // For example, "Sales" becomes "Sales.STF", while "Sales.atf" is kept as it is.
    if (!IsScheduleTemplate(target))
        target += QStringLiteral(".STF");
    TTempFile temp(target);
    // On a failed write or commit, the file at temp.Path() is removed and the error is shown; the
    // empty result tells the caller that nothing was saved.
    if (!At(index).Schedule().SaveTemplate(temp.ScratchPath()) || !temp.Commit(false)) {
        QFile::remove(temp.Path());
        ShowError(QStringLiteral("The file %1 cannot be saved. %2.").arg(BareFileName(target), temp.ErrorText()));
        return QString();
    }
    return target;
}

} // namespace lm
