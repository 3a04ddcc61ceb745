/*
 * Gives the Tax Rates schedule its column roles and answers look-ups by tax code. EstablishRoles,
 * which runs after each load and each clear, finds the role columns by heading and significance,
 * records which columns hold rates and sorts the rows on tax type, tax code and effective date.
 * LastRowOfCode, EffectiveRow and the cell getters all rely on that order. Codes and tax types are
 * compared without regard to case or surrounding blanks.
 */
#include "schedule/TaxRateTable.h"

#include "common/Messages.h"

#include <vector>

namespace lm {

namespace {

// Column 1 gives "A" and column 3 gives "C"; used to build the sort key string.
QString Letter(int col)
{
    return QString(QChar(u'A' + col - 1));
}

// " ab " and "AB" count as the same text.
bool SameText(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

bool TTaxRateTable::LoadRateTable(const QString &fileName)
{
    // A file that cannot be read has had its message, and leaves the table as it was.
    if (!m_table.LoadFromFile(fileName))
        return false;
    // The roles are found again for each file, because tables differ in which columns they have
    // and where.
    EstablishRoles();
    if (RateColumnCount() == 0)
        ShowWarning(QStringLiteral("Your tax rates table does not contain a tax category column."));
    return true;
}

void TTaxRateTable::Clear()
{
    m_table.Reset();
    EstablishRoles();
}

void TTaxRateTable::EstablishRoles()
{
    m_summaryGroupColumn = m_table.ColumnByHeading(QStringLiteral("Summary Group"));
    m_distributionColumn = m_table.ColumnByHeading(QStringLiteral("Distribution"));
    m_descriptionColumn = m_table.ColumnByHeading(QStringLiteral("Description"));
    m_taxTypeColumn = m_table.ColumnByHeading(QStringLiteral("Tax Type"));
    m_adminColumn = m_table.ColumnByHeading(QStringLiteral("Admin"));
    m_stateOnlyColumn = m_table.ColumnByHeading(QStringLiteral("S"));

    m_categoryLetters.clear();
    m_rateColumns.clear();
    // Columns 1 and 2 unless the significances say otherwise, when the table has them.
    m_taxCodeColumn = m_table.ColCount() >= 1 ? 1 : 0;
    m_effectiveDateColumn = m_table.ColCount() >= 2 ? 2 : 0;
    for (int col = 1; col <= m_table.ColCount(); ++col) {
        const int significance = m_table.Significance(col);
        if (significance == csTaxCategory) {
            // A rate column without a heading still counts as one.
            const QString heading = m_table.ColumnHeading(col);
            // Exactly one character is added per column, so index col - 1 of m_categoryLetters is
            // column col's letter, which RateColumnOf reads.
            m_categoryLetters += heading.isEmpty() ? QChar(u' ') : heading.at(0).toUpper();
            m_rateColumns.push_back(col);
        } else {
            m_categoryLetters += u'.';
        }
        if (significance == csTaxCode)
            m_taxCodeColumn = col;
        else if (significance == csTransactionDate)
            m_effectiveDateColumn = col;
    }

    QString keys;
    // The keys are built in the order tax type, code, date, and missing roles (0) are skipped.
    // With the type in column 3, the code in 1 and the date in 2 the keys are "CAB"; without a
    // type column they are "AB".
    for (const int col : {m_taxTypeColumn, m_taxCodeColumn, m_effectiveDateColumn})
        if (col >= 1 && col <= m_table.ColCount())
            keys += Letter(col);
    if (!keys.isEmpty())
        m_table.Sort(keys);
}

int TTaxRateTable::RateColumnOf(QChar category) const
{
    if (m_rateColumns.empty())
        return 0;
    // With only one rate column, every category letter maps to it.
    if (m_rateColumns.size() < 2)
        return m_rateColumns.back();
    const QChar letter = category.toUpper();
    for (const int col : m_rateColumns)
        if (m_categoryLetters.at(col - 1) == letter)
            return col;
    return 0;
}

int TTaxRateTable::LastRowOfCode(const QString &taxType, const QString &code) const
{
    std::vector<int> cols;
    QStringList keys;
    // The tax type becomes a search key only when the table has that column; otherwise the taxType
    // argument is ignored.
    if (m_taxTypeColumn) {
        cols.push_back(m_taxTypeColumn);
        keys.append(taxType.trimmed());
    }
    cols.push_back(m_taxCodeColumn);
    keys.append(code.trimmed());
    int row = 0;
    return m_table.FindLastEqualMulti(cols, keys, row) ? row : 0;
}

bool TTaxRateTable::RowIsOf(int row, const QString &taxType, const QString &code) const
{
    return SameText(m_table.GetCellText(m_taxCodeColumn, row), code)
        && (!m_taxTypeColumn || SameText(m_table.GetCellText(m_taxTypeColumn, row), taxType));
}

int TTaxRateTable::EffectiveRow(const QString &taxType, const QString &code, double date) const
{
    int row = LastRowOfCode(taxType, code);
    if (row == 0)
        return 0;
    // Steps back from the code's last row while its date is after `date`. Example: the code has
    // rows 4 to 6 with day values 100, 200 and 300, and date is 250; row 6 is later, so the walk
    // stops at row 5. The walk can pass into the rows of the code sorted before, which is why
    // RowIsOf is checked below.
    while (row > 1 && m_table.GetDate(m_effectiveDateColumn, row) > date)
        --row;
    // The walk also stops at row 1 when that row is later than `date`, so the date has to be
    // checked again here.
    const bool inForce = m_table.GetDate(m_effectiveDateColumn, row) <= date;
    return inForce && RowIsOf(row, taxType, code) ? row : 0;
}

QString TTaxRateTable::CodeCell(int col, const QString &taxType, const QString &code) const
{
    // When the table has no such column (col is 0), no search is made and the result is empty.
    const int row = col ? LastRowOfCode(taxType, code) : 0;
    return row ? m_table.GetCellText(col, row).trimmed() : QString();
}

QString TTaxRateTable::Description(const QString &taxType, const QString &code) const
{
    return CodeCell(m_descriptionColumn, taxType, code);
}

QString TTaxRateTable::SummaryGroup(const QString &taxType, const QString &code) const
{
    return CodeCell(m_summaryGroupColumn, taxType, code);
}

QString TTaxRateTable::Distribution(const QString &taxType, const QString &code) const
{
    return CodeCell(m_distributionColumn, taxType, code);
}

QString TTaxRateTable::Admin(const QString &taxType, const QString &code) const
{
    return CodeCell(m_adminColumn, taxType, code);
}

} // namespace lm
