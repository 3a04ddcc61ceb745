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
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace lm {

namespace {

// How often the row loop looks whether the user stopped the run.
constexpr int kRowsBetweenAbortChecks = 4096;
// How far ahead the pass in date order fetches a row's data.
constexpr size_t kRowsAhead = 16;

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
          Contested(schedule.ColumnBySignificance(csContested)),
          Category(TaxCategoryColumn(schedule))
    {
    }
};

// The amounts of the rows by the matrix they go to, read while the rows are
// read in file order, so that the pass in date order finds them close together.
class TRowAmounts
{
public:
    enum TKind { Measure, Credit, AdjPenalty, AdjInterest, AdjTax, KindCount };

    TRowAmounts(const TAdjustmentColumns &columns, int rowCount)
        : m_columns{columns.Measure, columns.Credit, columns.AdjPenalty, columns.AdjInterest, columns.AdjTax}
    {
        for (int kind = 0; kind < KindCount; ++kind)
            if (m_columns[size_t(kind)])
                m_values[size_t(kind)].resize(size_t(rowCount) + 1);
    }
    void Read(const TSchedule &schedule, int row)
    {
        for (int kind = 0; kind < KindCount; ++kind)
            if (m_columns[size_t(kind)])
                m_values[size_t(kind)][size_t(row)] = schedule.GetCellValue(m_columns[size_t(kind)], row);
    }
    void Prefetch(int row) const
    {
        for (const auto &values : m_values)
            if (!values.empty())
                __builtin_prefetch(values.data() + row);
    }
    bool Has(TKind kind) const { return m_columns[size_t(kind)] != 0; }
    long double Value(TKind kind, int row) const { return m_values[size_t(kind)][size_t(row)]; }

private:
    std::array<int, KindCount> m_columns;
    std::array<std::vector<long double>, KindCount> m_values;
};

// Codes of up to five bytes are looked up as one number: the bytes, their
// count and the rate category.
constexpr qsizetype kPackedCodeBytes = 5;

uint64_t PackedCode(QByteArrayView bytes, QChar category)
{
    uint64_t packed = 0;
    for (const char c : bytes)
        packed = (packed << 8) | uint8_t(c);
    return packed | uint64_t(bytes.size()) << 40 | uint64_t(category.unicode()) << 48;
}

struct TDatedRow
{
    double Date;
    int Row;
    int Period; // -1 out of the audit period
    QChar Category;
};

// Puts rows that come in file order into date order, keeping file order for
// one date. Whole-day dates, the usual case, are counted into place in two
// passes; others are sorted.
void SortByDate(std::vector<TDatedRow> &rows)
{
    if (rows.empty())
        return;
    double lowest = rows.front().Date;
    double highest = lowest;
    bool wholeDays = true;
    for (const TDatedRow &row : rows) {
        lowest = std::min(lowest, row.Date);
        highest = std::max(highest, row.Date);
        wholeDays = wholeDays && row.Date == std::floor(row.Date);
    }
    constexpr double kMostDaysCounted = 1 << 21;
    if (!wholeDays || highest - lowest >= kMostDaysCounted) {
        std::sort(rows.begin(), rows.end(), [](const TDatedRow &a, const TDatedRow &b) {
            return a.Date < b.Date || (a.Date == b.Date && a.Row < b.Row);
        });
        return;
    }
    std::vector<int> starts(size_t(highest - lowest) + 2, 0);
    for (const TDatedRow &row : rows)
        ++starts[size_t(row.Date - lowest) + 1];
    for (size_t day = 1; day < starts.size(); ++day)
        starts[day] += starts[day - 1];
    std::vector<TDatedRow> sorted(rows.size());
    for (const TDatedRow &row : rows)
        sorted[size_t(starts[size_t(row.Date - lowest)]++)] = row;
    rows.swap(sorted);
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
        result.Key = key;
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
    // A schedule with room for it is read as if a "Seq#" column numbered its
    // rows: the warnings then name a row by its number in the file.
    const bool numberedRows = schedule.ColCount() < 24;

    const TAdjustmentColumns columns(schedule);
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
    // Without dates no row can be put in a period.
    if (!columns.Date)
        return;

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
    const auto resultOf = [&](int slot, const QString &text, QChar category) -> int {
        TSlotMemo &memo = memos[size_t(slot)];
        if (memo.Result >= 0 && memo.Category == category && memo.Text == text)
            return memo.Result;
        const std::pair<QString, QChar> cacheKey(text, category);
        auto found = resultIndex.constFind(cacheKey);
        if (found == resultIndex.constEnd()) {
            results.push_back(SlotResultOf(text, category, taxType));
            found = resultIndex.insert(cacheKey, int(results.size()) - 1);
        }
        memo = {text, category, found.value()};
        return memo.Result;
    };
    std::unordered_map<uint64_t, int> packedResults;
    const auto rowWarning = [&](int row, const QString &message) {
        const QString label = numberedRows ? QString::number(row) : schedule.GetCellText(1, row);
        m_messages.ReportWarning(file + QStringLiteral(": ") + label + QStringLiteral(": ") + message);
    };

    // Rows are read in file order, which is fast: their dates, amounts and
    // what their codes come to. Then they are taken in date order, and in file
    // order for one date, as a stable sort of the schedule would give them;
    // the schedule itself is not moved.
    std::vector<TDatedRow> rows;
    rows.reserve(size_t(schedule.RowCount()));
    TRowAmounts amounts(columns, schedule.RowCount());
    std::vector<int> slotResults(size_t(schedule.RowCount() + 1) * size_t(slotCount + 1), -1);
    bool inOrder = true;
    for (int row = 1; row <= schedule.RowCount(); ++row) {
        if (schedule.IsRedlined(row))
            continue;
        if (filterLocation && schedule.GetCellText(columns.Location, row).trimmed().compare(m_locationId, Qt::CaseInsensitive) != 0)
            continue;
        if (contestedOnly && !(columns.Contested && schedule.GetChecked(columns.Contested, row)))
            continue;
        if (uncontestedOnly && columns.Contested && schedule.GetChecked(columns.Contested, row))
            continue;
        double date = schedule.GetDate(columns.Date, row);
        if (std::isnan(date)) // a damaged cell: no date, which sorts first like a blank one
            date = -kFileDateOffset;
        inOrder = inOrder && (rows.empty() || !(date < rows.back().Date));
        // Written so that a date cell holding no number is out of period too.
        if (m_periodEnds.empty() || !(date >= m_beginningPeriod && date <= m_endingPeriod && date <= m_lastPeriodEnd)) {
            rows.push_back({date, row, -1, QChar()});
            continue;
        }
        // The first period ending on or after the date.
        const int period = int(std::lower_bound(m_periodEnds.begin(), m_periodEnds.end(), date) - m_periodEnds.begin());
        QChar category = u' ';
        if (severalCategories)
            category = RowRateCategory(schedule, columns.Category, row, defaultCategory);
        rows.push_back({date, row, period, category});
        amounts.Read(schedule, row);
        for (int n = 1; n <= slotCount; ++n) {
            int index = -1;
            // A short code of a Tax Code column is found by its bytes, without making a text of it.
            const int codeColumn = schedule.TaxCodeColumnOfSlot(n);
            const QByteArrayView bytes = codeColumn ? schedule.TextCellBytes(codeColumn, row) : QByteArrayView();
            if (!bytes.isEmpty() && bytes.size() <= kPackedCodeBytes) {
                const uint64_t packed = PackedCode(bytes, category);
                auto found = packedResults.find(packed);
                if (found == packedResults.end())
                    found = packedResults.emplace(packed, resultOf(n, schedule.RowTaxCode(n, row), category)).first;
                index = found->second;
            } else {
                const QString text = schedule.RowTaxCode(n, row);
                if (!text.isEmpty())
                    index = resultOf(n, text, category);
            }
            slotResults[size_t(row) * size_t(slotCount + 1) + size_t(n)] = index;
        }
    }
    if (!inOrder)
        SortByDate(rows);

    TFindingsState &state = m_state;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i % kRowsBetweenAbortChecks == 0)
            CheckAbort();
        const TDatedRow &dated = rows[i];
        const int row = dated.Row;
        // In date order the rows' results lie far apart: fetch those of a later row early.
        if (i + kRowsAhead < rows.size()) {
            const size_t later = size_t(rows[i + kRowsAhead].Row);
            __builtin_prefetch(slotResults.data() + later * size_t(slotCount + 1));
            amounts.Prefetch(int(later));
        }
        if (dated.Period < 0) {
            rowWarning(row, QStringLiteral("Date is out of audit period -> ") + FormatDate(dated.Date));
            continue;
        }
        const int period = dated.Period;
        bool anyCode = false;
        for (int n = 1; n <= slotCount; ++n) {
            const int index = slotResults[size_t(row) * size_t(slotCount + 1) + size_t(n)];
            if (index < 0)
                continue;
            TSlotResult &result = results[size_t(index)];
            if (result.Blank)
                continue;
            anyCode = true;
            if (!result.InScope)
                continue;
            if (!result.Warning.isEmpty())
                rowWarning(row, result.Warning);
            // Keys enter the key list as they are first met in date order.
            if (result.KeyIndex < 0)
                result.KeyIndex = state.AddKey(result.Key);
            const int key = result.KeyIndex;
            if (amounts.Has(TRowAmounts::Measure)) {
                const long double measure = amounts.Value(TRowAmounts::Measure, row);
                state.KeyMeasure.Add(period, key, measure);
                state.ScheduleMeasure.Add(period, key, measure);
            }
            if (amounts.Has(TRowAmounts::Credit))
                state.KeyCredit.Add(period, key, amounts.Value(TRowAmounts::Credit, row));
            if (amounts.Has(TRowAmounts::AdjPenalty))
                state.KeyAdjPenalty.Add(period, key, amounts.Value(TRowAmounts::AdjPenalty, row));
            if (amounts.Has(TRowAmounts::AdjInterest))
                state.KeyAdjInterest.Add(period, key, amounts.Value(TRowAmounts::AdjInterest, row));
            if (amounts.Has(TRowAmounts::AdjTax))
                state.KeyAdjTax.Add(period, key, amounts.Value(TRowAmounts::AdjTax, row));
        }
        if (!anyCode)
            rowWarning(row, QStringLiteral("Adjustment has no associated tax codes."));
    }
}

} // namespace lm
