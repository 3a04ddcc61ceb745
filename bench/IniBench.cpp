/*
 * Writes one INI section of a million keys into a temporary folder, then times three steps:
 * reading the raw bytes as a baseline, parsing with TIniFile, and looking up every key in an
 * already loaded file. main writes the file before the benchmarks run, and all three read the same
 * g_path.
 */
#include "common/IniFile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

// A TAXPAYER.INI of 1,000,000 keys, as a damaged or hostile folder could hold:
// loading it and looking every key up take time in proportion to its size.
namespace {

constexpr int kKeys = 1000000;
const QString kSection = QStringLiteral("General Information");

QString g_path;

QString KeyName(int n)
{
    // Names run from K0 to K999999.
    return QStringLiteral("K%1").arg(n);
}

void BM_ReadFileBytes(benchmark::State &state)
{
    for (auto _ : state) {
        QFile file(g_path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the file cannot be read");
            break;
        }
        // DoNotOptimize keeps the read from being dropped, so this baseline measures the real
        // read.
        benchmark::DoNotOptimize(file.readAll());
    }
}

void BM_LoadIni(benchmark::State &state)
{
    for (auto _ : state) {
        lm::TIniFile ini;
        // Any result other than Loaded stops the benchmark.
        if (ini.Load(g_path) != lm::TIniFile::TLoad::Loaded) {
            state.SkipWithError("the INI file did not load");
            break;
        }
    }
}

void BM_LookUpEveryKey(benchmark::State &state)
{
    lm::TIniFile ini;
    // The file is loaded once outside the loop, so only the lookups are timed.
    ini.Load(g_path);
    for (auto _ : state) {
        int found = 0;
        for (int n = 0; n < kKeys; ++n)
            found += ini.HasKey(kSection, KeyName(n).toLower()) ? 1 : 0;
        if (found != kKeys) {
            state.SkipWithError("a key was not found");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadIni)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LookUpEveryKey)->Unit(benchmark::kMillisecond)->Iterations(3);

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
    g_path = folder.filePath(QStringLiteral("TAXPAYER.INI"));
    // Each line looks like "K999999=V\r\n", at most 11 bytes, so the file is about 11 MB.
    QByteArray bytes = "[General Information]\r\n";
    for (int n = 0; n < kKeys; ++n)
        bytes += KeyName(n).toLatin1() + "=V\r\n";
    QFile file(g_path);
    // A short write counts as a failure just like a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "Could not write the INI file\n");
        return 1;
    }
    file.close();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
