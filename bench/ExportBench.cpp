/*
 * Builds one schedule of kMaxRows rows with the twelve columns below, then times its export to an
 * Excel file and to a SQLite database in a temporary folder. main creates the folder and fills the
 * schedule before any benchmark runs, and both benchmarks only read g_schedule and g_folder.
 */
#include "BenchSchedule.h"

#include "interchange/DatabaseExport.h"
#include "interchange/ScheduleExport.h"
#include "schedule/Schedule.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

// Exports of a schedule of the largest size the program accepts: 200,000 rows of
// 12 columns of every type, with some notes, highlights and redlined rows.
namespace {

constexpr int kRows = lm::TSchedule::kMaxRows;
constexpr int kIterations = 3;

const std::vector<lm::bench::TBenchColumn> kColumns = {
    {lm::ctText, "Invoice", 10},   {lm::ctDate, "Date", 10},       {lm::ctText, "Customer", 30},
    {lm::ctText, "City", 20},      {lm::ctText, "Tax Code", 5},    {lm::ctNumeric, "Amount", 14},
    {lm::ctNumeric, "Tax", 12},    {lm::ctCheckBox, "Exempt", 1},  {lm::ctDate, "Shipped", 10},
    {lm::ctText, "Description", 40}, {lm::ctNumeric, "Freight", 12}, {lm::ctCheckBox, "Resale", 1},
};

// Filled once in main and shared by both benchmarks.
lm::TSchedule g_schedule;
QString g_folder;

void BM_ExportExcel(benchmark::State &state)
{
    const QString file = g_folder + QStringLiteral("/Bench.xls");
    for (auto _ : state) {
        if (!lm::ExportExcel(file, g_schedule)) {
            // The loop is left after the first failure, so no further iterations are timed.
            state.SkipWithError("the export failed");
            break;
        }
    }
    // Size in decimal megabytes of the file left by the last iteration.
    state.counters["file_MB"] = double(QFile(file).size()) / 1e6;
}

// Into a fresh SQLite file each time.
void BM_ExportDatabase(benchmark::State &state)
{
    const QString file = g_folder + QStringLiteral("/Bench.db");
    for (auto _ : state) {
        state.PauseTiming();
        // Removing the file is untimed, so each timed export starts with no database file present.
        QFile::remove(file);
        state.ResumeTiming();
        if (!lm::ExportDatabase({lm::TDatabaseTarget::SqliteFile, file}, g_schedule, QStringLiteral("Bench"))) {
            state.SkipWithError("the export failed");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_ExportExcel)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_ExportDatabase)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

int main(int argc, char **argv)
{
    // SQL drivers are plugins, which Qt loads only inside an application object.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Unknown flags end the run with 2.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    // The folder and its exports are deleted when main returns.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "Could not create a temporary folder\n");
        return 1;
    }
    g_folder = folder.path();
    lm::bench::FillBenchSchedule(g_schedule, kColumns, kRows);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
