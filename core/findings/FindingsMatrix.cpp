/*
 * Sizes, grows and sums the column-by-column storage of a findings matrix. Negative sizes are
 * clamped to zero.
 */
#include "findings/FindingsMatrix.h"

namespace lm {

void TFindingsMatrix::Reset(int periods, int columns)
{
    m_periods = periods < 0 ? 0 : periods;
    // Every column gets m_periods zero cells, so Reset(3, 2) gives two columns of three zeros
    // each, and Reset(-1, 4) gives four empty columns.
    m_columns.assign(size_t(columns < 0 ? 0 : columns), std::vector<long double>(size_t(m_periods), 0.0L));
}

void TFindingsMatrix::AddColumn()
{
    m_columns.emplace_back(size_t(m_periods), 0.0L);
}

long double TFindingsMatrix::Total() const
{
    long double total = 0;
    for (const auto &column : m_columns)
        for (long double value : column)
            total += value;
    return total;
}

} // namespace lm
