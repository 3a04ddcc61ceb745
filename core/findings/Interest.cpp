/*
 * Computes interest on each group's net tax due per period. CalculateInterest empties the detail
 * schedule, picks each group's rates through UseRatesOfGroup (the Tax Rates column or "Interest
 * Rates.tab"), then calls ComputeInterest for every period that has a due date. ComputeInterest
 * walks from the start day to the interest date in segments cut where the rate row changes, and
 * also cut for South Carolina quarters and leap/common year changes. Each segment earns simple,
 * daily compounded or monthly interest and adds a detail row. Text lines gather in memory between
 * OpenInterestDetailText and the close that ComputeInterest itself makes, so one opening receives
 * one computation. SetSettings must come before any computation.
 */
#include "findings/Interest.h"

#include "common/Dates.h"
#include "common/FileUtils.h"
#include "common/Money.h"
#include "common/Win1252.h"
#include "findings/FindingsState.h"
#include "schedule/SystemTables.h"
#include "shell/Configuration.h"
#include "shell/States.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace lm {

namespace {

// Below this an amount is a refund.
constexpr long double kRefundLimit = -0.009L;
// An interest detail text to append to is our own file; one larger than this is not.
constexpr qint64 kMaxDetailText = 64 * 1024 * 1024;

const QString kColumnsLine = QStringLiteral(
    "From        Through    APR       Factor      Days     Interest/Period    Accumulated Total");

// A date that DecodeDate rejects gives year 0, which ends ComputeInterest's segment loop.
int YearOf(double date)
{
    int year = 0, month = 0, day = 0;
    return DecodeDate(date, year, month, day) ? year : 0;
}

// The group a rate column is for: the last line of its heading without "*".
QString GroupOfRateColumn(const TSchedule &rates, int col)
{
    return rates.HeadingLine(col, 1).remove(u'*').trimmed().toUpper();
}

} // namespace

// One span of constant rate, written both as a detail schedule row and as a text line.
struct TInterestCalculation::TSegment
{
    double From = 0;
    double Through = 0;
    long double Apr = 0;
    long double Factor = 0;
    long double Count = 0; // days, or months for the monthly method
    long double Interest = 0;
};

// Pre1985Rate stays 0 when the name is blank or not found in Audit Types column 2. When several
// rows match, FindLastEqual takes the last.
TInterestSettings TInterestSettings::Current(const QString &taxTypeName)
{
    TInterestSettings settings;
    settings.StateIndex = lm::StateIndex();
    settings.MonthlyMethod = Configuration().IsChecked(QStringLiteral("MonthlyInterest"));
    settings.RefundInterest = Configuration().IsChecked(QStringLiteral("RefundInterest"));
    const TSchedule &auditTypes = SystemTables().AuditTypes();
    int row = 0;
    if (!taxTypeName.trimmed().isEmpty() && auditTypes.FindLastEqual(2, taxTypeName, row))
        settings.Pre1985Rate = auditTypes.GetCellValue(5, row);
    return settings;
}

TInterestCalculation::TInterestCalculation() = default;
TInterestCalculation::~TInterestCalculation() = default;

// m_ratesOfFile records whether m_rates holds the file, so UseRatesOfGroup reloads it only after
// replacing it.
bool TInterestCalculation::LoadRateTable()
{
    m_ratesOfFile = LoadWorkTable(QStringLiteral("Interest Rates.tab"), m_rates, QStringLiteral("A"));
    return m_ratesOfFile;
}

void TInterestCalculation::UseRatesOfGroup(const QString &taxType, const QString &group)
{
    const TTaxRateTable &taxRates = SystemTables().TaxRates();
    const TSchedule &table = taxRates.Table();
    const int rateCol = table.ColumnByHeading(QStringLiteral("Interest Rate"));
    // Any of these falls back to the file's rates: no "Interest Rate" column, no rows for the
    // code, or a blank rate on its last row.
    const int lastRow = rateCol > 0 ? taxRates.LastRowOfCode(taxType, group) : 0;
    if (lastRow == 0 || table.GetCellText(rateCol, lastRow).trimmed().isEmpty()) {
        // The file does not change during a computation: its rates need reading once.
        if (!m_ratesOfFile)
            LoadRateTable();
        return;
    }

    // Column 1 keeps the effective dates' definition of "Interest Rates.tab".
    if (m_rates.ColCount() == 0)
        LoadRateTable();
    // When the file could not be read, a single date column is made so the copied rows still have
    // an effective date.
    if (m_rates.ColCount() == 0)
        m_rates.InsertColumnOfType(1, ctDate, QStringLiteral("Effective"), 10);
    // From here m_rates no longer mirrors the file, so a later group without its own rates reloads
    // it.
    m_ratesOfFile = false;
    m_rates.Clear();
    // Only the date column is kept, so the rate becomes column 2 and any refund rate column 3;
    // RateColumnFor reads the South Carolina refund from column 3.
    while (m_rates.ColCount() > 1)
        m_rates.DeleteColumn(m_rates.ColCount());
    m_rates.AddColumn(table.ColumnDef(rateCol));
    const int refundCol = table.ColumnByHeading(QStringLiteral("Refund Interest"));
    if (refundCol > 0)
        m_rates.AddColumn(table.ColumnDef(refundCol));
    // The Tax Rates' interest rates are charged by the month.
    m_rates.SetColumnHeading(2, QStringLiteral("*"));

    const int codeCol = taxRates.TaxCodeColumn();
    const int typeCol = taxRates.TaxTypeColumn();
    const int dateCol = taxRates.EffectiveDateColumn();
    const QString code = table.GetCellText(codeCol, lastRow).trimmed();
    const QString type = typeCol > 0 ? table.GetCellText(typeCol, lastRow).trimmed() : QString();
    // Walks up from lastRow while code and type still match, taking the contiguous run of rows
    // that ends there. Each row goes in at row 1, which reverses their order, and the sort puts
    // them back in date order.
    for (int row = lastRow; row >= 1; --row) {
        if (table.GetCellText(codeCol, row).trimmed().compare(code, Qt::CaseInsensitive) != 0)
            break;
        if (typeCol > 0 && table.GetCellText(typeCol, row).trimmed().compare(type, Qt::CaseInsensitive) != 0)
            break;
        // A failed insert ends the copy with the rows taken so far.
        if (!m_rates.InsertRow(1))
            break;
        m_rates.SetDate(1, 1, table.GetDate(dateCol, row));
        m_rates.SetCellValue(2, 1, table.GetCellValue(rateCol, row));
        if (refundCol > 0)
            m_rates.SetCellValue(3, 1, table.GetCellValue(refundCol, row));
    }
    m_rates.Sort(QStringLiteral("A"));
}

double TInterestCalculation::EffectiveDate(int row) const
{
    // The fraction is dropped so a rate takes effect from the start of its day.
    return std::floor(m_rates.GetDate(1, row));
}

int TInterestCalculation::RowOn(double date) const
{
    // The table is sorted on its dates: the first row after the date, less one.
    int low = 1, high = m_rates.RowCount() + 1;
    // With effective dates Jan 1 and Jul 1 and a date of Mar 15: low 1, high 3; middle 2 is later,
    // so high becomes 2; middle 1 is not, so low becomes 2; the result is row 1. A date before Jan
    // 1, or an empty table, gives 0.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (EffectiveDate(middle) <= date)
            low = middle + 1;
        else
            high = middle;
    }
    return low - 1;
}

int TInterestCalculation::RateColumnFor(const QString &group, long double amount) const
{
    int col = 0;
    // Chosen in this order: a South Carolina refund takes column 3 whatever its heading; any other
    // refund takes the "Refund Interest" heading; then the group's own column; last, column 2 as
    // the general rate.
    if (m_settings.StateIndex == kSouthCarolina && amount < kRefundLimit && m_rates.ColCount() > 2)
        col = 3;
    else if (amount < kRefundLimit)
        col = m_rates.ColumnByHeading(QStringLiteral("Refund Interest"));
    if (col == 0) {
        // The group's first five characters, trimmed and upper-cased, are compared with each
        // column's heading from column 3 on. An empty code skips the search.
        const QString code = group.left(5).trimmed().toUpper();
        for (int c = 3; c <= m_rates.ColCount() && !code.isEmpty(); ++c) {
            if (GroupOfRateColumn(m_rates, c) == code) {
                col = c;
                break;
            }
        }
    }
    // The result is 0 only when the table has fewer than two columns and nothing above matched.
    if (col == 0 && m_rates.ColCount() >= 2)
        col = 2;
    return col;
}

long double TInterestCalculation::InterestRateOn(const QString &group, long double amount, double date) const
{
    const int col = RateColumnFor(group, amount);
    const int row = RowOn(date);
    // A date before every effective date, or no rate column, gives a rate of 0.
    return col > 0 && row > 0 ? m_rates.GetCellValue(col, row) : 0;
}

bool TInterestCalculation::LoadDetailSchedule()
{
    // The file supplies the columns and its rows are dropped. When loading leaves no columns,
    // AddDetailRow writes nothing.
    const bool loaded = LoadWorkTable(QStringLiteral("Interest Details.atf"), m_detail, QString());
    m_detail.Clear();
    return loaded;
}

bool TInterestCalculation::OpenInterestDetailText(const QString &path, bool rewrite)
{
    m_textOpen = false;
    m_textBytes.clear();
    m_textPath = FindFileCaseless(path);
    // When appending, the existing bytes are kept in memory and written back with the new lines at
    // close; nothing reaches the disk before then.
    if (!rewrite) {
        QFile file(m_textPath);
        if (file.exists()) {
            // An existing file that cannot be opened, or that exceeds the limit, refuses the open
            // and leaves m_textOpen false, so WriteText writes nothing.
            if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxDetailText)
                return false;
            m_textBytes = file.read(kMaxDetailText);
        }
    }
    m_textOpen = true;
    return true;
}

bool TInterestCalculation::CloseInterestDetailText()
{
    if (!m_textOpen)
        return true;
    // The flag is cleared before writing, so a later close after a failed write returns true
    // without writing again.
    m_textOpen = false;
    // The failure is kept for DetailTextWriteFailed because ComputeInterest ignores this return
    // value.
    m_textWriteFailed = !WriteFileSafely(m_textPath, m_textBytes);
    m_textBytes.clear();
    return !m_textWriteFailed;
}

void TInterestCalculation::WriteText(const QString &line)
{
    if (!m_textOpen)
        return;
    // Lines are stored as Windows-1252 bytes with CRLF endings.
    m_textBytes += ToWin1252(line);
    m_textBytes += "\r\n";
}

double TInterestCalculation::SegmentEnd(double start, double interestDate, int row, bool daily) const
{
    double end = interestDate;
    // South Carolina segments also break at the end of the start's quarter.
    if (m_settings.StateIndex == kSouthCarolina)
        end = std::min(end, EndOfQuarter(start));
    // A later rate row ends the segment the day before it takes effect; the last row runs to the
    // interest date.
    if (row < m_rates.RowCount())
        end = std::min(end, EffectiveDate(row + 1) - 1);
    // A daily rate is the annual rate over the days of the start's year: a
    // segment ending in a year of the other kind, leap or common, ends with
    // the start's year. Only the two end years are compared.
    const int startYear = YearOf(start);
    // For example, a daily segment that starts in a common year and would end in the following
    // leap year is cut at Dec 31 of the start's year, and the next segment starts Jan 1.
    if (daily && IsLeapYear(startYear) != IsLeapYear(YearOf(end)))
        end = EncodeDate(startYear, 12, 31);
    return end;
}

void TInterestCalculation::AddDetailRow(const QString &group, double dueDate, long double tax, bool firstRow,
                                        const TSegment &segment, bool interestCounts)
{
    // A full schedule takes no more rows, without a warning for each segment.
    int row = 0;
    // A detail schedule without columns, or a failed append, also drops the row.
    if (m_detail.ColCount() == 0 || m_detail.RowCount() >= TSchedule::kMaxRows || !m_detail.AppendRow(row))
        return;
    m_detail.SetCellText(1, row, group);
    m_detail.SetDate(2, row, dueDate);
    // Only the first row of a due date shows the tax, so the amount is not repeated across its
    // segments.
    if (firstRow)
        m_detail.SetCellValue(3, row, tax);
    m_detail.SetDate(4, row, segment.From);
    m_detail.SetDate(5, row, segment.Through);
    m_detail.SetCellValue(6, row, segment.Apr);
    m_detail.SetCellValue(7, row, segment.Factor);
    m_detail.SetCellValue(8, row, segment.Count);
    // Interest that does not count is written as 0, while the segment's rate, factor and count
    // still show.
    m_detail.SetCellValue(9, row, interestCounts ? segment.Interest : 0);
}

long double TInterestCalculation::ComputeInterest(bool writeDetail, const QString &group, bool compound,
                                                  long double tax, double interestDate, double dueDate)
{
    const long double T = tax;
    const int state = m_settings.StateIndex;
    // Interest on an overstated period is paid only where the option says so.
    const bool interestCounts = T > 0 || m_settings.RefundInterest;
    WriteText(QStringLiteral("DUE DATE: ") + FormatDate(dueDate) + QStringLiteral("   TAX AMOUNT: ") +
              FormatCreditAmount(T) + QStringLiteral("   INTEREST DATE: ") + FormatDate(interestDate));
    WriteText(kColumnsLine);

    // Interest counts from the day after the due date through the interest date. Alabama counts
    // from the due date itself and stops the day before the interest date.
    double start = std::floor(dueDate) + 1;
    double last = std::floor(interestDate);
    if (state == kAlabama) {
        start = std::floor(dueDate);
        last -= 1;
    }
    // The column is chosen once from the whole tax, so a refund uses the refund column in every
    // segment.
    const int col = RateColumnFor(group, T);
    // A "*" heading, which UseRatesOfGroup sets on Tax Rates columns, forces the monthly method
    // even with the option off.
    const bool monthly = m_settings.MonthlyMethod || m_rates.HeadingLine(col, 1).contains(u'*');
    if (writeDetail && m_detail.ColCount() >= 8)
        m_detail.SetColumnHeading(8, monthly ? QStringLiteral("Mths") : QStringLiteral("Days"));
    bool firstRow = true;

    long double before1985 = 0;
    if (state == kSouthCarolina) {
        // The days before the 1985 cutoff earn days × annual / 365 × tax, always on a 365-day
        // year, rounded to cents and kept apart from the accumulated total.
        const double days = std::trunc(EncodeDate(1985, 9, 1) - start);
        if (days > 0) {
            const long double annual = m_settings.Pre1985Rate;
            const long double daily = annual / 365;
            before1985 = RoundToCents(days * daily * T);
            const TSegment segment{start, start + days, annual, days * daily, days, before1985};
            if (writeDetail) {
                AddDetailRow(group, dueDate, T, firstRow, segment, interestCounts);
                firstRow = false;
            }
            WriteText(FormatDate(segment.From) + QStringLiteral("  ->  ") + FormatDate(segment.Through) +
                      FormatFixed(segment.Apr, 6, 2) + u' ' + FormatFixed(segment.Factor, 15, 10) + u' ' +
                      FormatFixed(segment.Count, 6, 0) + FormatFixed(segment.Interest, 20, 2) + QStringLiteral(" *"));
            // The segment loop then starts on the cutoff day itself.
            start += days;
        }
    }

    long double accumulated = 0;
    // The loop ends once the range is used up or the start date cannot be decoded.
    while (last >= start && YearOf(start) > 0) {
        const int row = RowOn(start);
        const double end = SegmentEnd(start, last, row, !monthly);
        // A segment ending before its start ends the loop instead of stepping backwards.
        if (!(end >= start))
            break;
        const long double days = std::trunc(end - start + 1);
        // Whole days: after `end` is on or after the next day.
        const long double months = MonthsToReach(start, end + 1);
        const long double apr = col > 0 && row > 0 ? m_rates.GetCellValue(col, row) : 0;
        // The divisor is 366 in a leap start year, which is why SegmentEnd keeps each daily
        // segment within one kind of year.
        long double daily = apr / (IsLeapYear(YearOf(start)) ? 366 : 365);
        if (state == kSouthCarolina)
            daily = RoundHalfEven(daily * 1e9L) / 1e9L;

        TSegment segment{start, end, apr, 0, monthly ? months : days, 0};
        // Monthly and simple interest are not rounded per segment. Compounded interest applies (1
        // + daily)^days − 1 to the tax plus the interest so far and rounds each segment. For
        // example, daily 0.0001 over 10 days gives a factor of about 0.0010005, which on 1000 is
        // 1.00.
        if (monthly) {
            segment.Factor = months * apr / 12;
            segment.Interest = months * apr / 12 * T;
        } else if (compound) {
            segment.Factor = std::pow(1 + daily, days) - 1;
            segment.Interest = RoundToCents(segment.Factor * (T + accumulated));
        } else {
            segment.Factor = days * daily;
            segment.Interest = days * daily * T;
        }
        // The running total also feeds the next compounded segment, so compounding carries across
        // rate changes.
        accumulated += segment.Interest;

        if (writeDetail) {
            AddDetailRow(group, dueDate, T, firstRow, segment, interestCounts);
            firstRow = false;
        }
        WriteText(FormatDate(start) + QStringLiteral(" -> ") + FormatDate(end) + FormatFixed(apr, 6, 2) + u' ' +
                  FormatFixed(segment.Factor, 15, 10) + u' ' + FormatFixed(days, 6, 0) +
                  FormatFixed(segment.Interest, 20, 2) + u' ' + FormatFixed(accumulated, 20, 2));
        if (end >= last)
            break;
        start = end + 1;
    }

    // The footer and the close happen inside this call, so an opened text file takes only this
    // computation's lines.
    if (m_textOpen) {
        WriteText(QString(56, u' ') + QStringLiteral("Interest For Period = ") +
                  FormatCreditAmount(accumulated).rightJustified(12));
        if (before1985 != 0) {
            WriteText(QString(49, u' ') + QStringLiteral("Interest Before 9/1/1985 = ") +
                      FormatCreditAmount(before1985).rightJustified(12));
            WriteText(QString(59, u' ') + QStringLiteral("Total Interest = ") +
                      FormatCreditAmount(accumulated + before1985).rightJustified(12));
        }
        WriteText(QString());
        WriteText(QString());
        CloseInterestDetailText();
    }
    // Both parts are rounded together, so simple and monthly interest are rounded once in total.
    // Interest that does not count returns 0, although its rows were written.
    return interestCounts ? RoundToCents(accumulated + before1985) : 0;
}

void TInterestCalculation::CalculateInterest(TFindingsState &state, const std::vector<double> &dueDates,
                                             const QString &taxType, double interestDate)
{
    // Each call starts the detail schedule empty, then fills it group by group and period by
    // period.
    LoadDetailSchedule();
    m_refundMet = false;
    const int stateIndex = m_settings.StateIndex;
    // Only Massachusetts and South Carolina compound. Every other state uses simple or monthly
    // interest.
    const bool compound = stateIndex == kMassachusetts || stateIndex == kSouthCarolina;
    const QStringList &groups = state.GroupList();
    for (int g = 0; g < groups.size(); ++g) {
        // The group's rates are set before its periods, and the next group may replace them.
        UseRatesOfGroup(taxType, groups[g]);
        for (int p = 0; p < state.PeriodCount(); ++p) {
            const long double adjusted = state.GroupAdjInterest.At(p, g);
            // A period without a due date has no interest of its own.
            if (size_t(p) >= dueDates.size()) {
                // Such a period keeps only its adjusted interest, in both matrices.
                state.GroupInterest.Set(p, g, adjusted);
                state.GroupRefundInterest.Set(p, g, adjusted);
                continue;
            }
            const long double tax = state.NetTaxDue(p, g);
            const long double interest =
                ComputeInterest(true, groups[g], compound, tax, interestDate, dueDates[size_t(p)]);
            long double refund = interest;
            // For South Carolina, a negative net tax is computed again as a positive amount
            // without detail rows and then negated, so refund interest uses the underpayment
            // rates. GroupInterest keeps the first result.
            if (tax < 0 && stateIndex == kSouthCarolina) {
                m_refundMet = true;
                refund = -ComputeInterest(false, groups[g], compound, -tax, interestDate, dueDates[size_t(p)]);
            }
            // Adjusted interest is added to both results.
            state.GroupInterest.Set(p, g, interest + adjusted);
            state.GroupRefundInterest.Set(p, g, refund + adjusted);
        }
    }
}

void TInterestCalculation::CalculateInterestByRatio(TFindingsState &state, long double ratio)
{
    for (int g = 0; g < state.GroupList().size(); ++g) {
        for (int p = 0; p < state.PeriodCount(); ++p) {
            // For example, net tax 200, ratio 0.05 and adjustment 3 give 13 in both matrices. No
            // dates or rates are used.
            const long double interest = state.NetTaxDue(p, g) * ratio + state.GroupAdjInterest.At(p, g);
            state.GroupInterest.Set(p, g, interest);
            state.GroupRefundInterest.Set(p, g, interest);
        }
    }
}

} // namespace lm
