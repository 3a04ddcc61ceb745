/*
 * Builds, rebuilds and opens the filing detail schedules of an audit, alongside the helpers that
 * load state templates and save folder schedules. BuildFilingDetail loads PENALTY.ATF, then adds
 * one row per filing period end with its due date. The due date follows from the audit's Tax Type
 * offset, its reporting interval and the weekend and holiday options. RebuildFilingDetail first
 * asks the filing detail client to release the file, then carries the auditor's columns over from
 * the old rows by period end. Each save goes through SaveFolderSchedule, which reports the change
 * to the file-change listeners before the audit tree is refilled.
 */
#include "audit/FilingDetail.h"

#include "audit/Audit.h"
#include "audit/AuditFields.h"
#include "audit/FilingPeriods.h"
#include "audit/FolderClients.h"
#include "common/Dates.h"
#include "common/Failure.h"
#include "common/FileUtils.h"
#include "common/MessageTable.h"
#include "common/Messages.h"
#include "common/ProgramFolders.h"
#include "schedule/Schedule.h"
#include "schedule/SystemTables.h"
#include "shell/Configuration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace lm {

namespace {

const QString kPenaltyTemplate = QStringLiteral("PENALTY.ATF");

// The filing detail of audit `index`, rows and all, made from the template.
// False after a message; EFailure "Error in periods" when the audit's periods
// give no period.
bool BuildFilingDetail(const TAudit &audit, int index, TSchedule &schedule)
{
    const QString name = audit.AuditName(index);
    const QString taxType = audit.GetAuditField(name, QStringLiteral("Tax Type"));
    // An empty tax type skips the lookup and parses an empty text, which has no "/" and so leaves
    // the default offset of 0 months and 20 days.
    const TDueOffset offset =
        ParseDueOffset(taxType.isEmpty() ? QString() : SystemTables().AuditTypes().LookupValue(taxType, 2, 4));
    if (!LoadStateTemplate(kPenaltyTemplate, schedule))
        return false;
    TSchedule holidays;
    LoadHolidays(holidays);

    const std::optional<double> begin = ParseDateText(audit.GetAuditField(name, QStringLiteral("Beginning Period")));
    const std::optional<double> end = ParseDateText(audit.GetAuditField(name, QStringLiteral("Ending Period")));
    // An unreadable beginning or ending date raises EFailure, the same error FilingPeriodEnds
    // raises when the first period ends after the last.
    if (!begin || !end)
        throw EFailure(QStringLiteral("Error in periods"));
    const int interval = ReportingIntervalIndex(audit.GetAuditField(name, QStringLiteral("Reporting Interval")));
    const std::vector<double> ends = FilingPeriodEnds(*begin, *end, interval);

    const bool promoteWeekend = Configuration().IsChecked(QStringLiteral("PromoteWeekend"));
    const bool promoteHoliday = Configuration().IsChecked(QStringLiteral("PromoteHoliday"));
    schedule.Clear();
    for (double periodEnd : ends) {
        int row = 0;
        // A row that cannot be appended ends the list early; the periods added so far are kept and
        // true is still returned.
        if (!schedule.AppendRow(row))
            break;
        // Column 1 holds the period end and column 2 its due date; columns 3 on are left for the
        // auditor, which KeepEnteredColumns relies on.
        schedule.SetDate(1, row, periodEnd);
        schedule.SetDate(2, row, DueDateOf(periodEnd, offset, holidays, promoteWeekend, promoteHoliday));
    }
    return true;
}

// Copies one cell between columns of the same type; a cell of another type goes over as text.
void CopyCell(const TSchedule &source, int sourceRow, TSchedule &target, int targetRow, int col)
{
    // The target's type decides; e.g. a numeric old column copied onto a date column goes over as
    // its cell text.
    const TColumnType type = target.ColumnType(col);
    if (source.ColumnType(col) != type) {
        target.SetCellText(col, targetRow, source.GetCellText(col, sourceRow));
        return;
    }
    switch (type) {
    case ctDate:
        target.SetDate(col, targetRow, source.GetDate(col, sourceRow));
        break;
    case ctNumeric:
        target.SetCellValue(col, targetRow, source.GetRawNumber(col, sourceRow));
        break;
    case ctCheckBox:
        target.SetChecked(col, targetRow, source.GetChecked(col, sourceRow));
        break;
    default:
        target.SetCellText(col, targetRow, source.GetCellText(col, sourceRow));
        break;
    }
}

// What the auditor typed into the old rows (columns 3 on) goes into the new
// rows of the same period end.
void KeepEnteredColumns(const TSchedule &old, TSchedule &schedule)
{
    // Only columns both schedules have are copied, so a template with fewer columns than the old
    // file drops the extra ones.
    const int lastColumn = std::min(old.ColCount(), schedule.ColCount());
    for (int row = 1; row <= schedule.RowCount(); ++row) {
        int oldRow = 0;
        // The old schedule must be sorted (RebuildFilingDetail does so) for this search. The key
        // is the new period end as "mm/dd/yyyy", so a period new to the audit finds no old row and
        // stays empty.
        if (!old.BinarySearch(1, FormatDate(schedule.GetDate(1, row), QStringLiteral("mm/dd/yyyy")), oldRow))
            continue;
        for (int col = 3; col <= lastColumn; ++col)
            CopyCell(old, oldRow, schedule, row, col);
    }
}

} // namespace

bool IsAuditFileName(const QString &fileName, const QString &base, const QString &extension)
{
    const QString tail = u'.' + extension;
    if (!fileName.endsWith(tail, Qt::CaseInsensitive))
        return false;
    const QString name = fileName.chopped(tail.size());
    if (name.compare(base, Qt::CaseInsensitive) == 0)
        return true;
    const QString open = base + QStringLiteral(" [");
    // For base "Sales Tax" and "PER": "sales tax.per" and "Sales Tax [2].PER" match, while "Sales
    // Tax 2.PER" and "Sales Tax [].PER" do not, since the suffix needs at least one character.
    return name.size() > open.size() + 1 && name.startsWith(open, Qt::CaseInsensitive) && name.endsWith(u']');
}

bool LoadStateTemplate(const QString &name, TSchedule &schedule)
{
    // With no state system folder there is no path to load from, so the not-found message is shown
    // and false returned.
    if (StateSystemFolder().isEmpty()) {
        ShowError(LookupMessage(name, 1, QStringLiteral("File not found - ") + name));
        return false;
    }
    return schedule.LoadFromFile(QDir(StateSystemFolder()).filePath(name));
}

bool SaveFolderSchedule(TSchedule &schedule, const QString &path)
{
    // UseBackups is passed to SaveSafely; NotifyFileChanged runs only after a successful save, so
    // listeners never hear of a failed write.
    if (!schedule.SaveSafely(path, Configuration().IsChecked(QStringLiteral("UseBackups")))) {
        ShowError(QStringLiteral("The file %1 cannot be saved.").arg(BareFileName(path)));
        return false;
    }
    NotifyFileChanged(path);
    return true;
}

bool TAudit::CreateFilingDetail(int index, const QString &path)
{
    if (index < 0 || index >= AuditCount())
        return false;
    TSchedule schedule;
    // Nothing is written when building fails, and FillTree runs only after the file was saved.
    if (!BuildFilingDetail(*this, index, schedule) || !SaveFolderSchedule(schedule, path))
        return false;
    FillTree();
    return true;
}

bool TAudit::RebuildFilingDetail(int index, const QString &path)
{
    if (index < 0 || index >= AuditCount())
        return false;
    IFolderClient *editor = FolderClientFor(fkFilingDetail);
    // The open editor must let go of the file first, saving its own edits, or the rebuild would
    // overwrite them; with no filing detail client the rebuild goes on.
    if (editor && !editor->ReleaseFile(path)) {
        ShowWarning(QStringLiteral("File not rebuilt."));
        return false;
    }
    TSchedule old;
    const bool hasOld = FileExistsCaseless(path);
    // An old file that cannot be read is kept as it is rather than replaced.
    if (hasOld && !old.LoadFromFile(path)) {
        ShowWarning(QStringLiteral("File not rebuilt."));
        return false;
    }
    // Sorted so that KeepEnteredColumns can binary-search the old rows on column 1.
    if (hasOld)
        old.Sort(QStringLiteral("A"));
    TSchedule schedule;
    if (!BuildFilingDetail(*this, index, schedule))
        return false;
    if (hasOld)
        KeepEnteredColumns(old, schedule);
    // An existing file is saved under the old schedule's FileName() rather than `path`; a new one
    // uses `path`.
    if (!SaveFolderSchedule(schedule, hasOld ? old.FileName() : path))
        return false;
    FillTree();
    return true;
}

QStringList TAudit::RebuildAllFilingDetail(int index)
{
    QStringList rebuilt;
    if (index < 0 || index >= AuditCount())
        return rebuilt;
    // Every file of the folder named after the audit's FileBase with extension PER, with or
    // without a bracketed suffix, is rebuilt in name order. A file that fails is left out of the
    // returned list, and the loop continues.
    const QString base = Audit(index).FileBase;
    const QDir folder(m_folderPath);
    for (const QString &name : folder.entryList({QStringLiteral("*")}, QDir::Files, QDir::Name))
        if (IsAuditFileName(name, base, QStringLiteral("PER")) && RebuildFilingDetail(index, folder.filePath(name)))
            rebuilt << folder.filePath(name);
    return rebuilt;
}

bool TAudit::OpenFilingDetail(int index)
{
    if (index < 0 || index >= AuditCount())
        return false;
    const QString path = FindFileCaseless(FilingDetailPath(index));
    // A missing filing detail is created first; the caseless lookup lets an existing file in other
    // letter case be used instead.
    if (!QFileInfo::exists(path) && !CreateFilingDetail(index, path))
        return false;
    IFolderClient *editor = FolderClientFor(fkFilingDetail);
    // With no client for filing details there is nothing to open the file in, and the call still
    // counts as a success.
    return !editor || editor->OpenFile(path);
}

bool TAudit::FillPeriodColumn(TSchedule &schedule, int column, int index)
{
    if (index < 0 || index >= AuditCount() || column < 1 || column > schedule.ColCount())
        return false;
    const QString path = FindFileCaseless(FilingDetailPath(index));
    if (!QFileInfo::exists(path) && !CreateFilingDetail(index, path))
        return false;
    TSchedule filingDetail;
    if (!filingDetail.LoadFromFile(path))
        return false;
    // Row k of the filing detail goes into row k of `schedule`, appending rows as needed. The date
    // is written as "mm/dd/yyyy" text. A schedule with more rows keeps its extra rows untouched.
    for (int row = 1; row <= filingDetail.RowCount(); ++row) {
        int target = row;
        // A failed append returns false with the rows before it already written.
        if (row > schedule.RowCount() && !schedule.AppendRow(target))
            return false;
        schedule.SetCellText(column, target, FormatDate(filingDetail.GetDate(1, row), QStringLiteral("mm/dd/yyyy")));
    }
    return true;
}

} // namespace lm
