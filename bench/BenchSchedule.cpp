/*
 * Turns column descriptors into schedule columns and fills rows with pseudo-random cell values
 * from a fixed seed, so every run builds the same schedule. Row marks (notes, highlights and
 * redlines) follow fixed row strides.
 */
#include "BenchSchedule.h"

#include "common/Dates.h"

#include <random>

namespace lm::bench {

void FillBenchSchedule(TSchedule &schedule, const std::vector<TBenchColumn> &columns, int rows)
{
    for (const TBenchColumn &column : columns) {
        TColumnDef def;
        def.DataType = column.Type;
        def.Heading = QLatin1String(column.Heading);
        def.Width = uint16_t(column.Width);
        // Numeric columns get two decimals, commas and a total; checkbox columns are totalled too.
        def.Decimals = column.Type == ctNumeric ? 2 : 0;
        def.DateFormat = column.Type == ctDate ? QStringLiteral("mm/dd/yyyy") : QString();
        def.UseCommas = column.Type == ctNumeric;
        def.ShowTotal = column.Type == ctNumeric || column.Type == ctCheckBox;
        schedule.AddColumn(def);
    }

    std::mt19937 random(20240101);
    const double firstDay = EncodeDate(2019, 1, 1);
    for (int n = 0; n < rows; ++n) {
        int row = 0;
        schedule.AppendRow(row);
        // Cells are addressed from column 1 and descriptors from index 0, so the schedule must
        // start with no columns for ColCount to equal columns.size().
        for (int col = 1; col <= schedule.ColCount(); ++col) {
            const TBenchColumn &column = columns[size_t(col - 1)];
            switch (column.Type) {
            case ctText:
                schedule.SetCellText(col, row, QStringLiteral("%1 %2").arg(QLatin1String(column.Heading)).arg(random() % 5000));
                break;
            case ctDate:
                // The offset of 0 to 1825 days spreads the dates over five years from 1 Jan 2019.
                schedule.SetDate(col, row, firstDay + random() % 1826);
                break;
            case ctNumeric:
                // This gives 0 to 999,999.99; for example, a draw of 12345678 becomes 123456.78.
                schedule.SetCellValue(col, row, (long double)(random() % 100000000) / 100);
                break;
            default:
                // Every type not handled above is treated as a checkbox, and about one row in five
                // is checked.
                schedule.SetChecked(col, row, random() % 5 == 0);
                break;
            }
        }
        if (n % 37 == 0)
            schedule.SetNote(row, QStringLiteral("Reviewed with the taxpayer\r\nInvoice copy on file"));
        if (n % 53 == 0)
            schedule.SetHighlight(row, 1 + n % 4);
        if (n % 101 == 0)
            schedule.ToggleRedline(row);
    }
}

} // namespace lm::bench
