#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace lm {

class TAudit;

// An audit folder of a data location as the folder list shows it.
struct TAuditFolderInfo
{
    QString Path;
    QString FolderName; // without ".AUD"
    int Kind = 0;       // as TAudit::FolderKind
    QString LegalName;  // from TAXPAYER.INI; empty for the other kinds
};

// The "*.AUD" folders directly below `dataLocation` (the extension in any
// case), sorted by name without regard to case. Reads only.
std::vector<TAuditFolderInfo> ListAuditFolders(const QString &dataLocation);

// `<parent>/<base>.AUD`, or the first free of "<base>(2).AUD", "<base>(3).AUD", ...
// Names are compared without regard to case; the folder `self` counts as free,
// so that a folder can take its own name in another case. Empty when no
// name is free.
QString FreeAuditFolderPath(const QString &parent, const QString &base, const QString &self = QString());

// Where a new folder goes: "NewTaxpayer.AUD", else "NewTaxpayer(2).AUD", ...
QString NewFolderPath(const QString &dataLocation, const QString &base = QStringLiteral("NewTaxpayer"));

// Makes a new audit folder at NewFolderPath(dataLocation, base) with its
// TAXPAYER.INI ("Folder ID" = the folder name) and Notes.TXT; nullptr after
// an error was shown. A name that is empty, "." or "..", or holds "/" or "\"
// is refused ("... is not a valid folder name.").
std::unique_ptr<TAudit> CreateAuditFolder(const QString &dataLocation,
                                          const QString &base = QStringLiteral("NewTaxpayer"));

} // namespace lm
