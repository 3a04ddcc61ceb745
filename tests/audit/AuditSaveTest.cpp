/*
 * Checks how TAudit::Save writes a folder. It covers TAXPAYER.INI field order and encoding, backup
 * rotation, keeping the case of existing names, and what a failing commit step leaves. It also
 * covers how audit files follow a renamed audit, renaming the folder after an edited Folder ID,
 * period change warnings, and byte-for-byte round trips of the sample folders. SetCommitStepHook
 * fails one named commit step so a test can show which steps a save depends on, and each test
 * clears the hook after the call.
 */
#include "audit/AuditTestSupport.h"
#include "audit/FolderClients.h"
#include "common/FileUtils.h"
#include "common/IniFile.h"
#include "support/QtPrinting.h"
#include "support/RecordingMessages.h"

#include <QFileInfo>

#include <algorithm>

using namespace lm;
using namespace lm::test;

namespace {

// Reads the named file from the test data directory.
QByteArray Fixture(const char *name)
{
    return ReadBytes(QStringLiteral(LM_TEST_DATA "/audit/data/") + QLatin1String(name));
}

class AuditSave : public AuditFolderTest
{
};

} // namespace

TEST_F(AuditSave, HandKeptTaxpayerIniIsReadAndWrittenInTableOrder)
{
    RecordingMessages messages;
    // The hand-kept file holds non-ASCII text, read back as é and an en dash. Loading alone leaves
    // the folder unmodified.
    TAudit audit(MakeFolder("Cafe", Fixture("odd-taxpayer.ini")));
    audit.Load();
    EXPECT_EQ(audit.GetTaxpayerField("Legal Name"), QString::fromUtf8("Café Résumé LLC"));
    EXPECT_EQ(audit.GetTaxpayerField("Mailing Address 1"), QString::fromUtf8("12 Rue de l'École"));
    ASSERT_EQ(audit.AuditCount(), 2);
    EXPECT_EQ(audit.AuditName(0), "Sales Tax");
    EXPECT_EQ(audit.GetAuditField("Sales Tax", "Ending Period"), "12/31/2024");
    EXPECT_EQ(audit.GetAuditField("TPT/0012", "Business Name"), QString::fromUtf8("Café – Downtown"));
    EXPECT_FALSE(audit.Modified());

    // Even an unmodified save rewrites TAXPAYER.INI in the field table's order, and the result
    // must equal the saved data file exactly.
    ASSERT_TRUE(audit.Save());
    EXPECT_EQ(ReadBytes(audit.FilePath("TAXPAYER.INI")), Fixture("odd-taxpayer-saved.ini"));
    EXPECT_TRUE(messages.Empty());
}

TEST_F(AuditSave, NotesAndTaxpayerIniKeepBackupsWhenTheSettingSaysSo)
{
    TAudit audit(MakeFolder("Acme", MinimalIni("Acme")));
    audit.Load();
    // Backups are on without being set here. After three saves the two previous notes sit in .bk1
    // and .bk2, newest first.
    for (const char *notes : {"one", "two", "three"}) {
        audit.SetNotes(QString::fromLatin1(notes));
        ASSERT_TRUE(audit.Save());
    }
    EXPECT_EQ(ReadBytes(audit.FilePath("Notes.TXT")), "three");
    EXPECT_EQ(ReadBytes(audit.FilePath("Notes.TXT.bk1")), "two");
    EXPECT_EQ(ReadBytes(audit.FilePath("Notes.TXT.bk2")), "one");
    EXPECT_TRUE(QFile::exists(audit.FilePath("TAXPAYER.INI.bk2")));

    // With backups off, the same three saves leave only the two live files.
    Configuration().SetChecked("UseBackups", false);
    TAudit plain(MakeFolder("Plain", MinimalIni("Plain")));
    plain.Load();
    for (const char *notes : {"one", "two", "three"}) {
        plain.SetNotes(QString::fromLatin1(notes));
        ASSERT_TRUE(plain.Save());
    }
    EXPECT_EQ(FilesIn(plain.FolderPath()), QStringList({"Notes.TXT", "TAXPAYER.INI"}));
}

TEST_F(AuditSave, ExistingFilesKeepTheCaseOfTheirNames)
{
    const QString folder = MakeFolder("Acme");
    // Lowercase taxpayer.ini and uppercase NOTES.TXT are found and rewritten under those same
    // names, with no second file in the standard case.
    WriteBytes(QDir(folder).filePath("taxpayer.ini"), MinimalIni("Acme"));
    WriteBytes(QDir(folder).filePath("NOTES.TXT"), "old notes");
    Configuration().SetChecked("UseBackups", false);
    TAudit audit(folder);
    audit.Load();
    EXPECT_EQ(audit.Notes(), "old notes");
    audit.SetNotes("new notes");
    ASSERT_TRUE(audit.Save());
    EXPECT_EQ(FilesIn(folder), QStringList({"NOTES.TXT", "taxpayer.ini"}));
    EXPECT_EQ(ReadBytes(QDir(folder).filePath("NOTES.TXT")), "new notes");
}

TEST_F(AuditSave, AFailedCommitKeepsTheOldFilesAndTheChanges)
{
    RecordingMessages messages;
    TAudit audit(MakeFolder("Acme", MinimalIni("Acme")));
    audit.Load();
    const QByteArray before = ReadBytes(audit.FilePath("TAXPAYER.INI"));
    audit.SetTaxpayerField("DBA", "Acme Outlet");
    audit.AddAudit("Sales Tax");
    audit.SetAuditField("Sales Tax", "Location ID", "0001");
    // Because of the rename, a successful save would also move Sales Tax.PER to Sales Tax0001.PER.
    audit.RenameAudit(0, "Sales Tax/0001");
    WriteBytes(audit.FilePath("Sales Tax.PER"), "filing detail");

    // Failing either step must leave TAXPAYER.INI, the old .PER name and the pending changes as
    // they were, with no temporary file left behind.
    for (const char *failing : {"replace", "keep backup"}) {
        SetCommitStepHook([&](const QString &step) { return step == QLatin1String(failing); });
        EXPECT_FALSE(audit.Save()) << failing;
        SetCommitStepHook(nullptr);
        EXPECT_TRUE(audit.Modified());
        EXPECT_EQ(ReadBytes(audit.FilePath("TAXPAYER.INI")), before);
        // The audit's files follow the new name only once TAXPAYER.INI has it.
        EXPECT_TRUE(QFile::exists(audit.FilePath("Sales Tax.PER")));
        EXPECT_FALSE(QFile::exists(audit.FilePath("TAXPAYER.INI.LM$")));
        EXPECT_FALSE(QFile::exists(audit.FilePath("Notes.TXT.LM$")));
    }
    // One error per failed save. A later save with no hook succeeds and carries out the rename.
    EXPECT_EQ(messages.errors.size(), 2);
    EXPECT_TRUE(messages.errors.first().startsWith("The file ")) << messages.errors.first().toStdString();

    ASSERT_TRUE(audit.Save());
    EXPECT_FALSE(audit.Modified());
    EXPECT_EQ(FilesIn(audit.FolderPath()).filter(".PER"), QStringList({"Sales Tax0001.PER"}));
}

TEST_F(AuditSave, ATaxpayerIniThatFailsAfterTheNotesKeepsTheChanges)
{
    RecordingMessages messages;
    // Backups are off so that FilesIn shows only the live files.
    Configuration().SetChecked("UseBackups", false);
    TAudit audit(MakeFolder("Acme", MinimalIni("Acme")));
    ASSERT_TRUE(audit.Load());
    audit.SetNotes("new notes");
    audit.SetTaxpayerField("DBA", "Acme Outlet");
    audit.AddAudit("Sales Tax");
    audit.SetAuditField("Sales Tax", "Location ID", "0001");
    audit.RenameAudit(0, "Sales Tax/0001");
    WriteBytes(audit.FilePath("Sales Tax.PER"), "filing detail");

    int replaces = 0;
    // Fails only the second replace: Notes.TXT is committed first, then TAXPAYER.INI fails.
    SetCommitStepHook([&](const QString &step) { return step == u"replace" && ++replaces == 2; });
    EXPECT_FALSE(audit.Save());
    SetCommitStepHook(nullptr);
    EXPECT_EQ(replaces, 2);
    // Notes.TXT is new while TAXPAYER.INI and the .PER name stay old. The folder stays modified,
    // so the next save retries and completes the rename.
    EXPECT_TRUE(audit.Modified());
    EXPECT_EQ(ReadBytes(audit.FilePath("Notes.TXT")), "new notes");
    EXPECT_EQ(ReadBytes(audit.FilePath("TAXPAYER.INI")), MinimalIni("Acme"));
    EXPECT_EQ(FilesIn(audit.FolderPath()), QStringList({"Notes.TXT", "Sales Tax.PER", "TAXPAYER.INI"}));
    ASSERT_EQ(messages.errors.size(), 1);
    EXPECT_TRUE(messages.errors[0].contains("TAXPAYER.INI")) << messages.errors[0].toStdString();

    ASSERT_TRUE(audit.Save());
    EXPECT_EQ(FilesIn(audit.FolderPath()), QStringList({"Notes.TXT", "Sales Tax0001.PER", "TAXPAYER.INI"}));
}

TEST_F(AuditSave, StepsAfterTheReplaceThatFailDoNotFailTheSave)
{
    // Failing a step after the replace still counts as a successful save. It clears Modified and
    // leaves no temporary file and no error.
    for (const char *failing : {"rotate backups", "sync folder"}) {
        SCOPED_TRACE(failing);
        RecordingMessages messages;
        // The first word of the step name gives each case its own folder.
        TAudit audit(MakeFolder(QString::fromLatin1(failing).split(u' ')[0], MinimalIni("Acme")));
        ASSERT_TRUE(audit.Load());
        audit.SetNotes("new notes");
        SetCommitStepHook([&](const QString &step) { return step == QLatin1String(failing); });
        EXPECT_TRUE(audit.Save());
        SetCommitStepHook(nullptr);
        EXPECT_FALSE(audit.Modified());
        EXPECT_EQ(ReadBytes(audit.FilePath("Notes.TXT")), "new notes");
        EXPECT_TRUE(FilesIn(audit.FolderPath()).filter(".LM$").isEmpty());
        EXPECT_TRUE(messages.errors.isEmpty()) << messages.errors.join("\n").toStdString();
    }
}

TEST_F(AuditSave, AuditFilesFollowARenamedAuditButNoOtherAudits)
{
    Configuration().SetChecked("UseBackups", false);
    // TPT/0012 has the file base TPT0012. SALES and SALES01 share a prefix, to show that a renamed
    // audit's files are matched on the whole base.
    const QString folder = MakeFolder("Acme", MinimalIni("Acme") + "[TPT/0012]\r\nTax Type=TPT\r\nLocation ID=0012\r\n"
                                                                   "[SALES]\r\nTax Type=SALES\r\n"
                                                                   "[SALES01]\r\nTax Type=SALES01\r\n");
    // Moved: the exact base, the base with a backup suffix, and the base with a bracketed
    // qualifier in any case. TPT0012X.PER (a longer base) and TPT0012 [X].SCD are expected to keep
    // their names.
    for (const char *name : {"TPT0012.PER", "TPT0012.PER.bk1", "tpt0012 [X].per", "TPT0012.TPD", "TPT0012X.PER",
                             "TPT0012 [X].SCD", "SALES.PER", "SALES [LOCAL].PER", "SALES01.PER", "SALES01.PER.bk1",
                             "SALES01 [LOCAL].PER", "SALES01.TPD"})
        WriteBytes(QDir(folder).filePath(name), name);
    TAudit audit(folder);
    audit.Load();
    std::vector<QString> notified;
    const int listener = AddFileChangeListener([&](const QString &path) { notified.push_back(BareFileName(path)); });

    audit.SetAuditField("TPT/0012", "Location ID", "0013");
    // Two renames in one save: TPT/0012 becomes TPT/0013 through AuditNameOf, and SALES becomes
    // USE, while SALES01 must not follow.
    audit.RenameAudit(0, AuditNameOf("TPT", "0013"));
    audit.RenameAudit(1, "USE");
    ASSERT_TRUE(audit.Save());
    RemoveFileChangeListener(listener);

    // Backups follow their file.
    EXPECT_EQ(FilesIn(folder), QStringList({"Notes.TXT", "SALES01 [LOCAL].PER", "SALES01.PER", "SALES01.PER.bk1",
                                            "SALES01.TPD", "TAXPAYER.INI", "TPT0012 [X].SCD", "TPT0012X.PER",
                                            "TPT0013 [X].per", "TPT0013.PER", "TPT0013.PER.bk1", "TPT0013.TPD",
                                            "USE [LOCAL].PER", "USE.PER"}))
        << FilesIn(folder).join(", ").toStdString();
    // The file is moved, so TPT0013.TPD still holds the old file's content.
    EXPECT_EQ(ReadBytes(QDir(folder).filePath("TPT0013.TPD")), "TPT0012.TPD");
    // Listeners hear both the old name and the new name of a moved file.
    EXPECT_NE(std::find(notified.begin(), notified.end(), "TPT0012.PER"), notified.end());
    EXPECT_NE(std::find(notified.begin(), notified.end(), "TPT0013.PER"), notified.end());
    // FileBase takes the new name once the files have moved.
    EXPECT_EQ(audit.Audit(0).FileBase, "TPT0013");

    TAudit reread(folder);
    reread.Load();
    EXPECT_EQ(reread.AuditName(0), "TPT/0013");
    EXPECT_EQ(reread.AuditName(1), "USE");
}

TEST_F(AuditSave, ARenameIntoATakenNameKeepsTheFileAndSaysSo)
{
    RecordingMessages messages;
    Configuration().SetChecked("UseBackups", false);
    const QString folder = MakeFolder("Acme", MinimalIni("Acme") + "[SALES]\r\nTax Type=SALES\r\n");
    // USE.PER already exists with other content, so the rename must not overwrite it.
    WriteBytes(QDir(folder).filePath("SALES.PER"), "old");
    WriteBytes(QDir(folder).filePath("USE.PER"), "someone else's");
    TAudit audit(folder);
    audit.Load();
    audit.RenameAudit(0, "USE");
    // The save still succeeds, warns once and keeps the old FileBase.
    ASSERT_TRUE(audit.Save());
    EXPECT_EQ(ReadBytes(QDir(folder).filePath("USE.PER")), "someone else's");
    EXPECT_EQ(ReadBytes(QDir(folder).filePath("SALES.PER")), "old");
    ASSERT_EQ(messages.warnings.size(), 1);
    EXPECT_EQ(audit.Audit(0).FileBase, "SALES"); // tried again at the next save
}

TEST_F(AuditSave, AnEditedFolderIdRenamesTheFolderToTheNextFreeName)
{
    RecordingMessages messages;
    // Beta and beta(2) are taken, with case ignored, so a Folder ID of Beta renames Acme to
    // Beta(3).
    MakeFolder("Beta", MinimalIni("Beta"));
    MakeFolder("beta(2)");
    TAudit audit(MakeFolder("Acme", MinimalIni("Acme")));
    audit.Load();
    audit.SetTaxpayerField("Folder ID", "Beta");
    // Yes, for the rename question.
    messages.answers = {true};
    ASSERT_TRUE(audit.Save());
    EXPECT_EQ(messages.questions, QStringList({"Folder will be renamed.  OK?"}));
    EXPECT_EQ(audit.FolderName(), "Beta(3)");
    EXPECT_EQ(audit.DisplayName(), "Beta(3)");
    EXPECT_EQ(audit.GetTaxpayerField("Folder ID"), "Beta(3)");
    // The old folder is gone, and the new folder's TAXPAYER.INI carries the adjusted Folder ID.
    EXPECT_FALSE(QDir(QDir(Location()).filePath("Acme.AUD")).exists());
    TIniFile ini;
    ini.Load(QDir(Location()).filePath("Beta(3).AUD/TAXPAYER.INI"));
    EXPECT_EQ(ini.Value("General Information", "Folder ID"), "Beta(3)");

    // Refused: the folder keeps its name and so does the field.
    audit.SetTaxpayerField("Folder ID", "Gamma");
    // Declining the rename still saves, but the field goes back to the folder's name.
    messages.answers = {false};
    ASSERT_TRUE(audit.Save());
    EXPECT_EQ(audit.FolderName(), "Beta(3)");
    EXPECT_EQ(audit.GetTaxpayerField("Folder ID"), "Beta(3)");
}

TEST_F(AuditSave, AChangedAuditPeriodWarnsWhenTheFilingDetailExists)
{
    RecordingMessages messages;
    Configuration().SetChecked("UseBackups", false);
    // Only TPT/0012 has a filing detail file, so only it should warn.
    const QString folder = MakeFolder("Acme", MinimalIni("Acme") + "[TPT/0012]\r\nBeginning Period=01/01/2022\r\n"
                                                                   "[USE]\r\nBeginning Period=01/01/2022\r\n");
    WriteBytes(QDir(folder).filePath("TPT0012.PER"), "x");
    TAudit audit(folder);
    audit.Load();
    audit.SetAuditField("TPT/0012", "Ending Period", "12/31/2023");
    audit.SetAuditField("USE", "Ending Period", "12/31/2023"); // no filing detail: no warning
    ASSERT_TRUE(audit.Save());
    EXPECT_EQ(messages.warnings,
              QStringList({"The audit period has changed for the \r\nTPT/0012 audit. \r\n"
                           "You may need to edit the Filing Detail Schedule\r\nto reflect this change."}));
    // The second save compares against the values just saved, so the warning is not repeated.
    ASSERT_TRUE(audit.Save()); // saved values now match
    EXPECT_EQ(messages.warnings.size(), 1);
}

TEST_F(AuditSave, ALineBreakInAValueCannotMakeAKeyOfItsOwn)
{
    TAudit audit(MakeFolder("Acme", MinimalIni("Acme")));
    audit.Load();
    // A line break, whether CR LF or LF alone, is written as one space. The injected text stays
    // inside its value and the other keys keep theirs.
    audit.SetTaxpayerField("DBA", "Acme\r\nLegal Name=Someone Else");
    audit.AddAudit("Sales Tax");
    audit.SetAuditField("Sales Tax", "Tax Type", "Sales\nTax=1000");
    ASSERT_TRUE(audit.Save());
    TAudit reread(audit.FolderPath());
    reread.Load();
    EXPECT_EQ(reread.GetTaxpayerField("Legal Name"), "Acme Supply");
    EXPECT_EQ(reread.GetTaxpayerField("DBA"), "Acme Legal Name=Someone Else");
    EXPECT_EQ(reread.GetAuditField("Sales Tax", "Tax"), "");
    EXPECT_EQ(reread.GetAuditField("Sales Tax", "Tax Type"), "Sales Tax=1000");
}

TEST_F(AuditSave, TheSampleFoldersAreWrittenBackByteForByte)
{
    RecordingMessages messages;
    Configuration().SetChecked("UseBackups", false);
    // At least one .AUD sample folder must be found, so the loop checks something.
    const QDir samples(QStringLiteral(LM_SAMPLE_AUDITS));
    const QStringList folders = samples.entryList({"*.AUD"}, QDir::Dirs);
    ASSERT_FALSE(folders.isEmpty());
    for (const QString &name : folders) {
        SCOPED_TRACE(name.toStdString());
        // Copies only TAXPAYER.INI and Notes.TXT into a fresh folder of the same base name. Load
        // and save must then reproduce both files exactly, with no message.
        const QString folder = MakeFolder(QFileInfo(name).completeBaseName());
        for (const char *file : {"TAXPAYER.INI", "Notes.TXT"})
            WriteBytes(QDir(folder).filePath(file), ReadBytes(samples.filePath(name + "/" + file)));
        TAudit audit(folder);
        audit.Load();
        ASSERT_TRUE(audit.Save());
        for (const char *file : {"TAXPAYER.INI", "Notes.TXT"})
            EXPECT_EQ(ReadBytes(QDir(folder).filePath(file)), ReadBytes(samples.filePath(name + "/" + file))) << file;
    }
    EXPECT_TRUE(messages.Empty());
}
