#pragma once

#include "audit/AuditFields.h"
#include "audit/FileKind.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace lm {

class TSchedule;

// One group of files of an audit folder as the explorer shows it.
struct TFileGroup
{
    QString Caption; // "Schedules", "Documents", ...
    int GroupCode = 0;
    int Icon = 0;
    std::vector<TFileSpec> Files;

    // A file's caption: its name without extension, under "Attachments" with it.
    QString FileCaption(const TFileSpec &file) const;
};

// One audit folder: a directory "<name>.AUD" below the data location holding
// TAXPAYER.INI (the taxpayer fields and one section per audit), Notes.TXT and
// the auditor's files. At most one folder is open at a time (CurrentAudit).
class TAudit
{
public:
    explicit TAudit(const QString &folderPath);

    // Paths. A name's folder part is always dropped, so a file of the folder
    // can never be named outside it.
    QString FolderPath() const { return m_folderPath; }
    QString FolderName() const;
    QString FilePath(const QString &name) const;
    QString TempPath(const QString &name) const;
    // "<base>.PER" ("All Audits" for index -1), or "<base> [<suffix>].PER", the
    // base being the audit's FileBase (its files' name until the folder is saved). The
    // suffix is typed by the user: its "/" and "\" are removed, so that it
    // cannot name a file in another folder.
    QString FilingDetailPath(int index, const QString &suffix = QString()) const;
    QString TaxPaidPath(int index) const;
    // 1 TAXPAYER.INI, 2 a folder of the 3.0 format (GNRLINFO.DAT), 3 compressed, 0 none.
    int FolderKind() const;

    // Fields. Names are compared exactly; reads of unknown names give empty
    // text, writes raise EFailure ("Invalid Taxpayer Field Name", "Invalid Audit
    // Name", "Invalid Audit Field Name").
    QString GetTaxpayerField(const QString &name) const;
    void SetTaxpayerField(const QString &name, const QString &value);
    QString GetAuditField(const QString &auditName, const QString &name) const;
    void SetAuditField(const QString &auditName, const QString &name, const QString &value);
    int AuditCount() const { return int(m_audits.size()); }
    QString AuditName(int index) const;
    int AuditIndex(const QString &auditName) const; // -1 when there is none
    TAuditFields &Audit(int index) { return m_audits[size_t(index)]; }
    const TAuditFields &Audit(int index) const { return m_audits[size_t(index)]; }
    // Appends an audit with empty values; no duplicate check (callers check first).
    // A name must pass IsValidAuditName: callers check, as TAXPAYER.INI could
    // not keep it as a section.
    int AddAudit(const QString &name);
    void DeleteAudit(int index);
    void ClearAudits();
    // Gives the audit at `index` a new name (the taxpayer window names an audit
    // after its Tax Type and Location ID); its files follow at the next Save.
    void RenameAudit(int index, const QString &name);
    const std::array<QString, kTaxpayerFieldCount> &TaxpayerValues() const { return m_taxpayerValues; }

    QString Notes() const { return m_notes; }
    void SetNotes(const QString &notes);
    bool Modified() const { return m_modified; }
    // For changes the setters do not see: an audit added or deleted, new-folder defaults.
    void MarkModified() { m_modified = true; }
    bool Loaded() const { return m_loaded; }

    bool CaseManaged() const { return m_caseManaged; }
    bool Primary() const { return m_primary; }
    QString DisplayName() const { return m_displayName; }

    // Life cycle.
    // Makes this the open folder (closing the open one first) and offers its
    // unsaved files for recovery; whether it is open.
    bool Activate();
    // Activate without the recovery step: unsaved ".LM$" files stay as they
    // are, for a caller that cannot hand them to an editor (the command-line
    // tool). It must not save while UnsavedFiles() is not empty.
    bool ActivateLeavingUnsavedFiles();
    // Asks the folder clients and saves or discards changes; false keeps it open.
    bool Close();
    // Reads TAXPAYER.INI and Notes.TXT. False, with every field empty, when
    // either exists but cannot be read whole (UnreadableFile names it); the
    // folder then counts as not loaded. A section with a blank name is skipped.
    bool Load();
    QString UnreadableFile() const { return m_unreadableFile; }
    // Writes TAXPAYER.INI and Notes.TXT; false (and still Modified) when a file
    // could not be committed, or when the folder has them on disk but they were
    // not loaded, so that what little is known never overwrites them.
    bool Save();
    void ComputeTotals();
    // The ".LM$" files of the folder: work of an interrupted save.
    QStringList UnsavedFiles() const;
    // Offers the unsaved files for recovery. On Yes TAXPAYER.INI.LM$ and
    // Notes.TXT.LM$ are put in place by the folder itself when complete (and the
    // folder loaded again), the others are handed to the client of their kind;
    // what cannot be recovered is left and reported. On No they are deleted.
    void RecoverUnsavedFiles();
    bool ConvertLegacyFolder();

    // Files. Every write, rename and delete is reported by NotifyFileChanged.
    bool DeleteFile(const QString &name);
    bool RenameFile(const QString &oldName, const QString &newName);
    // Renames the folder to `newName` + ".AUD", or the first free "newName(2)",
    // "newName(3)", ...; false and nothing changed when that cannot be done.
    bool RenameFolder(const QString &newName);
    void DeleteBackupFiles();
    // The hint of the folder in the explorer.
    QString Describe();

    // Filing detail.
    bool CreateFilingDetail(int index, const QString &path);
    bool RebuildFilingDetail(int index, const QString &path);
    // Rebuilds every filing detail file of the audit; the paths rebuilt.
    QStringList RebuildAllFilingDetail(int index);
    bool OpenFilingDetail(int index);
    bool FillPeriodColumn(TSchedule &schedule, int column, int index);

    // The explorer's groups of this folder, filled by FillTree.
    const std::vector<TFileGroup> &Groups() const { return m_groups; }
    bool TreeFilled() const { return m_treeFilled; }
    void FillTree();

private:
    bool Open(bool recoverUnsaved);
    bool WriteIniAndNotes();
    bool RecoverOwnFile(const QString &temp);
    void WarnOfChangedPeriod(int index) const;
    bool RenameAuditFiles(const QString &oldBase, const QString &newBase);
    void CarryBackups(const QString &from, const QString &to);
    bool ClientsMayClose() const;
    QStringList FolderEntries() const;

    QString m_folderPath;
    QString m_displayName;
    std::vector<QString> m_auditNames;
    std::vector<TAuditFields> m_audits;
    std::array<QString, kTaxpayerFieldCount> m_taxpayerValues;
    QString m_notes;
    bool m_modified = false;
    bool m_loaded = false;
    QString m_unreadableFile;
    bool m_caseManaged = false;
    bool m_primary = false;
    std::vector<TFileGroup> m_groups;
    bool m_treeFilled = false;
};

// The text of a Notes.TXT; nothing when it cannot be read whole (larger than
// an INI file may be, or a read error).
std::optional<QString> ReadNotesFile(const QString &path);

// Whether TAXPAYER.INI can keep `name` as an audit's section: not blank, no "]"
// nor line break, not the taxpayer section's name (in any case, trimmed), and
// only characters Windows-1252 holds.
bool IsValidAuditName(const QString &name);

// The open audit folder, or nullptr.
TAudit *CurrentAudit();
void SetCurrentAudit(TAudit *audit);

} // namespace lm
