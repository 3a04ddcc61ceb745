/*
 * Times the report printer on one large grouped schedule, once writing the report file and once
 * writing plain text. The schedule is built on first use and reused by every iteration of both
 * benchmarks. Before any benchmark runs, main sets up the platform, a temporary folder and the
 * program's home in that folder. PrintBig reads g_folder, so it depends on main having set it.
 */
#include "BenchSchedule.h"
#include "ReportPrinter.h"
#include "shell/Configuration.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// A schedule of 200,000 rows laid out as a report with subtotals by period:
// into the report file and into plain text.
namespace {

// Points at main's own temporary folder, which lives until main returns. It is null until main
// assigns it.
QTemporaryDir *g_folder = nullptr;

lm::TSchedule &BigSchedule()
{
    static lm::TSchedule schedule;
    // An empty column count marks the first call. Later calls return the same filled, sorted and
    // grouped schedule, so it is built only once.
    if (schedule.ColCount() == 0) {
        lm::bench::FillBenchSchedule(schedule,
                                     {{lm::ctDate, "Date", 10},
                                      {lm::ctText, "Invoice", 10},
                                      {lm::ctText, "Customer", 24},
                                      {lm::ctNumeric, "Gross Sales", 12},
                                      {lm::ctNumeric, "Taxable", 12},
                                      {lm::ctNumeric, "Tax", 12}},
                                     200000);
        for (int col = 1; col <= schedule.ColCount(); ++col)
            schedule.SetDisplayWidth(col, (schedule.Width(col) + 2) * 7);
        // Sorts on column A, the date column, the same column the grouping below uses, so the rows
        // of each month lie together.
        schedule.Sort(QStringLiteral("A"));
        lm::TScheduleProperties props = schedule.Properties();
        props.GroupBy = QStringLiteral("A");
        props.DateGrouping = 1; // by month
        schedule.SetProperties(props);
    }
    return schedule;
}

void PrintBig(bool text)
{
    lm::TReportPrinter printer;
    lm::TReportStart start;
    start.TextOutput = text;
    start.TextFile = g_folder->filePath(QStringLiteral("Big.txt"));
    start.PrintTaxpayerBlock = false;
    printer.BeginReport(start);
    printer.PrintSchedule(BigSchedule(), true, nullptr, false);
    // A failed report aborts the whole run with the printer's error text, so no timing is taken of
    // a report that was not written.
    if (!printer.EndReport())
        qFatal("%s", qPrintable(printer.ErrorText()));
}

void BM_PrintReportFile(benchmark::State &state)
{
    // Builds the schedule before the timed loop, so its cost falls outside the measured
    // iterations.
    BigSchedule();
    for (auto _ : state)
        PrintBig(false);
}
// Fixed at two iterations instead of a count chosen by the library.
BENCHMARK(BM_PrintReportFile)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PrintText(benchmark::State &state)
{
    BigSchedule();
    for (auto _ : state)
        PrintBig(true);
}
BENCHMARK(BM_PrintText)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    // A platform the user has set is kept; otherwise offscreen lets QGuiApplication start without
    // a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir folder;
    g_folder = &folder;
    // "LastReport.RPT" of the program folder lies in the temporary folder.
    qputenv("LEVYMARCH_HOME", folder.path().toLocal8Bit());
    // Resets the configuration only after LEVYMARCH_HOME points at the temporary folder.
    lm::Configuration().Reset();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
