#include "findings/FindingsMatrix.h"

namespace lm {

void TFindingsMatrix::Reset(int periods, int columns)
{
    m_periods = periods < 0 ? 0 : periods;
    m_columns.assign(size_t(columns < 0 ? 0 : columns), std::vector<long double>(size_t(m_periods), 0.0L));
}

void TFindingsMatrix::AddColumn()
{
    m_columns.emplace_back(size_t(m_periods), 0.0L);
}

long double TFindingsMatrix::At(int period, int column) const
{
    if (period < 0 || period >= m_periods || column < 0 || column >= Columns())
        return 0;
    return m_columns[size_t(column)][size_t(period)];
}

void TFindingsMatrix::Set(int period, int column, long double value)
{
    if (period >= 0 && period < m_periods && column >= 0 && column < Columns())
        m_columns[size_t(column)][size_t(period)] = value;
}

void TFindingsMatrix::Add(int period, int column, long double value)
{
    if (period >= 0 && period < m_periods && column >= 0 && column < Columns())
        m_columns[size_t(column)][size_t(period)] += value;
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
