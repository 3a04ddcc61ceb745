// Feeds arbitrary bytes to the worksheet reader, as a Lotus 1-2-3 and as a Quattro
// Pro file. Whatever it accepts must stay within the schedule's limits and show
// every cell.
#include "ImportFuzzSupport.h"

#include "common/Progress.h"
#include "interchange/WorksheetSource.h"
#include "schedule/Schedule.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static lm::fuzz::SilentMessages silent;
    lm::SetMessageHandler(&silent);
    const QString path = lm::fuzz::WriteInput("WorksheetReaderFuzz.wk1", data, size);

    for (const lm::TWorksheetKind kind : {lm::TWorksheetKind::Lotus, lm::TWorksheetKind::QuattroPro}) {
        lm::TWorksheetSource source(kind);
        lm::TSchedule schedule;
        lm::NullProgress progress;
        lm::TImportOptions options;
        // Rows far down would only cost time: a range of some thousand rows reaches every path.
        options.CellRange = QStringLiteral("A1..IV4096");
        options.FirstRowHeadings = kind == lm::TWorksheetKind::Lotus;
        if (!source.Open(path) || !source.Import(schedule, options, progress))
            continue;
        if (schedule.ColCount() > options.ColumnLimit() || schedule.RowCount() > 4096)
            std::abort();
        for (int row = 0; row <= schedule.RowCount(); ++row)
            for (int col = 0; col <= schedule.ColCount(); ++col)
                schedule.GetCellText(col, row);
    }
    QFile::remove(path);
    return 0;
}
