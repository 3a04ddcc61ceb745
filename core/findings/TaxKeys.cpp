/*
 * Decides which tax codes an audit report takes in and which summary group each code falls under,
 * reading the Tax Rates table through TaxCodeRow. CodeInScope applies the exclude and include
 * lists, then the administration filter, and remembers each accepted code. GroupIndexOfCode maps a
 * code to its group's index in the run state, adding a description row for a group the Summary
 * Groups table lacks.
 */
#include "findings/ReportEngine.h"

#include "findings/FindingsMessages.h"
#include "findings/TaxComputation.h"
#include "schedule/SystemTables.h"

namespace lm {

namespace {

constexpr int kMaxAdminText = 20;

} // namespace

bool TReportEngine::CodeInScope(const QString &code)
{
    // Plain containment is the rule of the code lists: "01;02" holds the code "1" too.
    const QString trimmed = code.trimmed();
    if (m_options.ExcludeCodes.contains(trimmed))
        return false;
    if (!m_options.IncludeCodes.isEmpty() && !m_options.IncludeCodes.contains(trimmed))
        return false;
    if (m_options.AdminFilter == TAdminFilter::AllCodes)
        return true;
    // Accepted codes are appended each followed by a colon, so wrapping the code in colons matches
    // one whole entry. Rejected codes are not remembered and are looked up again on the next call.
    if (m_acceptedCodes.contains(u':' + trimmed + u':'))
        return true;

    const TTaxRateTable &rates = SystemTables().TaxRates();
    const int row = rates.AdminColumn() ? TaxCodeRow(LookupTaxType(), trimmed) : 0;
    // The administering body as compared below: trimmed, upper-cased and cut to 20 characters. It
    // is empty when the table has no such column or the code has no row.
    const QString admin = row ? rates.Table().GetCellText(rates.AdminColumn(), row).trimmed().toUpper().left(kMaxAdminText)
                              : QString();
    const QString adminText = m_options.AdminText.toUpper();
    const QString state = QStringLiteral("STATE");
    bool accepted = false;
    switch (m_options.AdminFilter) {
    case TAdminFilter::StateAdministeredOnly:
        accepted = admin == state;
        break;
    case TAdminFilter::AllExceptStateAdministered:
        accepted = admin != state;
        break;
    case TAdminFilter::OnlyAdministeredBy:
        // The typed text is upper-cased and searched by containment: a typed "city;county" lets a
        // code administered by COUNTY pass.
        accepted = adminText.contains(admin);
        break;
    case TAdminFilter::ExceptAdministeredBy:
        accepted = !adminText.contains(admin);
        break;
    case TAdminFilter::AllCodes:
        accepted = true;
        break;
    }
    if (accepted)
        m_acceptedCodes += trimmed + u':';
    return accepted;
}

QString TReportEngine::SummaryGroupOf(const QString &code)
{
    // Only the first five characters name the code. A code without a Summary Group cell is its own
    // group, so the result is empty only when those characters are blank.
    const QString trimmed = code.left(5).trimmed();
    const TTaxRateTable &rates = SystemTables().TaxRates();
    const int row = rates.SummaryGroupColumn() ? TaxCodeRow(LookupTaxType(), trimmed) : 0;
    const QString group = row ? rates.Table().GetCellText(rates.SummaryGroupColumn(), row).trimmed() : QString();
    return group.isEmpty() ? trimmed : group;
}

int TReportEngine::GroupIndexOfCode(const QString &code)
{
    const QString group = SummaryGroupOf(code);
    if (group.isEmpty()) {
        m_messages.ReportError(QStringLiteral("No G/L Code found for Tax Code ") + code);
        return -1;
    }
    const int known = m_state.GroupIndex(group);
    if (known >= 0)
        return known;

    // The reports describe every group from the Summary Groups table; a group it
    // lacks is described there by its code's description, for this run only.
    // The table is sorted again once every group is known.
    int row = 0;
    if (!m_describedGroups.contains(group.toUpper()) && m_summaryGroups.AppendRow(row)) {
        m_summaryGroups.SetCellText(1, row, group);
        m_summaryGroups.SetCellText(2, row, SystemTables().TaxRates().Description(LookupTaxType(), code.left(5).trimmed()));
        m_describedGroups.insert(group.toUpper());
        m_summaryGroupsAdded = true;
    }
    return m_state.AddGroup(group);
}

} // namespace lm
