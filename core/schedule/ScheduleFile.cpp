#include "schedule/Schedule.h"

#include "common/FileUtils.h"
#include "common/MessageTable.h"
#include "common/Messages.h"
#include "common/TempFile.h"
#include "common/ProgramFolders.h"
#include "schedule/ScheduleReader.h"
#include "schedule/ScheduleWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lm {

namespace {

// Message table categories of a missing file.
constexpr int kWholeLoad = 1;
constexpr int kHeaderLoad = 2;

// The existing file to read; a system table missing from the state system folder
// is first fetched from the default tables. Empty, after the message, when there is none.
QString ExistingScheduleFile(const QString &fileName, int category)
{
    QString path = FindFileCaseless(fileName);
    if (QFileInfo::exists(path))
        return path;
    const QString bareName = BareFileName(fileName);
    if (IsStateSystemFolder(QFileInfo(fileName).absolutePath()) && !DefaultTablesFolder().isEmpty()) {
        const QString source = FindFileCaseless(QDir(DefaultTablesFolder()).filePath(bareName));
        // The shipped tables may be read-only; the state's copy is the user's to change.
        if (QFileInfo::exists(source) && QFile::copy(source, fileName))
            QFile::setPermissions(fileName, QFile::permissions(fileName) | QFile::WriteOwner);
        path = FindFileCaseless(fileName);
        if (QFileInfo::exists(path))
            return path;
    }
    ShowError(LookupMessage(bareName.trimmed().toUpper(), category, QStringLiteral("File not found - ") + bareName));
    return QString();
}

// The whole load warns about 26 columns; the header-only one does not.
bool LoadNamedFile(TSchedule &schedule, const QString &fileName, bool headerOnly)
{
    const QString path = ExistingScheduleFile(fileName, headerOnly ? kHeaderLoad : kWholeLoad);
    // A failed load keeps the file name too, so that a later save still goes
    // where the schedule came from.
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(QStringLiteral("The file %1 cannot be opened.").arg(BareFileName(path)));
        return false;
    }
    if (!schedule.LoadFromDevice(file, BareFileName(path), headerOnly, !headerOnly))
        return false;
    // The name as it stands on disk, so that a save does not add a second file.
    schedule.SetFileName(path);
    return true;
}

} // namespace

void TSchedule::TakeContentFrom(TSchedule &other)
{
    const QString fileName = m_fileName;
    *this = std::move(other);
    m_fileName = fileName;
}

bool TSchedule::LoadFromDevice(QIODevice &device, const QString &name, bool headerOnly, bool warn)
{
    TSchedule fresh;
    if (!TScheduleReader(device, name).Read(fresh, headerOnly))
        return false;
    TakeContentFrom(fresh);
    // The file holds no totals: every way a schedule is loaded gets them from its rows here.
    RecalcTotals();
    m_modified = false;
    if (warn && m_colCount == kMaxColumns)
        ShowWarning(QStringLiteral("This schedule contains 26 columns.  It is strongly\r\n"
                                   "recommended that you reduce the number of columns\r\n"
                                   "to 25 to avoid potential problems."));
    return true;
}

bool TSchedule::LoadFromFile(const QString &fileName)
{
    return LoadNamedFile(*this, fileName, false);
}

bool TSchedule::LoadHeader(const QString &fileName)
{
    return LoadNamedFile(*this, fileName, true);
}

bool TSchedule::SaveToFile(const QString &fileName)
{
    if (!TScheduleWriter(*this).Write(fileName, 1, RowCount()))
        return false;
    m_fileName = fileName;
    m_modified = false;
    return true;
}

bool TSchedule::SaveTempFile(const QString &fileName, QString *error) const
{
    TTempFile temp(fileName);
    QString reason;
    if (TScheduleWriter(*this).Write(temp.ScratchPath(), 1, RowCount(), &reason) && temp.Finish())
        return true;
    if (error)
        *error = reason.isEmpty() ? temp.ErrorText() : reason;
    return false;
}

bool TSchedule::SaveSafely(const QString &fileName, bool keepBackups, QString *error)
{
    if (!SaveTempFile(fileName, error))
        return false;
    if (!CommitFile(TempPathOf(fileName), fileName, keepBackups)) {
        if (error)
            *error = SystemErrorText();
        return false;
    }
    m_fileName = fileName;
    m_modified = false;
    return true;
}

bool TSchedule::SaveRowRange(const QString &fileName, int firstRow, int lastRow)
{
    const int first = qMax(firstRow, 1);
    const int last = qMin(lastRow, RowCount());
    return TScheduleWriter(*this).Write(fileName, first, qMax(last - first + 1, 0));
}

bool TSchedule::SaveTemplate(const QString &fileName)
{
    return TScheduleWriter(*this).Write(fileName, 1, 0);
}

} // namespace lm
