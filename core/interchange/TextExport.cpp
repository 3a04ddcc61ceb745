#include "interchange/ExportSupport.h"
#include "interchange/ScheduleExport.h"

#include "common/FileUtils.h"
#include "common/TempFile.h"
#include "common/Win1252.h"
#include "schedule/Schedule.h"

#include <QFile>
#include <algorithm>
#include <vector>

namespace lm {

namespace {

bool WriteLine(QFile &file, const QString &line)
{
    const QByteArray bytes = ToWin1252(line) + "\r\n";
    return file.write(bytes) == bytes.size();
}

} // namespace

// One line for the headings and one per row, every cell in double quotes with a
// quote inside doubled, so that any reader of the format gets the text back.
bool ExportCsv(const TSchedule &schedule, const QString &fileName)
{
    TTempFile temp(fileName);
    QFile file(temp.ScratchPath());
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (int row = 0; written && row <= schedule.RowCount(); ++row) {
        QString line;
        for (int col = 1; col <= schedule.ColCount(); ++col) {
            if (col > 1)
                line += u',';
            QString text = ExportCellText(schedule, col, row);
            line += u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
        }
        written = WriteLine(file, line);
    }
    written = written && SyncToDisk(file);
    const QString reason = FileErrorText(file);
    file.close();
    return CommitExport(temp, fileName, written, reason);
}

// Every column as wide as its Width, or as its longest value where a number needs
// more, so that each value is written whole and every line has the same layout.
bool ExportFixedText(const TSchedule &schedule, const QString &fileName)
{
    std::vector<int> widths;
    for (int col = 1; col <= schedule.ColCount(); ++col) {
        int width = schedule.Width(col);
        for (int row = 1; row <= schedule.RowCount(); ++row)
            width = std::max(width, int(ExportCellText(schedule, col, row).size()));
        widths.push_back(width);
    }
    TTempFile temp(fileName);
    QFile file(temp.ScratchPath());
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (int row = 1; written && row <= schedule.RowCount(); ++row) {
        QString line;
        for (int col = 1; col <= schedule.ColCount(); ++col)
            line += PadToWidth(ExportCellText(schedule, col, row), widths[size_t(col - 1)], schedule.Justification(col));
        written = WriteLine(file, line);
    }
    written = written && SyncToDisk(file);
    const QString reason = FileErrorText(file);
    file.close();
    return CommitExport(temp, fileName, written, reason);
}

} // namespace lm
