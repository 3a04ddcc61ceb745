/*
 * Runs the taxpayer and taxpayer-sheet commands of the built program on a sample program folder
 * and checks exit codes, standard output and standard error. Each fixture passes its command name
 * to the SampleHomeCliTest constructor, and each test calls Run with only the arguments that
 * follow it, reading ExitCode, Out and Err from the returned TRun. Several tests change or delete
 * files in the AZ folder between runs, so later runs in that test see the changed state. Expected
 * exit codes separate success (0), a well-formed command that cannot be carried out (1) and wrong
 * usage (2).
 */
#include "support/CliRun.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

namespace {

using lm::test::TRun;

// Gives an empty array for a file that cannot be opened, so a missing file fails the comparisons
// that use it instead of stopping the test.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// `taxpayer` through the built program, on the sample taxpayer registry that a
// fresh program folder's state system folder gets.
class TaxpayerCliTest : public lm::test::SampleHomeCliTest
{
protected:
    TaxpayerCliTest() : SampleHomeCliTest(QStringLiteral("taxpayer")) {}

    QString StateFile(const QString &name) const { return QDir(Home()).filePath(QStringLiteral("AZ/") + name); }

    // Printed before the records even when none match, as the Zebra case expects.
    static QString Heading() { return QStringLiteral("TaxpayerID,FEIN,LegalName,DBA,City,Contact\n"); }
};

TEST_F(TaxpayerCliTest, ListsTheDatabasesOfTheStateSystemFolder)
{
    const TRun run = Run({QStringLiteral("databases")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, "Taxpayer Registry\tTaxpayer Registry (sample)\tTaxpayers\n");

    // After the descriptor becomes archive.DBI, the first field follows the new base name without
    // its extension, so that field comes from the file name and an upper-case extension still
    // counts; the other two fields are unchanged.
    ASSERT_TRUE(QFile::copy(StateFile("Taxpayer Registry.dbi"), StateFile("archive.DBI")));
    ASSERT_TRUE(QFile::remove(StateFile("Taxpayer Registry.dbi")));
    const TRun other = Run({QStringLiteral("databases")});
    ASSERT_EQ(other.ExitCode, 0) << other.Err.toStdString();
    EXPECT_EQ(other.Out, "archive\tTaxpayer Registry (sample)\tTaxpayers\n");
}

TEST_F(TaxpayerCliTest, PrintsTheRecordsFoundAsCsv)
{
    // The cases show that names and values match whatever their case (legalname=lakeshore), that a
    // partial value such as Prairie H finds the full name, that two criteria must both hold, that
    // a name containing a comma is quoted, and that an empty DBA leaves an empty field.
    const struct
    {
        QStringList Criteria;
        QString Lines;
    } cases[] = {
        {{"LegalName=O'Brien"},
         "4100-104233,00-1187420,O'Brien Plumbing & Heating LLC,O'Brien Plumbing,Riverton,Maeve O'Brien\n"},
        {{"legalname=lakeshore", "DBA=Lakeshore"},
         "4100-189430,00-7625419,Lakeshore Marine Supply Co.,Lakeshore Marine,Port Halden,Jenna Fairweather\n"},
        {{"LegalName=Prairie H"},
         "4100-519046,00-6290154,\"Prairie Hardware & Supply, Inc.\",Prairie Hardware,Tarrow,Walt Brönnimann\n"},
        {{"LegalName=100%"}, "4100-142093,00-8846129,100% Natural Foods Co-op,Natural Foods Market,Riverton,Priya Raman\n"},
        {{"LegalName=Oakhurst M"}, "4100-138271,00-7731402,Oakhurst Medical Supply Corp.,,Oakhurst,Dr. Nadia Petrov\n"},
        {{"LegalName=Zebra"}, ""},
    };
    for (const auto &c : cases) {
        const TRun run = Run(QStringList{QStringLiteral("search"), QStringLiteral("taxpayer registry")} + c.Criteria);
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_EQ(run.Out, Heading() + c.Lines) << c.Criteria.join(u' ').toStdString();
        // The no-records notice goes to standard error, never into the CSV, and appears only when
        // no record lines are expected.
        EXPECT_EQ(run.Err.contains("No records were found that match your criteria.\n"), c.Lines.isEmpty())
            << c.Criteria.join(u' ').toStdString();
    }
    // With no criteria, 31 line ends are the heading plus 30 sample records.
    const TRun all = Run({QStringLiteral("search"), QStringLiteral("Taxpayer Registry")});
    ASSERT_EQ(all.ExitCode, 0) << all.Err.toStdString();
    EXPECT_EQ(all.Out.count(u'\n'), 31);
}

TEST_F(TaxpayerCliTest, PrintsTheMappedControlValuesAsJson)
{
    // --mapped prints a JSON array of one object per record; the partial ID 4100-10423 finds only
    // 4100-104233.
    const TRun run = Run({QStringLiteral("search"), QStringLiteral("Taxpayer Registry"), QStringLiteral("--mapped"),
                          QStringLiteral("TaxpayerID=4100-10423")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QJsonArray records = QJsonDocument::fromJson(run.Out.toUtf8()).array();
    ASSERT_EQ(records.size(), 1) << run.Out.toStdString();
    const QJsonObject controls = records[0].toObject();
    EXPECT_EQ(controls["LegalName"].toString(), "O'Brien Plumbing & Heating LLC");
    EXPECT_EQ(controls["MailingAddress2"].toString(), "Riverton, SS 00452");
    // toString gives empty text for a missing key too, so this passes whether Fax is empty or
    // absent; the count of 11 keys below pins the set.
    EXPECT_EQ(controls["Fax"].toString(), "");
    EXPECT_EQ(controls.size(), 11);

    const TRun none = Run({QStringLiteral("search"), QStringLiteral("Taxpayer Registry"), QStringLiteral("--mapped"),
                           QStringLiteral("FEIN=99")});
    ASSERT_EQ(none.ExitCode, 0) << none.Err.toStdString();
    EXPECT_EQ(none.Out, "[]\n");
    EXPECT_TRUE(none.Err.contains("No records were found that match your criteria.\n")) << none.Err.toStdString();
}

TEST_F(TaxpayerCliTest, ADatabaseThatCannotBeSearchedIsAFailure)
{
    // Registry is only part of the name Taxpayer Registry, and a part does not select a database.
    const TRun unknown = Run({QStringLiteral("search"), QStringLiteral("Registry")});
    EXPECT_EQ(unknown.ExitCode, 1);
    EXPECT_EQ(unknown.Err, "There is no database Registry; the databases are: Taxpayer Registry.\n");

    const TRun field = Run({QStringLiteral("search"), QStringLiteral("Taxpayer Registry"), QStringLiteral("Mobile=555")});
    EXPECT_EQ(field.ExitCode, 1);
    EXPECT_EQ(field.Err, "The field Mobile was not found in the table Taxpayers of the database Taxpayer Registry.db.\n");
    EXPECT_TRUE(field.Out.isEmpty());

    QByteArray descriptor = Bytes(StateFile("Taxpayer Registry.dbi"));
    descriptor.replace("TableName=Taxpayers", "TableName=Taxpayer");
    QFile file(StateFile("Taxpayer Registry.dbi"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(descriptor);
    file.close();
    const TRun table = Run({QStringLiteral("search"), QStringLiteral("Taxpayer Registry")});
    EXPECT_EQ(table.ExitCode, 1);
    EXPECT_EQ(table.Err, "The table Taxpayer was not found in the database Taxpayer Registry.db.\n");

    // The check after the run guards that a failed search does not create an empty database file
    // in place of the deleted one.
    ASSERT_TRUE(QFile::remove(StateFile("Taxpayer Registry.db")));
    const TRun missing = Run({QStringLiteral("search"), QStringLiteral("Taxpayer Registry")});
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_TRUE(missing.Err.startsWith("The database file ")) << missing.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(StateFile("Taxpayer Registry.db")));

    // A descriptor too large to be an INI file (sparse: no disk is spent).
    ASSERT_TRUE(QFile::resize(StateFile("Taxpayer Registry.dbi"), 16 * 1024 * 1024 + 1));
    // The descriptor is now one byte past 16 MiB. Its database file is still deleted, yet the
    // error names the descriptor, so the descriptor is read before the database file is looked
    // for.
    const TRun unreadable = Run({QStringLiteral("search"), QStringLiteral("taxpayer registry")});
    EXPECT_EQ(unreadable.ExitCode, 1);
    EXPECT_EQ(unreadable.Err, "Taxpayer Registry.dbi could not be read.\n");
}

TEST_F(TaxpayerCliTest, RefusesWrongUsage)
{
    // Each list is a malformed command line, down to a criterion without = or with nothing before
    // it; all must give 2, kept apart from the 1 of a search that fails.
    const QList<QStringList> cases = {
        {}, {"databases", "more"}, {"search"}, {"search", "Taxpayer Registry", "LegalName"},
        {"search", "Taxpayer Registry", "=O"}, {"find"},
    };
    for (const QStringList &args : cases)
        EXPECT_EQ(Run(args).ExitCode, 2) << args.join(u' ').toStdString();
}

// `taxpayer-sheet` through the built program, on the sample audits.
class TaxpayerSheetCliTest : public lm::test::SampleHomeCliTest
{
protected:
    TaxpayerSheetCliTest() : SampleHomeCliTest(QStringLiteral("taxpayer-sheet")) {}

    QString OutPath(const QString &name) const { return m_root.filePath(name); }
};

TEST_F(TaxpayerSheetCliTest, WritesTheSheetAsTextReportFileOrPdf)
{
    // The --out extension picks the format; the .RPT file, named in upper case, is checked only
    // for being nonempty.
    const QString txt = OutPath(QStringLiteral("sheet.txt"));
    const TRun text = Run({QStringLiteral("Prairie Hardware"), QStringLiteral("--out"), txt});
    ASSERT_EQ(text.ExitCode, 0) << text.Err.toStdString();
    // Latin-1 turns each byte into one character, so the ASCII phrases checked match whatever
    // encoding the text file uses.
    const QString written = QString::fromLatin1(Bytes(txt));
    EXPECT_TRUE(written.contains(QStringLiteral("TAXPAYER INFORMATION"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("Prairie Hardware & Supply, Inc.")));
    EXPECT_TRUE(written.contains(QStringLiteral("CONSUMERS USE TAX AUDIT INFORMATION"), Qt::CaseInsensitive));

    const QString rpt = OutPath(QStringLiteral("sheet.RPT"));
    const TRun report = Run({QStringLiteral("Prairie Hardware"), QStringLiteral("--out"), rpt});
    ASSERT_EQ(report.ExitCode, 0) << report.Err.toStdString();
    EXPECT_GT(QFileInfo(rpt).size(), 0);

    const QString ini = QDir(Folder(QStringLiteral("Lakeshore Hospitality"))).filePath(QStringLiteral("TAXPAYER.INI"));
    // The taxpayer's TAXPAYER.INI is read before printing and compared after, so printing a sheet
    // must leave that file byte for byte as it was.
    const QByteArray before = Bytes(ini);
    const QString pdf = OutPath(QStringLiteral("sheet.pdf"));
    const TRun run = Run({QStringLiteral("Lakeshore Hospitality"), QStringLiteral("--out"), pdf});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(Bytes(pdf).startsWith("%PDF-"));
    EXPECT_EQ(Bytes(ini), before);
    // The PDF text check needs pdftotext; without it the test is skipped, after the format and
    // unchanged-INI checks have already run.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (poppler-utils)";
    QProcess pdftotext;
    // -layout keeps the page layout and - sends the text to standard output, read as UTF-8 so
    // accented names such as Renée compare whole.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(60000));
    const QString pdfText = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(pdfText.contains(QStringLiteral("TAXPAYER INFORMATION"))) << pdfText.toStdString();
    EXPECT_TRUE(pdfText.contains(QStringLiteral("Lakeshore Hospitality Group LLC")));
    EXPECT_TRUE(pdfText.contains(QStringLiteral("Renée Castellane")));
}

TEST_F(TaxpayerSheetCliTest, RefusesWhatCannotBePrinted)
{
    const QString pdf = OutPath(QStringLiteral("sheet.pdf"));
    // Usage errors give 2; a well-formed command that cannot be done, such as an output folder
    // that does not exist or an unknown taxpayer, gives 1.
    const struct
    {
        QStringList Args;
        int ExitCode;
    } cases[] = {
        {{}, 2},
        {{"Prairie Hardware"}, 2},
        {{"Prairie Hardware", "--out", OutPath(QStringLiteral("sheet.doc"))}, 2},
        {{"Prairie Hardware", "Lakeshore Hospitality", "--out", pdf}, 2},
        {{"Prairie Hardware", "--out", OutPath(QStringLiteral("no such folder/sheet.pdf"))}, 1},
        {{"No Such Taxpayer", "--out", pdf}, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Run(c.Args).ExitCode, c.ExitCode) << c.Args.join(u' ').toStdString();
    // No refused run may leave sheet.pdf behind, including the unknown-taxpayer run that names it
    // as output.
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

} // namespace
