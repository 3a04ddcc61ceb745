/*
 * Checks one committed cell against the tax rate tables. A Tax Code cell must name a known code
 * and, when the schedule has a transaction date column, that code must have a nonzero rate on the
 * row's date. Editing the date cell checks the row's known tax codes against the new date. Codes
 * are trimmed, upper-cased and looked up under the row's rate category.
 */
#include "editor/EntryCheck.h"

#include "common/Dates.h"
#include "findings/TaxComputation.h"
#include "schedule/Schedule.h"
#include "shell/Configuration.h"

#include <QFileInfo>

namespace lm {

namespace {

// The tax type the codes are looked up under while no findings run has set one.
const QString kTaxType = QStringLiteral("ST");

// Dates at or below -kFileDateOffset count as empty.
bool IsBlankDate(double date)
{
    return date <= -kFileDateOffset;
}

// Empty text when there is no code or no date, or when the rate is not 0.
QString ZeroRateMessage(const QString &code, double date, QChar category)
{
    if (code.trimmed().isEmpty() || IsBlankDate(date))
        return QString();
    if (TaxRate(kTaxType, TaxKeyOf(code, category), date) != 0)
        return QString();
    return QStringLiteral("Zero rate in effect for ") + code + QStringLiteral(" on ") + FormatDate(date)
           + QStringLiteral(".");
}

} // namespace

QString CheckEntry(TSchedule &schedule, int col, int row)
{
    // When validation is off, or the file is not ".SCD" in any case, the check returns at once.
    if (!Configuration().IsChecked(QStringLiteral("ValidateData"))
        || QFileInfo(schedule.FileName()).suffix().compare(QLatin1String("SCD"), Qt::CaseInsensitive) != 0)
        return QString();
    const int dateCol = schedule.ColumnBySignificance(csTransactionDate);
    const QChar category = RowRateCategory(schedule, TaxCategoryColumn(schedule), row,
                                           schedule.Properties().DefaultRateCategory.toUpper());
    if (schedule.Significance(col) == csTaxCode) {
        const QString code = schedule.GetCellText(col, row).trimmed().toUpper();
        if (code.isEmpty())
            return QString();
        if (TaxCodeRow(kTaxType, TaxKeyOf(code, category)) == 0)
            return code + QStringLiteral(" is not a valid tax code.");
        // A dateCol of 0 means there is no transaction date column, so a known code passes.
        return dateCol ? ZeroRateMessage(code, schedule.GetDate(dateCol, row), category) : QString();
    }
    // Only an edit of the date column reaches the row check, and a blank date skips it.
    if (col != dateCol || dateCol == 0 || IsBlankDate(schedule.GetDate(dateCol, row)))
        return QString();
    const int codeSlots = schedule.CollectTaxCodeColumns();
    for (int n = 1; n <= codeSlots; ++n) {
        const QString code = schedule.RowTaxCode(n, row).trimmed().toUpper();
        // Unknown codes are skipped here, since the code cell's own check reports them; the first
        // zero-rate message wins.
        if (code.isEmpty() || TaxCodeRow(kTaxType, TaxKeyOf(code, category)) == 0)
            continue;
        const QString message = ZeroRateMessage(code, schedule.GetDate(dateCol, row), category);
        if (!message.isEmpty())
            return message;
    }
    return QString();
}

} // namespace lm
