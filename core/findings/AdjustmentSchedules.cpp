#include "findings/ReportEngine.h"

#include "audit/Audit.h"
#include "common/Dates.h"
#include "findings/FindingsMessages.h"
#include "findings/OpenSchedules.h"
#include "findings/TaxComputation.h"
#include "schedule/SystemTables.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <optional>
#include <utility>

namespace lm {

namespace {

// How often the row loop looks whether the user stopped the run.
constexpr int kRowsBetweenAbortChecks = 4096;

QString ColumnLetter(int col)
{
    return QString(QChar(u'A' + col - 1));
}

struct TSlotMemo
{
    QString Text;
    QChar Category;
    int Result = -1;
};

struct TAdjustmentColumns
{
    int Date = 0;
    int Measure = 0;
    int Credit = 0;
    int AdjPenalty = 0;
    int AdjInterest = 0;
    int AdjTax = 0;
    int Location = 0;
    int Contested = 0;
    int Category = 0; // the last Tax Category column

    explicit TAdjustmentColumns(const TSchedule &schedule)
        : Date(schedule.ColumnBySignificance(csTransactionDate)),
          Measure(schedule.ColumnBySignificance(csTaxMeasure)),
          Credit(schedule.ColumnBySignificance(csTaxCredit)),
          AdjPenalty(schedule.ColumnBySignificance(csAdjPenalty)),
          AdjInterest(schedule.ColumnBySignificance(csAdjInterest)),
          AdjTax(schedule.ColumnBySignificance(csAdjTax)),
          Location(schedule.ColumnBySignificance(csLocationID)),
          Contested(schedule.ColumnBySignificance(csContested))
    {
        for (int col = 1; col <= schedule.ColCount(); ++col)
            if (schedule.Significance(col) == csTaxCategory)
                Category = col;
    }
};

// The amounts of one row, read once however many codes it has.
struct TRowAmounts
{
    long double Measure = 0;
    long double Credit = 0;
    long double AdjPenalty = 0;
    long double AdjInterest = 0;
    long double AdjTax = 0;

    TRowAmounts(const TSchedule &schedule, const TAdjustmentColumns &columns, int row)
        : Measure(columns.Measure ? schedule.GetCellValue(columns.Measure, row) : 0),
          Credit(columns.Credit ? schedule.GetCellValue(columns.Credit, row) : 0),
          AdjPenalty(columns.AdjPenalty ? schedule.GetCellValue(columns.AdjPenalty, row) : 0),
          AdjInterest(columns.AdjInterest ? schedule.GetCellValue(columns.AdjInterest, row) : 0),
          AdjTax(columns.AdjTax ? schedule.GetCellValue(columns.AdjTax, row) : 0)
    {
    }
};

// Schedules are mostly kept in date order already; sorting them again would
// cost more than the whole computation.
bool InDateOrder(const TSchedule &schedule, int dateColumn)
{
    for (int row = 2; row <= schedule.RowCount(); ++row)
        if (schedule.GetDate(dateColumn, row) < schedule.GetDate(dateColumn, row - 1))
            return false;
    return true;
}

} // namespace

TReportEngine::TSlotResult TReportEngine::SlotResultOf(const QString &text, QChar category, const QString &taxType)
{
    TSlotResult result;
    const QString code = text.trimmed().toUpper();
    result.Blank = code.isEmpty();
    const QString padded = code.leftJustified(5, u' ');
    result.InScope = !result.Blank && CodeInScope(padded);
    if (result.InScope) {
        const QString key = padded + category;
        if (TaxCodeRow(taxType, key) == 0)
            result.Warning = QStringLiteral("Invalid Tax Code -> ") + code;
        else if (RateColumnOfKey(key) == 0)
            result.Warning = QStringLiteral("Invalid Tax Category -> ") + category;
        result.Key = m_state.AddKey(key);
    }
    return result;
}

void TReportEngine::ProcessAdjustmentSchedule(const QString &file)
{
    const QString name = QFileInfo(file).completeBaseName();
    Step(QStringLiteral("Processing schedule ") + name);
    TSchedule &schedule = m_schedule;
    if (!LoadScheduleCopy(m_audit.FilePath(file), schedule)) {
        m_messages.ReportError(QStringLiteral("Schedule ") + name + QStringLiteral(" could not be read."));
        return;
    }
    // The row numbers of the warnings: a schedule with room for it gets a "Seq#" column first.
    if (schedule.ColCount() < 24)
        schedule.InsertSequenceColumn(1);
    schedule.SetGroupBy(QString());

    const TAdjustmentColumns columns(schedule);
    if (columns.Date && !InDateOrder(schedule, columns.Date))
        schedule.Sort(ColumnLetter(columns.Date));
    const int slotCount = schedule.CollectTaxCodeColumns();

    const auto scheduleError = [&](const char *text) {
        m_messages.ReportError(QStringLiteral("Schedule ") + name + QString::fromLatin1(text));
    };
    if (!columns.Date)
        scheduleError(" has no transaction date column.");
    if (!columns.Measure && !columns.Credit && !columns.AdjPenalty && !columns.AdjInterest && !columns.AdjTax)
        scheduleError(" has no tax measure or adjustment column.");
    if (columns.Date && schedule.ColumnType(columns.Date) != ctDate)
        scheduleError(" transaction date column is of wrong type.");
    if (columns.Measure && schedule.ColumnType(columns.Measure) != ctNumeric)
        scheduleError(" tax measure column is of wrong type.");
    if (columns.Credit && schedule.ColumnType(columns.Credit) != ctNumeric)
        scheduleError(" tax credit column is of wrong type.");
    bool impliedCodes = false;
    for (int n = 1; n <= 4; ++n)
        impliedCodes = impliedCodes || !schedule.TaxCode(n).trimmed().isEmpty();
    if (slotCount == 4 && !impliedCodes)
        scheduleError(" has no implied tax codes.");

    const bool severalCategories = SystemTables().TaxRates().RateColumnCount() >= 2;
    const QChar defaultCategory = schedule.Properties().DefaultRateCategory.toUpper();
    const bool filterLocation = columns.Location && !m_locationId.isEmpty();
    const bool contestedOnly = m_contestedPass && m_options.ContestedStatus == kContestedReport;
    const bool uncontestedOnly = m_contestedPass && m_options.ContestedStatus == kUncontestedReport;
    const QString taxType = LookupTaxType();

    // Every (text, category) is worked out once per schedule; each slot also
    // remembers its last one, since neighbouring rows mostly repeat their codes.
    std::vector<TSlotResult> results;
    QHash<std::pair<QString, QChar>, int> resultIndex;
    std::vector<TSlotMemo> memos(size_t(slotCount) + 1);
    const auto resultOf = [&](int slot, const QString &text, QChar category) -> const TSlotResult & {
        TSlotMemo &memo = memos[size_t(slot)];
        if (memo.Result >= 0 && memo.Category == category && memo.Text == text)
            return results[size_t(memo.Result)];
        const std::pair<QString, QChar> cacheKey(text, category);
        auto found = resultIndex.constFind(cacheKey);
        if (found == resultIndex.constEnd()) {
            results.push_back(SlotResultOf(text, category, taxType));
            found = resultIndex.insert(cacheKey, int(results.size()) - 1);
        }
        memo = {text, category, found.value()};
        return results[size_t(memo.Result)];
    };
    // A row warning names the schedule as the captions do; the messages window
    // opens it at the row.
    const auto rowWarning = [&](int row, const QString &message) {
        m_messages.ReportWarning(name + QStringLiteral(": ") + schedule.GetCellText(1, row) + QStringLiteral(": ") + message);
    };

    TFindingsState &state = m_state;
    for (int row = 1; row <= schedule.RowCount(); ++row) {
        if (row % kRowsBetweenAbortChecks == 0)
            CheckAbort();
        if (schedule.IsRedlined(row))
            continue;
        if (filterLocation && schedule.GetCellText(columns.Location, row).trimmed().compare(m_locationId, Qt::CaseInsensitive) != 0)
            continue;
        if (contestedOnly && !(columns.Contested && schedule.GetChecked(columns.Contested, row)))
            continue;
        if (uncontestedOnly && columns.Contested && schedule.GetChecked(columns.Contested, row))
            continue;
        const double date = schedule.GetDate(columns.Date, row);
        // Written so that a date cell holding no number is out of period too.
        if (m_periodEnds.empty() || !(date >= m_beginningPeriod && date <= m_endingPeriod && date <= m_lastPeriodEnd)) {
            rowWarning(row, QStringLiteral("Date is out of audit period -> ") + FormatDate(date));
            continue;
        }
        // The first period ending on or after the date.
        const int period = int(std::lower_bound(m_periodEnds.begin(), m_periodEnds.end(), date) - m_periodEnds.begin());

        QChar category = u' ';
        if (severalCategories) {
            category = defaultCategory;
            if (columns.Category) {
                const QString cell = schedule.GetCellText(columns.Category, row).trimmed();
                if (!cell.isEmpty())
                    category = cell.at(0).toUpper();
            }
        }

        bool anyCode = false;
        std::optional<TRowAmounts> amounts;
        for (int n = 1; n <= slotCount; ++n) {
            const QString text = schedule.RowTaxCode(n, row);
            if (text.isEmpty())
                continue;
            const TSlotResult &result = resultOf(n, text, category);
            if (result.Blank)
                continue;
            anyCode = true;
            if (!result.InScope)
                continue;
            if (!result.Warning.isEmpty())
                rowWarning(row, result.Warning);
            if (!amounts)
                amounts.emplace(schedule, columns, row);
            if (columns.Measure) {
                state.KeyMeasure.Add(period, result.Key, amounts->Measure);
                state.ScheduleMeasure.Add(period, result.Key, amounts->Measure);
            }
            if (columns.Credit)
                state.KeyCredit.Add(period, result.Key, amounts->Credit);
            if (columns.AdjPenalty)
                state.KeyAdjPenalty.Add(period, result.Key, amounts->AdjPenalty);
            if (columns.AdjInterest)
                state.KeyAdjInterest.Add(period, result.Key, amounts->AdjInterest);
            if (columns.AdjTax)
                state.KeyAdjTax.Add(period, result.Key, amounts->AdjTax);
        }
        if (!anyCode)
            rowWarning(row, QStringLiteral("Adjustment has no associated tax codes."));
    }
}

} // namespace lm
