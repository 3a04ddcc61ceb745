#pragma once

#include <cstddef>
#include <vector>

namespace lm {

// A period × column table of extended amounts; the columns are tax keys,
// summary groups or filing detail columns. Periods and columns count from 0.
// Columns are appended as keys and groups appear, each one a run of periods of
// its own, so that adding one never moves the others.
class TFindingsMatrix
{
public:
    // Every cell zero.
    void Reset(int periods, int columns = 0);
    int Periods() const { return m_periods; }
    int Columns() const { return int(m_columns.size()); }
    void AddColumn();
    // 0 outside the table.
    long double At(int period, int column) const
    {
        return Inside(period, column) ? m_columns[size_t(column)][size_t(period)] : 0;
    }
    // Writes inside the table only.
    void Set(int period, int column, long double value)
    {
        if (Inside(period, column))
            m_columns[size_t(column)][size_t(period)] = value;
    }
    void Add(int period, int column, long double value)
    {
        if (Inside(period, column))
            m_columns[size_t(column)][size_t(period)] += value;
    }
    // The sum of every cell.
    long double Total() const;

private:
    bool Inside(int period, int column) const
    {
        return period >= 0 && period < m_periods && column >= 0 && column < Columns();
    }

    int m_periods = 0;
    std::vector<std::vector<long double>> m_columns;
};

} // namespace lm
