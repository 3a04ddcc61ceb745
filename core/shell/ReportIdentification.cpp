/*
 * Loads the identification table the reports print, from "Report.dat" in the state system folder
 * before the program folder. When neither file exists or loads, a built-in four-row table of label
 * and field columns is made instead. ReportIdentification gives the one shared instance.
 */
#include "shell/ReportIdentification.h"

#include "common/FileUtils.h"
#include "common/ProgramFolders.h"

#include <QDir>
#include <QFileInfo>

namespace lm {

void TReportIdentification::Load()
{
    // Cleared first, so a table that falls back to the built-in rows never reports FromFile from
    // an earlier load.
    m_fromFile = false;
    QStringList folders;
    // With no state system folder set yet, only the program folder is searched.
    if (!StateSystemFolder().isEmpty())
        folders << StateSystemFolder();
    folders << ProgramFolder();
    for (const QString &folder : folders) {
        const QString path = FindFileCaseless(QDir(folder).filePath(QStringLiteral("Report.dat")));
        // A file that exists but fails to load falls through to the next folder, and finally to
        // the built-in table.
        if (QFileInfo(path).isFile() && m_table.LoadFromFile(path)) {
            m_fromFile = true;
            return;
        }
    }
    BuildDefault();
}

void TReportIdentification::BuildDefault()
{
    m_table.Reset();
    m_table.InsertColumnOfType(1, ctText, QStringLiteral("Label"), 12);
    m_table.InsertColumnOfType(2, ctText, QStringLiteral("Field"), 35);
    const char *const rows[][2] = {{"SID:", "Taxpayer ID"},
                                   {"FEIN/SSN:", "FEIN"},
                                   {"File#:", "License Number"},
                                   {"ACN:", "Audit Control Number"}};
    for (const auto &pair : rows) {
        int row = 0;
        m_table.AppendRow(row);
        m_table.SetCellText(1, row, QLatin1String(pair[0]));
        m_table.SetCellText(2, row, QLatin1String(pair[1]));
    }
    // The built-in rows count as unchanged rather than as an edit of the user's.
    m_table.SetModified(false);
}

TReportIdentification &ReportIdentification()
{
    static TReportIdentification table;
    return table;
}

} // namespace lm
