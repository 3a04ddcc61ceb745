#pragma once

#include "schedule/Schedule.h"

#include <QString>

#include <vector>

namespace lm {

// The Tax Rates table with the roles of its columns: one row per tax code (and
// tax type, when the table has that column) and effective date, one rate column
// per rate category. Loading sorts it so that the rows of a code are contiguous
// and in date order, which every look-up here relies on.
class TTaxRateTable
{
public:
    TSchedule &Table() { return m_table; }
    const TSchedule &Table() const { return m_table; }

    // Loads the file (a missing state table is fetched from the default tables
    // first) and establishes the roles and the order. A file that cannot be
    // read leaves the table as it was.
    bool LoadRateTable(const QString &fileName);
    // Empties the table: no rows, no columns, no roles.
    void Clear();
    // Finds the roles and category letters again and re-sorts; for callers that
    // changed the rows or columns in memory.
    void EstablishRoles();

    // Display positions; 0 when the table has no such column.
    int TaxCodeColumn() const { return m_taxCodeColumn; }
    int EffectiveDateColumn() const { return m_effectiveDateColumn; }
    int DescriptionColumn() const { return m_descriptionColumn; }
    int TaxTypeColumn() const { return m_taxTypeColumn; }
    int SummaryGroupColumn() const { return m_summaryGroupColumn; }
    int DistributionColumn() const { return m_distributionColumn; }
    int AdminColumn() const { return m_adminColumn; }
    int StateOnlyColumn() const { return m_stateOnlyColumn; }

    // One character per column: the upper-cased first character of a rate
    // column's heading, "." for every other column.
    QString CategoryLetters() const { return m_categoryLetters; }
    int RateColumnCount() const { return int(m_rateColumns.size()); }
    // The rate column of a category letter: with fewer than two rate columns
    // the last one whatever the letter, otherwise the first whose letter it is; 0 for none.
    int RateColumnOf(QChar category) const;

    // The last row of a tax code (of the tax type, when the table has that
    // column), compared without regard to case and surrounding blanks; 0 for none.
    int LastRowOfCode(const QString &taxType, const QString &code) const;
    // The row in force on `date` (a day value): the last row of the code whose
    // effective date is on or before it; 0 when the code has none yet.
    int EffectiveRow(const QString &taxType, const QString &code, double date) const;

    // Cells of the code's last row, trimmed; empty when the code or the column is missing.
    QString Description(const QString &taxType, const QString &code) const;
    QString SummaryGroup(const QString &taxType, const QString &code) const;
    QString Distribution(const QString &taxType, const QString &code) const;
    QString Admin(const QString &taxType, const QString &code) const;

private:
    QString CodeCell(int col, const QString &taxType, const QString &code) const;
    bool RowIsOf(int row, const QString &taxType, const QString &code) const;

    TSchedule m_table;
    int m_taxCodeColumn = 0;
    int m_effectiveDateColumn = 0;
    int m_descriptionColumn = 0;
    int m_taxTypeColumn = 0;
    int m_summaryGroupColumn = 0;
    int m_distributionColumn = 0;
    int m_adminColumn = 0;
    int m_stateOnlyColumn = 0;
    QString m_categoryLetters;
    std::vector<int> m_rateColumns;
};

} // namespace lm
