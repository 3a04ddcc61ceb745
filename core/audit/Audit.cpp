#include "audit/Audit.h"

#include "common/Failure.h"
#include "common/FileUtils.h"
#include "common/IniFile.h"
#include "common/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lm {

namespace {

TAudit *g_currentAudit = nullptr;

const QString kTaxpayerIni = QStringLiteral("TAXPAYER.INI");
const QString kNotesFile = QStringLiteral("Notes.TXT");

} // namespace

TAudit::TAudit(const QString &folderPath)
    : m_folderPath(QDir::cleanPath(QDir(folderPath).absolutePath()))
{
    m_displayName = FolderName();
}

QString TAudit::FolderName() const
{
    return QFileInfo(m_folderPath).completeBaseName();
}

QString TAudit::FilePath(const QString &name) const
{
    return QDir(m_folderPath).filePath(BareFileName(name));
}

QString TAudit::TempPath(const QString &name) const
{
    return FilePath(name) + QStringLiteral(".LM$");
}

QString TAudit::FilingDetailPath(int index, const QString &suffix) const
{
    const QString base = index == -1 ? QStringLiteral("All Audits") : AuditFileBaseOf(AuditName(index));
    const QString name = suffix.isEmpty() ? base : base + QStringLiteral(" [") + suffix + u']';
    return FilePath(name + QStringLiteral(".PER"));
}

QString TAudit::TaxPaidPath(int index) const
{
    QString path = FilingDetailPath(index);
    path.chop(4);
    return path + QStringLiteral(".TPD");
}

int TAudit::FolderKind() const
{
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
    return field == 0 ? QString() : m_taxpayerValues[size_t(field - 1)];
}

void TAudit::SetTaxpayerField(const QString &name, const QString &value)
{
    const int field = TaxpayerFieldIndex(name);
    if (field == 0)
        throw EFailure(QStringLiteral("Invalid Taxpayer Field Name"));
    QString &stored = m_taxpayerValues[size_t(field - 1)];
    if (stored != value) {
        stored = value;
        m_modified = true;
    }
}

QString TAudit::GetAuditField(const QString &auditName, const QString &name) const
{
    const int index = AuditIndex(auditName);
    const int field = AuditFieldIndex(name);
    return index < 0 || field == 0 ? QString() : m_audits[size_t(index)].Value(field);
}

void TAudit::SetAuditField(const QString &auditName, const QString &name, const QString &value)
{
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

int TAudit::AuditIndex(const QString &auditName) const
{
    for (size_t i = 0; i < m_auditNames.size(); ++i)
        if (m_auditNames[i] == auditName)
            return int(i);
    return -1;
}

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

void TAudit::SetNotes(const QString &notes)
{
    if (m_notes != notes) {
        m_notes = notes;
        m_modified = true;
    }
}

void TAudit::Load()
{
    QFile notes(FindFileCaseless(FilePath(kNotesFile)));
    m_notes = notes.open(QIODevice::ReadOnly) ? FromWin1252(notes.read(TIniFile::kMaxFileSize)) : QString();

    TIniFile ini;
    ini.Load(FilePath(kTaxpayerIni));
    for (int field = 1; field <= kTaxpayerFieldCount; ++field)
        m_taxpayerValues[size_t(field - 1)] = ini.Value(kGeneralSection, TaxpayerFieldKey(field));
    ClearAudits();
    for (const QString &section : ini.Sections()) {
        if (section.compare(kGeneralSection, Qt::CaseInsensitive) == 0)
            continue;
        TAuditFields &fields = m_audits[size_t(AddAudit(section))];
        for (int field = 1; field <= kAuditFieldCount; ++field)
            fields.Values[size_t(field - 1)] = ini.Value(section, AuditFieldKey(field));
        fields.SavedValues = fields.Values;
    }
    m_modified = false;
    m_loaded = true;
}

TAudit *CurrentAudit()
{
    return g_currentAudit;
}

void SetCurrentAudit(TAudit *audit)
{
    g_currentAudit = audit;
}

} // namespace lm
