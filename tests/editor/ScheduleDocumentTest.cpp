/*
 * Tests TScheduleDocumentList, the editor's list of open schedule tabs, by writing real schedule
 * files into a temporary folder and checking what ends up on disk after saves, timed saves,
 * closes, restores and recoveries. The fixture turns backups and timed saves on and puts the
 * earlier settings back when the test ends, so each test starts from the same configuration.
 * RecordingMessages captures errors, warnings and questions and supplies scripted answers, so
 * tests can check the exact user-facing text and drive the close and restore prompts. MakeSchedule
 * writes a two-column schedule, and CellOnDisk reads cell (1,1) back from any file, so the file,
 * its backups (.bk1, .bk2) and its timed-save copy (.LM$) can be compared by content.
 */
#include "audit/Audit.h"
#include "audit/FolderClients.h"
#include "common/FileUtils.h"
#include "editor/ScheduleDocumentList.h"
#include "schedule/Schedule.h"
#include "shell/Configuration.h"
#include "support/RecordingMessages.h"
#include "support/ScheduleRows.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lm {
namespace {

using test::AppendCells;
using test::RecordingMessages;

// A folder of its own and the editor settings as each test needs them.
class ScheduleDocumentTest : public ::testing::Test
{
protected:
    // The two settings are read in the initialisers, before the body changes them, so the
    // destructor can put back exactly the values that were in force before the test.
    ScheduleDocumentTest()
        : m_backups(Configuration().Value("UseBackups")), m_timedSaves(Configuration().Value("UseTimedSaves"))
    {
        Configuration().SetChecked("UseBackups", true);
        Configuration().SetChecked("UseTimedSaves", true);
    }
    // Clears the commit-step hook and the current audit because several tests set them, and a
    // leftover value would reach the next test. Only then does it restore the two saved settings.
    ~ScheduleDocumentTest() override
    {
        SetCommitStepHook(nullptr);
        SetCurrentAudit(nullptr);
        Configuration().SetValue("UseBackups", m_backups);
        Configuration().SetValue("UseTimedSaves", m_timedSaves);
    }

    QString PathOf(const QString &name) const { return QDir(m_root.path()).filePath(name); }

    // A schedule file with one Text and one Numeric column and one row holding `name`.
    QString MakeSchedule(const QString &name, const QString &text, bool asTemplate = false)
    {
        // The file holds column 1 as Text "Vendor" and column 2 as Numeric "Amount" with the value
        // 10.00, so the tests can look up the single cell (1,1) by text.
        TSchedule schedule;
        schedule.InsertColumnOfType(1, ctText, "Vendor", 20);
        schedule.InsertColumnOfType(2, ctNumeric, "Amount", 12);
        AppendCells(schedule, {text, "10.00"});
        const QString path = PathOf(name);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value. When asTemplate is set, the file is written through SaveTemplate,
        // which is how the .STF template files are made.
        EXPECT_TRUE(asTemplate ? schedule.SaveTemplate(path) : schedule.SaveToFile(path));
        return path;
    }

    // A fresh TSchedule sees only what the file holds, not any editor state. An unreadable or
    // missing file yields a marker string, so an equality check fails and shows a readable value
    // instead of stopping the test.
    static QString CellOnDisk(const QString &path)
    {
        TSchedule schedule;
        return schedule.LoadFromFile(path) ? schedule.GetCellText(1, 1) : QStringLiteral("<unreadable>");
    }

    // Each fixture instance has its own directory, which is deleted with the fixture, so file
    // names such as Sales.SCD never collide between tests.
    QTemporaryDir m_root;

private:
    QString m_backups;
    QString m_timedSaves;
};

TEST_F(ScheduleDocumentTest, ThreeSavesKeepTheTwoEarlierVersionsAsBackups)
{
    RecordingMessages messages;
    const QString path = MakeSchedule("Sales.SCD", "first");
    TScheduleDocumentList list;
    const int index = list.Open(path);
    ASSERT_EQ(index, 0);
    // Each pass marks the schedule modified, saves, and expects the save to clear the flag.
    for (const char *text : {"second", "third"}) {
        list.At(index).Schedule().SetCellText(1, 1, text);
        list.At(index).Schedule().SetModified(true);
        ASSERT_TRUE(list.Save(index));
        EXPECT_FALSE(list.At(index).Modified());
    }
    EXPECT_EQ(CellOnDisk(path), "third");
    EXPECT_EQ(CellOnDisk(path + ".bk1"), "second");
    EXPECT_EQ(CellOnDisk(path + ".bk2"), "first");
    EXPECT_FALSE(QFile::exists(path + ".LM$"));
    EXPECT_TRUE(messages.Empty());
}

TEST_F(ScheduleDocumentTest, WithoutBackupsOnlyTheFileIsWritten)
{
    // Backups are switched off after the constructor turned them on. The folder listing must then
    // hold Sales.SCD alone, with no .bk files and no leftover temporary copy.
    Configuration().SetChecked("UseBackups", false);
    const QString path = MakeSchedule("Sales.SCD", "first");
    TScheduleDocumentList list;
    const int index = list.Open(path);
    list.At(index).Schedule().SetCellText(1, 1, "second");
    ASSERT_TRUE(list.Save(index));
    EXPECT_EQ(CellOnDisk(path), "second");
    EXPECT_EQ(QDir(m_root.path()).entryList(QDir::Files), QStringList({"Sales.SCD"}));
}

TEST_F(ScheduleDocumentTest, AFailedSaveKeepsTheChangesAndTheTemporaryFileUntilTheUserDecides)
{
    RecordingMessages messages;
    const QString path = MakeSchedule("Sales.SCD", "first");
    TScheduleDocumentList list;
    int saved = 0;
    list.SetSavedListener([&](TScheduleDocument &) { ++saved; });
    const int index = list.Open(path);
    list.At(index).Schedule().SetCellText(1, 1, "typed");

    // The hook makes the commit step named "replace" fail. The save therefore writes the .LM$ copy
    // but never puts it in place of the file: the file still reads "first", the copy holds
    // "typed", the schedule stays modified and the saved listener does not fire.
    SetCommitStepHook([](const QString &step) { return step == u"replace"; });
    EXPECT_FALSE(list.Save(index));
    EXPECT_TRUE(list.At(index).Modified());
    EXPECT_EQ(saved, 0);
    ASSERT_EQ(messages.errors.size(), 1);
    EXPECT_EQ(messages.errors[0], "The file Sales.SCD cannot be saved. Input/output error. Its changes are kept in the editor.");
    EXPECT_EQ(CellOnDisk(path), "first");
    EXPECT_EQ(CellOnDisk(path + ".LM$"), "typed");

    // Closing asks again; a save that fails again keeps the tab.
    messages.choices = {TAnswer::Cancel, TAnswer::Yes};
    // With choices Cancel then Yes, the first Close is cancelled. The second Close tries to save,
    // and that save fails under the same hook. Both return false, the same question is asked
    // twice, and the tab and its .LM$ copy stay.
    EXPECT_FALSE(list.Close(index));
    EXPECT_FALSE(list.Close(index));
    EXPECT_EQ(messages.questions, QStringList({"Save changes to Sales? ", "Save changes to Sales? "}));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(QFile::exists(path + ".LM$"));
    SetCommitStepHook(nullptr);

    // Once the hook is cleared, answering Yes saves for real. The tab closes, the saved listener
    // fires once, the file gets "typed" and the temporary copy is removed.
    messages.choices = {TAnswer::Yes};
    ASSERT_TRUE(list.Close(index));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(CellOnDisk(path), "typed");
    EXPECT_FALSE(QFile::exists(path + ".LM$"));
}

TEST_F(ScheduleDocumentTest, ClosingWithNoDiscardsTheChangesAndTheTemporaryFile)
{
    RecordingMessages messages;
    const QString path = MakeSchedule("Sales.SCD", "first");
    TScheduleDocumentList list;
    const int index = list.Open(path);
    list.At(index).Schedule().SetCellText(1, 1, "typed");
    // AutoSaveAll puts a .LM$ copy on disk first, so the test can show that answering No also
    // deletes it.
    list.AutoSaveAll();
    ASSERT_TRUE(QFile::exists(path + ".LM$"));

    QStringList closing;
    // The closing listener receives the document while it is still in the list. Its caption is the
    // file name without the extension.
    list.SetClosingListener([&](TScheduleDocument &document) { closing << document.Caption(); });
    messages.choices = {TAnswer::No};
    ASSERT_TRUE(list.Close(index));
    EXPECT_EQ(closing, QStringList({"Sales"}));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(CellOnDisk(path), "first");
    EXPECT_FALSE(QFile::exists(path + ".LM$"));
}

TEST_F(ScheduleDocumentTest, AnUnmodifiedScheduleClosesWithoutAQuestion)
{
    RecordingMessages messages;
    TScheduleDocumentList list;
    const int index = list.Open(MakeSchedule("Sales.SCD", "first"));
    ASSERT_TRUE(list.Close(index));
    EXPECT_TRUE(messages.Empty());
}

// Before any save there is a single restore choice, the file itself. After two saves there are
// three, in this order: the file, .bk1 and .bk2.
TEST_F(ScheduleDocumentTest, RestoreListsTheVersionsOnDiskAndReloadsTheChosenOne)
{
    RecordingMessages messages;
    const QString path = MakeSchedule("Sales.SCD", "first");
    TScheduleDocumentList list;
    const int index = list.Open(path);
    TScheduleDocument &document = list.At(index);
    EXPECT_EQ(document.RestoreChoices().size(), 1u);
    document.Schedule().SetCellText(1, 1, "second");
    ASSERT_TRUE(list.Save(index));
    document.Schedule().SetCellText(1, 1, "third");
    ASSERT_TRUE(list.Save(index));

    const std::vector<TRestoreChoice> choices = document.RestoreChoices();
    ASSERT_EQ(choices.size(), 3u);
    // Each caption must end in a space and a parenthesised timestamp: two digits, a slash, two
    // digits, two spaces, hh:mm, and then a or p.
    const QRegularExpression time(R"( \(\d\d/\d\d  \d\d:\d\d[ap]\)$)");
    const QStringList captions = {"Last Saved &Version", "&Backup", "&Previous Backup"};
    const QStringList files = {path, path + ".bk1", path + ".bk2"};
    for (size_t i = 0; i < choices.size(); ++i) {
        EXPECT_TRUE(choices[i].Caption.startsWith(captions[int(i)] + " (")) << choices[i].Caption.toStdString();
        EXPECT_TRUE(time.match(choices[i].Caption).hasMatch()) << choices[i].Caption.toStdString();
        EXPECT_EQ(choices[i].Path, files[int(i)]);
    }

    document.Schedule().SetCellText(1, 1, "typed");
    // Declining the confirmation leaves the edited text in place, and RestoreFrom returns false.
    messages.answers = {false};
    EXPECT_FALSE(document.RestoreFrom(choices[1].Path));
    EXPECT_EQ(messages.questions, QStringList({"All changes will be abandoned!\r\nOK to proceed?"}));
    EXPECT_EQ(document.Schedule().GetCellText(1, 1), "typed");

    messages.answers = {true};
    // Restoring .bk1 loads "second" but keeps the document bound to the main file path, not the
    // backup path, so a later Save writes to Sales.SCD.
    ASSERT_TRUE(document.RestoreFrom(choices[1].Path));
    EXPECT_EQ(document.Schedule().GetCellText(1, 1), "second");
    EXPECT_EQ(document.Path(), path);
    EXPECT_EQ(document.Schedule().FileName(), path);
    // The backup's content is not what the file holds: it counts as a change.
    EXPECT_TRUE(document.Modified());
    ASSERT_TRUE(list.Save(index));
    EXPECT_EQ(CellOnDisk(path), "second");

    // Restoring from the file itself matches what is on disk, so the document is not modified. A
    // path that does not exist makes RestoreFrom return false.
    ASSERT_TRUE(document.RestoreFrom(path));
    EXPECT_FALSE(document.Modified());
    EXPECT_FALSE(document.RestoreFrom(path + ".gone"));
}

// The inner block destroys the first list, as at the end of a session. The .LM$ copy must outlive
// it, while the main file keeps "first" and no backup is made.
TEST_F(ScheduleDocumentTest, ATimedSaveWritesOnlyTheTemporaryFileAndTheNextStartRecoversIt)
{
    RecordingMessages messages;
    const QString path = MakeSchedule("Sales.SCD", "first");
    {
        TScheduleDocumentList list;
        const int index = list.Open(path);
        list.At(index).Schedule().SetCellText(1, 1, "typed");
        list.AutoSaveAll();
        EXPECT_TRUE(list.At(index).Modified());
        EXPECT_EQ(list.At(index).Schedule().FileName(), path);
        EXPECT_EQ(CellOnDisk(path), "first");
        EXPECT_EQ(CellOnDisk(path + ".LM$"), "typed");
        EXPECT_FALSE(QFile::exists(path + ".bk1"));
    }
    TScheduleDocumentList next;
    // Recovering through the temporary name opens the document under the main file's path and
    // caption, marked modified, with the typed text.
    const int index = next.OpenRecovered(path + ".LM$");
    ASSERT_EQ(index, 0);
    EXPECT_EQ(next.At(index).Path(), path);
    EXPECT_EQ(next.At(index).Caption(), "Sales");
    EXPECT_TRUE(next.At(index).Modified());
    EXPECT_EQ(next.At(index).Schedule().GetCellText(1, 1), "typed");
    // The Numeric column's total is expected to equal the formatted value of its one row, 10.
    EXPECT_EQ(next.At(index).Schedule().TotalText(2), next.At(index).Schedule().FormatNumber(2, 10));
    // The same file cannot be taken over twice.
    EXPECT_EQ(next.OpenRecovered(path + ".LM$"), -1);
    EXPECT_EQ(next.OpenRecovered(path), -1);
    EXPECT_TRUE(messages.Empty());
}

// A temporary file cut short (three rows claimed, one and a half there) is not
// offered as the complete schedule: the warnings say what it lacks, and it
// replaces the file only under a name the user gives.
TEST_F(ScheduleDocumentTest, ARecoveredFileCutShortSaysWhatIsMissingAndIsNeverSavedOverTheFile)
{
    RecordingMessages messages;
    const QString path = MakeSchedule("Sales.SCD", "first");
    // LM_TEST_DATA points at the test data directory. The truncated sample is copied in under the
    // schedule's timed-save name, so it is treated as the unsaved copy of Sales.SCD.
    ASSERT_TRUE(QFile::copy(QStringLiteral(LM_TEST_DATA "/schedule/data/truncated.scd"), path + ".LM$"));
    TScheduleDocumentList list;
    QStringList asked;
    // The asker returns an empty string, meaning the user cancelled the name prompt. It records
    // the proposed name, so the test can check that the main path was offered.
    list.SetSaveAsAsker([&](const QString &proposed) {
        asked << proposed;
        return QString();
    });
    const int index = list.OpenRecovered(path + ".LM$");
    ASSERT_EQ(index, 0);
    EXPECT_EQ(messages.warnings,
              QStringList({"The file Sales.SCD.LM$ is shorter than its header says: 1 of its 3 rows were read. Row 2 "
                           "is incomplete.",
                           "The unsaved copy of Sales.SCD is incomplete. It is open so that you can keep what it "
                           "holds: saving it asks for a name."}));
    // Because the document is marked never saved, Save must ask for a name. With the prompt
    // cancelled, Save fails and Sales.SCD still reads "first".
    EXPECT_TRUE(list.At(index).NeverSaved());
    EXPECT_TRUE(list.At(index).Modified());
    EXPECT_FALSE(list.Save(index));
    EXPECT_EQ(asked, QStringList({path}));
    EXPECT_EQ(CellOnDisk(path), "first");
}

TEST_F(ScheduleDocumentTest, TimedSavesOffWriteNothing)
{
    // Timed saves are switched off after the constructor turned them on, so AutoSaveAll must leave
    // no .LM$ file.
    Configuration().SetChecked("UseTimedSaves", false);
    const QString path = MakeSchedule("Sales.SCD", "first");
    TScheduleDocumentList list;
    const int index = list.Open(path);
    list.At(index).Schedule().SetCellText(1, 1, "typed");
    list.AutoSaveAll();
    EXPECT_FALSE(QFile::exists(path + ".LM$"));
}

TEST_F(ScheduleDocumentTest, TheAuditFolderRecoversThroughTheEditor)
{
    RecordingMessages messages;
    // Builds an audit folder with a TAXPAYER.INI file and a leftover timed-save copy of Sales.SCD
    // holding "typed", which activation is expected to find.
    QDir(m_root.path()).mkpath("Acme.AUD");
    const QString folder = PathOf("Acme.AUD");
    QFile ini(QDir(folder).filePath("TAXPAYER.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[General Information]\r\nFolder ID=Acme\r\n");
    ini.close();
    const QString temp = MakeSchedule("Acme.AUD/Sales.SCD.LM$", "typed");

    // The editor's part of the folder-client contract, as the window registers it.
    struct TClient : IFolderClient
    {
        TScheduleDocumentList list;
        // Claims only fkSchedule files and routes both opening and recovery into its own document
        // list, so the test can inspect what the audit handed over.
        bool HandlesKind(FileKind kind) const override { return kind == fkSchedule; }
        bool MayCloseFolder() override { return true; }
        bool ReleaseFile(const QString &) override { return true; }
        bool OpenFile(const QString &path) override { return list.Open(path) >= 0; }
        bool OpenRecovered(const QString &tempPath) override { return list.OpenRecovered(tempPath) >= 0; }
    } client;
    RegisterFolderClient(&client);
    TAudit audit(folder);
    // The answer true accepts the question asked during activation. The client is registered only
    // for the duration of Activate.
    messages.answers = {true};
    EXPECT_TRUE(audit.Activate());
    UnregisterFolderClient(&client);

    ASSERT_EQ(client.list.Count(), 1);
    // The recovered document is opened under the main file's path, not the .LM$ name, marked
    // modified, and with no warning because the copy is complete.
    EXPECT_EQ(client.list.At(0).Path(), QDir(folder).filePath("Sales.SCD"));
    EXPECT_TRUE(client.list.At(0).Modified());
    EXPECT_TRUE(messages.warnings.isEmpty());
    // Until it is saved the recovered work stays recoverable: the file is the schedule's timed save now.
    EXPECT_EQ(CellOnDisk(temp), "typed");
    // Saving writes "typed" to Sales.SCD and removes the timed-save copy.
    ASSERT_TRUE(client.list.Save(0));
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_EQ(CellOnDisk(client.list.At(0).Path()), "typed");
}

TEST_F(ScheduleDocumentTest, ATemplateOpensAsANeverSavedScheduleUnderAFreeName)
{
    RecordingMessages messages;
    QDir(m_root.path()).mkpath("System");
    QDir(m_root.path()).mkpath("Acme.AUD");
    // The template is written with an empty text cell. Sales.SCD and sales3.scd already exist in
    // the audit folder and must be skipped when a name is picked.
    const QString templatePath = MakeSchedule("System/Sales.STF", "", true);
    MakeSchedule("Acme.AUD/Sales.SCD", "kept");
    MakeSchedule("Acme.AUD/sales3.scd", "kept");
    TAudit audit(PathOf("Acme.AUD"));
    SetCurrentAudit(&audit);

    TScheduleDocumentList list;
    const int first = list.Open(templatePath);
    ASSERT_EQ(first, 0);
    // Sales.SCD exists, so the first free number is 2. The new document is never saved and not
    // modified, and its caption comes from the picked name.
    EXPECT_EQ(list.At(first).Path(), PathOf("Acme.AUD/Sales2.SCD"));
    EXPECT_TRUE(list.At(first).NeverSaved());
    EXPECT_FALSE(list.At(first).Modified());
    EXPECT_EQ(list.At(first).Caption(), "Sales2");
    // A name that is open counts as taken, as does one on disk in another case.
    EXPECT_EQ(list.At(list.Open(templatePath)).Path(), PathOf("Acme.AUD/Sales4.SCD"));

    // The first save asks for a name; cancelled, nothing is written.
    QStringList proposed;
    list.SetSaveAsAsker([&](const QString &path) {
        proposed << path;
        return QString();
    });
    // The asker receives the picked name as its proposal. Returning an empty string cancels, so
    // nothing is written and the document stays never saved.
    EXPECT_FALSE(list.Save(first));
    EXPECT_EQ(proposed, QStringList({PathOf("Acme.AUD/Sales2.SCD")}));
    EXPECT_FALSE(QFile::exists(PathOf("Acme.AUD/Sales2.SCD")));
    EXPECT_TRUE(list.At(first).NeverSaved());

    list.SetSaveAsAsker([&](const QString &) { return PathOf("Acme.AUD/Use Tax.SCD"); });
    // The chosen name replaces the picked one: the file is written, the never-saved mark is
    // cleared, and the caption becomes "Use Tax".
    ASSERT_TRUE(list.Save(first));
    EXPECT_FALSE(list.At(first).NeverSaved());
    EXPECT_EQ(list.At(first).Caption(), "Use Tax");
    EXPECT_TRUE(QFile::exists(PathOf("Acme.AUD/Use Tax.SCD")));

    SetCurrentAudit(nullptr);
    // With no current audit, a new schedule's path is the template's name with .SCD, placed beside
    // the template.
    EXPECT_EQ(list.NewSchedulePath(templatePath), PathOf("System/Sales.SCD"));
}

TEST_F(ScheduleDocumentTest, OpeningFindsTheFileInAnyCaseAndReadsItOnce)
{
    RecordingMessages messages;
    const QString path = MakeSchedule("Sales Journal.SCD", "first");
    TScheduleDocumentList list;
    // The requested name differs from the disk name only in case. The document still takes the
    // path as it is spelled on disk.
    const int index = list.Open(PathOf("SALES JOURNAL.scd"));
    ASSERT_EQ(index, 0);
    EXPECT_EQ(list.At(index).Path(), path);
    list.At(index).Schedule().SetCellText(1, 1, "typed");
    // Opening the same file in another case returns the existing index without reading it again,
    // so the unsaved "typed" edit survives. FindOpen matches without regard to case.
    EXPECT_EQ(list.Open(PathOf("sales journal.SCD")), index);
    EXPECT_EQ(list.Count(), 1);
    ASSERT_NE(list.FindOpen(PathOf("Sales journal.scd")), nullptr);
    EXPECT_EQ(list.FindOpen(PathOf("Sales journal.scd"))->GetCellText(1, 1), "typed");
    EXPECT_EQ(list.FindOpen(PathOf("Other.SCD")), nullptr);

    EXPECT_EQ(list.Open(PathOf("Missing.SCD")), -1);
    // The error names the file by its bare name.
    EXPECT_EQ(messages.errors, QStringList({"File not found - Missing.SCD"}));
}

TEST_F(ScheduleDocumentTest, SaveAllStopsAtTheFirstScheduleThatIsNotSaved)
{
    RecordingMessages messages;
    QDir(m_root.path()).mkpath("System");
    const QString templatePath = MakeSchedule("System/Sales.STF", "", true);
    const QString path = MakeSchedule("Purchases.SCD", "first");
    TScheduleDocumentList list;
    list.Open(templatePath);
    const int second = list.Open(path);
    list.At(second).Schedule().SetCellText(1, 1, "typed");
    list.SetSaveAsAsker([](const QString &) { return QString(); });
    // The first tab is a never-saved template whose name prompt is cancelled. SaveAll returns
    // false, and Purchases.SCD still reads "first", so the later tab was not saved either.
    EXPECT_FALSE(list.SaveAll());
    EXPECT_EQ(CellOnDisk(path), "first");

    list.SetSaveAsAsker([&](const QString &) { return PathOf("Sales.SCD"); });
    // With a name supplied, both tabs are saved.
    EXPECT_TRUE(list.SaveAll());
    EXPECT_EQ(CellOnDisk(path), "typed");
    EXPECT_TRUE(QFile::exists(PathOf("Sales.SCD")));
    // Nothing changed since: a second Save All leaves the backups as they are.
    const QStringList before = QDir(m_root.path()).entryList(QDir::Files);
    // Neither schedule is modified now, so SaveAll must write nothing, and the folder listing,
    // backups included, stays the same.
    EXPECT_TRUE(list.SaveAll());
    EXPECT_EQ(QDir(m_root.path()).entryList(QDir::Files), before);
}

TEST_F(ScheduleDocumentTest, SaveAsMovesTheEntryAndRefusesANameOpenInAnotherTab)
{
    RecordingMessages messages;
    const QString sales = MakeSchedule("Sales.SCD", "sales");
    const QString purchases = MakeSchedule("Purchases.SCD", "purchases");
    TScheduleDocumentList list;
    const int index = list.Open(sales);
    list.Open(purchases);
    list.At(index).Schedule().SetCellText(1, 1, "typed");
    list.AutoSaveAll();

    // The name differs only in case from the file open in the second tab, so it is refused. The
    // message uses the disk spelling, and the document keeps its path.
    list.SetSaveAsAsker([&](const QString &) { return PathOf("PURCHASES.scd"); });
    EXPECT_FALSE(list.SaveAs(index));
    EXPECT_EQ(messages.errors, QStringList({"The file Purchases.SCD is open in another tab; close it first."}));
    EXPECT_EQ(list.At(index).Path(), sales);

    list.SetSaveAsAsker([&](const QString &) { return PathOf("Copy.SCD"); });
    // Saving under a new name moves the document to Copy.SCD with the edited text. Sales.SCD keeps
    // its old content.
    ASSERT_TRUE(list.SaveAs(index));
    EXPECT_EQ(list.At(index).Path(), PathOf("Copy.SCD"));
    EXPECT_EQ(CellOnDisk(PathOf("Copy.SCD")), "typed");
    EXPECT_EQ(CellOnDisk(sales), "sales");
    // The timed save of the old name goes with it.
    EXPECT_FALSE(QFile::exists(sales + ".LM$"));
}

TEST_F(ScheduleDocumentTest, AFailedSaveAsKeepsTheOldNameItsTimedSaveAndTheNeverSavedMark)
{
    RecordingMessages messages;
    QDir(m_root.path()).mkpath("System");
    const QString templatePath = MakeSchedule("System/Sales.STF", "", true);
    const QString path = MakeSchedule("Purchases.SCD", "purchases");
    TScheduleDocumentList list;
    const int fromTemplate = list.Open(templatePath);
    const int saved = list.Open(path);
    list.At(saved).Schedule().SetCellText(1, 1, "typed");
    list.AutoSaveAll();
    const QString proposedName = list.At(fromTemplate).Path();
    // The target folder does not exist, so every Save As to it fails.
    list.SetSaveAsAsker([&](const QString &) { return PathOf("No Such Folder/Copy.SCD"); });

    // The failed Save As keeps the old path, the old .LM$ copy and the modified flag.
    EXPECT_FALSE(list.SaveAs(saved));
    EXPECT_EQ(list.At(saved).Path(), path);
    EXPECT_EQ(CellOnDisk(path + ".LM$"), "typed");
    EXPECT_TRUE(list.At(saved).Modified());

    // A template document keeps its picked name and its never-saved mark. Each of the two failures
    // reports one error.
    EXPECT_FALSE(list.SaveAs(fromTemplate));
    EXPECT_EQ(list.At(fromTemplate).Path(), proposedName);
    EXPECT_TRUE(list.At(fromTemplate).NeverSaved());
    EXPECT_EQ(messages.errors.size(), 2);
}

TEST_F(ScheduleDocumentTest, ACopyIsANeverSavedUntitledSchedule)
{
    TSchedule source;
    source.InsertColumnOfType(1, ctNumeric, "Amount", 12);
    AppendCells(source, {"5.00"});
    TScheduleDocumentList list;
    // Copies get numbered Untitled names with no folder, counting up with each copy, and are never
    // saved. The cell text is carried over from the source.
    const int first = list.OpenCopy(source);
    const int second = list.OpenCopy(source);
    EXPECT_EQ(list.At(first).Path(), "Untitled1.SCD");
    EXPECT_EQ(list.At(second).Path(), "Untitled2.SCD");
    EXPECT_TRUE(list.At(first).NeverSaved());
    EXPECT_EQ(list.At(first).Schedule().GetCellText(1, 1), source.GetCellText(1, 1));
}

TEST_F(ScheduleDocumentTest, SaveAsTemplateWritesTheColumnsUnderATemplateName)
{
    RecordingMessages messages;
    TScheduleDocumentList list;
    const int index = list.Open(MakeSchedule("Sales.SCD", "first"));
    const struct
    {
        const char *chosen;
        const char *written;
    } cases[] = {{"Mine", "Mine.STF"}, {"Report.atf", "Report.atf"}, {"Plain.txt", "Plain.txt.STF"}};
    for (const auto &c : cases) {
        EXPECT_EQ(list.SaveAsTemplate(index, PathOf(c.chosen)), PathOf(c.written)) << c.chosen;
        TSchedule written;
        ASSERT_TRUE(written.LoadFromFile(PathOf(c.written))) << c.written;
        // A template keeps the schedule's two columns but none of its rows, and writing it leaves
        // no timed-save copy.
        EXPECT_EQ(written.ColCount(), 2);
        EXPECT_EQ(written.RowCount(), 0);
        EXPECT_FALSE(QFile::exists(PathOf(c.written) + ".LM$"));
    }
    // Saving as a template does not rebind the document, which stays on Sales.SCD.
    EXPECT_EQ(list.At(index).Path(), PathOf("Sales.SCD"));
}

TEST_F(ScheduleDocumentTest, SavingInTheOpenAuditFolderReportsTheFile)
{
    RecordingMessages messages;
    QDir(m_root.path()).mkpath("Acme.AUD");
    const QString inside = MakeSchedule("Acme.AUD/Sales.SCD", "first");
    const QString outside = MakeSchedule("Other.SCD", "first");
    TAudit audit(PathOf("Acme.AUD"));
    SetCurrentAudit(&audit);
    QStringList notified;
    // The listener records bare names, so the single expected entry shows that only the file
    // inside the current audit folder is reported.
    const int listener = AddFileChangeListener([&](const QString &path) { notified << BareFileName(path); });
    TScheduleDocumentList list;
    // Each document is unmodified, yet Save is still expected to succeed.
    ASSERT_TRUE(list.Save(list.Open(inside)));
    ASSERT_TRUE(list.Save(list.Open(outside)));
    RemoveFileChangeListener(listener);
    EXPECT_EQ(notified, QStringList({"Sales.SCD"}));
}

} // namespace
} // namespace lm
