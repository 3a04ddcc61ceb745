/*
 * TAudit holds one audit folder in memory: the taxpayer fields, a list of named audits each with
 * its own field values, and the notes, read from TAXPAYER.INI and Notes.TXT. A single
 * current-audit pointer shared by the whole process means only one folder is open at a time. Open
 * closes the current folder first, loads this one according to its kind, computes totals and fills
 * the tree. Close lets folder clients veto, then offers to save changes. Setters mark the audit
 * modified only when a value really changes, and field numbers are 1-based with 0 meaning an
 * unknown name. Save refuses when files exist that were never read, then writes both files through
 * temporary files and only afterwards renames the files of renamed audits.
 */
#include "audit/Audit.h"

#include "audit/FolderClients.h"
#include "common/Failure.h"
#include "common/FileUtils.h"
#include "common/IniFile.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/Win1252.h"
#include "shell/Configuration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lm {

namespace {

// Changed only through SetCurrentAudit, which tells folder clients when a different audit stops
// being current.
TAudit *g_currentAudit = nullptr;

const QString kTaxpayerIni = QStringLiteral("TAXPAYER.INI");
const QString kNotesFile = QStringLiteral("Notes.TXT");

bool KeepBackups()
{
    return Configuration().IsChecked(QStringLiteral("UseBackups"));
}

void ShowNotSaved(const QString &path, const QString &reason)
{
    ShowError(QStringLiteral("The file ") + path + QStringLiteral(" could not be saved: ") + reason
              + QStringLiteral("."));
}

} // namespace

// Returns nothing for a file that cannot be opened, is larger than the INI limit or fails while
// being read. Reading one byte past the limit catches a file that grew after its size was checked.
// The bytes are decoded as Windows-1252.
std::optional<QString> ReadNotesFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > TIniFile::kMaxFileSize)
        return std::nullopt;
    const QByteArray bytes = file.read(TIniFile::kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > TIniFile::kMaxFileSize)
        return std::nullopt;
    return FromWin1252(bytes);
}

// The path is cleaned and made absolute so that the folder name and the file paths stay the same
// whatever the working folder becomes.
TAudit::TAudit(const QString &folderPath)
    : m_folderPath(QDir::cleanPath(QDir(folderPath).absolutePath()))
{
    m_displayName = FolderName();
}

QString TAudit::FolderName() const
{
    // completeBaseName drops only the last suffix, so a folder "Acme.Old" is named "Acme".
    return QFileInfo(m_folderPath).completeBaseName();
}

QString TAudit::FilePath(const QString &name) const
{
    return QDir(m_folderPath).filePath(BareFileName(name));
}

QString TAudit::TempPath(const QString &name) const
{
    return TempPathOf(FilePath(name));
}

// Index -1 names the file for all audits. Slashes are stripped from the suffix so it cannot add a
// folder level: FileBase "Sales" with suffix "A/B" gives "Sales [AB].PER".
QString TAudit::FilingDetailPath(int index, const QString &suffix) const
{
    // Until the folder is saved a renamed audit's files keep the name they have.
    const QString base = index == -1 ? QStringLiteral("All Audits") : Audit(index).FileBase;
    const QString plainSuffix = QString(suffix).remove(u'/').remove(u'\\');
    const QString name = plainSuffix.isEmpty() ? base : base + QStringLiteral(" [") + plainSuffix + u']';
    return FilePath(name + QStringLiteral(".PER"));
}

QString TAudit::TaxPaidPath(int index) const
{
    QString path = FilingDetailPath(index);
    // chop(4) removes ".PER", so "Sales.PER" becomes "Sales.TPD".
    path.chop(4);
    return path + QStringLiteral(".TPD");
}

int TAudit::FolderKind() const
{
    // The kinds are tested in this order, so a folder holding both TAXPAYER.INI and GNRLINFO.DAT
    // counts as kind 1; a folder with none of these files is 0.
    if (FileExistsCaseless(FilePath(kTaxpayerIni)))
        return 1;
    if (FileExistsCaseless(FilePath(QStringLiteral("GNRLINFO.DAT"))))
        return 2;
    if (FileExistsCaseless(FilePath(FolderName() + QStringLiteral(".ZIP")))
        || FileExistsCaseless(FilePath(FolderName() + QStringLiteral(".LMZ"))))
        return 3;
    return 0;
}

QString TAudit::GetTaxpayerField(const QString &name) const
{
    const int field = TaxpayerFieldIndex(name);
    // An unknown field name reads as an empty string rather than throwing.
    return field == 0 ? QString() : m_taxpayerValues[size_t(field - 1)];
}

void TAudit::SetTaxpayerField(const QString &name, const QString &value)
{
    const int field = TaxpayerFieldIndex(name);
    if (field == 0)
        throw EFailure(QStringLiteral("Invalid Taxpayer Field Name"));
    QString &stored = m_taxpayerValues[size_t(field - 1)];
    // Writing a value equal to the stored one leaves m_modified alone, so it never leads to a save
    // prompt.
    if (stored != value) {
        stored = value;
        m_modified = true;
    }
}

QString TAudit::GetAuditField(const QString &auditName, const QString &name) const
{
    const int index = AuditIndex(auditName);
    const int field = AuditFieldIndex(name);
    // An unknown audit or field reads as empty.
    return index < 0 || field == 0 ? QString() : m_audits[size_t(index)].Value(field);
}

void TAudit::SetAuditField(const QString &auditName, const QString &name, const QString &value)
{
    // The audit name is checked before the field name, so a call where both are wrong reports the
    // audit.
    const int index = AuditIndex(auditName);
    if (index < 0)
        throw EFailure(QStringLiteral("Invalid Audit Name"));
    const int field = AuditFieldIndex(name);
    if (field == 0)
        throw EFailure(QStringLiteral("Invalid Audit Field Name"));
    QString &stored = m_audits[size_t(index)].Values[size_t(field - 1)];
    if (stored != value) {
        stored = value;
        m_modified = true;
    }
}

QString TAudit::AuditName(int index) const
{
    return index >= 0 && index < AuditCount() ? m_auditNames[size_t(index)] : QString();
}

// Matching is exact and case-sensitive; the first audit with the name wins.
int TAudit::AuditIndex(const QString &auditName) const
{
    for (size_t i = 0; i < m_auditNames.size(); ++i)
        if (m_auditNames[i] == auditName)
            return int(i);
    return -1;
}

// The audit is appended without marking the folder modified. The result is the new index, for
// example 2 when two audits were already there.
int TAudit::AddAudit(const QString &name)
{
    TAuditFields fields;
    fields.FileBase = AuditFileBaseOf(name);
    m_auditNames.push_back(name);
    m_audits.push_back(fields);
    return AuditCount() - 1;
}

void TAudit::DeleteAudit(int index)
{
    if (index < 0 || index >= AuditCount())
        return;
    m_auditNames.erase(m_auditNames.begin() + index);
    m_audits.erase(m_audits.begin() + index);
}

void TAudit::ClearAudits()
{
    m_auditNames.clear();
    m_audits.clear();
}

// Only the name changes; FileBase keeps the old value, so the audit's files keep their old names
// until Save renames them.
void TAudit::RenameAudit(int index, const QString &name)
{
    if (index < 0 || index >= AuditCount() || m_auditNames[size_t(index)] == name)
        return;
    m_auditNames[size_t(index)] = name;
    m_modified = true;
}

void TAudit::SetNotes(const QString &notes)
{
    if (m_notes != notes) {
        m_notes = notes;
        m_modified = true;
    }
}

bool TAudit::Load()
{
    // Everything is reset first, so a failed load leaves an empty audit with m_loaded false, which
    // Save then checks.
    m_loaded = false;
    m_unreadableFile.clear();
    m_taxpayerValues = {};
    m_notes.clear();
    ClearAudits();
    m_modified = false;

    TIniFile ini;
    const QString iniPath = FilePath(kTaxpayerIni);
    const QString notesPath = FindFileCaseless(FilePath(kNotesFile));
    // A missing notes file counts as empty notes; only one that exists but cannot be read fails
    // the load.
    std::optional<QString> notes = QFileInfo::exists(notesPath) ? ReadNotesFile(notesPath) : QString();
    if (ini.Load(iniPath) == TIniFile::TLoad::Unreadable || !notes) {
        // The unreadable file is the notes file when the notes failed, otherwise TAXPAYER.INI.
        m_unreadableFile = notes ? FindFileCaseless(iniPath) : notesPath;
        return false;
    }
    m_notes = *notes;
    for (int field = 1; field <= kTaxpayerFieldCount; ++field)
        m_taxpayerValues[size_t(field - 1)] = ini.Value(kGeneralSection, TaxpayerFieldKey(field));
    for (const QString &section : ini.Sections()) {
        // Sections that are not valid audit names, the general section among them, are not read as
        // audits.
        if (!IsValidAuditName(section))
            continue;
        TAuditFields &fields = m_audits[size_t(AddAudit(section))];
        for (int field = 1; field <= kAuditFieldCount; ++field)
            fields.Values[size_t(field - 1)] = ini.Value(section, AuditFieldKey(field));
        // SavedValues keeps the values as loaded so that WarnOfChangedPeriod can tell when the
        // period changed.
        fields.SavedValues = fields.Values;
    }
    m_loaded = true;
    return true;
}

bool TAudit::Activate()
{
    return Open(true);
}

bool TAudit::ActivateLeavingUnsavedFiles()
{
    return Open(false);
}

bool TAudit::Open(bool recoverUnsaved)
{
    // An audit that is already current is not reloaded.
    if (CurrentAudit() == this)
        return true;
    // When the current folder refuses to close, this one is not opened.
    if (CurrentAudit() && !CurrentAudit()->Close())
        return false;
    // This audit becomes current before it loads, and the pointer goes back to null on every
    // failed kind, so only a folder that opened stays current.
    SetCurrentAudit(this);
    switch (FolderKind()) {
    case 1:
        if (!Load()) {
            ShowError(QStringLiteral("The file ") + m_unreadableFile
                      + QStringLiteral(" cannot be read; the folder ") + FolderName()
                      + QStringLiteral(" was not opened."));
            SetCurrentAudit(nullptr);
        }
        break;
    case 2:
        if (!ConvertLegacyFolder())
            SetCurrentAudit(nullptr);
        break;
    case 3:
        ShowError(QStringLiteral("The folder ") + FolderName()
                  + QStringLiteral(" is compressed. Uncompressing audit folders is not supported yet."));
        SetCurrentAudit(nullptr);
        break;
    default:
        SetCurrentAudit(nullptr);
        break;
    }
    if (CurrentAudit() != this)
        return false;
    ComputeTotals();
    // The tree is filled only once; Save refills it when audit files were renamed.
    if (!m_treeFilled)
        FillTree();
    // Only Activate recovers unsaved files; ActivateLeavingUnsavedFiles skips this step.
    if (recoverUnsaved)
        RecoverUnsavedFiles();
    return true;
}

bool TAudit::Close()
{
    if (!ClientsMayClose())
        return false;
    if (m_modified) {
        switch (AskYesNoCancel(QStringLiteral("Save changes to ") + m_displayName + QStringLiteral("? "))) {
        case TAnswer::Cancel:
            return false;
        case TAnswer::Yes:
            // A failed save keeps the folder open and current.
            if (!Save())
                return false;
            break;
        case TAnswer::No:
            // The values on disk stand again, so nothing shows the discarded ones.
            Load();
            break;
        }
    }
    ClearAudits();
    // The audits are cleared even when this audit is not current; the pointer is cleared only when
    // it is.
    if (CurrentAudit() == this)
        SetCurrentAudit(nullptr);
    return true;
}

bool TAudit::ClientsMayClose() const
{
    for (IFolderClient *client : FolderClients())
        if (!client->MayCloseFolder())
            return false;
    return true;
}

bool TAudit::Save()
{
    // When the load failed or never ran but either file exists, saving would overwrite content
    // that was never read.
    if (!m_loaded
        && (FileExistsCaseless(FilePath(kTaxpayerIni)) || FileExistsCaseless(FilePath(kNotesFile)))) {
        ShowError(QStringLiteral("The folder ") + FolderName()
                  + QStringLiteral(" was not read completely; it is not saved, so that its files stay as they are."));
        return false;
    }
    const int folderIdField = TaxpayerFieldIndex(QStringLiteral("Folder ID"));
    const QString folderId = m_taxpayerValues[size_t(folderIdField - 1)];
    // Whatever the answer, the Folder ID field is then set to the folder's name at that point, so
    // a declined rename puts the field back to that name.
    if (!folderId.trimmed().isEmpty() && folderId != FolderName()
        && Confirm(QStringLiteral("Folder will be renamed.  OK?")))
        RenameFolder(folderId);
    m_taxpayerValues[size_t(folderIdField - 1)] = FolderName();

    if (!WriteIniAndNotes())
        return false;

    // The files follow a renamed audit only once TAXPAYER.INI names it, so an
    // interrupted save never leaves files that no audit owns.
    bool renamed = false;
    for (int index = 0; index < AuditCount(); ++index) {
        TAuditFields &fields = m_audits[size_t(index)];
        // SavedValues catch up here, after WriteIniAndNotes has compared them with the new values.
        fields.SavedValues = fields.Values;
        const QString base = AuditFileBaseOf(AuditName(index));
        if (base == fields.FileBase)
            continue;
        // When the rename fails, FileBase keeps the old base, so the next save tries again;
        // `renamed` is set either way.
        if (RenameAuditFiles(fields.FileBase, base))
            fields.FileBase = base;
        renamed = true;
    }
    if (renamed && m_treeFilled)
        FillTree();
    m_modified = false;
    return true;
}

void TAudit::WarnOfChangedPeriod(int index) const
{
    const TAuditFields &fields = m_audits[size_t(index)];
    const int begin = AuditFieldIndex(QStringLiteral("Beginning Period")) - 1;
    const int end = AuditFieldIndex(QStringLiteral("Ending Period")) - 1;
    // The beginning and ending periods are compared joined together, and nothing is shown for a
    // case-managed folder or one with no filing detail file for this audit.
    if (fields.Values[size_t(begin)] + fields.Values[size_t(end)]
            == fields.SavedValues[size_t(begin)] + fields.SavedValues[size_t(end)]
        || m_caseManaged || !FileExistsCaseless(FilingDetailPath(index)))
        return;
    ShowWarning(QStringLiteral("The audit period has changed for the \r\n") + AuditName(index)
                + QStringLiteral(" audit. \r\n") + QStringLiteral("You may need to edit the Filing Detail Schedule\r\n")
                + QStringLiteral("to reflect this change."));
}

bool TAudit::WriteIniAndNotes()
{
    TIniFile ini;
    for (int field = 1; field <= kTaxpayerFieldCount; ++field)
        ini.SetValue(kGeneralSection, TaxpayerFieldKey(field), m_taxpayerValues[size_t(field - 1)]);
    for (int index = 0; index < AuditCount(); ++index) {
        // Runs before Save updates SavedValues, which is why the changed period can still be seen.
        WarnOfChangedPeriod(index);
        const QString section = AuditName(index);
        for (int field = 1; field <= kAuditFieldCount; ++field)
            ini.SetValue(section, AuditFieldKey(field), m_audits[size_t(index)].Value(field));
    }

    // Both files go through their own temporary file; TAXPAYER.INI is committed
    // last, only when the notes are safe.
    const QString iniPath = FindFileCaseless(FilePath(kTaxpayerIni));
    const QString iniTemp = TempPathOf(iniPath);
    const QString notesPath = FindFileCaseless(FilePath(kNotesFile));
    const QString notesTemp = TempPathOf(notesPath);
    QString reason;
    // The INI is written to its temporary file first but committed last; when the notes fail, both
    // temporary files are removed, so neither file on disk changes.
    if (!WriteTempFile(iniPath, ini.ToBytes(), &reason)) {
        ShowNotSaved(iniPath, reason);
        return false;
    }
    if (!WriteTempFile(notesPath, ToWin1252(m_notes), &reason) || !CommitFile(notesTemp, notesPath, KeepBackups())) {
        // An empty reason means WriteTempFile succeeded and CommitFile failed, so the system error
        // text is used.
        if (reason.isEmpty())
            reason = SystemErrorText();
        QFile::remove(notesTemp);
        QFile::remove(iniTemp);
        ShowNotSaved(notesPath, reason);
        return false;
    }
    NotifyFileChanged(notesPath);
    // At this point the new notes are already committed; a failed INI commit leaves them in place
    // next to the old TAXPAYER.INI.
    if (!CommitFile(iniTemp, iniPath, KeepBackups())) {
        reason = SystemErrorText();
        QFile::remove(iniTemp);
        ShowNotSaved(iniPath, reason);
        return false;
    }
    NotifyFileChanged(iniPath);
    return true;
}

void TAudit::ComputeTotals()
{
    static const char *const kAmounts[] = {"Tax", "Interest", "Penalty", "Total"};
    static const char *const kTotals[] = {"Total Tax", "Total Interest", "Total Penalty", "Total Due"};
    // The totals are stored through SetTaxpayerField, so a total that changes marks the folder
    // modified.
    for (size_t amount = 0; amount < std::size(kAmounts); ++amount) {
        const int field = AuditFieldIndex(QLatin1String(kAmounts[amount]));
        // Ten-thousandths, each addition rounded, so that the sum does not
        // depend on binary fractions.
        long double sum = 0;
        for (const TAuditFields &fields : m_audits)
            sum = RoundHalfEven(sum + ParseNumber(fields.Value(field)) * 10000);
        SetTaxpayerField(QLatin1String(kTotals[amount]), FormatAmount(sum / 10000));
    }
}

bool IsValidAuditName(const QString &name)
{
    // Sections are found trimmed and without regard to case, so an audit named
    // like the taxpayer section would be read back into it; and a character
    // the file's code page cannot hold is written as "?".
    return !name.trimmed().isEmpty() && !name.contains(u']') && !name.contains(u'\r') && !name.contains(u'\n')
        && name.trimmed().compare(kGeneralSection, Qt::CaseInsensitive) != 0
        && FromWin1252(ToWin1252(name)) == name;
}

TAudit *CurrentAudit()
{
    return g_currentAudit;
}

void SetCurrentAudit(TAudit *audit)
{
    TAudit *previous = g_currentAudit;
    g_currentAudit = audit;
    // Folder clients are told only when a different audit was current; making the same audit
    // current again, or starting from none, does not notify them.
    if (previous && previous != audit)
        NotifyFolderClosed();
}

} // namespace lm
