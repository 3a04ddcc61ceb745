// Feeds arbitrary bytes to the schedule reader. Whatever it accepts must show
// every cell, save, and read back to the very same file.
#include "common/Messages.h"
#include "schedule/Schedule.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace {

// Every message is swallowed and every question is answered No, so the reader never waits for a
// user.
class SilentMessages : public lm::IMessageHandler
{
public:
    void ShowError(const QString &) override {}
    void ShowWarning(const QString &) override {}
    void ShowInformation(const QString &) override {}
    bool Confirm(const QString &) override { return false; }
};

// Each accepted input is saved twice, and a save syncs: memory-backed files keep that cheap.
QString TempPath(const char *suffix)
{
    const QDir folder(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath());
    // The process id and the suffix give each process two separate files.
    return folder.filePath(QStringLiteral("ScheduleReaderFuzz-%1-%2.scd")
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(QLatin1String(suffix)));
}

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so the comparison below fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static SilentMessages silent;
    // Both paths are built once and reused for every input.
    static const QString first = TempPath("a");
    static const QString second = TempPath("b");
    lm::SetMessageHandler(&silent);

    // fromRawData wraps the fuzzer's bytes without copying them; they stay valid for this call.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    lm::TSchedule schedule;
    // Input the reader refuses ends the run without any check.
    if (!schedule.LoadFromDevice(buffer, QStringLiteral("fuzz")))
        return 0;
    // The loops use <=, so one row and one column past the counts are asked for too.
    for (int row = 0; row <= schedule.RowCount(); ++row)
        for (int col = 0; col <= schedule.ColCount(); ++col)
            schedule.GetCellText(col, row);

    lm::TSchedule reread;
    // The first save brings the file to the program's own form. The check passes only when reading
    // it back and saving again gives the same bytes, and any step that fails makes sameFile false.
    const bool sameFile = schedule.SaveToFile(first) && reread.LoadFromFile(first) && reread.SaveToFile(second)
                          && ReadBytes(first) == ReadBytes(second);
    // Both files are removed before a possible abort, so none are left behind for the next input.
    QFile::remove(first);
    QFile::remove(second);
    if (!sameFile)
        std::abort();
    return 0;
}
