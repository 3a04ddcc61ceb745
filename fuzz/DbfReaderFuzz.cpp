// Feeds arbitrary bytes to the dBase reader as a table to import. Whatever it
// accepts must stay within the schedule's limits and show every cell.
#include "ImportFuzzSupport.h"

#include "common/Progress.h"
#include "interchange/DbfSource.h"
#include "interchange/FinishImport.h"
#include "schedule/Schedule.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static lm::fuzz::SilentMessages silent;
    lm::SetMessageHandler(&silent);
    const QString path = lm::fuzz::WriteInput("DbfReaderFuzz.dbf", data, size);

    lm::TDbfSource source;
    lm::TSchedule schedule;
    lm::NullProgress progress;
    lm::TImportOptions options;
    options.Markup.SequenceColumn = options.Markup.TaxableMeasure = true;
    if (source.Open(path) && source.Import(schedule, options, progress)) {
        if (schedule.ColCount() > options.ColumnLimit() || schedule.RowCount() > lm::TSchedule::kMaxRows)
            std::abort();
        if (lm::FinishImport(schedule, path, options.Markup)
            && schedule.ColCount() > lm::TImportOptions::kMaxImportedColumns)
            std::abort();
        for (int row = 0; row <= schedule.RowCount(); ++row)
            for (int col = 0; col <= schedule.ColCount(); ++col)
                schedule.GetCellText(col, row);
    }
    QFile::remove(path);
    return 0;
}
