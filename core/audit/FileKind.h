#pragma once

#include <QString>

#include <cstdint>

namespace lm {

// What a file is, by its extension (and two fixed names); the values are the
// ones the program has always stored.
enum FileKind : uint8_t {
    fkOther = 0,
    fkAuditFolder = 1,
    fkSchedule = 2,
    fkDocument = 3,
    fkFilingDetail = 4,
    fkForm = 5,
    fkReport = 6,
    fkSystemTable = 7,
    fkScheduleTemplate = 8,
    fkDocumentTemplate = 9,
    fkFormTemplate = 10,
    fkOtherTemplate = 11,
    fkReportTemplate = 12,
    fkTaxPaid = 13,
    fkArchive = 14,
    fkPdf = 16,
    fkNoExtension = 17,
    fkWorksheet = 18,
    fkWorksheetTemplate = 19,
    fkAuditInfo = 20,
};

FileKind FileKindOf(const QString &path);

// One file as the explorer lists it.
struct TFileSpec
{
    explicit TFileSpec(const QString &path, const QString &zipPath = QString())
        : Path(path), ZipPath(zipPath), Kind(FileKindOf(path))
    {
    }

    QString Path;
    // For a case-managed attachment not yet in the folder: the archive that holds it.
    QString ZipPath;
    FileKind Kind;
};

} // namespace lm
