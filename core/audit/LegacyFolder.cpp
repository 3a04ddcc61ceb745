/*
 * Converts an audit folder of the older layout (GNRLINFO.DAT, ACCTNUM.DAT, ".PEN" and "TP*.DAT"
 * files) into the current one. ConvertLegacyFolder first copies the folder's files to a backup
 * folder. It then reads the fixed-size general information record and writes its taxpayer and
 * per-account audit fields through TAudit::Save. Each ".PEN" becomes a "<account>.PER" filing
 * detail, and each tax-paid file adds columns to per-account ".TPD" schedules; an old file is
 * removed only after its conversion saved. Last, the old notes replace Notes.TXT and the remaining
 * old files are deleted, with each change reported to the file-change listeners.
 */
#include "audit/LegacyFolder.h"

#include "audit/Audit.h"
#include "audit/FilingDetail.h"
#include "audit/FolderClients.h"
#include "common/FileUtils.h"
#include "common/IniFile.h"
#include "common/Messages.h"
#include "common/Win1252.h"
#include "schedule/Schedule.h"
#include "shell/Configuration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace lm {

namespace {

const char kSignature[] = "LM30 General Information File.";
const QString kBackupFolder = QStringLiteral("LM30 Version Backup");
const QString kGeneralInfoFile = QStringLiteral("GNRLINFO.DAT");
const QString kAccountFile = QStringLiteral("ACCTNUM.DAT");
const QString kNotesFile = QStringLiteral("Notes.TXT");
// ACCTNUM.DAT holds a few hundred short lines; more is not such a file.
constexpr qint64 kMaxAccountFileSize = 1024 * 1024;
constexpr int kAccountNumberLineStep = 20;

// The GNRLINFO.DAT fields after the signature: offset and size (the length byte included).
struct TField
{
    int Offset;
    int Size;
};
// The record starts with the signature: a length byte, then up to 30 characters.
constexpr TField kSignatureField{0, 31};
// Each period field is 11 bytes, the length byte included; account k (counted from 0) sits at the
// start offset plus 11 * k.
constexpr int kPeriodSize = 11;
constexpr int kBeginningPeriods = 413;
constexpr int kEndingPeriods = 501;

// A length-prefixed string of a field; the length never reaches past the field.
QString FieldText(const QByteArray &bytes, TField field)
{
    // The length byte is capped at Size - 1, so a 36-byte field yields at most 35 characters
    // whatever its byte says; the text is decoded as Windows-1252 and trimmed.
    const int length = std::min<int>(uint8_t(bytes[field.Offset]), field.Size - 1);
    return FromWin1252(bytes.constData() + field.Offset + 1, length).trimmed();
}

QString FileText(const QString &path, qint64 maxSize)
{
    QFile file(FindFileCaseless(path));
    // An unreadable file gives an empty text; at most maxSize bytes are read.
    return file.open(QIODevice::ReadOnly) ? FromWin1252(file.read(maxSize)) : QString();
}

QStringList AccountNumberLines(const TAudit &audit)
{
    QString text = FileText(audit.FilePath(kAccountFile), kMaxAccountFileSize);
    text.remove(u'\r');
    // Dropping carriage returns lets line numbers match in files with CRLF or LF endings.
    return text.split(u'\n');
}

// Copies every file of the folder into "LM30 Version Backup", first into a
// folder of another name, so that a backup under that name is always whole.
bool MakeBackup(const QString &folderPath)
{
    QDir folder(folderPath);
    // An existing backup folder counts as done, so a second conversion leaves the first backup as
    // it is.
    if (folder.exists(kBackupFolder))
        return true;
    const QString partName = kBackupFolder + QStringLiteral(" (incomplete)");
    QDir part(folder.filePath(partName));
    // A leftover incomplete copy is removed before the copy starts.
    part.removeRecursively();
    if (!folder.mkdir(partName))
        return false;
    // Only files directly in the folder are copied, hidden and system ones included; subfolders
    // are not.
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString copy = part.filePath(name);
        QFile written(copy);
        // Each copy is opened and synced to disk before the rename below; any failure removes the
        // partial folder, so no partial backup is left behind.
        if (!QFile::copy(folder.filePath(name), copy) || !written.open(QIODevice::ReadWrite) || !SyncToDisk(written)) {
            part.removeRecursively();
            return false;
        }
    }
    // Renaming last means the backup name only ever appears on a full copy.
    return folder.rename(partName, kBackupFolder);
}

bool RemoveFile(const QString &path)
{
    const QString existing = FindFileCaseless(path);
    // A missing file or a failed remove returns false without a notification.
    if (!QFileInfo::exists(existing) || !QFile::remove(existing))
        return false;
    NotifyFileChanged(existing);
    return true;
}

// The notes of the old folder become Notes.TXT, in one rename over it, so
// that the folder always has notes; the other old files go.
void RemoveLegacyFiles(const TAudit &audit)
{
    const QString oldNotes = FindFileCaseless(audit.FilePath(QStringLiteral("GNRLNOTE.DAT")));
    if (QFileInfo::exists(oldNotes)) {
        const QString notes = FindFileCaseless(audit.FilePath(kNotesFile));
        // Both paths are reported on success, since one disappears and the other changes; if the
        // commit fails, GNRLNOTE.DAT stays.
        if (CommitFile(oldNotes, notes, Configuration().IsChecked(QStringLiteral("UseBackups")))) {
            NotifyFileChanged(oldNotes);
            NotifyFileChanged(notes);
        }
    }
    for (const QString &name : {kGeneralInfoFile, kAccountFile, QStringLiteral("GNRLINFO.IDX"),
                                QStringLiteral("LOCATION.DAT"), QStringLiteral("INTEREST.TXT")})
        RemoveFile(audit.FilePath(name));
    const QDir folder(audit.FolderPath());
    for (const QString &name : folder.entryList({QStringLiteral("*.~??")}, QDir::Files))
        RemoveFile(folder.filePath(name));
}

TColumnDef DateColumn(const QString &heading)
{
    TColumnDef def;
    def.DataType = ctDate;
    def.Heading = heading;
    def.Width = 10;
    // The storage size follows from the type and the width of 10, the length of "mm/dd/yyyy".
    def.StorageSize = TColumnDef::StorageSizeFor(ctDate, def.Width);
    def.DateFormat = QStringLiteral("mm/dd/yyyy");
    return def;
}

bool HasAmount(const TSchedule &schedule, int col)
{
    // True when any row of the column is nonzero; ConvertLegacyTaxPaid skips columns with none.
    for (int row = 1; row <= schedule.RowCount(); ++row)
        if (schedule.GetCellValue(col, row) != 0)
            return true;
    return false;
}

// The existing ".TPD" of an account with one more column like its column 2, or
// a new one from CREDITS.ATF with the old file's dates; false after a message.
bool OpenTaxPaidTarget(const QString &path, const QString &account, const TSchedule &old, TSchedule &target)
{
    // An existing file must load and have at least two columns; the added column copies column 2's
    // definition, and the caller then sets its heading.
    if (QFileInfo::exists(path))
        return target.LoadFromFile(path) && target.ColCount() >= 2 && target.AddColumn(target.ColumnDef(2));
    // A new target starts from CREDITS.ATF with its rows cleared and one row per old row carrying
    // the old date, so rows line up by position with the old file.
    if (!LoadStateTemplate(QStringLiteral("CREDITS.ATF"), target) || target.ColCount() < 2)
        return false;
    target.Clear();
    // The title gets " FOR <account>" appended and is cut to kMaxTitle characters.
    target.SetTitle((target.Title() + QStringLiteral(" FOR ") + account).left(TSchedule::kMaxTitle));
    for (int row = 1; row <= old.RowCount(); ++row) {
        int added = 0;
        if (!target.AppendRow(added))
            return false;
        target.SetDate(1, added, old.GetDate(1, row));
    }
    return true;
}

} // namespace

std::optional<TLegacyGeneralInfo> ReadLegacyGeneralInfo(const QByteArray &bytes)
{
    // The bytes must be exactly kLegacyGeneralInfoSize long and start with the signature text.
    if (bytes.size() != kLegacyGeneralInfoSize || FieldText(bytes, kSignatureField) != QLatin1String(kSignature))
        return std::nullopt;
    TLegacyGeneralInfo info;
    // Fields follow one another: Legal Name at 31 with 36 bytes ends where DBA starts, at 67.
    info.LegalName = FieldText(bytes, {31, 36});
    info.Dba = FieldText(bytes, {67, 36});
    info.MailingAddress1 = FieldText(bytes, {103, 36});
    info.MailingAddress2 = FieldText(bytes, {139, 36});
    info.RecordLocation1 = FieldText(bytes, {175, 36});
    info.RecordLocation2 = FieldText(bytes, {211, 36});
    info.ContactPerson = FieldText(bytes, {247, 31});
    info.Title = FieldText(bytes, {278, 31});
    info.Telephone = FieldText(bytes, {309, 21});
    info.Fax = FieldText(bytes, {330, 21});
    info.AuditorName1 = FieldText(bytes, {351, 31});
    info.AuditorName2 = FieldText(bytes, {382, 31});
    for (int k = 0; k < kLegacyAccountCount; ++k) {
        info.BeginningPeriods[size_t(k)] = FieldText(bytes, {kBeginningPeriods + k * kPeriodSize, kPeriodSize});
        info.EndingPeriods[size_t(k)] = FieldText(bytes, {kEndingPeriods + k * kPeriodSize, kPeriodSize});
    }
    info.InterestDate = FieldText(bytes, {589, 11});
    info.Fein = FieldText(bytes, {600, 21});
    info.SicCode = FieldText(bytes, {621, 13});
    info.TypeOfBusiness = FieldText(bytes, {634, 26});
    return info;
}

QString LegacyAccountName(int account)
{
    static const char *const names[kLegacyAccountCount] = {
        "Sales Tax", "Seller's Use Tax", "Consumer's Use Tax", "Rental Tax", "Lodging Tax", "Utility Tax", "Other",
        "Other 2",
    };
    // Accounts are numbered from 1, e.g. 3 gives "Consumer's Use Tax"; a number out of range gives
    // an empty name.
    return account >= 1 && account <= kLegacyAccountCount ? QString::fromLatin1(names[account - 1]) : QString();
}

QString LegacyFilingDetailName(const QString &penFileName)
{
    static const QStringList codes = {QStringLiteral("SA"), QStringLiteral("SU"), QStringLiteral("CU"),
                                      QStringLiteral("RE"), QStringLiteral("LO"), QStringLiteral("UT"),
                                      QStringLiteral("O1"), QStringLiteral("O2")};
    const QString name = QFileInfo(penFileName).completeBaseName();
    // The first two letters give the account: "SU…" is account 2, Seller's Use Tax; an unknown
    // code gives "Unknown".
    const int account = codes.indexOf(name.left(2).toUpper()) + 1;
    QString result = account > 0 ? LegacyAccountName(account) : QStringLiteral("Unknown");
    const QString rest = name.mid(2);
    // Any rest becomes a bracketed suffix unless it starts with "DEFAUL". "SAEAST.PEN" gives
    // "Sales Tax [EAST]", and "SADEFAULT.PEN" gives "Sales Tax", names IsAuditFileName accepts for
    // the audit.
    if (!rest.isEmpty() && !rest.startsWith(QLatin1String("DEFAUL"), Qt::CaseInsensitive))
        result += QStringLiteral(" [") + rest + u']';
    return result;
}

QString LegacyTaxPaidCode(const QString &fileName)
{
    const QString rest = QFileInfo(fileName).completeBaseName().toUpper().mid(2);
    // The name drops its first two characters and, unless the rest is "STATE", one more:
    // "TPSTATE.DAT" gives "STATE", "TPXABC.DAT" gives "ABC".
    return rest == QLatin1String("STATE") ? rest : rest.mid(1);
}

void ApplyLegacyGeneralInfo(TAudit &audit, const TLegacyGeneralInfo &info, const QStringList &accountNumbers)
{
    const auto setTaxpayer = [&audit](const char *key, const QString &value) {
        audit.SetTaxpayerField(QString::fromLatin1(key), value);
    };
    // The FEIN fills both Taxpayer ID and FEIN, and Folder ID takes the folder's own name.
    setTaxpayer("Taxpayer ID", info.Fein);
    setTaxpayer("FEIN", info.Fein);
    setTaxpayer("Folder ID", audit.FolderName());
    setTaxpayer("Legal Name", info.LegalName);
    setTaxpayer("DBA", info.Dba);
    setTaxpayer("Mailing Address 1", info.MailingAddress1);
    setTaxpayer("Mailing Address 2", info.MailingAddress2);
    setTaxpayer("Record Location 1", info.RecordLocation1);
    setTaxpayer("Record Location 2", info.RecordLocation2);
    setTaxpayer("Contact Person", info.ContactPerson);
    setTaxpayer("E-Mail", QString());
    setTaxpayer("Title", info.Title);
    setTaxpayer("Telephone", info.Telephone);
    setTaxpayer("Fax", info.Fax);

    for (int k = 1; k <= kLegacyAccountCount; ++k) {
        const QString begin = info.BeginningPeriods[size_t(k - 1)];
        const QString end = info.EndingPeriods[size_t(k - 1)];
        // An account with neither a beginning nor an ending period is skipped, so only used
        // accounts become audits, each named after its account.
        if ((begin + end).trimmed().isEmpty())
            continue;
        const QString name = LegacyAccountName(k);
        audit.AddAudit(name);
        const auto setAudit = [&audit, &name](const char *key, const QString &value) {
            audit.SetAuditField(name, QString::fromLatin1(key), value);
        };
        setAudit("Tax Type", name);
        // A file with too few lines gives an empty license number.
        setAudit("License Number", accountNumbers.value(k * kAccountNumberLineStep).trimmed());
        setAudit("Business Name", info.Dba);
        setAudit("Type of Business", info.TypeOfBusiness);
        setAudit("SIC Code", info.SicCode);
        setAudit("Location Address 1", info.RecordLocation1);
        setAudit("Location Address 2", info.RecordLocation2);
        setAudit("Within City Limits", QStringLiteral("Y"));
        setAudit("Beginning Period", begin);
        setAudit("Ending Period", end);
        setAudit("Reporting Interval", QStringLiteral("Monthly"));
        setAudit("Interest Date", info.InterestDate);
        setAudit("Auditor Name 1", info.AuditorName1);
        setAudit("Auditor Name 2", info.AuditorName2);
    }
}

bool ConvertLegacyFilingDetail(const TAudit &audit, const QString &penPath)
{
    TSchedule schedule;
    if (!schedule.LoadFromFile(penPath))
        return false;
    // Missing columns are added as date columns until there are three; columns 1 to 3 are then set
    // up as period end, due date and date filed.
    while (schedule.ColCount() < 3)
        if (!schedule.AddColumn(DateColumn(QString())))
            return false;
    TColumnDef first = schedule.ColumnDef(1);
    first.Heading = QStringLiteral("Last Day of Period");
    first.DateFormat = QStringLiteral("mm/dd/yyyy");
    schedule.SetColumnDef(1, first);
    schedule.SetColumnDef(2, DateColumn(QStringLiteral("Due Date")));
    schedule.SetColumnDef(3, DateColumn(QStringLiteral("Date Filed")));
    const QString target = audit.FilePath(LegacyFilingDetailName(BareFileName(penPath)) + QStringLiteral(".PER"));
    // The ".PEN" file is removed only after the save succeeded; a false return leaves it for the
    // caller's list of kept files.
    if (!SaveFolderSchedule(schedule, FindFileCaseless(target)))
        return false;
    return RemoveFile(penPath);
}

bool ConvertLegacyTaxPaid(const TAudit &audit, const QString &tpPath)
{
    TSchedule old;
    if (!old.LoadFromFile(tpPath))
        return false;
    const QString code = LegacyTaxPaidCode(BareFileName(tpPath));
    bool whole = true;
    // Column 1 holds the dates; columns 2 through kLegacyAccountCount + 1 hold accounts 1 onward.
    for (int col = 2; col <= std::min(old.ColCount(), kLegacyAccountCount + 1); ++col) {
        if (!HasAmount(old, col))
            continue;
        const QString account = LegacyAccountName(col - 1);
        const QString path = FindFileCaseless(audit.FilePath(account + QStringLiteral(".TPD")));
        TSchedule target;
        // A target that cannot be opened marks the old file as not whole, so it is kept, while the
        // other accounts still convert.
        if (!OpenTaxPaidTarget(path, account, old, target)) {
            whole = false;
            continue;
        }
        const int last = target.ColCount();
        // The new last column is headed "Tax Paid|<code>", e.g. "Tax Paid|STATE".
        target.SetColumnHeading(last, QStringLiteral("Tax Paid|") + code);
        for (int row = 1; row <= old.RowCount(); ++row) {
            int targetRow = row;
            // An existing target is matched by row position, not by date; old rows beyond its end
            // are appended with their old dates.
            if (row > target.RowCount()) {
                if (!target.AppendRow(targetRow))
                    break;
                target.SetDate(1, targetRow, old.GetDate(1, row));
            }
            const bool numeric = old.ColumnType(col) == ctNumeric;
            // Numeric columns go over by their raw number, other types through GetCellValue.
            target.SetCellValue(last, targetRow, numeric ? old.GetRawNumber(col, row) : old.GetCellValue(col, row));
        }
        whole = SaveFolderSchedule(target, path) && whole;
    }
    // The old file goes only if every account it touched was saved.
    return whole && RemoveFile(tpPath);
}

bool TAudit::ConvertLegacyFolder()
{
    // Nothing in the folder is changed until the backup exists.
    if (!MakeBackup(m_folderPath)) {
        ShowError(QStringLiteral("The folder %1 cannot be copied to \"%2\"; it was not converted.")
                      .arg(FolderName(), kBackupFolder));
        return false;
    }
    QFile file(FindFileCaseless(FilePath(kGeneralInfoFile)));
    // One byte more than the record size is read, so a longer file fails the exact-size check in
    // ReadLegacyGeneralInfo.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.read(kLegacyGeneralInfoSize + 1) : QByteArray();
    const std::optional<TLegacyGeneralInfo> info = ReadLegacyGeneralInfo(bytes);
    if (!info) {
        ShowError(QStringLiteral("%1 of the folder %2 is not a general information file of version 3.0; "
                                 "the folder was not converted.")
                      .arg(kGeneralInfoFile, FolderName()));
        return false;
    }
    // A Notes.TXT already in the folder is kept by the save below.
    const QString notesPath = FindFileCaseless(FilePath(kNotesFile));
    // A Notes.TXT that exists but cannot be read stops the conversion before anything is written.
    const std::optional<QString> notes = QFileInfo::exists(notesPath) ? ReadNotesFile(notesPath) : QString();
    if (!notes) {
        ShowError(QStringLiteral("The file %1 cannot be read; the folder %2 was not converted.")
                      .arg(notesPath, FolderName()));
        return false;
    }
    m_notes = *notes;
    m_loaded = true;
    // Cleared first, so only the accounts from GNRLINFO.DAT become audits.
    ClearAudits();
    ApplyLegacyGeneralInfo(*this, *info, AccountNumberLines(*this));
    // If Save fails, the backup is all that was written; no old file has been converted or removed
    // yet.
    if (!Save())
        return false;

    // What cannot be converted is kept as it is, for the auditor to see to.
    QStringList kept;
    const QDir folder(m_folderPath);
    for (const QString &name : folder.entryList({QStringLiteral("*.PEN")}, QDir::Files))
        if (!ConvertLegacyFilingDetail(*this, folder.filePath(name)))
            kept << name;
    for (const QString &name : folder.entryList({QStringLiteral("TP*.DAT")}, QDir::Files))
        if (!ConvertLegacyTaxPaid(*this, folder.filePath(name)))
            kept << name;
    if (!kept.isEmpty())
        ShowWarning(QStringLiteral("These files of the folder %1 could not be converted and were kept:\r\n")
                        .arg(FolderName())
                    + kept.join(QStringLiteral("\r\n")));
    // RemoveLegacyFiles does not touch ".PEN" or "TP*.DAT" files, so those kept above stay in the
    // folder.
    RemoveLegacyFiles(*this);
    // The old notes are the folder's notes now; a later save must keep them.
    const std::optional<QString> converted = ReadNotesFile(FindFileCaseless(FilePath(kNotesFile)));
    // If the new Notes.TXT cannot be read, the notes are emptied and m_loaded is set to false.
    m_notes = converted.value_or(QString());
    m_loaded = converted.has_value();
    FillTree();
    return true;
}

} // namespace lm
