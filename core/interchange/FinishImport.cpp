/*
 * Post-processes a freshly filled schedule. It drops blank rows and gives up on an empty result.
 * Otherwise it locks the imported columns, marks the first date column as the transaction date,
 * appends the markup columns that were asked for, and sets the title.
 */
#include "interchange/FinishImport.h"

#include "common/FileUtils.h"
#include "common/Messages.h"
#include "interchange/ImportSource.h"
#include "schedule/Schedule.h"

namespace lm {

bool FinishImport(TSchedule &schedule, const QString &fileName, const TImportMarkup &markup)
{
    schedule.DeleteBlankRows();
    if (schedule.RowCount() == 0) {
        ShowWarning(QStringLiteral("No data was imported."));
        return false;
    }
    // This runs before any markup column is inserted, so those columns are not among the ones made
    // read-only here.
    for (int col = 1; col <= schedule.ColCount(); ++col)
        schedule.SetColumnReadOnly(col, true);
    for (int col = 1; col <= schedule.ColCount(); ++col) {
        if (schedule.ColumnType(col) == ctDate) {
            schedule.SetSignificance(col, csTransactionDate);
            break;
        }
    }
    if (markup.SequenceColumn)
        schedule.InsertSequenceColumn(1);
    if (markup.TaxableCheckbox)
        schedule.InsertColumnOfType(schedule.ColCount() + 1, ctCheckBox, QStringLiteral("IsTax"), 1);
    if (markup.TaxablePercentage)
        schedule.InsertColumnOfType(schedule.ColCount() + 1, ctNumeric, QStringLiteral("%Taxable"), 6);
    if (markup.TaxableMeasure) {
        schedule.InsertColumnOfType(schedule.ColCount() + 1, ctNumeric, QStringLiteral("Taxable Amount"), 15);
        // Just after the append, the new column is the last one, so ColCount() names it.
        schedule.SetSignificance(schedule.ColCount(), csTaxMeasure);
    }
    // The title is cut to kMaxTitle characters, so a long file name loses its end.
    schedule.SetTitle((QStringLiteral("Imported Data From ") + BareFileName(fileName)).left(TSchedule::kMaxTitle));
    return true;
}

} // namespace lm
