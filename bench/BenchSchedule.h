#pragma once

#include "schedule/Schedule.h"

#include <vector>

// The large schedules the benchmarks work on.
namespace lm::bench {

struct TBenchColumn
{
    TColumnType Type;
    const char *Heading;
    int Width;
};

// Builds the columns and fills `rows` rows with random values of each type,
// always the same ones; every 37th row has a note, every 53rd a highlight and
// every 101st is redlined.
void FillBenchSchedule(TSchedule &schedule, const std::vector<TBenchColumn> &columns, int rows);

} // namespace lm::bench
