/*
 * Makes export rows ready for posting assessments and gathers them into runs for the user to
 * confirm. PrepareAssessmentRows rewrites column 5 from type code to account type in place and
 * fills blank category and location cells. It must therefore run once, before AssessmentRuns,
 * which groups consecutive rows of one location and account type and sums their column 18.
 * AssessmentConfirmationText turns those runs into the message shown before posting.
 */
#include "reports/PostedAssessments.h"

#include "common/Money.h"
#include "schedule/Schedule.h"

#include <cmath>

namespace lm {

namespace {

constexpr int kLocationColumn = 1;
constexpr int kTaxTypeColumn = 5;
constexpr int kCategoryColumn = 6;
constexpr int kTotalColumn = 18;
// The service takes amounts as currency: whole ten-thousandths.
constexpr long double kAmountUnits = 10000;

// The fallback column is used only when no column carries the heading.
int ColumnOr(const TSchedule &table, const char *heading, int fallback)
{
    const int column = table.ColumnByHeading(QLatin1String(heading));
    return column ? column : fallback;
}

// The cell of column `result` in the first row whose column `key` holds `value` (ignoring case).
QString LookUp(const TSchedule &table, int key, const QString &value, int result)
{
    // A key or result column of 0 means the column is missing, so the lookup gives empty.
    if (!key || !result)
        return QString();
    for (int row = 1; row <= table.RowCount(); ++row)
        if (table.GetCellText(key, row).trimmed().compare(value, Qt::CaseInsensitive) == 0)
            return table.GetCellText(result, row).trimmed();
    return QString();
}

} // namespace

void PrepareAssessmentRows(TSchedule &rows, const TSchedule &auditTypes)
{
    const int typeCode = ColumnOr(auditTypes, "Type Code", 1);
    // Without an Account Type column this is 0, so every row's column 5 is emptied.
    const int accountType = auditTypes.ColumnByHeading(QStringLiteral("Account Type"));
    for (int row = 1; row <= rows.RowCount(); ++row) {
        rows.SetCellText(kTaxTypeColumn, row,
                         LookUp(auditTypes, typeCode, rows.GetCellText(kTaxTypeColumn, row).trimmed(), accountType));
        if (rows.GetCellText(kCategoryColumn, row).trimmed().isEmpty())
            rows.SetCellText(kCategoryColumn, row, QStringLiteral("_"));
        if (rows.GetCellText(kLocationColumn, row).trimmed().isEmpty())
            rows.SetCellText(kLocationColumn, row, QStringLiteral("N"));
    }
}

std::vector<TAssessmentRun> AssessmentRuns(const TSchedule &rows, const TSchedule &auditTypes)
{
    const int accountType = auditTypes.ColumnByHeading(QStringLiteral("Account Type"));
    const int taxType = ColumnOr(auditTypes, "Tax Type", 2);
    std::vector<TAssessmentRun> runs;
    for (int row = 1; row <= rows.RowCount(); ++row) {
        const QString location = rows.GetCellText(kLocationColumn, row).trimmed();
        const QString account = rows.GetCellText(kTaxTypeColumn, row).trimmed();
        // A run ends whenever the location or account type changes from the previous row, so a
        // pair that appears again later starts a new run.
        if (runs.empty() || runs.back().LocationId != location || runs.back().AccountType != account)
            runs.push_back({location, account, LookUp(auditTypes, accountType, account, taxType), 0});
        // An export with fewer than 18 columns gives runs whose amount stays 0.
        if (rows.ColCount() >= kTotalColumn)
            runs.back().Amount += (long long)std::llround(rows.GetCellValue(kTotalColumn, row) * kAmountUnits);
    }
    return runs;
}

QString AssessmentConfirmationText(const std::vector<TAssessmentRun> &runs)
{
    const auto amount = [](const TAssessmentRun &run) {
        return QStringLiteral("  Amount: $") + FormatThousands((long double)run.Amount / kAmountUnits, 0, 2);
    };
    QString text = QStringLiteral("The following assessments will be posted to Casewell:\r\n");
    for (size_t i = 0; i < runs.size(); ++i) {
        // Each run's amount is appended just before the next run's line, so every line ends with
        // its own amount.
        if (i > 0)
            text += amount(runs[i - 1]);
        text += QStringLiteral("\r\n  Tax Type: ") + runs[i].TaxType + QStringLiteral("  Location ID: ")
            + runs[i].LocationId;
    }
    // The last run's amount is added after the loop, and no runs leaves only the heading and the
    // question.
    if (!runs.empty())
        text += amount(runs.back());
    return text + QStringLiteral("\r\n\r\nOK to proceed?");
}

} // namespace lm
