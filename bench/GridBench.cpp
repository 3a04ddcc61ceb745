#include "BenchSchedule.h"

#include "editor/ScheduleEditorPage.h"
#include "editor/ScheduleGrid.h"
#include "editor/ScheduleGridFooter.h"
#include "schedule/Schedule.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

// The schedule grid on the largest schedule the program accepts (200,000 rows
// of 20 columns of every type) and on a small one, in a window of a usual size.
namespace {

const std::vector<lm::bench::TBenchColumn> kColumns = {
    {lm::ctText, "Invoice", 10},     {lm::ctDate, "Date", 10},       {lm::ctText, "Customer", 30},
    {lm::ctText, "City", 20},        {lm::ctText, "Tax Code", 5},    {lm::ctNumeric, "Amount", 14},
    {lm::ctNumeric, "Tax", 12},      {lm::ctCheckBox, "Exempt", 1},  {lm::ctDate, "Shipped", 10},
    {lm::ctText, "Description", 40}, {lm::ctNumeric, "Freight", 12}, {lm::ctNumeric, "Discount", 12},
    {lm::ctCheckBox, "Resale", 1},   {lm::ctDate, "Paid", 10},       {lm::ctText, "Account", 12},
    {lm::ctNumeric, "Quantity", 10}, {lm::ctNumeric, "Unit|Price", 12}, {lm::ctCheckBox, "Contested", 1},
    {lm::ctDate, "Posted", 10},      {lm::ctNumeric, "Balance", 14},
};
constexpr int kAmountColumn = 6;
const QSize kWindowSize(1280, 800);

QTemporaryDir *g_folder = nullptr;

// The schedule file of `rows` rows, written once.
QString ScheduleFile(int rows)
{
    static std::map<int, QString> files;
    auto found = files.find(rows);
    if (found != files.end())
        return found->second;
    lm::TSchedule schedule;
    lm::bench::FillBenchSchedule(schedule, kColumns, rows);
    const QString path = g_folder->filePath(QStringLiteral("Bench%1.SCD").arg(rows));
    if (!schedule.SaveToFile(path))
        std::fprintf(stderr, "Could not write %s\n", qPrintable(path));
    files[rows] = path;
    return path;
}

void BM_LoadSchedule(benchmark::State &state)
{
    const QString path = ScheduleFile(int(state.range(0)));
    for (auto _ : state) {
        lm::TSchedule schedule;
        benchmark::DoNotOptimize(schedule.LoadFromFile(path));
    }
}
BENCHMARK(BM_LoadSchedule)->Arg(lm::TSchedule::kMaxRows)->Unit(benchmark::kMillisecond)->Iterations(5);

// Open as the editor does it: load the file, bind it to the grid, paint the first screen.
void BM_OpenToFirstPaint(benchmark::State &state)
{
    const QString path = ScheduleFile(int(state.range(0)));
    for (auto _ : state) {
        lm::TSchedule schedule;
        schedule.LoadFromFile(path);
        lm::TScheduleGrid grid;
        grid.resize(kWindowSize);
        grid.SetSchedule(&schedule);
        benchmark::DoNotOptimize(grid.grab());
    }
}
BENCHMARK(BM_OpenToFirstPaint)->Arg(lm::TSchedule::kMaxRows)->Unit(benchmark::kMillisecond)->Iterations(5);

// One scroll step of a page and the repaint of the whole visible grid.
void BM_ScrollRepaint(benchmark::State &state)
{
    lm::TSchedule schedule;
    schedule.LoadFromFile(ScheduleFile(int(state.range(0))));
    lm::TScheduleGrid grid;
    grid.resize(kWindowSize);
    grid.SetSchedule(&schedule);
    grid.Model().SetCurrentCell(3, 1);
    QImage image(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar *bar = grid.verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
        grid.viewport()->render(&image);
    }
    state.counters["rows_shown"] = bar->pageStep();
}
BENCHMARK(BM_ScrollRepaint)->Arg(lm::TSchedule::kMaxRows)->Unit(benchmark::kMillisecond);

// A number typed into a cell of the shown grid: the commit path, the repaint
// of its row and of the footer with the new total.
void BM_TypedCellCommit(benchmark::State &state)
{
    lm::TSchedule schedule;
    schedule.LoadFromFile(ScheduleFile(int(state.range(0))));
    lm::TScheduleGrid grid;
    grid.resize(kWindowSize);
    grid.SetSchedule(&schedule);
    grid.show();
    QCoreApplication::processEvents();
    const int row = 5;
    int n = 0;
    for (auto _ : state) {
        grid.Model().SetCurrentCell(kAmountColumn, row);
        grid.OpenEditor();
        grid.Editor()->setText(QString::number(1000 + (n++ % 100)) + QStringLiteral(".25"));
        grid.CloseEditor();
        grid.viewport()->repaint(grid.CellRect(0, row).adjusted(0, 0, grid.viewport()->width(), 0));
        grid.Footer()->repaint();
    }
}
BENCHMARK(BM_TypedCellCommit)->Arg(2000)->Arg(lm::TSchedule::kMaxRows)->Unit(benchmark::kMicrosecond);

// The same typed number in the schedule editor page: on top of the grid's
// work, the entry check, the status bar, the tab's mark and the commands.
void BM_TypedCellCommitInPage(benchmark::State &state)
{
    lm::TScheduleEditorPage page;
    page.resize(kWindowSize);
    if (!page.OpenFile(ScheduleFile(int(state.range(0))))) {
        state.SkipWithError("The schedule did not open");
        return;
    }
    page.show();
    QCoreApplication::processEvents();
    lm::TScheduleGrid &grid = *page.Grid();
    const int row = 5;
    int n = 0;
    for (auto _ : state) {
        grid.Model().SetCurrentCell(kAmountColumn, row);
        grid.OpenEditor();
        grid.Editor()->setText(QString::number(1000 + (n++ % 100)) + QStringLiteral(".25"));
        grid.CloseEditor();
        page.repaint();
    }
}
BENCHMARK(BM_TypedCellCommitInPage)->Arg(2000)->Arg(lm::TSchedule::kMaxRows)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    g_folder = &folder;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
