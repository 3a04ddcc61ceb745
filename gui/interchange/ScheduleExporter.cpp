/*
 * Implements the Export menu from kTargets, a table indexed by TKind that gives each item's
 * caption, dialog title, default suffix and file filter. Export proposes a path in the open
 * audit's folder, or the program folder, and asks for the real one through the injected save-file
 * asker. It then dispatches to the writer for the kind. The Access item also asks for a table name
 * through the injected dialog runner and writes a SQLite file.
 */
#include "interchange/ScheduleExporter.h"

#include "audit/Audit.h"
#include "common/ProgramFolders.h"
#include "interchange/DatabaseExport.h"
#include "interchange/ScheduleExport.h"
#include "schedule/Schedule.h"

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>

namespace lm {

namespace {

// One row of kTargets; rows are looked up by TKind, so their order must match the enum: Csv,
// FixedText, Dbf, Wk1, Access, Excel.
struct TExportTarget
{
    const char *Caption;
    const char *Title;
    const char *Suffix;
    const char *Filter;
};

// No library here writes Access files: "To Access..." writes the table into a
// SQLite database, which Access and every other database program can link.
const TExportTarget kTargets[] = {
    {"To ASCII Delimited (csv)...", "Export to ASCII Delimited", "CSV", "ASCII Delimited (*.Csv *.txt)"},
    {"To ASCII Fixed Length (txt)...", "Export to ASCII Fixed-Length", "TXT", "ASCII Fixed-Length (*.txt)"},
    {"To DBase III (dbf)...", "Export to DBase III", "DBF", "DBase III, Foxpro (*.dbf)"},
    {"To Lotus 123 (wk1)...", "Export to Lotus 123", "WK1", "Lotus 123 (*.wk1)"},
    {"To Access...", "Export to Access", "db", "SQLite Database (*.db *.sqlite3)"},
    {"To Excel (xls)...", "Export to Excel", "XLS", "Microsoft Excel (*.xls)"},
};

// The open audit's folder, or the program folder without one.
QString ExportFolder()
{
    const TAudit *audit = CurrentAudit();
    return audit ? audit->FolderPath() : ProgramFolder();
}

} // namespace

TScheduleExporter::TScheduleExporter(QWidget *parent, TSaveFileAsker saveFileAsker)
    : m_parent(parent), m_saveFileAsker(std::move(saveFileAsker))
{
}

QString TScheduleExporter::Caption(TKind kind)
{
    // kind must be a real enumerator, since it indexes kTargets directly.
    return QLatin1String(kTargets[kind].Caption);
}

QString TScheduleExporter::AskTableName(const TSchedule &schedule)
{
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(QStringLiteral("Access Export"));
    dialog.setLabelText(QStringLiteral("Enter Table Name: "));
    dialog.setTextValue(ProposedTableName(schedule));
    // A cancelled dialog returns an empty name, which Export treats as cancelling the whole
    // export.
    if (m_runner(dialog) != QDialog::Accepted)
        return QString();
    return CleanTableName(dialog.textValue());
}

bool TScheduleExporter::Export(TKind kind, const TSchedule &schedule)
{
    const TExportTarget &target = kTargets[kind];
    const QString baseName = QFileInfo(schedule.FileName()).completeBaseName();
    // completeBaseName drops only the last suffix: "Sales.final.sch" proposes
    // "<folder>/Sales.final.CSV" for the Csv kind.
    const QString proposed = QDir(ExportFolder()).filePath(baseName + u'.' + QLatin1String(target.Suffix));
    const QString path = m_saveFileAsker(QLatin1String(target.Title), QLatin1String(target.Filter),
                                         QLatin1String(target.Suffix), proposed);
    // An empty path means the user cancelled, so nothing is written.
    if (path.isEmpty())
        return false;
    switch (kind) {
    case Csv: return ExportCsv(schedule, path);
    case FixedText: return ExportFixedText(schedule, path);
    case Dbf: return ExportDbf(schedule, path);
    case Wk1: return ExportWk1(schedule, path);
    // The Excel writer takes the path before the schedule, unlike the other writers.
    case Excel: return ExportExcel(path, schedule);
    case Access: {
        const QString table = AskTableName(schedule);
        // The short-circuit skips writing when the table name is empty; the path has already been
        // chosen at this point.
        return !table.isEmpty() && ExportDatabase({TDatabaseTarget::SqliteFile, path}, schedule, table);
    }
    }
    // Reached only for a value outside the enum.
    return false;
}

} // namespace lm
