#pragma once

#include "common/Messages.h"
#include "common/Progress.h"
#include "interchange/FinishImport.h"
#include "interchange/ImportSource.h"
#include "schedule/Schedule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace lm::fuzz {

class SilentMessages : public IMessageHandler
{
public:
    void ShowError(const QString &) override {}
    void ShowWarning(const QString &) override {}
    void ShowInformation(const QString &) override {}
    bool Confirm(const QString &) override { return false; }
};

// The readers take a file name: each input is written to a memory-backed file.
inline QString WriteInput(const char *name, const uint8_t *data, size_t size)
{
    const QDir folder(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath());
    const QString path =
        folder.filePath(QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(QLatin1String(name)));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}

// Imports the selected table with the options; whatever the reader accepts
// must stay within the schedule's limits, finish as an import and show every cell.
inline void CheckImported(TImportSource &source, const QString &path, const TImportOptions &options)
{
    TSchedule schedule;
    NullProgress progress;
    if (!source.Import(schedule, options, progress))
        return;
    if (schedule.ColCount() > options.ColumnLimit() || schedule.RowCount() > TSchedule::kMaxRows)
        std::abort();
    if (options.LastRow > 0 && schedule.RowCount() > options.LastRow)
        std::abort();
    if (FinishImport(schedule, path, options.Markup) && schedule.ColCount() > TImportOptions::kMaxImportedColumns)
        std::abort();
    for (int row = 0; row <= schedule.RowCount(); ++row)
        for (int col = 0; col <= schedule.ColCount(); ++col)
            schedule.GetCellText(col, row);
}

inline void CheckImport(TImportSource &source, const QString &path, const TImportOptions &options)
{
    if (source.Open(path))
        CheckImported(source, path, options);
}

// A source of several tables (the sheets of a workbook, the tables of a
// database): each table it lists is selected and imported in turn.
inline void CheckEveryTable(TImportSource &source, const QString &path, const TImportOptions &options)
{
    if (!source.Open(path))
        return;
    for (const QString &table : source.TableNames()) {
        if (!source.SelectTable(table))
            continue;
        if (source.SelectedTable() != table)
            std::abort();
        CheckImported(source, path, options);
    }
}

} // namespace lm::fuzz
