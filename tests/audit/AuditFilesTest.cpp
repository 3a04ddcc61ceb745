/*
 * Tests how TAudit lists, deletes and renames the files of an audit folder and the folder itself,
 * in folders made by the AuditFolderTest fixture. AuditFiles points XDG_DATA_HOME at a folder
 * under the test root for its lifetime, so deletions land in a freedesktop-style trash that can be
 * inspected, and restores the previous value afterwards. RecordingMessages collects the errors and
 * questions that would be shown and supplies answers.
 */
#include "audit/AuditTestSupport.h"
#include "audit/FolderClients.h"
#include "common/FileUtils.h"
#include "support/QtPrinting.h"
#include "support/RecordingMessages.h"

#include <QFileInfo>
#include <QUrl>

#include <map>
#include <tuple>

using namespace lm;
using namespace lm::test;

namespace {

// The files of each group by caption, as the explorer shows them.
std::map<QString, QStringList> Listing(const TAudit &audit)
{
    // Keyed by caption, so the map loses group order, which is checked separately.
    std::map<QString, QStringList> listing;
    for (const TFileGroup &group : audit.Groups())
        for (const TFileSpec &file : group.Files)
            listing[group.Caption] << group.FileCaption(file);
    return listing;
}

// Trash goes to a data folder of the test, never the user's.
class AuditFiles : public AuditFolderTest
{
protected:
    AuditFiles() : m_dataHome(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", QDir(m_root.path()).filePath("data-home").toLocal8Bit());
    }
    ~AuditFiles() override
    {
        // A null saved value means the variable was unset before the test.
        if (m_dataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_dataHome);
    }

private:
    QByteArray m_dataHome;
};

} // namespace

TEST_F(AuditFiles, FillTreeGroupsTheFilesInOrder)
{
    const QString folder = MakeFolder("Acme", MinimalIni("Acme"));
    // The names mix upper- and lower-case extensions, numbered backups, ".LM$" files and files of
    // no known kind.
    for (const char *name : {"b.scd", "A.SCD", "Letter.RTF", "Return.LMF", "Work.TSS", "Sales.PER", "Sales [LOCAL].PER",
                             "Sales.TPD", "Findings.RPT", "Scan.pdf", "Notes.TXT", "Sales.SCD.bk1", "Sales.SCD.BK2",
                             "Sales.SCD.LM$", "Folder.LMZ", "Acme.ZIP", "photo.jpg", "README", "old.bk3",
                             "Sales.SCD.lm$"})
        WriteBytes(QDir(folder).filePath(name), "x");
    QDir(folder).mkdir("LM30 Version Backup");
    TAudit audit(folder);
    audit.FillTree();
    ASSERT_TRUE(audit.TreeFilled());

    std::vector<std::tuple<QString, int, int>> groups;
    for (const TFileGroup &group : audit.Groups())
        groups.emplace_back(group.Caption, group.GroupCode, group.Icon);
    // Each group is a caption, a group code and an icon, in the order the tree shows them.
    const std::vector<std::tuple<QString, int, int>> expected = {
        {"Schedules", 1, 2}, {"Documents", 2, 5}, {"Forms", 4, 7},   {"Worksheets", 15, 11},   {"Filing Detail", 3, 3},
        {"Tax Paid/Credits", 7, 4}, {"Reports", 5, 6}, {"PDFs", 8, 10}, {"Attachments", 6, 8},
    };
    EXPECT_EQ(groups, expected);

    const std::map<QString, QStringList> listing = Listing(audit);
    // Captions drop the extension and sort without regard to case, so "A" comes before "b".
    EXPECT_EQ(listing.at("Schedules"), QStringList({"A", "b"}));
    EXPECT_EQ(listing.at("Documents"), QStringList({"Letter"}));
    EXPECT_EQ(listing.at("Forms"), QStringList({"Return"}));
    EXPECT_EQ(listing.at("Worksheets"), QStringList({"Work"}));
    EXPECT_EQ(listing.at("Filing Detail"), QStringList({"Sales [LOCAL]", "Sales"}));
    EXPECT_EQ(listing.at("Tax Paid/Credits"), QStringList({"Sales"}));
    EXPECT_EQ(listing.at("Reports"), QStringList({"Findings"}));
    EXPECT_EQ(listing.at("PDFs"), QStringList({"Scan"}));
    // The catch-all group keeps full names; Notes.TXT, Folder.LMZ, the backups, the ".LM$" files
    // and the subfolder appear in no group.
    EXPECT_EQ(listing.at("Attachments"), QStringList({"Acme.ZIP", "old.bk3", "photo.jpg", "README"}));
    EXPECT_EQ(audit.Groups()[0].Files[0].Kind, fkSchedule);
    EXPECT_EQ(audit.Groups()[0].Files[0].Path, QDir(audit.FolderPath()).filePath("A.SCD"));
}

TEST_F(AuditFiles, DeleteFileGoesToTheTrashWithItsBackups)
{
    RecordingMessages messages;
    const QString folder = MakeFolder("Acme", MinimalIni("Acme"));
    for (const char *name : {"Sales.SCD", "Sales.SCD.bk1", "Sales.SCD.bk2", "Use.SCD"})
        WriteBytes(QDir(folder).filePath(name), name);
    TAudit audit(folder);
    audit.FillTree();
    QStringList notified;
    // The listener records each changed file, so every backup must be reported along with the
    // file.
    const int listener = AddFileChangeListener([&](const QString &path) { notified << BareFileName(path); });
    EXPECT_TRUE(audit.DeleteFile("sales.scd"));
    RemoveFileChangeListener(listener);
    EXPECT_EQ(FilesIn(folder), QStringList({"TAXPAYER.INI", "Use.SCD"}));
    EXPECT_EQ(notified, QStringList({"Sales.SCD", "Sales.SCD.bk1", "Sales.SCD.bk2"}));
    EXPECT_EQ(Listing(audit).at("Schedules"), QStringList({"Use"}));
    const QDir trash(QDir(Location()).filePath("data-home/Trash"));
    EXPECT_EQ(ReadBytes(trash.filePath("files/Sales.SCD")), "Sales.SCD");
    // The trash info holds the original path percent-encoded with "/" left as is.
    EXPECT_TRUE(ReadBytes(trash.filePath("info/Sales.SCD.trashinfo"))
                    .startsWith("[Trash Info]\nPath=" + QUrl::toPercentEncoding(folder + "/Sales.SCD", "/") + "\n"));

    // A file of the same name deleted again keeps the first one in the trash.
    WriteBytes(QDir(folder).filePath("Sales.SCD"), "again");
    EXPECT_TRUE(audit.DeleteFile("Sales.SCD"));
    // The second copy is stored with a ".2" suffix so the first stays.
    EXPECT_EQ(ReadBytes(trash.filePath("files/Sales.SCD.2")), "again");
    EXPECT_TRUE(QFileInfo::exists(trash.filePath("info/Sales.SCD.2.trashinfo")));
    EXPECT_TRUE(messages.Empty());
}

TEST_F(AuditFiles, AFileThatCannotBeTrashedStaysListed)
{
    RecordingMessages messages;
    const QString folder = MakeFolder("Acme", MinimalIni("Acme"));
    WriteBytes(QDir(folder).filePath("Sales.SCD"), "x");
    WriteBytes(QDir(folder).filePath("Sales.SCD.bk1"), "x");
    // The trash cannot be made: its place is taken by a file.
    WriteBytes(QDir(Location()).filePath("data-home"), "not a folder");
    TAudit audit(folder);
    audit.FillTree();
    EXPECT_FALSE(audit.DeleteFile("Sales.SCD"));
    const QString path = QDir(folder).filePath("Sales.SCD");
    // The failure is reported once as an error, and neither the file nor its backup is touched.
    EXPECT_EQ(messages.errors, QStringList({"The file " + path + " was not able to be deleted.\r\n\r\nPlease ensure "
                                            "that the file is not open or locked by another program and try again."}));
    EXPECT_EQ(FilesIn(folder), QStringList({"Sales.SCD", "Sales.SCD.bk1", "TAXPAYER.INI"}));
    EXPECT_EQ(Listing(audit).at("Schedules"), QStringList({"Sales"}));
}

TEST_F(AuditFiles, RenameFileTakesItsBackupsAndNeverReplaces)
{
    const QString folder = MakeFolder("Acme", MinimalIni("Acme"));
    for (const char *name : {"Sales.SCD", "Sales.SCD.bk1", "Sales.SCD.bk2", "Use.SCD"})
        WriteBytes(QDir(folder).filePath(name), name);
    TAudit audit(folder);
    // A target matching an existing file in another case, a missing source and ".." are all
    // refused with the folder unchanged.
    EXPECT_FALSE(audit.RenameFile("Sales.SCD", "USE.scd"));
    EXPECT_FALSE(audit.RenameFile("Missing.SCD", "Other.SCD"));
    EXPECT_FALSE(audit.RenameFile("Sales.SCD", ".."));
    EXPECT_EQ(FilesIn(folder), QStringList({"Sales.SCD", "Sales.SCD.bk1", "Sales.SCD.bk2", "TAXPAYER.INI", "Use.SCD"}));

    EXPECT_TRUE(audit.RenameFile("sales.scd", "Purchases.SCD"));
    EXPECT_EQ(FilesIn(folder), QStringList({"Purchases.SCD", "Purchases.SCD.bk1", "Purchases.SCD.bk2", "TAXPAYER.INI",
                                            "Use.SCD"}));
    // Each backup moves with its own number and content.
    EXPECT_EQ(ReadBytes(QDir(folder).filePath("Purchases.SCD.bk2")), "Sales.SCD.bk2");
    EXPECT_TRUE(audit.RenameFile("Use.SCD", "USE.SCD")); // only the case changes
}

TEST_F(AuditFiles, RenameFileReplacesBackupsThatBelongToNoFile)
{
    const QString folder = MakeFolder("Acme", MinimalIni("Acme"));
    for (const char *name : {"Sales.SCD", "Sales.SCD.bk1", "Sales.SCD.bk2", "Purchases.SCD.bk1", "PURCHASES.SCD.bk2"})
        WriteBytes(QDir(folder).filePath(name), name);
    TAudit audit(folder);
    // Backups named for the target with no file of their own are overwritten, including one that
    // differs in case.
    EXPECT_TRUE(audit.RenameFile("Sales.SCD", "Purchases.SCD"));
    EXPECT_EQ(FilesIn(folder), QStringList({"Purchases.SCD", "Purchases.SCD.bk1", "Purchases.SCD.bk2", "TAXPAYER.INI"}));
    EXPECT_EQ(ReadBytes(QDir(folder).filePath("Purchases.SCD.bk1")), "Sales.SCD.bk1");
    EXPECT_EQ(ReadBytes(QDir(folder).filePath("Purchases.SCD.bk2")), "Sales.SCD.bk2");
}

TEST_F(AuditFiles, RenameFolderTakesTheNextFreeNameOrChangesNothing)
{
    MakeFolder("Beta");
    TAudit audit(MakeFolder("Acme", MinimalIni("Acme")));
    audit.FillTree();
    // A taken name gets the next free "(n)" suffix.
    EXPECT_TRUE(audit.RenameFolder("Beta"));
    EXPECT_EQ(audit.FolderName(), "Beta(2)");
    // The ninth group, Attachments, is empty because TAXPAYER.INI is not listed, and FilePath
    // resolves inside the renamed folder.
    EXPECT_EQ(audit.Groups()[8].Files.size(), 0u);
    EXPECT_TRUE(QFileInfo::exists(audit.FilePath("TAXPAYER.INI")));

    EXPECT_TRUE(audit.RenameFolder("Gamma.AUD"));
    EXPECT_EQ(audit.FolderPath(), QDir(Location()).filePath("Gamma.AUD"));
    EXPECT_TRUE(audit.RenameFolder("GAMMA")); // its own name in another case
    EXPECT_EQ(audit.FolderName(), "GAMMA");

    // An empty name and ".." are refused.
    EXPECT_FALSE(audit.RenameFolder(""));
    EXPECT_FALSE(audit.RenameFolder(".."));
    EXPECT_EQ(audit.FolderName(), "GAMMA");

    // An editor that will not let go of its files stops the rename.
    class Refusing : public IFolderClient
    {
    public:
        bool HandlesKind(FileKind) const override { return true; }
        bool MayCloseFolder() override { return false; }
        bool ReleaseFile(const QString &) override { return false; }
        bool OpenFile(const QString &) override { return false; }
        bool OpenRecovered(const QString &) override { return false; }
    } refusing;
    // With the audit current and a registered client that will neither close the folder nor
    // release files, the rename is refused and the name is kept.
    SetCurrentAudit(&audit);
    RegisterFolderClient(&refusing);
    EXPECT_FALSE(audit.RenameFolder("Delta"));
    UnregisterFolderClient(&refusing);
    EXPECT_EQ(audit.FolderName(), "GAMMA");
}

TEST_F(AuditFiles, DeleteBackupFilesAfterConfirmation)
{
    RecordingMessages messages;
    const QString folder = MakeFolder("Acme", MinimalIni("Acme"));
    for (const char *name : {"Sales.SCD", "Sales.SCD.bk1", "TAXPAYER.INI.BK2", "old.bk3", "Sales.bkup"})
        WriteBytes(QDir(folder).filePath(name), name);
    TAudit audit(folder);
    // With no answer recorded the question is declined and all six files stay: the five written
    // plus TAXPAYER.INI.
    audit.DeleteBackupFiles();
    EXPECT_EQ(FilesIn(folder).size(), 6);
    messages.answers = {true};
    audit.DeleteBackupFiles();
    EXPECT_EQ(messages.questions,
              QStringList({"All backup files will be deleted!\r\nOK?", "All backup files will be deleted!\r\nOK?"}));
    // Numbered ".bk" extensions in any case are deleted; "Sales.bkup" stays.
    EXPECT_EQ(FilesIn(folder), QStringList({"Sales.SCD", "Sales.bkup", "TAXPAYER.INI"}));
}
