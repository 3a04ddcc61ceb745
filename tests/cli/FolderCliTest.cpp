/*
 * Drives the folder command of the built program end to end, checking both what it prints and what
 * it leaves on disk. Each test runs through the fixture's Run, which starts from a program folder
 * holding the sample audits, and most tests call `list` before they touch a folder. Assertions
 * compare raw file bytes and directory listings taken before and after a command. Any rewrite of
 * TAXPAYER.INI therefore counts as a change, even when the content is equivalent. The tests cover
 * listing and showing, refused settings, audit and folder renames, new folders with their filing
 * detail, leftovers of an interrupted save, and legacy or compressed folders.
 */
#include "support/CliRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

using lm::test::TRun;

// `folder` through the built program, in a fresh program folder seeded with the sample audits.
class FolderCliTest : public lm::test::SampleHomeCliTest
{
protected:
    // The base fixture is given the command name, so the Run calls below pass only the subcommand
    // and its arguments.
    FolderCliTest() : SampleHomeCliTest(QStringLiteral("folder")) {}

    // Returns an empty array when the file cannot be opened, so a missing file compares equal to
    // an empty one; tests use it to prove a command left a file unchanged byte for byte.
    static QByteArray Bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(FolderCliTest, ListsAndShowsTheSampleFoldersOfAFreshProgramFolder)
{
    const TRun list = Run({QStringLiteral("list")});
    ASSERT_EQ(list.ExitCode, 0) << list.Err.toStdString();
    // Each line holds a folder name, a middle column of 1 and the legal name, separated by tabs;
    // the whole text is compared, including the final newline.
    EXPECT_EQ(list.Out, u"Lakeshore Hospitality\t1\tLakeshore Hospitality Group LLC\n"
                        u"Prairie Hardware\t1\tPrairie Hardware & Supply, Inc.\n");

    // Taken before show, so the last check can prove that showing did not rewrite the taxpayer
    // file.
    const QByteArray ini = Bytes(QDir(Folder("Lakeshore Hospitality")).filePath("TAXPAYER.INI"));
    const TRun show = Run({QStringLiteral("show"), QStringLiteral("Lakeshore Hospitality")});
    ASSERT_EQ(show.ExitCode, 0) << show.Err.toStdString();
    // Show prints one JSON object with Taxpayer, Audits and Files keys; output that does not parse
    // yields an empty object, and the size checks below then fail.
    const QJsonObject json = QJsonDocument::fromJson(show.Out.toUtf8()).object();
    // The counts 35 and 45 pin how many taxpayer fields and audit fields show emits.
    EXPECT_EQ(json["Taxpayer"].toObject().size(), 35);
    EXPECT_EQ(json["Taxpayer"]["DBA"].toString(), "Lake Shore Inn");
    const QJsonArray audits = json["Audits"].toArray();
    ASSERT_EQ(audits.size(), 2);
    // Index 1 is the second of the two audits; its name carries a location after the slash.
    EXPECT_EQ(audits[1]["Name"].toString(), "Lodgings Tax/0012");
    EXPECT_EQ(audits[1]["Fields"].toObject().size(), 45);
    EXPECT_EQ(audits[1]["Fields"]["Reporting Interval"].toString(), "Quarterly");
    // Files is a list of nine groups, each with a Group name and its own Files list; Schedules
    // comes first and Attachments last.
    const QJsonArray groups = json["Files"].toArray();
    ASSERT_EQ(groups.size(), 9);
    EXPECT_EQ(groups[0]["Group"].toString(), "Schedules");
    EXPECT_TRUE(groups[0]["Files"].toArray().contains(QJsonValue("Sales Journal.SCD")));
    EXPECT_EQ(groups[8]["Group"].toString(), "Attachments");
    // Showing changes nothing on disk.
    EXPECT_EQ(Bytes(QDir(Folder("Lakeshore Hospitality")).filePath("TAXPAYER.INI")), ini);
}

TEST_F(FolderCliTest, SetRefusesUnknownNamesWithTheirTextsAndSavesNothing)
{
    ASSERT_EQ(Run({QStringLiteral("list")}).ExitCode, 0);
    const QString ini = QDir(Folder("Prairie Hardware")).filePath("TAXPAYER.INI");
    const QByteArray before = Bytes(ini);
    // Each case pairs extra set arguments with the text expected on standard error, and every case
    // must exit with 1.
    const struct
    {
        QStringList args;
        const char *message;
    } cases[] = {
        {{"Legal Name=X", "Bogus=1"}, "Invalid Taxpayer Field Name"},
        {{"--audit", "Sales Tax", "Tax=1"}, "Invalid Audit Name"},
        {{"--audit", "Consumers Use Tax", "Taxes=1"}, "Invalid Audit Field Name"},
        {{"legal name=X"}, "Invalid Taxpayer Field Name"}, // names are exact
    };
    // All cases run against the same folder, so the final byte comparison proves that none of them
    // saved anything, not even the valid Legal Name=X that precedes the bad name in the first
    // case.
    for (const auto &c : cases) {
        const TRun run = Run(QStringList{QStringLiteral("set"), QStringLiteral("Prairie Hardware")} + c.args);
        EXPECT_EQ(run.ExitCode, 1) << c.message;
        EXPECT_TRUE(run.Err.contains(QLatin1String(c.message))) << run.Err.toStdString();
    }
    EXPECT_EQ(Bytes(ini), before);
}

TEST_F(FolderCliTest, AnAuditNamedAfterItsLocationTakesItsFilesAlong)
{
    ASSERT_EQ(Run({QStringLiteral("list")}).ExitCode, 0);
    const QDir folder(Folder("Lakeshore Hospitality"));
    // Changing Location ID from 0012 to 0013 renames the audit to Lodgings Tax/0013 and its period
    // file from Lodgings Tax0012.PER to Lodgings Tax0013.PER, with the slash dropped; the other
    // audit's Sales Tax.PER stays.
    TRun run = Run({"set", "Lakeshore Hospitality", "--audit", "Lodgings Tax/0012", "Location ID=0013"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(folder.exists("Lodgings Tax0013.PER"));
    EXPECT_FALSE(folder.exists("Lodgings Tax0012.PER"));
    EXPECT_TRUE(folder.exists(QStringLiteral("Sales Tax.PER")));
    // Show accepts a folder path as well as a folder name.
    const QJsonObject json = QJsonDocument::fromJson(Run({"show", folder.path()}).Out.toUtf8()).object();
    EXPECT_EQ(json["Audits"].toArray()[1].toObject()["Name"].toString(), "Lodgings Tax/0013");

    // A second audit of one name is refused.
    run = Run({"set", "Lakeshore Hospitality", "--add-audit", "Sales Tax", "Tax Type=Sales Tax"});
    EXPECT_EQ(run.ExitCode, 1);
    // Clearing Location ID leaves the audit named just Lodgings Tax, so adding a new audit of that
    // tax type is refused and the error names the clash.
    run = Run({"set", "Lakeshore Hospitality", "--audit", "Lodgings Tax/0013", "Location ID="});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString(); // becomes "Lodgings Tax"
    run = Run({"set", "Lakeshore Hospitality", "--add-audit", "New", "Tax Type=Lodgings Tax"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Err.contains(u"Lodgings Tax")) << run.Err.toStdString();
}

TEST_F(FolderCliTest, NewFoldersAndTheirFilingDetail)
{
    // With no name, new makes NewTaxpayer.AUD under Sample Audits and prints its path; a second
    // call finds that name taken and appends (2).
    TRun run = Run({QStringLiteral("new")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out.trimmed(), QDir(Home()).filePath("Sample Audits/NewTaxpayer.AUD"));
    run = Run({QStringLiteral("new")});
    EXPECT_EQ(run.Out.trimmed(), QDir(Home()).filePath("Sample Audits/NewTaxpayer(2).AUD"));

    // Six months from 01/01 to 06/30 at a monthly interval give six periods, and filing-detail
    // prints a heading line plus one line per period, hence seven lines.
    run = Run({"set", "NewTaxpayer", "--add-audit", "Sales Tax", "Tax Type=Sales Tax", "Beginning Period=01/01/2024",
               "Ending Period=06/30/2024", "Reporting Interval=Monthly"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    run = Run({"filing-detail", "NewTaxpayer", "--audit", "Sales Tax"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QStringList lines = run.Out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 7);
    // Sales tax is due on the 20th; 07/20/2024 is a Saturday and moves to Monday.
    EXPECT_TRUE(lines[1].startsWith(u"01/31/2024,02/20/2024,")) << lines[1].toStdString();
    EXPECT_TRUE(lines[6].startsWith(u"06/30/2024,07/22/2024,")) << lines[6].toStdString();

    // What the auditor entered survives a rebuild for a longer period.
    const QString path = QDir(Home()).filePath("Sample Audits/NewTaxpayer.AUD/Sales Tax.PER");
    // An auditor's entry is written into column C1 of the Sales Tax.PER schedule through the
    // schedule command, which takes a file path rather than a folder name.
    ASSERT_EQ(lm::test::RunCli({"schedule", "set", path, "C1=02/19/2024"}).ExitCode, 0);
    // Extending the period to 07/31 does not rebuild the schedule by itself; the bytes are
    // captured afterwards to prove a plain filing-detail leaves the file alone.
    ASSERT_EQ(Run({"set", "NewTaxpayer", "--audit", "Sales Tax", "Ending Period=07/31/2024"}).ExitCode, 0);
    const QByteArray entered = Bytes(path);
    EXPECT_EQ(Run({"filing-detail", "NewTaxpayer", "--audit", "Sales Tax"}).ExitCode, 0);
    EXPECT_EQ(Bytes(path), entered); // without --rebuild an existing one is only shown
    // With --rebuild the schedule grows to July, due 08/20/2024, and the entered 02/19/2024 stays
    // on the January line, in the third column after the period end and due date.
    run = Run({"filing-detail", "NewTaxpayer", "--audit", "Sales Tax", "--rebuild"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains(u"01/31/2024,02/20/2024,02/19/2024")) << run.Out.toStdString();
    EXPECT_TRUE(run.Out.contains(u"07/31/2024,08/20/2024")) << run.Out.toStdString();
}

TEST_F(FolderCliTest, UnsavedFilesAreNamedAndNeverWrittenOver)
{
    ASSERT_EQ(Run({QStringLiteral("list")}).ExitCode, 0);
    const QDir folder(Folder("Prairie Hardware"));
    // Fakes the leftovers of an interrupted save: files ending in .LM$ beside the ones they stand
    // for, each holding its own name as content.
    for (const char *name : {"TAXPAYER.INI.LM$", "Sales Journal.SCD.LM$"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name);
    }
    // The file list and the INI bytes are captured so the refused commands can be shown to have
    // created, removed or rewritten nothing.
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    const QByteArray ini = Bytes(folder.filePath("TAXPAYER.INI"));

    // Show still succeeds and only warns on standard error, listing the leftovers sorted by name
    // and joined with a comma.
    const TRun show = Run({QStringLiteral("show"), QStringLiteral("Prairie Hardware")});
    ASSERT_EQ(show.ExitCode, 0) << show.Err.toStdString();
    EXPECT_TRUE(show.Err.contains(u"Sales Journal.SCD.LM$, TAXPAYER.INI.LM$")) << show.Err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(show.Out.toUtf8()).object()["Taxpayer"].toObject().size(), 35);

    // Both commands would write into the folder, so each must fail with exit code 1 and the same
    // message naming the leftovers.
    const QStringList changes[] = {
        {"set", "Prairie Hardware", "DBA=Changed"},
        {"filing-detail", "Prairie Hardware", "--audit", "Consumers Use Tax", "--rebuild"},
    };
    for (const QStringList &args : changes) {
        const TRun run = Run(args);
        EXPECT_EQ(run.ExitCode, 1) << args[0].toStdString();
        EXPECT_TRUE(run.Err.contains(u"Prairie Hardware has unsaved files from an interrupted save: Sales Journal.SCD.LM$, "
                                     u"TAXPAYER.INI.LM$; open the folder in the program to recover them."))
            << run.Err.toStdString();
    }
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name), files);
    EXPECT_EQ(Bytes(folder.filePath("TAXPAYER.INI")), ini);
    // The leftover keeps its own content, so it was neither written over nor recovered.
    EXPECT_EQ(Bytes(folder.filePath("TAXPAYER.INI.LM$")), "TAXPAYER.INI.LM$");
}

TEST_F(FolderCliTest, ShowConvertsAndUncompressesNothing)
{
    ASSERT_EQ(Run({QStringLiteral("list")}).ExitCode, 0);
    const QDir location(QDir(Home()).filePath(QStringLiteral("Sample Audits")));
    // Tillman gets copies of the legacy test data, Packed holds an empty Packed.ZIP, and Empty
    // holds nothing.
    ASSERT_TRUE(location.mkdir("Tillman.AUD") && location.mkdir("Packed.AUD") && location.mkdir("Empty.AUD"));
    const QDir legacy(QStringLiteral(LM_TEST_DATA "/audit/data/legacy"));
    for (const QString &name : legacy.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(legacy.filePath(name), location.filePath("Tillman.AUD/" + name)));
    QFile packed(location.filePath("Packed.AUD/Packed.ZIP"));
    ASSERT_TRUE(packed.open(QIODevice::WriteOnly));
    packed.close();

    // The kind is compared with the Kind number that show reports, and the note with text on
    // standard error.
    const struct
    {
        const char *name;
        int kind;
        const char *note;
    } cases[] = {
        {"Tillman", 2, "Tillman is a folder of version 3.0: it is converted when it is first opened for a change"},
        {"Packed", 3, "Packed is compressed"},
    };
    // For each folder the directory listing must match before and after show, so showing neither
    // converts the legacy folder nor unpacks the compressed one.
    for (const auto &c : cases) {
        const QString path = location.filePath(QLatin1String(c.name) + ".AUD");
        const QStringList files = QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const TRun run = Run({QStringLiteral("show"), QLatin1String(c.name)});
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        const QJsonObject json = QJsonDocument::fromJson(run.Out.toUtf8()).object();
        EXPECT_EQ(json["Folder"].toString(), path);
        EXPECT_EQ(json["Kind"].toInt(), c.kind);
        EXPECT_TRUE(run.Err.contains(QLatin1String(c.note))) << run.Err.toStdString();
        EXPECT_EQ(QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), files);
    }
    // A folder without audit files is refused with exit code 1 instead of being shown.
    const TRun empty = Run({QStringLiteral("show"), QStringLiteral("Empty")});
    EXPECT_EQ(empty.ExitCode, 1);
    EXPECT_TRUE(empty.Err.contains(u"Empty is not an audit folder.")) << empty.Err.toStdString();

    // A change converts it.
    const TRun set = Run({QStringLiteral("set"), QStringLiteral("Tillman"), QStringLiteral("DBA=Tillman Supply")});
    ASSERT_EQ(set.ExitCode, 0) << set.Err.toStdString();
    // A TAXPAYER.INI appearing after the set is the sign that the change converted the folder.
    EXPECT_TRUE(QFile::exists(location.filePath("Tillman.AUD/TAXPAYER.INI")));
}

TEST_F(FolderCliTest, AFolderIdOnTheCommandLineRenamesTheFolder)
{
    ASSERT_EQ(Run({QStringLiteral("list")}).ExitCode, 0);
    // Setting Folder ID moves the folder to the new name, and set prints the new folder path.
    TRun run = Run({"set", "Prairie Hardware", "Folder ID=Prairie Tools"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, Folder("Prairie Tools") + u'\n');
    EXPECT_FALSE(QFileInfo::exists(Folder("Prairie Hardware")));

    // The wanted name is already taken, so the folder becomes Taken(2), and the Folder ID stored
    // in the taxpayer fields follows the name actually used.
    ASSERT_TRUE(QDir().mkdir(Folder("Taken")));
    run = Run({"set", "Prairie Tools", "Folder ID=Taken"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, Folder("Taken(2)") + u'\n');
    const QJsonObject json = QJsonDocument::fromJson(Run({"show", "Taken(2)"}).Out.toUtf8()).object();
    EXPECT_EQ(json["Taxpayer"]["Folder ID"].toString(), "Taken(2)");
}

TEST_F(FolderCliTest, NamesTheFilesCannotKeepAreRefused)
{
    ASSERT_EQ(Run({QStringLiteral("list")}).ExitCode, 0);
    const QString ini = QDir(Folder("Prairie Hardware")).filePath("TAXPAYER.INI");
    const QByteArray before = Bytes(ini);
    // Empty, blank, a closing bracket and a newline are refused as audit names, and each must give
    // the same message.
    for (const char *name : {"", " ", "Use]Tax", "Use\nTax"}) {
        const TRun run = Run({"set", "Prairie Hardware", "--add-audit", name, "Tax=1"});
        EXPECT_EQ(run.ExitCode, 1) << name;
        EXPECT_TRUE(run.Err.contains(u"is not a valid audit name")) << run.Err.toStdString();
    }
    // A Location ID becomes part of the audit name, so 12] is refused by the same audit name
    // check.
    TRun run = Run({"set", "Prairie Hardware", "--audit", "Consumers Use Tax", "Location ID=12]"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Err.contains(u"is not a valid audit name")) << run.Err.toStdString();
    EXPECT_EQ(Bytes(ini), before);

    // Folder names with a path separator, or .., are refused by new, and no folder a appears under
    // Sample Audits.
    for (const char *name : {"a/b", "a\\b", ".."}) {
        run = Run({"new", name});
        EXPECT_EQ(run.ExitCode, 1) << name;
        EXPECT_TRUE(run.Err.contains(u"is not a valid folder name.")) << run.Err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(Home()).filePath("Sample Audits/a")));
}

} // namespace
