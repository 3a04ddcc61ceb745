#include "ReportDocument.h"
#include "ReportPrinter.h"
#include "ReportRenderer.h"

#include "audit/Audit.h"
#include "common/Dates.h"
#include "common/ProgramFolders.h"
#include "common/Progress.h"
#include "findings/FindingsMessages.h"
#include "findings/ReportEngine.h"
#include "findings/RunOptions.h"
#include "reports/ReportGenerator.h"
#include "schedule/Schedule.h"
#include "schedule/SystemTables.h"
#include "schedule/TableSource.h"
#include "shell/States.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>

// A Formatted Schedule report of one adjustment schedule of the largest size
// the program accepts, beside the findings of the same audit: the report
// (generation and PDF) should take well under ten times the findings, and
// the preview's first page should not wait for the whole file.
namespace {

constexpr int kRows = lm::TSchedule::kMaxRows;
constexpr int kFirstYear = 2020;
constexpr int kYears = 4;
const QString kInterestDate = QStringLiteral("06/30/2024");
const QString kScheduleFile = QStringLiteral("Sales Journal.SCD");

// The county codes of the default tables: one summary group, so the report is
// one Formatted Schedule of every row, and some rates change within the audit.
const char *const kCodes[] = {"ASHCO", "BELCO", "CORCO", "DUNCO", "EFDCO"};
const char *const kVendors[] = {"Northgate Supply", "Harbor Office Goods", "Millrace Tools",
                                "Pinecrest Lumber", "Summit Paper Co.", "Tallow & Wick"};

QTemporaryDir *g_root = nullptr;
std::unique_ptr<lm::TAudit> g_audit;

// The seconds each step took in its last run; 0 until it ran.
double g_findingsSeconds = 0;
double g_generationSeconds = 0;
double g_pdfSeconds = 0;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void WriteText(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("%s could not be written.", qPrintable(path));
}

// Writes the text source beside the file and compiles it into the file.
void WriteTable(const QString &file, const QString &source)
{
    const QString sourceFile = file + QStringLiteral(".txt");
    WriteText(sourceFile, source.toUtf8());
    QString error;
    if (!lm::CompileTableSource(sourceFile, file, error))
        qFatal("%s", qPrintable(error));
    QFile::remove(sourceFile);
}

QString DateText(int year, int month, int day)
{
    return QStringLiteral("%1/%2/%3").arg(month, 2, 10, QChar(u'0')).arg(day, 2, 10, QChar(u'0')).arg(year);
}

// A monthly sales tax audit of four years with its filing detail.
void WriteAuditFiles(const QString &folder)
{
    const QStringList taxpayer = {
        QStringLiteral("[General Information]"), QStringLiteral("Folder ID=Report Bench"),
        QStringLiteral("Legal Name=Report Bench Trading, Inc."), QString(), QStringLiteral("[Sales Tax]"),
        QStringLiteral("Tax Type=Sales Tax"), QStringLiteral("Location ID="),
        QStringLiteral("Beginning Period=01/01/%1").arg(kFirstYear),
        QStringLiteral("Ending Period=12/31/%1").arg(kFirstYear + kYears - 1),
        QStringLiteral("Reporting Interval=Monthly"), QStringLiteral("Schedules Used=") + kScheduleFile,
        QStringLiteral("Interest Date=")};
    WriteText(QDir(folder).filePath(QStringLiteral("TAXPAYER.INI")),
              (taxpayer.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());

    QString filing = QStringLiteral("title: Filing Detail and Penalties\n"
                                    "column: Last Day of|Period; Date; width=10; format=mm/dd/yyyy\n"
                                    "column: Due Date; Date; width=10; format=mm/dd/yyyy\n"
                                    "column: Date Filed; Date; width=10; format=mm/dd/yyyy\n"
                                    "rows:\n");
    for (int year = kFirstYear; year < kFirstYear + kYears; ++year)
        for (int month = 1; month <= 12; ++month) {
            const QString due = DateText(year + month / 12, month % 12 + 1, 20);
            filing += DateText(year, month, lm::DaysInMonth(year, month)) + QStringLiteral(" | ") + due
                      + QStringLiteral(" | ") + due + u'\n';
        }
    WriteTable(QDir(folder).filePath(QStringLiteral("Sales Tax.PER")), filing);

    QString schedule = QStringLiteral("title: Sales Journal\n"
                                      "category: G\n"
                                      "column: Invoice; Text; width=8\n"
                                      "column: Invoice|Date; Date; format=mm/dd/yyyy; significance=Transaction Date\n"
                                      "column: Vendor; Text; width=24\n"
                                      "column: Amount; Numeric; width=12; decimals=2; commas; total; justify=right; "
                                      "significance=Tax Measure\n"
                                      "column: County|Code; Text; width=5; significance=Tax Code\n"
                                      "rows:\n");
    std::mt19937 random(20240630);
    for (int row = 1; row <= kRows; ++row) {
        const int year = kFirstYear + int(random() % kYears);
        const int month = 1 + int(random() % 12);
        const int day = 1 + int(random() % unsigned(lm::DaysInMonth(year, month)));
        const unsigned cents = 100 + random() % 500000;
        schedule += QStringLiteral("%1 | %2 | %3 | %4.%5 | %6\n")
                        .arg(100000 + row)
                        .arg(DateText(year, month, day), QLatin1String(kVendors[random() % std::size(kVendors)]))
                        .arg(cents / 100)
                        .arg(cents % 100, 2, 10, QChar(u'0'))
                        .arg(QLatin1String(kCodes[random() % std::size(kCodes)]));
    }
    WriteTable(QDir(folder).filePath(kScheduleFile), schedule);
}

// The program folder (state tables from the shipped defaults) and the audit folder, made once.
lm::TAudit &Audit()
{
    if (g_audit)
        return *g_audit;
    lm::SetDefaultTablesFolder(QStringLiteral(LM_DEFAULT_FOLDER));
    if (!lm::SetState(lm::StateIndexOfCode(QStringLiteral("CO"))))
        qFatal("The state could not be set up.");
    const QString folder = g_root->filePath(QStringLiteral("Report Bench.AUD"));
    QDir().mkpath(folder);
    WriteAuditFiles(folder);
    g_audit = std::make_unique<lm::TAudit>(folder);
    if (!g_audit->Load())
        qFatal("The bench audit could not be loaded.");
    return *g_audit;
}

QString LastReport()
{
    return lm::ProgramFilePath(QStringLiteral("LastReport.RPT"));
}

void GenerateReport()
{
    lm::TReportRequest request;
    request.InterestDate = kInterestDate;
    request.Reports = {QStringLiteral("Formatted Schedule")};
    lm::TReportPrinter printer;
    lm::TFindingsMessages messages;
    lm::NullProgress progress;
    lm::TReportGenerator generator(Audit(), printer, messages, progress);
    generator.Generate(request);
}

void EnsureReport()
{
    if (!QFile::exists(LastReport()))
        GenerateReport();
}

// (a) The findings alone, as a report generation computes them.
void BM_Findings(benchmark::State &state)
{
    lm::TAudit &audit = Audit();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        lm::TFindingsMessages messages;
        lm::NullProgress progress;
        lm::TReportEngine engine(audit, messages, progress);
        lm::SetCodeScope(engine.Options(), lm::TCodeScope::AllCodes, QString(), lm::SystemTables().TaxRates());
        if (!lm::ReadInterestDate(engine.Options(), kInterestDate, messages))
            state.SkipWithError("the interest date was refused");
        engine.PrepareAudit(0);
        engine.ComputeFindings();
        benchmark::DoNotOptimize(engine.Totals());
        g_findingsSeconds = SecondsSince(start);
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_Findings)->Unit(benchmark::kMillisecond)->Iterations(1);

// (b) The whole generation of the Formatted Schedule into LastReport.RPT.
void BM_FormattedScheduleReport(benchmark::State &state)
{
    Audit();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        GenerateReport();
        g_generationSeconds = SecondsSince(start);
    }
    lm::TReportDocument document;
    if (document.Open(LastReport()))
        state.counters["pages"] = document.PageCount();
    state.counters["file_MB"] = double(QFile(LastReport()).size()) / 1e6;
}
BENCHMARK(BM_FormattedScheduleReport)->Unit(benchmark::kMillisecond)->Iterations(1);

// (c) That report file drawn into a PDF; with (a) and (b) run before, the
// report's time over the findings' time.
void BM_FormattedScheduleToPdf(benchmark::State &state)
{
    Audit();
    EnsureReport();
    const QString pdf = g_root->filePath(QStringLiteral("Report Bench.pdf"));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QString error;
        if (!lm::RenderReportToPdf(LastReport(), pdf, &error))
            state.SkipWithError(qPrintable(error));
        g_pdfSeconds = SecondsSince(start);
    }
    state.counters["pdf_MB"] = double(QFile(pdf).size()) / 1e6;
    if (g_findingsSeconds > 0 && g_generationSeconds > 0)
        state.counters["report_to_findings"] = (g_generationSeconds + g_pdfSeconds) / g_findingsSeconds;
}
BENCHMARK(BM_FormattedScheduleToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// (d) From opening the report file to its first page drawn as the preview draws it.
void BM_FirstPageDrawn(benchmark::State &state)
{
    Audit();
    EnsureReport();
    for (auto _ : state) {
        lm::TReportDocument document;
        lm::TReportPage page;
        if (!document.Open(LastReport()) || !document.ReadPage(0, page)) {
            state.SkipWithError(qPrintable(document.ErrorText()));
            break;
        }
        QImage image(qRound(page.WidthInches * 96), qRound(page.HeightInches * 96), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        lm::TReportRenderer(document).DrawPage(painter, page, QRectF(image.rect()));
    }
}
BENCHMARK(BM_FirstPageDrawn)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir root;
    g_root = &root;
    // The program folder and the audit live in the temporary folder.
    const QString home = root.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    qputenv("LEVYMARCH_HOME", QFile::encodeName(home));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_audit.reset();
    return 0;
}
