/*
 * Ties one schedule to its file path and carries out the editor's file actions on it: saving with
 * optional backups, timed saves to a temporary file, and restoring from the file or its backups.
 * SetPath copies the path into the schedule's own file name, and RestoreFrom sets that name back
 * after a load. The modified flag lives in the schedule; a failed save turns it back on so that
 * the changes still count as unsaved.
 */
#include "editor/ScheduleDocument.h"

#include "audit/Audit.h"
#include "audit/FolderClients.h"
#include "common/FileUtils.h"
#include "common/Messages.h"
#include "schedule/Schedule.h"
#include "schedule/SystemTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lm {

namespace {

// " (mm/dd  hh:nna/p)": month, day, the hour of a 12-hour clock, minutes and "a" or "p".
QString FileTimeText(const QString &path)
{
    const QDateTime time = QFileInfo(path).lastModified();
    // Hours 0 and 12 show as 12; for example, 13:05 gives "01:05p" and 00:30 gives "12:30a".
    const int hour = time.time().hour() % 12 == 0 ? 12 : time.time().hour() % 12;
    return QStringLiteral(" (%1  %2:%3%4)")
        .arg(time.toString(QStringLiteral("MM/dd")))
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(time.time().minute(), 2, 10, QLatin1Char('0'))
        .arg(time.time().hour() < 12 ? QLatin1Char('a') : QLatin1Char('p'));
}

// False when no audit is open; folders are compared without regard to case.
bool InOpenAuditFolder(const QString &path)
{
    const TAudit *audit = CurrentAudit();
    return audit
           && QFileInfo(path).absolutePath().compare(QFileInfo(audit->FolderPath()).absoluteFilePath(),
                                                     Qt::CaseInsensitive)
                  == 0;
}

} // namespace

TScheduleDocument::TScheduleDocument(std::unique_ptr<TSchedule> schedule, const QString &path, bool neverSaved)
    : m_schedule(std::move(schedule)), m_neverSaved(neverSaved)
{
    SetPath(path);
}

TScheduleDocument::~TScheduleDocument() = default;

void TScheduleDocument::SetPath(const QString &path)
{
    m_path = path;
    // An empty path gives the schedule the name "Untitled" while m_path stays empty, so that
    // Caption and TempPath see that it has no file.
    m_schedule->SetFileName(path.isEmpty() ? QStringLiteral("Untitled") : path);
}

bool TScheduleDocument::Modified() const
{
    return m_schedule->Modified();
}

QString TScheduleDocument::Caption() const
{
    return m_path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(BareFileName(m_path)).completeBaseName();
}

QString TScheduleDocument::TempPath() const
{
    return m_path.isEmpty() ? QString() : TempPathOf(m_path);
}

bool TScheduleDocument::HasPath(const QString &path) const
{
    return !m_path.isEmpty() && QDir::cleanPath(m_path).compare(QDir::cleanPath(path), Qt::CaseInsensitive) == 0;
}

bool TScheduleDocument::Save(bool keepBackups)
{
    if (m_path.isEmpty())
        return false;
    QString reason;
    if (!m_schedule->SaveSafely(m_path, keepBackups, &reason)) {
        // The flag goes back on so that closing still asks about the changes.
        m_schedule->SetModified(true);
        ShowError(QStringLiteral("The file %1 cannot be saved. %2. Its changes are kept in the editor.")
                      .arg(BareFileName(m_path), reason));
        return false;
    }
    // Only after a successful save: a ".tab" file reloads the system tables, and a file in the
    // open audit folder is reported instead.
    if (QFileInfo(m_path).suffix().compare(QLatin1String("tab"), Qt::CaseInsensitive) == 0)
        SystemTables().LoadSystemTables();
    else if (InOpenAuditFolder(m_path))
        NotifyFileChanged(m_path);
    return true;
}

bool TScheduleDocument::WriteTimedSave()
{
    // An untitled schedule writes nothing, and the modified flag is not touched here.
    return !m_path.isEmpty() && m_schedule->SaveTempFile(m_path);
}

void TScheduleDocument::DeleteTempFile()
{
    const QString temp = TempPath();
    if (!temp.isEmpty() && QFile::exists(temp))
        QFile::remove(temp);
}

std::vector<TRestoreChoice> TScheduleDocument::RestoreChoices() const
{
    std::vector<TRestoreChoice> choices;
    if (m_path.isEmpty())
        return choices;
    const struct
    {
        QString suffix;
        QString caption;
    } versions[] = {
        {QString(), QStringLiteral("Last Saved &Version")},
        {QStringLiteral(".bk1"), QStringLiteral("&Backup")},
        {QStringLiteral(".bk2"), QStringLiteral("&Previous Backup")},
    };
    // The file, then .bk1, then .bk2, each only when it is a file, so the list holds 0 to 3
    // entries.
    for (const auto &version : versions) {
        const QString file = FindFileCaseless(m_path + version.suffix);
        if (QFileInfo(file).isFile())
            choices.push_back({file, version.caption + FileTimeText(file)});
    }
    return choices;
}

bool TScheduleDocument::RestoreFrom(const QString &file)
{
    if (!QFileInfo(file).isFile())
        return false;
    // An unmodified schedule reloads without asking; declining keeps everything as it is.
    if (m_schedule->Modified() && !Confirm(QStringLiteral("All changes will be abandoned!\r\nOK to proceed?")))
        return false;
    if (!m_schedule->LoadFromFile(file)) {
        // The name goes back to the document's path after either outcome, so that a restore from
        // .bk1 still saves to the main file.
        m_schedule->SetFileName(m_path);
        return false;
    }
    m_schedule->SetFileName(m_path);
    // For example, the path A.SCD restored from A.SCD.bk1 does not match, so the schedule is
    // marked modified; restored from A.SCD itself, it is not.
    m_schedule->SetModified(!HasPath(file));
    return true;
}

} // namespace lm
