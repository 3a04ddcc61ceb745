#pragma once

#include "audit/AuditFields.h"
#include "audit/FileKind.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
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
    // "<base>.PER" ("All Audits" for index -1), or "<base> [<suffix>].PER".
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
    bool Loaded() const { return m_loaded; }

    bool CaseManaged() const { return m_caseManaged; }
    bool Primary() const { return m_primary; }
    QString DisplayName() const { return m_displayName; }

    // Life cycle.
    // Makes this the open folder (closing the open one first); whether it is open.
    bool Activate();
    // Asks the folder clients and saves or discards changes; false keeps it open.
    bool Close();
    void Load();
    // Writes TAXPAYER.INI and Notes.TXT; false (and still Modified) when a file
    // could not be committed.
    bool Save();
    void ComputeTotals();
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
    void RebuildAllFilingDetail(int index);
    bool OpenFilingDetail(int index);
    bool FillPeriodColumn(TSchedule &schedule, int column, int index);

    // The explorer's groups of this folder, filled by FillTree.
    const std::vector<TFileGroup> &Groups() const { return m_groups; }
    bool TreeFilled() const { return m_treeFilled; }
    void FillTree();

private:
    bool WriteIniAndNotes();
    void WarnOfChangedPeriod(int index) const;
    bool RenameAuditFiles(const QString &oldBase, const QString &newBase);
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
    bool m_caseManaged = false;
    bool m_primary = false;
    std::vector<TFileGroup> m_groups;
    bool m_treeFilled = false;
};

// The open audit folder, or nullptr.
TAudit *CurrentAudit();
void SetCurrentAudit(TAudit *audit);

} // namespace lm
