/*
 * Backs a stand-alone interest calculator for one amount. It keeps the texts as typed, and leaving
 * the amount or changing the method recomputes through TInterestCalculation with an empty group,
 * so no group column is used. Open must come first: it sets the defaults and loads the rates, and
 * without rates every recalculation clears the results. Dates are normalized when left but parsed
 * only in Recalculate and WriteInterestDetails.
 */
#include "findings/InterestCalculator.h"

#include "audit/Audit.h"
#include "audit/FolderClients.h"
#include "common/Dates.h"
#include "common/Money.h"
#include "common/ProgramFolders.h"

#include <QDir>
#include <QFileInfo>

namespace lm {

namespace {

const QString kDateFormat = QStringLiteral("mm/dd/yyyy");

QString NormalizedOrTyped(const QString &text)
{
    const QString normalized = NormalizeDateText(text);
    // Text that does not normalize is kept as typed.
    return normalized.isEmpty() ? text : normalized;
}

} // namespace

TInterestCalculator::TInterestCalculator(const TInterestSettings &settings)
{
    m_calculation.SetSettings(settings);
}

QStringList TInterestCalculator::MethodNames()
{
    return {QStringLiteral("Simple"), QStringLiteral("Compounded")};
}

bool TInterestCalculator::Open(double today)
{
    m_interestDateText = FormatDate(today, kDateFormat);
    // The end of the month two months back plus 20 days is the 20th of the month before today's
    // month.
    m_dueDateText = FormatDate(EndOfMonth(AddMonths(today, -2)) + 20, kDateFormat);
    m_amountText.clear();
    m_method = Compounded;
    m_interestText.clear();
    m_totalText.clear();
    m_ratesLoaded = m_calculation.LoadRateTable();
    m_calculation.LoadDetailSchedule();
    return m_ratesLoaded;
}

void TInterestCalculator::LeaveDueDate(const QString &text)
{
    m_dueDateText = NormalizedOrTyped(text);
}

void TInterestCalculator::LeaveInterestDate(const QString &text)
{
    m_interestDateText = NormalizedOrTyped(text);
}

void TInterestCalculator::LeaveAmount(const QString &text)
{
    m_amountText = text;
    Recalculate();
}

void TInterestCalculator::SetMethod(TMethod method)
{
    m_method = method;
    Recalculate();
}

bool TInterestCalculator::Recalculate()
{
    const std::optional<double> dueDate = ParseDateText(m_dueDateText);
    const std::optional<double> interestDate = ParseDateText(m_interestDateText);
    if (!dueDate || !interestDate || !m_ratesLoaded) {
        m_interestText.clear();
        m_totalText.clear();
        return false;
    }
    const long double amount = ParseNumber(m_amountText);
    // The amount text is rewritten from the parsed value in credit format.
    m_amountText = FormatCreditAmount(amount);
    // With an empty group, RateColumnFor skips the group search and uses the refund or general
    // rate column.
    const long double interest =
        m_calculation.ComputeInterest(true, QString(), m_method == Compounded, amount, *interestDate, *dueDate);
    m_interestText = FormatCreditAmount(interest);
    m_totalText = FormatCreditAmount(amount + interest);
    return true;
}

QString TInterestCalculator::WriteInterestDetails(const QString &folder)
{
    // Without a result no computation writes the file: the previous one stays.
    if (!ParseDateText(m_dueDateText) || !ParseDateText(m_interestDateText) || !m_ratesLoaded)
        return QString();
    const QString path = QDir(folder).filePath(QStringLiteral("Interest Details.txt"));
    // Opening the file first makes the ComputeInterest call inside Recalculate write and close it;
    // a failed write is only visible through DetailTextWriteFailed.
    if (!m_calculation.OpenInterestDetailText(path, true))
        return QString();
    Recalculate();
    if (m_calculation.DetailTextWriteFailed())
        return QString();
    const TAudit *audit = CurrentAudit();
    // The change is announced only when the file lands in the current audit's folder.
    if (audit && QFileInfo(audit->FolderPath()) == QFileInfo(folder))
        NotifyFileChanged(path);
    return path;
}

QString TInterestCalculator::InterestDetailsFolder()
{
    const TAudit *audit = CurrentAudit();
    return audit ? audit->FolderPath() : ProgramFolder();
}

} // namespace lm
