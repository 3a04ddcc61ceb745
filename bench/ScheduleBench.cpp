#include "BenchSchedule.h"

#include "schedule/Schedule.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <unistd.h>

// A schedule of the largest size the program accepts: 200,000 rows of 20 columns
// of every type, with some notes, highlights and redlined rows. It is written once and every
// benchmark works on that file.
namespace {

constexpr int kRows = lm::TSchedule::kMaxRows;
constexpr int kIterations = 5;
constexpr qint64 kChunkSize = 1 << 20;
const QString kSortKeys = QStringLiteral("BC"); // transaction date, then customer

const std::vector<lm::bench::TBenchColumn> kColumns = {
    {lm::ctText, "Invoice", 10},
    {lm::ctDate, "Date", 10},
    {lm::ctText, "Customer", 30},
    {lm::ctText, "City", 20},
    {lm::ctText, "Tax Code", 5},
    {lm::ctNumeric, "Amount", 14},
    {lm::ctNumeric, "Tax", 12},
    {lm::ctCheckBox, "Exempt", 1},
    {lm::ctDate, "Shipped", 10},
    {lm::ctText, "Description", 40},
    {lm::ctNumeric, "Freight", 12},
    {lm::ctNumeric, "Discount", 12},
    {lm::ctCheckBox, "Resale", 1},
    {lm::ctDate, "Paid", 10},
    {lm::ctText, "Account", 12},
    {lm::ctNumeric, "Quantity", 10},
    {lm::ctNumeric, "Unit Price", 12},
    {lm::ctCheckBox, "Contested", 1},
    {lm::ctDate, "Posted", 10},
    {lm::ctNumeric, "Balance", 14},
};

QString g_schedulePath;
QString g_scratchPath;
qint64 g_fileSize = 0;

void GenerateSchedule(const QString &path)
{
    lm::TSchedule schedule;
    lm::bench::FillBenchSchedule(schedule, kColumns, kRows);
    if (!schedule.SaveToFile(path)) {
        std::fprintf(stderr, "Could not write %s\n", qPrintable(path));
        std::exit(1);
    }
}

long StatusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const size_t length = std::strlen(field);
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(field) && line.at(qsizetype(length)) == ':')
            return line.mid(qsizetype(length) + 1).trimmed().split(' ').first().toLong();
    return 0;
}

size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Resident and heap memory that a loaded schedule holds, against its file size.
// Its time is that of a first load, into memory the process does not hold yet.
void BM_LoadedMemory(benchmark::State &state)
{
    malloc_trim(0);
    for (auto _ : state) {
        const long rssBefore = StatusKb("VmRSS");
        const size_t heapBefore = HeapInUse();
        lm::TSchedule schedule;
        schedule.LoadFromFile(g_schedulePath);
        const long rssAfter = StatusKb("VmRSS");
        const size_t heapAfter = HeapInUse();
        state.counters["file_MB"] = double(g_fileSize) / 1e6;
        state.counters["rss_over_file"] = double(rssAfter - rssBefore) * 1024 / double(g_fileSize);
        state.counters["heap_over_file"] = double(heapAfter - heapBefore) / double(g_fileSize);
    }
}

// The bytes pass through one reused buffer, as the reader takes them: the cost of
// the reading alone.
void BM_RawReadChunks(benchmark::State &state)
{
    std::vector<char> buffer(kChunkSize);
    for (auto _ : state) {
        QFile file(g_schedulePath);
        file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        qint64 total = 0;
        for (qint64 n = file.read(buffer.data(), kChunkSize); n > 0; n = file.read(buffer.data(), kChunkSize))
            total += n;
        if (total != g_fileSize) {
            state.SkipWithError("the file was not read whole");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * g_fileSize);
}

// The whole file into fresh memory of its size: the reading plus the memory that a
// loaded schedule must fill as well.
void BM_RawReadWhole(benchmark::State &state)
{
    for (auto _ : state) {
        QFile file(g_schedulePath);
        file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        std::unique_ptr<char[]> bytes(new char[size_t(g_fileSize)]);
        if (file.read(bytes.get(), g_fileSize) != g_fileSize) {
            state.SkipWithError("the file was not read whole");
            break;
        }
        benchmark::DoNotOptimize(bytes.get());
    }
    state.SetBytesProcessed(state.iterations() * g_fileSize);
}

// Synced like every saved schedule, so that both do the same work on the disk.
void BM_RawWrite(benchmark::State &state)
{
    QFile source(g_schedulePath);
    source.open(QIODevice::ReadOnly);
    const QByteArray bytes = source.readAll();
    for (auto _ : state) {
        QFile file(g_scratchPath);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
        file.write(bytes);
        ::fsync(file.handle());
        file.close();
    }
    state.SetBytesProcessed(state.iterations() * g_fileSize);
}

void BM_LoadFromFile(benchmark::State &state)
{
    for (auto _ : state) {
        lm::TSchedule schedule;
        if (!schedule.LoadFromFile(g_schedulePath) || schedule.RowCount() != kRows) {
            state.SkipWithError("the schedule did not load");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * g_fileSize);
}

void BM_SaveToFile(benchmark::State &state)
{
    lm::TSchedule schedule;
    schedule.LoadFromFile(g_schedulePath);
    for (auto _ : state)
        schedule.SaveToFile(g_scratchPath);
    state.SetBytesProcessed(state.iterations() * g_fileSize);
}

void BM_RecalcTotals(benchmark::State &state)
{
    lm::TSchedule schedule;
    schedule.LoadFromFile(g_schedulePath);
    for (auto _ : state) {
        schedule.RecalcTotals();
        benchmark::DoNotOptimize(schedule.ColumnTotal(6));
    }
}

// Every iteration sorts the same unsorted rows: the file is read again untimed.
void BM_Sort(benchmark::State &state)
{
    lm::TSchedule schedule;
    for (auto _ : state) {
        state.PauseTiming();
        schedule.LoadFromFile(g_schedulePath);
        state.ResumeTiming();
        schedule.Sort(kSortKeys);
    }
}

// Three formula columns and one running total, the shape of a typical audit
// schedule; compare with BM_LoadFromFile of the same run.
void BM_RecalcAll(benchmark::State &state)
{
    lm::TSchedule schedule;
    schedule.LoadFromFile(g_schedulePath);
    schedule.SetColumnFormula(7, QStringLiteral("F*0.0625"));
    schedule.SetColumnFormula(12, QStringLiteral("(F+K)*0.02"));
    schedule.SetColumnFormula(20, QStringLiteral("F+G+K-L"));
    schedule.SetColumnFormula(16, QStringLiteral("F$"));
    for (auto _ : state) {
        schedule.RecalcAll();
        benchmark::DoNotOptimize(schedule.ColumnTotal(20));
    }
}

} // namespace

BENCHMARK(BM_LoadedMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RawReadChunks)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_RawReadWhole)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_RawWrite)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_RecalcTotals)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_Sort)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_RecalcAll)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "Could not create a temporary folder\n");
        return 1;
    }
    g_schedulePath = folder.filePath(QStringLiteral("Bench.SCD"));
    g_scratchPath = folder.filePath(QStringLiteral("Scratch.SCD"));
    GenerateSchedule(g_schedulePath);
    g_fileSize = QFile(g_schedulePath).size();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
