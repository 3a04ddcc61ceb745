#include "ReportFileWriter.h"
#include "ReportRenderer.h"
#include "reports/PreviewForm.h"
#include "reports/ReportPageView.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

// The report file of a long report: writing it page by page, and how soon the
// preview shows its first page (which should not depend on the page count).
namespace {

constexpr int kRowsPerPage = 60;
constexpr int kColumns = 6;

QTemporaryDir *g_folder = nullptr;

// A page like a schedule report's: header, footer with its page total, and
// a table of kRowsPerPage rows with a line under every row.
void WriteReport(const QString &path, int pages)
{
    lm::TReportFileWriter writer(path);
    writer.BeginDocument(lm::TPageSetup());
    lm::TReportFont body;
    body.Size = 9;
    for (int page = 1; page <= pages; ++page) {
        writer.NewPage();
        writer.SetFont(lm::TReportFont{QStringLiteral("Arial"), 15, true});
        writer.Text(4.25, 0.25, QStringLiteral("DEPARTMENT OF REVENUE"), lm::TTextAlign::Center);
        writer.SetFont(body);
        writer.Text(8.25, 10.4, QStringLiteral("Page %1 of {TotPages1}").arg(page), lm::TTextAlign::Right);
        for (int row = 0; row < kRowsPerPage; ++row) {
            const double y = 1.0 + row * 0.15;
            for (int column = 0; column < kColumns; ++column)
                writer.Text(0.25 + column * 1.3, y, QStringLiteral("%1,234.%2").arg(row).arg(column),
                            lm::TTextAlign::Left);
            writer.Line(0.25, y + 0.15, 8.25, y + 0.15, 0.25);
        }
    }
    writer.SetPageTotal(QStringLiteral("TotPages1"), pages);
    if (!writer.EndDocument())
        qFatal("%s", qPrintable(writer.ErrorText()));
}

QString ReportFile(int pages)
{
    static std::map<int, QString> files;
    auto found = files.find(pages);
    if (found != files.end())
        return found->second;
    const QString path = g_folder->filePath(QStringLiteral("Report%1.RPT").arg(pages));
    WriteReport(path, pages);
    return files.emplace(pages, path).first->second;
}

void BM_WriteReportFile(benchmark::State &state)
{
    const QString path = g_folder->filePath(QStringLiteral("Written.RPT"));
    for (auto _ : state)
        WriteReport(path, int(state.range(0)));
    state.counters["pages"] = double(state.range(0));
}
BENCHMARK(BM_WriteReportFile)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);

// From ShowReport to the first page drawn in the preview.
void BM_PreviewFirstPage(benchmark::State &state)
{
    const QString path = ReportFile(int(state.range(0)));
    lm::TPreviewForm preview;
    preview.resize(1000, 800);
    preview.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        preview.ShowReport(path, QString());
        preview.PageView()->repaint();
        preview.CancelReport();
    }
}
BENCHMARK(BM_PreviewFirstPage)->Arg(50)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ReportToPdf(benchmark::State &state)
{
    const QString path = ReportFile(int(state.range(0)));
    const QString pdf = g_folder->filePath(QStringLiteral("Report.PDF"));
    for (auto _ : state) {
        QString error;
        if (!lm::RenderReportToPdf(path, pdf, &error))
            state.SkipWithError(qPrintable(error));
    }
}
BENCHMARK(BM_ReportToPdf)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    g_folder = &folder;
    // The preview's program folder ("LastReport.RPT") lies in the temporary folder too.
    qputenv("LEVYMARCH_HOME", folder.path().toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
