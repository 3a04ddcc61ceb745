#pragma once

#include "schedule/Schedule.h"
#include "schedule/TaxRateTable.h"

#include <QString>

#include <functional>
#include <vector>

namespace lm {

// The tables of a state system folder that live for the whole program run:
// Tax Rates, Audit Types, Tax Code Lookup and Interest Rates. Every load
// replaces them all; a table that cannot be read is left empty, so that its
// look-ups find nothing rather than another state's law.
class TSystemTables
{
public:
    TTaxRateTable &TaxRates() { return m_taxRates; }
    const TTaxRateTable &TaxRates() const { return m_taxRates; }
    const TSchedule &AuditTypes() const { return m_auditTypes; }
    const TSchedule &TaxCodeLookup() const { return m_taxCodeLookup; }
    const TSchedule &InterestRates() const { return m_interestRates; }

    // Loads Tax Rates, Audit Types (sorted on B), Tax Code Lookup (on A) and
    // Interest Rates (on A) from the state system folder, in that order, then
    // tells the listeners.
    void LoadSystemTables();
    // Called after every load, so that lists drawn from the tables are refilled.
    void AddLoadListener(std::function<void()> listener);

    // Audit Types: the name of a tax type code, and the code of a name; empty when unknown.
    QString TaxTypeName(const QString &code) const;
    QString TaxTypeCode(const QString &name) const;

private:
    TTaxRateTable m_taxRates;
    TSchedule m_auditTypes;
    TSchedule m_taxCodeLookup;
    TSchedule m_interestRates;
    std::vector<std::function<void()>> m_listeners;
};

// The program's tables.
TSystemTables &SystemTables();

// A table of the state system folder loaded into a work schedule of the caller
// and sorted; a missing table is fetched from the default tables first, and one
// that cannot be read leaves the schedule empty.
bool LoadWorkTable(const QString &fileName, TSchedule &table, const QString &sortKeys);
bool LoadSummaryGroups(TSchedule &table);
bool LoadHolidays(TSchedule &table);
bool LoadDeclarationPenalty(TSchedule &table);
// The bracket table of a code taxed by brackets: the code + ".Tab", sorted on
// its effective date and lower bound.
bool LoadBracketTable(const QString &code, TSchedule &table);

// Column 2 of the last Summary Groups row whose column 1 is the code (without
// regard to case); empty when there is none.
QString SummaryGroupDescription(const TSchedule &summaryGroups, const QString &code);
// True when the Holidays table lists the day of `date`.
bool IsHoliday(const TSchedule &holidays, double date);

} // namespace lm
