/*
 * Fills the code scope and the interest date of a generation's run options from the dialog's
 * choices.
 */
#include "findings/RunOptions.h"

#include "common/Dates.h"
#include "findings/FindingsMessages.h"
#include "schedule/TaxRateTable.h"

namespace lm {

void SetCodeScope(TRunOptions &options, TCodeScope scope, const QString &codeList, const TTaxRateTable &taxRates)
{
    // Both lists are cleared first, so "all codes" leaves both empty.
    options.IncludeCodes.clear();
    options.ExcludeCodes.clear();
    if (scope == TCodeScope::AllCodes)
        return;
    if (scope == TCodeScope::OnlyCodes) {
        // The list is taken as typed, only upper-cased.
        options.IncludeCodes = codeList.toUpper();
        return;
    }
    const int stateColumn = taxRates.StateOnlyColumn();
    // Without the column, "STATE" goes to IncludeCodes for state only and to ExcludeCodes for
    // locals only.
    if (!stateColumn) {
        (scope == TCodeScope::StateOnly ? options.IncludeCodes : options.ExcludeCodes) = QStringLiteral("STATE");
        return;
    }
    const TSchedule &table = taxRates.Table();
    for (int row = 1; row <= table.RowCount(); ++row) {
        const QString entry = table.GetCellText(taxRates.TaxCodeColumn(), row) + u':';
        const bool state = table.GetChecked(stateColumn, row);
        const bool include = scope == TCodeScope::StateOnly ? state : !state;
        (include ? options.IncludeCodes : options.ExcludeCodes) += entry;
    }
}

bool ReadInterestDate(TRunOptions &options, const QString &text, TFindingsMessages &messages)
{
    const std::optional<double> date = ParseDateText(text);
    // On failure the options keep their earlier date.
    if (!date) {
        messages.ReportError(QStringLiteral("Invalid interest date specfied \"%1\"").arg(text));
        return false;
    }
    options.InterestDate = *date;
    return true;
}

} // namespace lm
