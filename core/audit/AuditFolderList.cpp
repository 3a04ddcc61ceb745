/*
 * Lists the audit folders below a data location, finds a free folder name and creates a new audit
 * folder. A new folder's name is checked and stripped of ".AUD", NewFolderPath picks the first
 * free "<name>.AUD" or "<name>(n).AUD", the directory is made, and a TAudit for it gets the
 * new-folder defaults and is saved at once. When that save fails the empty directory is removed
 * again.
 */
#include "audit/AuditFolderList.h"

#include "audit/Audit.h"
#include "audit/TaxpayerForm.h"
#include "common/FileUtils.h"
#include "common/IniFile.h"
#include "common/Messages.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace lm {

namespace {

// More copies of one name than anyone makes by hand: past it a name counts as taken.
constexpr int kMaxNameCounter = 10000;

} // namespace

std::vector<TAuditFolderInfo> ListAuditFolders(const QString &dataLocation)
{
    std::vector<TAuditFolderInfo> folders;
    const QDir dir(dataLocation);
    const QStringList entries = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        // An entry named only ".AUD" has no folder name and is skipped.
        if (!entry.endsWith(QStringLiteral(".AUD"), Qt::CaseInsensitive) || entry.size() == 4)
            continue;
        // This TAudit is never loaded: it only serves for the path helpers and FolderKind of the
        // entry.
        const TAudit audit(dir.filePath(entry));
        TAuditFolderInfo info{audit.FolderPath(), audit.FolderName(), audit.FolderKind(), QString()};
        // Only a folder of kind 1 has a TAXPAYER.INI to read; every other kind is listed with an
        // empty legal name.
        if (info.Kind == 1) {
            TIniFile ini;
            ini.Load(audit.FilePath(QStringLiteral("TAXPAYER.INI")));
            info.LegalName = ini.Value(kGeneralSection, QStringLiteral("Legal Name"));
        }
        folders.push_back(info);
    }
    // By folder name, so that "Name" comes before "Name(2)" whatever follows in the directory name.
    std::stable_sort(folders.begin(), folders.end(), [](const TAuditFolderInfo &a, const TAuditFolderInfo &b) {
        return a.FolderName.compare(b.FolderName, Qt::CaseInsensitive) < 0;
    });
    return folders;
}

QString FreeAuditFolderPath(const QString &parent, const QString &base, const QString &self)
{
    const QDir dir(parent);
    // Counter 1 tries the bare name, then "(2)", "(3)": with "Acme.AUD" and "Acme(2).AUD" present
    // the result is "Acme(3).AUD". The lookup ignores case, so "ACME.aud" also counts as taken.
    for (int counter = 1; counter <= kMaxNameCounter; ++counter) {
        const QString name = counter == 1 ? base : base + u'(' + QString::number(counter) + u')';
        const QString path = dir.filePath(name + QStringLiteral(".AUD"));
        const QString existing = FindFileCaseless(path);
        // The folder being renamed does not block its own name; the path returned is the one built
        // here, so it can differ from `self` in case only.
        if (!QFileInfo::exists(existing) || (!self.isEmpty() && existing == self))
            return path;
    }
    // All 10000 names taken: the empty path tells callers that no name is free.
    return QString();
}

QString NewFolderPath(const QString &dataLocation, const QString &base)
{
    // No `self` is passed, so every existing folder of that name counts as taken.
    return FreeAuditFolderPath(dataLocation, base);
}

std::unique_ptr<TAudit> CreateAuditFolder(const QString &dataLocation, const QString &base)
{
    QString name = base.trimmed();
    if (name.endsWith(QStringLiteral(".AUD"), Qt::CaseInsensitive))
        name.chop(4);
    // A name with a folder part is refused whole, never cut to its last part.
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(u'\\')) {
        ShowError(QStringLiteral("\"") + base + QStringLiteral("\" is not a valid folder name."));
        return nullptr;
    }
    const QString path = NewFolderPath(dataLocation, name);
    // mkdir fails when the path already exists, so an existing folder is never reused.
    if (path.isEmpty() || !QDir().mkpath(dataLocation) || !QDir().mkdir(path)) {
        ShowError(QStringLiteral("The folder ") + QDir(dataLocation).filePath(name + QStringLiteral(".AUD"))
                  + QStringLiteral(" could not be created."));
        return nullptr;
    }
    auto audit = std::make_unique<TAudit>(path);
    SetNewFolderDefaults(*audit, QDate::currentDate());
    // Save writes TAXPAYER.INI and Notes.TXT with the defaults just set; a folder that cannot hold
    // them is not handed out.
    if (!audit->Save()) {
        QDir().rmdir(path); // only when Save left nothing in it
        return nullptr;
    }
    return audit;
}

} // namespace lm
