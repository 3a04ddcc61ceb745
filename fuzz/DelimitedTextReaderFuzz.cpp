// Feeds arbitrary bytes to the delimited-text reader (with the line reader under
// it), comma-delimited and reading every record, then tab-delimited and stopping
// at the second record, and to the fixed-length reader. Whatever they accept must
// stay within the schedule's limits and show every cell.
#include "ImportFuzzSupport.h"

#include "common/Progress.h"
#include "interchange/DelimitedTextSource.h"
#include "interchange/FinishImport.h"
#include "interchange/FixedTextSource.h"
#include "schedule/Schedule.h"

#include <cstdlib>

namespace {

void Check(lm::TImportSource &source, const QString &path, const lm::TImportOptions &options)
{
    lm::TSchedule schedule;
    lm::NullProgress progress;
    if (!source.Open(path) || !source.Import(schedule, options, progress))
        return;
    if (schedule.ColCount() > options.ColumnLimit() || schedule.RowCount() > lm::TSchedule::kMaxRows)
        std::abort();
    if (options.LastRow > 0 && schedule.RowCount() > options.LastRow)
        std::abort();
    if (lm::FinishImport(schedule, path, options.Markup)
        && schedule.ColCount() > lm::TImportOptions::kMaxImportedColumns)
        std::abort();
    for (int row = 0; row <= schedule.RowCount(); ++row)
        for (int col = 0; col <= schedule.ColCount(); ++col)
            schedule.GetCellText(col, row);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static lm::fuzz::SilentMessages silent;
    lm::SetMessageHandler(&silent);
    const QString path = lm::fuzz::WriteInput("DelimitedTextReaderFuzz.csv", data, size);

    lm::TImportOptions all;
    all.Markup.TaxableMeasure = true;
    lm::TDelimitedTextSource commas(u',');
    Check(commas, path, all);

    lm::TImportOptions some;
    some.Fields = {1, 0};
    some.LastRow = 2;
    lm::TDelimitedTextSource tabs(u'\t');
    Check(tabs, path, some);

    lm::TFixedTextSource fixed;
    Check(fixed, path, lm::TImportOptions());

    QFile::remove(path);
    return 0;
}
