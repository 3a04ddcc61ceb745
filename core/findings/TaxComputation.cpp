/*
 * Computes the tax of a tax key for a measure on a date from the system Tax Rates table. The tax
 * is either the measure times the key's category rate or, when that rate is -1, the result of the
 * code's bracket table. A key is the code padded or cut to five characters plus a category letter.
 * The code rows and bracket tables found are cached in one static table, which is cleared whenever
 * the system tables reload. ClearTaxCodeCache clears the rows as well.
 */
#include "findings/TaxComputation.h"

#include "common/Money.h"
#include "schedule/Schedule.h"
#include "schedule/SystemTables.h"
#include "shell/States.h"

#include <QHash>
#include <cmath>
#include <map>
#include <memory>

namespace lm {

namespace {

QString CodeOfKey(const QString &key)
{
    return key.left(5).trimmed().toUpper();
}

struct TTaxTables
{
    // "<tax type>\n<code>" → its last Tax Rates row (0: none).
    QHash<QString, int> CodeRows;
    // code → its bracket table; null when the code has none that can be read.
    std::map<QString, std::unique_ptr<TSchedule>> Brackets;
};

// Both caches describe the loaded system tables, so a reload forgets them.
TTaxTables &Tables()
{
    static TTaxTables tables;
    // The static initialiser registers the reload listener only once, on first use.
    static const bool listening = [] {
        SystemTables().AddLoadListener([] {
            Tables().CodeRows.clear();
            Tables().Brackets.clear();
        });
        return true;
    }();
    (void)listening;
    return tables;
}

const TSchedule *BracketTable(const QString &code)
{
    auto &brackets = Tables().Brackets;
    auto found = brackets.find(code);
    if (found == brackets.end()) {
        auto table = std::make_unique<TSchedule>();
        // A table that cannot be loaded or has fewer than four columns is cached as null, so it is
        // not retried until a reload, and its tax is 0.
        if (!LoadBracketTable(code, *table) || table->ColCount() < 4)
            table.reset();
        found = brackets.emplace(code, std::move(table)).first;
    }
    return found->second.get();
}

// trunc(e / step) × step + step / 2 with e = m + 0.005: the middle of the bracket holding m.
long double BracketMidpoint(long double measure)
{
    // Example: 123.40 gives e 123.405, trunc(2.4681) = 2, so 125. For 7,250, trunc(72.50005) = 72,
    // so 7,250.
    const long double e = measure + 0.005L;
    if (measure >= 7000)
        return std::trunc(e / 100) * 100 + 50;
    return std::trunc(e / 50) * 50 + 25;
}

long double BracketTax(const QString &code, long double measure, double date)
{
    const TSchedule *table = BracketTable(code);
    if (!table)
        return 0;
    const bool midpointRule = StateIndex() == kSouthCarolina && code == u"IIT";
    // Only South Carolina's "IIT" moves a non-zero measure below 100,000 to its bracket midpoint.
    if (midpointRule && measure != 0 && measure < 100000)
        measure = BracketMidpoint(measure);
    // From the last row up, the first row dated on or before `date` whose column 2 does not exceed
    // the measure applies. For example, a row with 1000, 0.05 and 20 gives 20 + 1500 × 0.05 = 95
    // for a measure of 1500. With no such row the tax is 0.
    for (int row = table->RowCount(); row >= 1; --row) {
        if (table->GetDate(1, row) > date || table->GetCellValue(2, row) > measure)
            continue;
        const long double tax = RoundToCents(table->GetCellValue(4, row) + measure * table->GetCellValue(3, row));
        return midpointRule ? RoundHalfEven(tax) : tax;
    }
    return 0;
}

} // namespace

QString TaxKeyOf(const QString &code, QChar category)
{
    // Truncating pads or cuts the code to five characters: "AB" with 'X' gives "AB   X", and
    // "ABCDEFG" gives "ABCDE" plus the category.
    return code.leftJustified(5, u' ', true) + category;
}

int TaxCategoryColumn(const TSchedule &schedule)
{
    int categoryCol = 0;
    // The last column marked as tax category wins; 0 means none.
    for (int col = 1; col <= schedule.ColCount(); ++col)
        if (schedule.Significance(col) == csTaxCategory)
            categoryCol = col;
    return categoryCol;
}

QChar RowRateCategory(const TSchedule &schedule, int categoryCol, int row, QChar fallback)
{
    if (categoryCol == 0)
        return fallback;
    const QString cell = schedule.GetCellText(categoryCol, row).trimmed();
    // A blank cell or a missing column gives the fallback.
    return cell.isEmpty() ? fallback : cell.at(0).toUpper();
}

int TaxCodeRow(const QString &taxType, const QString &key)
{
    const QString code = CodeOfKey(key);
    // The tax type is part of the cache key, and a miss (row 0) is cached too.
    const QString cacheKey = taxType.trimmed().toUpper() + u'\n' + code;
    auto &rows = Tables().CodeRows;
    const auto found = rows.constFind(cacheKey);
    if (found != rows.constEnd())
        return found.value();
    const int row = code.isEmpty() ? 0 : SystemTables().TaxRates().LastRowOfCode(taxType, code);
    rows.insert(cacheKey, row);
    return row;
}

int RateColumnOfKey(const QString &key)
{
    const TTaxRateTable &rates = SystemTables().TaxRates();
    // A key of six or more characters uses its letter. A shorter key uses the last column whose
    // letter is not '.'.
    if (key.size() >= 6)
        return rates.RateColumnOf(key.at(5));
    const QString letters = rates.CategoryLetters();
    for (qsizetype col = letters.size(); col >= 1; --col)
        if (letters.at(col - 1) != u'.')
            return int(col);
    return 0;
}

void ClearTaxCodeCache()
{
    Tables().CodeRows.clear();
}

long double TaxRate(const QString &taxType, const QString &key, double date)
{
    int row = TaxCodeRow(taxType, key);
    const int rateColumn = row ? RateColumnOfKey(key) : 0;
    if (rateColumn == 0)
        return 0;
    const TTaxRateTable &rates = SystemTables().TaxRates();
    const TSchedule &table = rates.Table();
    const int dateColumn = rates.EffectiveDateColumn();
    // The walk goes up to the latest row in effect on the date. It may cross into another code or
    // type, so the row is checked again. A row still dated after `date` gives rate 0.
    while (row > 1 && table.GetDate(dateColumn, row) > date)
        --row;
    const bool sameCode = table.GetCellText(rates.TaxCodeColumn(), row).trimmed().compare(CodeOfKey(key), Qt::CaseInsensitive) == 0;
    const bool sameType = !rates.TaxTypeColumn()
        || table.GetCellText(rates.TaxTypeColumn(), row).trimmed().compare(taxType.trimmed(), Qt::CaseInsensitive) == 0;
    if (!sameCode || !sameType || table.GetDate(dateColumn, row) > date)
        return 0;
    return table.GetCellValue(rateColumn, row);
}

long double ComputeTax(const QString &taxType, const QString &key, long double measure, double date)
{
    const long double rate = TaxRate(taxType, key, date);
    // A rate of -1 means the code uses a bracket table. Any other rate, 0 included, is multiplied
    // and rounded to cents.
    if (rate != -1)
        return RoundToCents(measure * rate);
    return BracketTax(CodeOfKey(key), measure, date);
}

bool HasBracketTable(const QString &key)
{
    return BracketTable(CodeOfKey(key)) != nullptr;
}

} // namespace lm
