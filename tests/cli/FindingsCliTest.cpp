/*
 * Runs the findings command of the built program on the sample audits of a fresh program folder
 * set up by lm::test::SampleHomeCliTest, whose base is given the command name. Wrong usage must
 * stop with exit 2 before the home folder exists, while an unreadable date or an unknown audit or
 * folder fails with exit 1. A full run reports its audits as JSON on stdout and, with --record,
 * writes totals into the taxpayer's TAXPAYER.INI. A filing detail file cut short is read as far as
 * it goes and named on stderr.
 */
#include "support/CliRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

using lm::test::TRun;

// `findings` through the built program, on the sample audits of a fresh program folder.
class FindingsCliTest : public lm::test::SampleHomeCliTest
{
protected:
    FindingsCliTest() : SampleHomeCliTest(QStringLiteral("findings")) {}

    static QJsonObject Json(const TRun &run)
    {
        // Output that is not JSON parses to an empty object, so the checks on its members fail
        // instead of the parse.
        return QJsonDocument::fromJson(run.Out.toUtf8()).object();
    }
};

TEST_F(FindingsCliTest, RefusesWrongUsageBeforeTouchingAnything)
{
    const QStringList path = {QStringLiteral("Lakeshore Hospitality")};
    // Each case is a bad value for an option, --all given together with --audit, an unknown
    // option, a second folder name, or no arguments at all.
    const QList<QStringList> cases = {
        {},
        path + QStringList{"--scope", "some"},
        path + QStringList{"--admin", "mine"},
        path + QStringList{"--contested", "maybe"},
        path + QStringList{"--all", "--audit", "Sales Tax"},
        path + QStringList{"--bogus"},
        path + QStringList{"Second Folder"},
    };
    for (const QStringList &args : cases) {
        const TRun run = Run(args);
        EXPECT_EQ(run.ExitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(run.Out.isEmpty());
    }
    // No case may create the home folder, so usage is checked before anything is set up.
    EXPECT_FALSE(QDir(Home()).exists());
}

TEST_F(FindingsCliTest, AnUnreadableInterestDateStopsWithItsMessage)
{
    const TRun run = Run({QStringLiteral("Lakeshore Hospitality"), QStringLiteral("--interest-date"), QStringLiteral("13/45/2025")});
    // Even on failure, stdout carries JSON with an empty audits array and the error in messages.
    EXPECT_EQ(run.ExitCode, 1);
    const QJsonObject json = Json(run);
    EXPECT_TRUE(json.value(QStringLiteral("audits")).toArray().isEmpty());
    EXPECT_EQ(json.value(QStringLiteral("messages")).toArray(),
              QJsonArray{QStringLiteral("Error: Invalid interest date specfied \"13/45/2025\"")});
}

TEST_F(FindingsCliTest, AnUnknownAuditOrFolderIsAFailure)
{
    EXPECT_EQ(Run({QStringLiteral("Lakeshore Hospitality"), QStringLiteral("--audit"), QStringLiteral("Payroll")}).ExitCode, 1);
    EXPECT_EQ(Run({QStringLiteral("No Such Taxpayer")}).ExitCode, 1);
}

TEST_F(FindingsCliTest, ComputesEveryAuditOfASampleFolderAndRecordsTheTotals)
{
    const TRun run = Run({QStringLiteral("Lakeshore Hospitality"), QStringLiteral("--all"), QStringLiteral("--interest-date"),
                          QStringLiteral("06/30/2025"), QStringLiteral("--record")});
    // With --all both audits are computed, Sales Tax first with 36 periods and the second with 12.
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QJsonArray audits = Json(run).value(QStringLiteral("audits")).toArray();
    ASSERT_EQ(audits.size(), 2);
    const QJsonObject sales = audits[0].toObject();
    EXPECT_EQ(sales.value(QStringLiteral("name")).toString(), u"Sales Tax");
    EXPECT_EQ(sales.value(QStringLiteral("periods")).toArray().size(), 36);
    EXPECT_FALSE(sales.value(QStringLiteral("groups")).toArray().isEmpty());
    const QJsonObject lodgings = audits[1].toObject();
    EXPECT_EQ(lodgings.value(QStringLiteral("periods")).toArray().size(), 12);

    QFile ini(QDir(Folder(QStringLiteral("Lakeshore Hospitality"))).filePath(QStringLiteral("TAXPAYER.INI")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(ini.readAll());
    const QString tax = sales.value(QStringLiteral("totals")).toObject().value(QStringLiteral("tax")).toString();
    EXPECT_NE(tax, u"0.00");
    // The recorded interest date uses a two-digit year and CR LF line ends.
    EXPECT_TRUE(text.contains(QStringLiteral("Interest Date=06/30/25\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nTax="))) << text.toStdString();
}

// A filing detail cut short gives fewer periods: the run says which file is
// damaged and how much of it was read (and still succeeds, as the file
// format reads a short file as far as it goes).
TEST_F(FindingsCliTest, AFilingDetailCutShortIsNamed)
{
    ASSERT_EQ(Run({QStringLiteral("No Such Taxpayer")}).ExitCode, 1); // makes the program folder
    QFile per(QDir(Folder(QStringLiteral("Lakeshore Hospitality"))).filePath(QStringLiteral("Sales Tax.PER")));
    ASSERT_TRUE(per.exists());
    // The file is treated as its first 4096 bytes followed by 36 equal rows; for example, a file
    // of 4096 + 36 * 200 bytes gives rowSize 200 and is cut to 6099 bytes, which is ten whole rows
    // and 3 bytes of the eleventh.
    const qint64 rowSize = (per.size() - 4096) / 36;
    ASSERT_TRUE(per.resize(4096 + 10 * rowSize + 3));
    const TRun run = Run({QStringLiteral("Lakeshore Hospitality"), QStringLiteral("--audit"), QStringLiteral("Sales Tax"),
                          QStringLiteral("--interest-date"), QStringLiteral("06/30/2025")});
    // The exact count of rows read is not asserted, only the wording around it and the total of
    // 36.
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(QStringLiteral("The file Sales Tax.PER is shorter than its header says: ")))
        << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(QStringLiteral(" of its 36 rows were read."))) << run.Err.toStdString();
}

} // namespace
