// The file operations of an audit folder and its explorer groups.

#include "audit/Audit.h"
#include "audit/FilingDetail.h"

#include "audit/AuditFolderList.h"
#include "audit/FolderClients.h"
#include "audit/Trash.h"
#include "common/FileUtils.h"
#include "common/IniFile.h"
#include "common/Messages.h"
#include "common/TempFile.h"
#include "shell/Configuration.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace lm {

namespace {

struct TGroupRule
{
    const char *caption;
    int groupCode;
    int icon;
    const char *extension; // upper case; empty for the attachments
};

constexpr TGroupRule kGroupRules[] = {
    {"Schedules", 1, 2, "SCD"},    {"Documents", 2, 5, "RTF"},    {"Forms", 4, 7, "LMF"},
    {"Worksheets", 15, 11, "TSS"}, {"Filing Detail", 3, 3, "PER"}, {"Tax Paid/Credits", 7, 4, "TPD"},
    {"Reports", 5, 6, "RPT"},      {"PDFs", 8, 10, "PDF"},        {"Attachments", 6, 8, ""},
};
constexpr int kAttachmentsCode = 6;

const QString kTaxpayerIni = QStringLiteral("TAXPAYER.INI");
const QString kNotesFile = QStringLiteral("Notes.TXT");

bool IsTempFileName(const QString &fileName)
{
    return fileName.endsWith(TempPathOf(QString()), Qt::CaseInsensitive);
}

// The name a temporary file is committed under.
QString CommittedName(const QString &tempFileName)
{
    return tempFileName.chopped(TempPathOf(QString()).size());
}

QString UpperExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot + 1).toUpper();
}

// The group a file of the folder is listed in, or -1 for the files the
// explorer never shows (backups, temporary files, TAXPAYER.INI, Notes.TXT).
int GroupOf(const QString &fileName)
{
    const QString extension = UpperExtension(fileName);
    for (int group = 0; group < int(std::size(kGroupRules)) - 1; ++group)
        if (extension == QLatin1String(kGroupRules[group].extension))
            return group;
    const QString upper = fileName.toUpper();
    if (extension == u"LMZ" || extension == u"BK1" || extension == u"BK2" || IsTempFileName(fileName)
        || IsScratchFileName(fileName) || upper == u"NOTES.TXT" || upper == u"TAXPAYER.INI")
        return -1;
    return int(std::size(kGroupRules)) - 1;
}

// A name that stays inside the folder: not empty, not "." or "..".
bool IsPlainName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u"..";
}

// A scratch file is a save cut short before its temporary file was complete:
// nobody's work. One written in the last minutes may still be growing in
// another program (the command-line tool), so it is left to that program.
void RemoveLeftoverScratchFiles(const QString &folder, const QStringList &entries)
{
    constexpr qint64 kStillWritingSeconds = 10 * 60;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QString &entry : entries) {
        const QFileInfo info(QDir(folder).filePath(entry));
        if (IsScratchFileName(entry) && info.lastModified().secsTo(now) > kStillWritingSeconds)
            QFile::remove(info.filePath());
    }
}

} // namespace

QString TFileGroup::FileCaption(const TFileSpec &file) const
{
    const QFileInfo info(file.Path);
    return GroupCode == kAttachmentsCode ? info.fileName() : info.completeBaseName();
}

QStringList TAudit::FolderEntries() const
{
    return QDir(m_folderPath).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

void TAudit::FillTree()
{
    m_groups.clear();
    // A compressed folder shows no groups until it is uncompressed.
    if (FolderKind() != 3) {
        for (const TGroupRule &rule : kGroupRules)
            m_groups.push_back({QLatin1String(rule.caption), rule.groupCode, rule.icon, {}});
        for (const QString &entry : FolderEntries()) {
            const int group = GroupOf(entry);
            if (group >= 0)
                m_groups[size_t(group)].Files.emplace_back(FilePath(entry));
        }
    }
    m_treeFilled = true;
}

QString TAudit::Describe()
{
    if (FolderKind() == 3)
        return QString();
    if (!m_loaded && FileExistsCaseless(FilePath(QStringLiteral("TAXPAYER.INI"))))
        Load();
    const QString legalName = GetTaxpayerField(QStringLiteral("Legal Name"));
    const QString dba = GetTaxpayerField(QStringLiteral("DBA"));
    QStringList lines{legalName};
    if (dba != legalName && !dba.isEmpty())
        lines << QStringLiteral("DBA: ") + dba;
    lines << GetTaxpayerField(QStringLiteral("Mailing Address 1"))
          << GetTaxpayerField(QStringLiteral("Mailing Address 2"));
    lines.removeAll(QString());
    return lines.join(QStringLiteral("\r\n"));
}

QStringList TAudit::UnsavedFiles() const
{
    QStringList temps;
    for (const QString &entry : FolderEntries())
        if (IsTempFileName(entry))
            temps << FilePath(entry);
    return temps;
}

namespace {

bool HasEveryKey(const TIniFile &ini, const QString &section, int count, QString (*keyOf)(int))
{
    for (int field = 1; field <= count; ++field)
        if (!ini.HasKey(section, keyOf(field)))
            return false;
    return true;
}

// A TAXPAYER.INI.LM$ may be one written before saves went through a scratch
// name, or one damaged since. The folder writes every key of every section, so
// a complete one ends with a line end, has the taxpayer section and every
// audit section whole, and still has every audit of the committed file (the
// only way to drop one is a save, which commits at once): anything else was
// cut short and would lose what it lacks.
bool IsCompleteTaxpayerIni(const QString &temp, const QString &committed)
{
    QFile file(temp);
    if (!file.open(QIODevice::ReadOnly) || file.size() > TIniFile::kMaxFileSize)
        return false;
    const QByteArray bytes = file.read(TIniFile::kMaxFileSize);
    if (file.error() != QFileDevice::NoError || !bytes.endsWith('\n'))
        return false;
    TIniFile ini;
    ini.LoadFromBytes(bytes);
    if (!ini.HasSection(kGeneralSection)
        || !HasEveryKey(ini, kGeneralSection, kTaxpayerFieldCount, &TaxpayerFieldKey))
        return false;
    for (const QString &section : ini.Sections())
        if (section.compare(kGeneralSection, Qt::CaseInsensitive) != 0
            && !HasEveryKey(ini, section, kAuditFieldCount, &AuditFieldKey))
            return false;
    TIniFile current;
    if (current.Load(committed) == TIniFile::TLoad::Unreadable)
        return false;
    for (const QString &section : current.Sections())
        if (!ini.HasSection(section))
            return false;
    return true;
}

} // namespace

// TAXPAYER.INI and Notes.TXT have no editor to take them: a complete one is put
// in place here.
bool TAudit::RecoverOwnFile(const QString &temp)
{
    const QString name = CommittedName(BareFileName(temp));
    if (name.compare(kTaxpayerIni, Qt::CaseInsensitive) == 0) {
        if (!IsCompleteTaxpayerIni(temp, FindFileCaseless(FilePath(name))))
            return false;
    } else if (!ReadNotesFile(temp)) {
        return false;
    }
    const QString target = FindFileCaseless(FilePath(name));
    if (!CommitFile(temp, target, Configuration().IsChecked(QStringLiteral("UseBackups"))))
        return false;
    NotifyFileChanged(target);
    return true;
}

void TAudit::RecoverUnsavedFiles()
{
    RemoveLeftoverScratchFiles(m_folderPath, FolderEntries());
    const QStringList temps = UnsavedFiles();
    if (temps.isEmpty())
        return;
    const bool recover = Confirm(QString::number(temps.size()) + QStringLiteral(" ")
                                 + QStringLiteral("unsaved file(s) have been found in this audit,")
                                 + QStringLiteral("\r\n") + QStringLiteral("probably caused by an improper shutdown.  ")
                                 + QStringLiteral("\r\n") + QStringLiteral("Attempt recovery?"));
    // A temporary file is the only copy of unsaved work: it goes only when the
    // user declined recovery. A client that took it over keeps it as its own
    // timed save until the file is saved or closed, so a crash right after
    // recovery still finds it.
    QStringList kept;
    bool ownFileRecovered = false;
    for (const QString &temp : temps) {
        const QString name = CommittedName(BareFileName(temp));
        if (recover && (name.compare(kTaxpayerIni, Qt::CaseInsensitive) == 0
                        || name.compare(kNotesFile, Qt::CaseInsensitive) == 0)) {
            if (RecoverOwnFile(temp))
                ownFileRecovered = true;
            else
                kept << BareFileName(temp);
            continue;
        }
        IFolderClient *client = recover ? FolderClientFor(FileKindOf(CommittedName(temp))) : nullptr;
        if (!recover)
            QFile::remove(temp);
        else if (!client || !client->OpenRecovered(temp))
            kept << BareFileName(temp);
    }
    if (ownFileRecovered) {
        if (!Load())
            ShowError(QStringLiteral("The file ") + m_unreadableFile + QStringLiteral(" cannot be read."));
        ComputeTotals();
    }
    if (!kept.isEmpty())
        ShowWarning(QStringLiteral("These unsaved files could not be recovered and were left in the folder ")
                    + m_folderPath + QStringLiteral(":\r\n") + kept.join(QStringLiteral("\r\n")));
}

void TAudit::DeleteBackupFiles()
{
    if (!Confirm(QStringLiteral("All backup files will be deleted!\r\nOK?")))
        return;
    for (const QString &entry : FolderEntries()) {
        const QString extension = UpperExtension(entry);
        if (extension.size() == 3 && extension.startsWith(QStringLiteral("BK")) && QFile::remove(FilePath(entry)))
            NotifyFileChanged(FilePath(entry));
    }
    if (m_treeFilled)
        FillTree();
}

bool TAudit::DeleteFile(const QString &name)
{
    const QString path = FindFileCaseless(FilePath(name));
    if (QFileInfo::exists(path))
        MoveToTrash(path);
    if (QFileInfo::exists(path)) {
        ShowError(QStringLiteral("The file ") + path + QStringLiteral(" was not able to be deleted.\r\n\r\n")
                  + QStringLiteral("Please ensure that the file is not open or locked by another program and try ")
                  + QStringLiteral("again."));
        return false;
    }
    NotifyFileChanged(path);
    for (const char *suffix : {".bk1", ".bk2"}) {
        const QString backup = FindFileCaseless(path + QLatin1String(suffix));
        if (QFile::remove(backup))
            NotifyFileChanged(backup);
    }
    FillTree();
    return true;
}

bool TAudit::RenameFile(const QString &oldName, const QString &newName)
{
    const QString from = FindFileCaseless(FilePath(oldName));
    const QString to = FilePath(newName);
    const QString taken = FindFileCaseless(to);
    if (!IsPlainName(BareFileName(newName)) || !QFileInfo::exists(from)
        || (QFileInfo::exists(taken) && taken != from) || !RenameWithoutReplacing(from, to))
        return false;
    NotifyFileChanged(from);
    NotifyFileChanged(to);
    CarryBackups(from, to);
    if (m_treeFilled)
        FillTree();
    return true;
}

void TAudit::CarryBackups(const QString &from, const QString &to)
{
    // Backups under the new name belong to no current file, since the name was
    // free: the renamed file's own backups replace them.
    for (const char *suffix : {".bk1", ".bk2"}) {
        const QString backup = FindFileCaseless(from + QLatin1String(suffix));
        const QString target = to + QLatin1String(suffix);
        const QString stale = FindFileCaseless(target);
        if (!QFileInfo::exists(backup)
            || std::rename(QFile::encodeName(backup).constData(), QFile::encodeName(target).constData()) != 0)
            continue;
        if (stale != target && stale != backup && QFile::remove(stale))
            NotifyFileChanged(stale);
        NotifyFileChanged(backup);
        NotifyFileChanged(target);
    }
}

bool TAudit::RenameFolder(const QString &newName)
{
    QString base = BareFileName(newName).trimmed();
    if (base.endsWith(QStringLiteral(".AUD"), Qt::CaseInsensitive))
        base.chop(4);
    if (m_caseManaged || !IsPlainName(base) || (CurrentAudit() == this && !ClientsMayClose()))
        return false;
    const QString target = FreeAuditFolderPath(QFileInfo(m_folderPath).path(), base, m_folderPath);
    if (target.isEmpty())
        return false;
    if (target == m_folderPath)
        return true;
    if (!RenameWithoutReplacing(m_folderPath, target))
        return false;
    const QString old = m_folderPath;
    m_folderPath = target;
    m_displayName = FolderName();
    NotifyFileChanged(old);
    NotifyFileChanged(target);
    if (m_treeFilled)
        FillTree();
    return true;
}

bool TAudit::RenameAuditFiles(const QString &oldBase, const QString &newBase)
{
    if (oldBase.isEmpty())
        return true;
    bool renamed = true;
    for (const QString &extension : {QStringLiteral("PER"), QStringLiteral("TPD")}) {
        for (const QString &entry : FolderEntries()) {
            if (!IsAuditFileName(entry, oldBase, extension))
                continue;
            const QString from = FilePath(entry);
            const QString to = FilePath(newBase + entry.mid(oldBase.size()));
            if (RenameWithoutReplacing(from, to)) {
                NotifyFileChanged(from);
                NotifyFileChanged(to);
                CarryBackups(from, to);
                continue;
            }
            ShowWarning(QStringLiteral("The file ") + from + QStringLiteral(" could not be renamed to ") + to
                        + QStringLiteral("."));
            renamed = false;
        }
    }
    return renamed;
}

} // namespace lm
