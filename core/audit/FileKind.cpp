/*
 * Maps a file path to its FileKind. The two audit-info file names are checked first. Otherwise the
 * text after the last dot, upper-cased, is looked up in a fixed table.
 */
#include "audit/FileKind.h"

#include "common/FileUtils.h"

#include <utility>

namespace lm {

FileKind FileKindOf(const QString &path)
{
    const QString name = BareFileName(path).toUpper();
    // Checked before the extension, so TAXPAYER.INI is fkAuditInfo rather than fkOther.
    if (name == u"TAXPAYER.INI" || name == u"NOTES.TXT")
        return fkAuditInfo;
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1);
    static const std::pair<const char *, FileKind> kKinds[] = {
        {"AUD", fkAuditFolder},     {"SCD", fkSchedule},          {"RTF", fkDocument},
        {"TSS", fkWorksheet},       {"PER", fkFilingDetail},      {"TPD", fkTaxPaid},
        {"LMF", fkForm},            {"RPT", fkReport},            {"TAB", fkSystemTable},
        {"STF", fkScheduleTemplate}, {"WTF", fkDocumentTemplate}, {"TST", fkWorksheetTemplate},
        {"FTF", fkFormTemplate},    {"ATF", fkReportTemplate},    {"OTF", fkOtherTemplate},
        {"ZIP", fkArchive},         {"LMZ", fkArchive},           {"PDF", fkPdf},
    };
    for (const auto &[text, kind] : kKinds)
        if (extension == QLatin1String(text))
            return kind;
    // No dot gives fkNoExtension; a name ending in a dot, such as "ABC.", also has an empty
    // extension and gets the same kind.
    return extension.isEmpty() ? fkNoExtension : fkOther;
}

} // namespace lm
