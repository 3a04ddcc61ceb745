/*
 * Exercises opening and closing a TAudit as the current audit. It covers which folder kinds may
 * open, the order of questions on close, what a failed save leaves, and how .LM$ files left by an
 * interrupted session are recovered, reported or removed. FakeClient registers itself for one
 * FileKind, so tests can script its answers to close and recovery requests and read back what it
 * was handed. RecordingMessages captures errors, warnings and questions and hands out scripted
 * choices and answers in order. Each test therefore sets these before the call that asks.
 */
#include "audit/AuditTestSupport.h"
#include "audit/FolderClients.h"
#include "common/FileUtils.h"
#include "common/IniFile.h"
#include "support/QtPrinting.h"
#include "support/RecordingMessages.h"

#include <QDateTime>

using namespace lm;
using namespace lm::test;

namespace {

// A window that holds files of one kind: answers as scripted and records what
// it was asked and given.
class FakeClient : public IFolderClient
{
public:
    // Registers on construction and unregisters on destruction, so the client takes part only
    // while it is in scope.
    explicit FakeClient(FileKind kind) : m_kind(kind) { RegisterFolderClient(this); }
    ~FakeClient() override { UnregisterFolderClient(this); }

    bool HandlesKind(FileKind kind) const override { return kind == m_kind; }
    // Counts each question so tests can tell whether this client was reached at all, then answers
    // with mayClose.
    bool MayCloseFolder() override
    {
        ++closeQuestions;
        return mayClose;
    }
    bool ReleaseFile(const QString &) override { return true; }
    bool OpenFile(const QString &) override { return true; }
    // Records the bare name of each file handed over. Returning false declines the file, which the
    // audit then reports as not recovered.
    bool OpenRecovered(const QString &tempPath) override
    {
        recovered << BareFileName(tempPath);
        return takesRecovered;
    }

    // Scripted answers, set by a test before the call that asks.
    bool mayClose = true;
    bool takesRecovered = true;
    // What the audit asked and handed over, read back by the assertions.
    int closeQuestions = 0;
    QStringList recovered;

private:
    FileKind m_kind;
};

class AuditLifeCycle : public AuditFolderTest
{
};

} // namespace

TEST_F(AuditLifeCycle, FolderKindsAndWhichOfThemOpen)
{
    RecordingMessages messages;
    // A folder with no recognised file is kind 0 and cannot open, so no audit becomes current.
    TAudit empty(MakeFolder("Empty"));
    EXPECT_EQ(empty.FolderKind(), 0);
    EXPECT_FALSE(empty.Activate());
    EXPECT_EQ(CurrentAudit(), nullptr);

    // With both TAXPAYER.INI and GNRLINFO.DAT present, the folder reports kind 1.
    const QString both = MakeFolder("Both", MinimalIni("Both"));
    WriteBytes(QDir(both).filePath("GNRLINFO.DAT"), "legacy");
    TAudit current(both);
    EXPECT_EQ(current.FolderKind(), 1);
    // Activating loads the folder, fills its tree and makes it current. A second Activate on the
    // open folder succeeds with no message.
    ASSERT_TRUE(current.Activate());
    EXPECT_EQ(CurrentAudit(), &current);
    EXPECT_TRUE(current.Loaded());
    EXPECT_TRUE(current.TreeFilled());
    EXPECT_TRUE(current.Activate()); // already open
    EXPECT_TRUE(messages.Empty());

    // A .lmz file makes the folder kind 3, which Describe leaves empty and which cannot be opened.
    const QString compressed = MakeFolder("Packed");
    WriteBytes(QDir(compressed).filePath("packed.lmz"), "zip");
    TAudit packed(compressed);
    EXPECT_EQ(packed.FolderKind(), 3);
    EXPECT_EQ(packed.Describe(), "");
    messages.choices = {TAnswer::No}; // the totals were computed: the open folder asks to save them
    // Activating another folder closes the current one first. Answering No drops its computed
    // totals, then the compressed folder fails with a single error.
    EXPECT_FALSE(packed.Activate());
    EXPECT_EQ(CurrentAudit(), nullptr); // the open folder was closed first
    ASSERT_EQ(messages.errors.size(), 1);
    EXPECT_TRUE(messages.errors.first().contains("compressed")) << messages.errors.first().toStdString();
}

TEST_F(AuditLifeCycle, CloseAsksTheClientsInOrderThenAboutChanges)
{
    RecordingMessages messages;
    // The preview is registered before the editor and is expected to be asked first.
    FakeClient preview(fkReport);
    FakeClient editor(fkSchedule);
    TAudit audit(MakeFolder("Acme", MinimalIni("Acme")));
    ASSERT_TRUE(audit.Activate());
    // Opening computes the totals, which TAXPAYER.INI lacked: the folder is modified.
    ASSERT_TRUE(audit.Modified());
    ASSERT_TRUE(audit.Save());

    // A refusing client stops Close before later clients or the save question are reached.
    preview.mayClose = false;
    EXPECT_FALSE(audit.Close());
    EXPECT_EQ(preview.closeQuestions, 1);
    EXPECT_EQ(editor.closeQuestions, 0);
    preview.mayClose = true;

    audit.SetTaxpayerField("DBA", "Acme Outlet");
    // Cancel at the save question keeps the folder open and current.
    messages.choices = {TAnswer::Cancel};
    EXPECT_FALSE(audit.Close());
    EXPECT_EQ(messages.questions, QStringList({"Save changes to Acme? "}));
    EXPECT_EQ(CurrentAudit(), &audit);

    // No closes without saving and puts the taxpayer values back to what is on disk.
    messages.choices = {TAnswer::No};
    EXPECT_TRUE(audit.Close());
    EXPECT_EQ(CurrentAudit(), nullptr);
    EXPECT_EQ(audit.GetTaxpayerField("DBA"), ""); // discarded
    EXPECT_EQ(audit.GetTaxpayerField("Legal Name"), "Acme Supply");

    ASSERT_TRUE(audit.Activate());
    audit.AddAudit("Sales Tax");
    audit.SetTaxpayerField("DBA", "Acme Outlet");
    // Yes saves before closing. The audit list is emptied but the taxpayer values remain, and a
    // reread shows both the field and the added audit.
    messages.choices = {TAnswer::Yes};
    EXPECT_TRUE(audit.Close());
    EXPECT_EQ(audit.AuditCount(), 0); // the list is cleared, the taxpayer values stay
    EXPECT_EQ(audit.GetTaxpayerField("DBA"), "Acme Outlet");
    TAudit reread(audit.FolderPath());
    reread.Load();
    EXPECT_EQ(reread.GetTaxpayerField("DBA"), "Acme Outlet");
    EXPECT_EQ(reread.AuditName(0), "Sales Tax");
}

TEST_F(AuditLifeCycle, AFailedSaveKeepsTheFolderOpen)
{
    RecordingMessages messages;
    TAudit audit(MakeFolder("Acme", MinimalIni("Acme")));
    ASSERT_TRUE(audit.Activate());
    audit.SetTaxpayerField("DBA", "Acme Outlet");
    // Makes the commit's replace step fail, so even a Yes to saving cannot complete the close.
    SetCommitStepHook([](const QString &step) { return step == QLatin1String("replace"); });
    messages.choices = {TAnswer::Yes};
    EXPECT_FALSE(audit.Close());
    // Cleared at once so later calls use real commits.
    SetCommitStepHook(nullptr);
    // A failed save leaves the folder current and still modified.
    EXPECT_EQ(CurrentAudit(), &audit);
    EXPECT_TRUE(audit.Modified());
}

TEST_F(AuditLifeCycle, UnsavedFilesStayWhenTakenOverOrKeptAndGoWhenDeclined)
{
    RecordingMessages messages;
    FakeClient scheduleEditor(fkSchedule);
    FakeClient documentEditor(fkDocument);
    // The document editor declines what it is offered, so its file must stay and be reported.
    documentEditor.takesRecovered = false;
    const QString folder = MakeFolder("Acme", MinimalIni("Acme"));
    // The suffix is matched without regard to case, so .lm$ counts too. No client handles the JPG
    // file.
    for (const char *name : {"Sales.SCD.LM$", "Letter.RTF.LM$", "Photo.JPG.lm$"})
        WriteBytes(QDir(folder).filePath(name), name);
    TAudit audit(folder);
    // One yes, for the single recovery question.
    messages.answers = {true};
    ASSERT_TRUE(audit.Activate());
    EXPECT_EQ(messages.questions,
              QStringList({"3 unsaved file(s) have been found in this audit,\r\nprobably caused by an improper "
                           "shutdown.  \r\nAttempt recovery?"}));
    // Each file goes only to the client whose kind matches its extension.
    EXPECT_EQ(scheduleEditor.recovered, QStringList({"Sales.SCD.LM$"}));
    EXPECT_EQ(documentEditor.recovered, QStringList({"Letter.RTF.LM$"}));
    // The schedule editor took its file over: it is that schedule's timed save now.
    EXPECT_EQ(FilesIn(folder), QStringList({"Letter.RTF.LM$", "Photo.JPG.lm$", "Sales.SCD.LM$", "TAXPAYER.INI"}));
    // One warning lists every file left over: the declined file and the one no client takes.
    ASSERT_EQ(messages.warnings.size(), 1);
    EXPECT_TRUE(messages.warnings.first().contains("Letter.RTF.LM$\r\nPhoto.JPG.lm$"))
        << messages.warnings.first().toStdString();
    for (const TFileGroup &group : audit.Groups())
        EXPECT_TRUE(group.Files.empty()) << group.Caption.toStdString(); // temporary files are never listed

    // Answering no on a second recovery removes all remaining temporary files, including the one
    // taken over. The declined file is not offered to its client again.
    messages.answers = {false};
    audit.RecoverUnsavedFiles();
    EXPECT_EQ(FilesIn(folder), QStringList({"TAXPAYER.INI"}));
    EXPECT_EQ(documentEditor.recovered.size(), 1); // not offered again
}

namespace {

// A TAXPAYER.INI as the folder writes it: every key of every section.
QByteArray WholeIni(const QString &legalName, const QString &tax)
{
    // An empty value for every taxpayer and audit key comes first, so the result holds each key a
    // whole save writes. Only Folder ID, Legal Name and the one audit's Tax get values.
    TIniFile ini;
    for (int field = 1; field <= kTaxpayerFieldCount; ++field)
        ini.SetValue(kGeneralSection, TaxpayerFieldKey(field), QString());
    ini.SetValue(kGeneralSection, "Folder ID", "Acme");
    ini.SetValue(kGeneralSection, "Legal Name", legalName);
    for (int field = 1; field <= kAuditFieldCount; ++field)
        ini.SetValue("Sales Tax", AuditFieldKey(field), QString());
    ini.SetValue("Sales Tax", "Tax", tax);
    return ini.ToBytes();
}

// Reads the named file from the test data directory.
QByteArray AuditData(const char *name)
{
    return ReadBytes(QStringLiteral(LM_TEST_DATA "/audit/data/") + QLatin1String(name));
}

} // namespace

TEST_F(AuditLifeCycle, TheFoldersOwnUnsavedFilesAreRecoveredWhenComplete)
{
    // With backups on, committing a recovered file also keeps the previous version as .bk1.
    Configuration().SetChecked("UseBackups", true);
    RecordingMessages messages;
    const QString folder = MakeFolder("Acme", MinimalIni("Acme"));
    WriteBytes(QDir(folder).filePath("Notes.TXT"), "old notes");
    // A complete TAXPAYER.INI.LM$ is committed. Total Tax then equals its only audit's Tax, 12.50,
    // and the old file becomes TAXPAYER.INI.bk1.
    WriteBytes(QDir(folder).filePath("TAXPAYER.INI.LM$"), WholeIni("Acme Recovered", "12.50"));
    WriteBytes(QDir(folder).filePath("Notes.TXT.LM$"), "recovered notes");
    TAudit audit(folder);
    messages.answers = {true};
    ASSERT_TRUE(audit.Activate());
    // The folder's own files need no client: both are committed without a warning.
    EXPECT_TRUE(messages.warnings.isEmpty()) << messages.warnings.join("\n").toStdString();
    EXPECT_EQ(audit.GetTaxpayerField("Legal Name"), "Acme Recovered");
    EXPECT_EQ(audit.GetTaxpayerField("Total Tax"), "12.50");
    EXPECT_EQ(audit.Notes(), "recovered notes");
    EXPECT_EQ(FilesIn(folder), QStringList({"Notes.TXT", "Notes.TXT.bk1", "TAXPAYER.INI", "TAXPAYER.INI.bk1"}));
    EXPECT_EQ(ReadBytes(QDir(folder).filePath("TAXPAYER.INI.bk1")), MinimalIni("Acme"));
}

TEST_F(AuditLifeCycle, AnIncompleteTaxpayerIniIsLeftAndReported)
{
    RecordingMessages messages;
    const QString folder = MakeFolder("Acme", MinimalIni("Acme"));
    // Cut off before its first section was written whole.
    WriteBytes(QDir(folder).filePath("TAXPAYER.INI.LM$"), "[Sales Tax]\r\nTax=1");
    TAudit audit(folder);
    messages.answers = {true};
    // Activation still succeeds on the old TAXPAYER.INI. The cut file is kept and named at the end
    // of the single warning.
    ASSERT_TRUE(audit.Activate());
    EXPECT_EQ(audit.GetTaxpayerField("Legal Name"), "Acme Supply");
    EXPECT_EQ(ReadBytes(QDir(folder).filePath("TAXPAYER.INI")), MinimalIni("Acme"));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath("TAXPAYER.INI.LM$")));
    ASSERT_EQ(messages.warnings.size(), 1);
    EXPECT_TRUE(messages.warnings[0].endsWith(":\r\nTAXPAYER.INI.LM$")) << messages.warnings[0].toStdString();
}

// Temporary files cut short by a kill during a save (an older save wrote them
// in place): none is committed over the whole file, each is left and reported.
TEST_F(AuditLifeCycle, ATaxpayerIniCutShortIsNeverCommitted)
{
    const QByteArray saved = AuditData("odd-taxpayer-saved.ini");
    // Each cut file stops at a different point: inside an audit, at a section header, or mid-line.
    // None may replace the saved file, whose two audits still load.
    for (const char *cut : {"cut-in-audit.ini", "cut-at-section.ini", "cut-in-line.ini"}) {
        RecordingMessages messages;
        const QString folder = MakeFolder(QStringLiteral("Cafe-") + QLatin1String(cut), saved);
        WriteBytes(QDir(folder).filePath("TAXPAYER.INI.LM$"), AuditData(cut));
        TAudit audit(folder);
        messages.answers = {true};
        ASSERT_TRUE(audit.Activate()) << cut;
        EXPECT_EQ(ReadBytes(QDir(folder).filePath("TAXPAYER.INI")), saved) << cut;
        EXPECT_EQ(audit.AuditCount(), 2) << cut;
        EXPECT_TRUE(QFile::exists(QDir(folder).filePath("TAXPAYER.INI.LM$"))) << cut;
        ASSERT_EQ(messages.warnings.size(), 1) << cut;
        EXPECT_TRUE(messages.warnings[0].endsWith(":\r\nTAXPAYER.INI.LM$")) << messages.warnings[0].toStdString();
        // Clears the current audit so the next pass's Activate does not first try to close this
        // one.
        SetCurrentAudit(nullptr);
    }
}

// A scratch file is a save cut short before its temporary file was complete:
// never offered, and removed once no save can still be writing it.
TEST_F(AuditLifeCycle, ScratchFilesAreNeverOfferedAndOldOnesGo)
{
    RecordingMessages messages;
    FakeClient scheduleEditor(fkSchedule);
    const QString folder = MakeFolder("Acme", MinimalIni("Acme"));
    WriteBytes(QDir(folder).filePath("Sales.SCD.LM$~"), "half a schedule");
    WriteBytes(QDir(folder).filePath("Fresh.SCD.LM$~"), "still being written");
    // This scratch file is backdated an hour so that it counts as old, while Fresh.SCD.LM$~ keeps
    // a current time.
    QFile old(QDir(folder).filePath("Sales.SCD.LM$~"));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
    old.close();
    TAudit audit(folder);
    // Scratch files ending in .LM$~ never count as unsaved, so no question is asked and no client
    // is handed one.
    EXPECT_TRUE(audit.UnsavedFiles().isEmpty());
    ASSERT_TRUE(audit.Activate());
    EXPECT_TRUE(messages.questions.isEmpty());
    EXPECT_TRUE(scheduleEditor.recovered.isEmpty());
    // Only the backdated scratch file is removed on activation.
    EXPECT_EQ(FilesIn(folder), QStringList({"Fresh.SCD.LM$~", "TAXPAYER.INI"}));
    for (const TFileGroup &group : audit.Groups())
        EXPECT_TRUE(group.Files.empty()) << group.Caption.toStdString();
}

TEST_F(AuditLifeCycle, ActivatingWithoutRecoveryLeavesUnsavedFilesAlone)
{
    RecordingMessages messages;
    const QString folder = MakeFolder("Acme", MinimalIni("Acme"));
    WriteBytes(QDir(folder).filePath("Sales.SCD.LM$"), "work");
    TAudit audit(folder);
    // This activation neither asks about the unsaved file nor moves it, so it stays listed under
    // its full path.
    ASSERT_TRUE(audit.ActivateLeavingUnsavedFiles());
    EXPECT_TRUE(messages.Empty());
    EXPECT_EQ(audit.UnsavedFiles(), QStringList({QDir(folder).filePath("Sales.SCD.LM$")}));
    EXPECT_EQ(FilesIn(folder), QStringList({"Sales.SCD.LM$", "TAXPAYER.INI"}));
}
