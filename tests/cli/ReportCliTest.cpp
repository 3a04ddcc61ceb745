/*
 * Runs the report command of the built program on the sample audits and checks the files it
 * writes, the output kind chosen by the --out extension, and what it refuses. Usage errors exit
 * with 2 before the program folder is even created; failures of the data or the output exit with 1
 * and write nothing. The PDF test compares the printed amounts with the totals the findings
 * command reports for the same interest date. It extracts the PDF text with the external pdftotext
 * tool and skips when that tool is absent.
 */
#include "support/CliRun.h"

#include "common/IniFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>

namespace {

using lm::test::TRun;

// `report` through the built program, on the sample audits of a fresh program folder.
class ReportCliTest : public lm::test::SampleHomeCliTest
{
protected:
    // Passing report to the base lets each Run give just the folder and its options.
    ReportCliTest() : SampleHomeCliTest(QStringLiteral("report")) {}

    QString OutPath(const QString &name) const { return m_root.filePath(name); }

    // The audit's totals as the findings command computes them, written as the reports print amounts.
    static QStringList FindingsTotals(const TRun &findings)
    {
        // Reads audits[0].totals from the findings JSON; the amounts arrive as strings, and a
        // missing key turns into 0.00.
        const QJsonObject totals = QJsonDocument::fromJson(findings.Out.toUtf8())
                                       .object()
                                       .value(QStringLiteral("audits"))
                                       .toArray()
                                       .at(0)
                                       .toObject()
                                       .value(QStringLiteral("totals"))
                                       .toObject();
        QStringList amounts;
        // Each amount is formatted with English digit grouping and two decimals, so 1234.5 becomes
        // 1,234.50, as the reports print it.
        for (const char *name : {"tax", "interest", "penalty", "total"})
            amounts << QLocale(QLocale::English).toString(totals.value(QLatin1String(name)).toString().toDouble(), 'f', 2);
        return amounts;
    }

    static QString ReadText(const QString &path)
    {
        QFile file(path);
        // Latin-1 decoding keeps every byte, which is enough to check the %PDF- header and plain
        // report text.
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
};

TEST_F(ReportCliTest, RefusesWrongUsageBeforeTouchingAnything)
{
    const QStringList path = {QStringLiteral("Prairie Hardware")};
    const QStringList out = {QStringLiteral("--out"), OutPath(QStringLiteral("r.pdf"))};
    // The cases are: no arguments, no --out, an unsupported .doc extension, an unknown watermark,
    // scope or contested value, --all together with --audit, and an unknown option.
    const QList<QStringList> cases = {
        {},
        path,
        path + QStringList{"--out", OutPath(QStringLiteral("r.doc"))},
        path + out + QStringList{"--watermark", "secret"},
        path + out + QStringList{"--scope", "some"},
        path + out + QStringList{"--contested", "maybe"},
        path + out + QStringList{"--all", "--audit", "Consumers Use Tax"},
        path + out + QStringList{"--bogus"},
    };
    for (const QStringList &args : cases) {
        const TRun run = Run(args);
        EXPECT_EQ(run.ExitCode, 2) << args.join(u' ').toStdString();
    }
    // The program folder still does not exist, so none of these runs created it or anything in it.
    EXPECT_FALSE(QDir(Home()).exists());
}

TEST_F(ReportCliTest, WritesAPdfThatHoldsTheFindings)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (poppler-utils)";
    const QStringList interest = {QStringLiteral("--interest-date"), QStringLiteral("06/30/2025")};
    // Findings runs directly with the state AZ and the same interest date as the report, so both
    // compute totals for the same day.
    const TRun findings = lm::test::RunCli(QStringList{QStringLiteral("--home"), Home(), QStringLiteral("--state"),
                                                       QStringLiteral("AZ"), QStringLiteral("findings"),
                                                       QStringLiteral("Prairie Hardware")}
                                           + interest);
    ASSERT_EQ(findings.ExitCode, 0) << findings.Err.toStdString();
    const QStringList totals = FindingsTotals(findings);

    const QString pdf = OutPath(QStringLiteral("Prairie Hardware.pdf"));
    const TRun run = Run(QStringList{QStringLiteral("Prairie Hardware")} + interest
                         + QStringList{QStringLiteral("--watermark"), QStringLiteral("final"), QStringLiteral("--out"), pdf});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // A nonzero size and the %PDF- header only show that a PDF was written; its content is checked
    // through pdftotext -layout, which writes the text to standard output because of the trailing
    // dash.
    ASSERT_TRUE(QFileInfo(pdf).size() > 0);
    EXPECT_TRUE(ReadText(pdf).startsWith(QStringLiteral("%PDF-")));

    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(60000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const QString &title : {QStringLiteral("Location Summary"), QStringLiteral("Billing Summary"),
                                 QStringLiteral("Filing Detail"), QStringLiteral("Schedule Summary for Purchases Without Tax")})
        EXPECT_TRUE(text.contains(title)) << title.toStdString();
    for (const QString &amount : totals)
        EXPECT_TRUE(text.contains(amount)) << amount.toStdString() << "\n" << text.left(4000).toStdString();
}

TEST_F(ReportCliTest, WritesTheReportFileOrTheTextByTheExtension)
{
    // --reports takes a semicolon-separated list of report names, and an .RPT output receives the
    // report file itself.
    const QStringList common = {QStringLiteral("Prairie Hardware"), QStringLiteral("--interest-date"),
                                QStringLiteral("06/30/2025"), QStringLiteral("--reports"), QStringLiteral("Billing Summary;Filing Detail")};
    const QString rpt = OutPath(QStringLiteral("report.RPT"));
    const TRun report = Run(common + QStringList{QStringLiteral("--out"), rpt});
    ASSERT_EQ(report.ExitCode, 0) << report.Err.toStdString();
    EXPECT_GT(QFileInfo(rpt).size(), 0);

    const QString txt = OutPath(QStringLiteral("report.txt"));
    // Names match regardless of case or surrounding spaces, and a name this state lacks only
    // warns; a .txt output holds just the text of the reports chosen.
    const TRun text = Run(QStringList{QStringLiteral("Prairie Hardware"), QStringLiteral("--interest-date"),
                                      QStringLiteral("06/30/2025"), QStringLiteral("--reports"),
                                      QStringLiteral("billing summary; Filing Detail;Guardian Ad Litem"),
                                      QStringLiteral("--watermark"), QStringLiteral("none"), QStringLiteral("--out"), txt});
    ASSERT_EQ(text.ExitCode, 0) << text.Err.toStdString();
    EXPECT_TRUE(text.Err.contains(QStringLiteral("Warning: \"Guardian Ad Litem\" is not a report of this state")))
        << text.Err.toStdString();
    const QString written = ReadText(txt);
    EXPECT_TRUE(written.contains(QStringLiteral("Billing Summary")));
    EXPECT_TRUE(written.contains(QStringLiteral("Filing Detail")));
    EXPECT_FALSE(written.contains(QStringLiteral("Location Summary")));
}

TEST_F(ReportCliTest, AnUnreadableInterestDateIsAFailureOnStandardError)
{
    const TRun run = Run({QStringLiteral("Prairie Hardware"), QStringLiteral("--interest-date"), QStringLiteral("13/45/2025"),
                          QStringLiteral("--out"), OutPath(QStringLiteral("r.pdf"))});
    // An impossible date fails with exit code 1 rather than 2, and no output file is made.
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("Error: Invalid interest date specfied \"13/45/2025\""))) << run.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(OutPath(QStringLiteral("r.pdf"))));
}

TEST_F(ReportCliTest, AReportThatCannotBeWrittenIsAFailure)
{
    // For each output kind a missing parent folder is a failure, and that folder is not created
    // along the way.
    for (const QString &name : {QStringLiteral("report.rpt"), QStringLiteral("report.pdf"), QStringLiteral("report.txt")}) {
        const QString out = OutPath(QStringLiteral("no such folder/") + name);
        const TRun run = Run({QStringLiteral("Prairie Hardware"), QStringLiteral("--interest-date"), QStringLiteral("06/30/2025"),
                              QStringLiteral("--reports"), QStringLiteral("Billing Summary"), QStringLiteral("--out"), out});
        EXPECT_EQ(run.ExitCode, 1) << name.toStdString();
        EXPECT_TRUE(run.Err.contains(QStringLiteral("The report could not be written. The folder ")))
            << run.Err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(OutPath(QStringLiteral("no such folder"))));
    }
}

TEST_F(ReportCliTest, APdfOrTextLeavesTheProgramsLastReportAlone)
{
    const QStringList common = {QStringLiteral("Prairie Hardware"), QStringLiteral("--interest-date"),
                                QStringLiteral("06/30/2025"), QStringLiteral("--reports"), QStringLiteral("Billing Summary")};
    // The first run leaves the program folder in place, so a marker can then be written to
    // LastReport.RPT there, which the PDF and text runs must not touch.
    const TRun first = Run(common + QStringList{QStringLiteral("--out"), OutPath(QStringLiteral("first.rpt"))});
    ASSERT_EQ(first.ExitCode, 0) << first.Err.toStdString();
    const QString lastReport = QDir(Home()).filePath(QStringLiteral("LastReport.RPT"));
    QFile file(lastReport);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the report the preview shows");
    file.close();
    for (const QString &name : {QStringLiteral("x.pdf"), QStringLiteral("x.txt")}) {
        const TRun run = Run(common + QStringList{QStringLiteral("--out"), OutPath(name)});
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_GT(QFileInfo(OutPath(name)).size(), 0) << name.toStdString();
        EXPECT_EQ(ReadText(lastReport), u"the report the preview shows") << name.toStdString();
    }
}

TEST_F(ReportCliTest, WithoutReportsTheTaxpayersReportsPrintedAreGenerated)
{
    const QStringList common = {QStringLiteral("Prairie Hardware"), QStringLiteral("--interest-date"), QStringLiteral("06/30/2025")};
    const QString defaults = OutPath(QStringLiteral("defaults.txt"));
    // Without --reports the reports listed under Reports Printed in the taxpayer file are
    // generated, and the sample's list includes Location Summary.
    const TRun first = Run(common + QStringList{QStringLiteral("--out"), defaults});
    ASSERT_EQ(first.ExitCode, 0) << first.Err.toStdString();
    EXPECT_TRUE(ReadText(defaults).contains(QStringLiteral("Location Summary")));

    // Setting Reports Printed to Filing Detail alone changes what the next run prints.
    lm::TIniFile ini;
    const QString taxpayer = QDir(Folder(QStringLiteral("Prairie Hardware"))).filePath(QStringLiteral("TAXPAYER.INI"));
    ASSERT_EQ(ini.Load(taxpayer), lm::TIniFile::TLoad::Loaded);
    ini.SetValue(QStringLiteral("General Information"), QStringLiteral("Reports Printed"), QStringLiteral("Filing Detail"));
    ASSERT_TRUE(ini.Save(taxpayer));
    const QString chosen = OutPath(QStringLiteral("chosen.txt"));
    const TRun run = Run(common + QStringList{QStringLiteral("--out"), chosen});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(ReadText(chosen).contains(QStringLiteral("Filing Detail")));
    EXPECT_FALSE(ReadText(chosen).contains(QStringLiteral("Location Summary")));
}

TEST_F(ReportCliTest, AReportThatPrintsNothingIsAFailure)
{
    const QString out = OutPath(QStringLiteral("empty.pdf"));
    // Guardian Ad Litem is not a report of this state, so nothing is printed; that is a failure
    // with exit code 1 and no output file.
    const TRun run = Run({QStringLiteral("Prairie Hardware"), QStringLiteral("--interest-date"), QStringLiteral("06/30/2025"),
                          QStringLiteral("--reports"), QStringLiteral("Guardian Ad Litem"), QStringLiteral("--out"), out});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("No report was generated."))) << run.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
}

} // namespace
