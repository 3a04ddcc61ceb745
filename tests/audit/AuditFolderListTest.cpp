/*
 * Checks which subfolders of the audit location are listed as audit folders and of what kind, how
 * new folders get a free name, and that a name with a path part is refused without touching the
 * disk. Each test works in the location that AuditFolderTest prepares. It builds folders with
 * MakeFolder and raw writes, then compares the result of ListAuditFolders or CreateAuditFolder
 * against what is expected.
 */
#include "audit/AuditFolderList.h"
#include "audit/AuditTestSupport.h"
#include "audit/FolderClients.h"
#include "common/FileUtils.h"
#include "support/QtPrinting.h"
#include "support/RecordingMessages.h"

#include <tuple>

using namespace lm;
using namespace lm::test;

namespace {

class AuditFolderList : public AuditFolderTest
{
};

} // namespace

TEST_F(AuditFolderList, ListsTheAuditFoldersWithKindAndLegalName)
{
    // Zeta has a TAXPAYER.INI, so it is expected as kind 1 with its legal name. beta holds
    // GNRLINFO.DAT (kind 2), Packed holds a .ZIP (kind 3), and Empty holds nothing (kind 0).
    MakeFolder("Zeta", MinimalIni("Zeta"));
    const QString legacy = MakeFolder("beta");
    WriteBytes(QDir(legacy).filePath("GNRLINFO.DAT"), "x");
    const QString packed = MakeFolder("Packed");
    WriteBytes(QDir(packed).filePath("Packed.ZIP"), "x");
    MakeFolder("Empty");
    // A lowercase .aud suffix still counts and is listed as "lower". A folder without the suffix
    // and a plain file ending in .AUD are expected to be left out.
    QDir(Location()).mkdir("lower.aud");
    QDir(Location()).mkdir("Not an audit");
    WriteBytes(QDir(Location()).filePath("File.AUD"), "a file, not a folder");
    // Kept so the test can prove that listing reads Zeta's TAXPAYER.INI without rewriting it.
    const QByteArray before = ReadBytes(QDir(Location()).filePath("Zeta.AUD/TAXPAYER.INI"));

    std::vector<std::tuple<QString, int, QString>> listed;
    for (const TAuditFolderInfo &folder : ListAuditFolders(Location()))
        listed.emplace_back(folder.FolderName, folder.Kind, folder.LegalName);
    // The expected order ignores case: beta, Empty, lower, Packed, Zeta.
    const std::vector<std::tuple<QString, int, QString>> expected = {
        {"beta", 2, ""}, {"Empty", 0, ""}, {"lower", 0, ""}, {"Packed", 3, ""}, {"Zeta", 1, "Acme Supply"},
    };
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(ReadBytes(QDir(Location()).filePath("Zeta.AUD/TAXPAYER.INI")), before);
    // A location that does not exist yields an empty list.
    EXPECT_TRUE(ListAuditFolders(QDir(Location()).filePath("missing")).empty());
}

TEST_F(AuditFolderList, NewFoldersTakeTheFirstFreeName)
{
    EXPECT_EQ(NewFolderPath(Location()), QDir(Location()).filePath("NewTaxpayer.AUD"));
    QStringList notified;
    const int listener = AddFileChangeListener([&](const QString &path) { notified << BareFileName(path); });
    const std::unique_ptr<TAudit> first = CreateAuditFolder(Location());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->FolderName(), "NewTaxpayer");
    // Taken names are matched without regard to case. With NewTaxpayer and newtaxpayer(2) present,
    // the next free name is NewTaxpayer(3).
    QDir(Location()).mkdir("newtaxpayer(2).aud");
    const std::unique_ptr<TAudit> third = CreateAuditFolder(Location());
    RemoveFileChangeListener(listener);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->FolderName(), "NewTaxpayer(3)");
    // Creating a folder notifies listeners about its TAXPAYER.INI.
    EXPECT_TRUE(notified.contains("TAXPAYER.INI"));

    // A fresh TAudit on the created path checks what reached disk: a kind 1 folder whose Folder ID
    // equals the folder name and which holds no audits.
    TAudit reread(third->FolderPath());
    EXPECT_EQ(reread.FolderKind(), 1);
    reread.Load();
    EXPECT_EQ(reread.GetTaxpayerField("Folder ID"), "NewTaxpayer(3)");
    EXPECT_EQ(reread.AuditCount(), 0);

    const std::unique_ptr<TAudit> named = CreateAuditFolder(Location(), "Acme Supply");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->FolderPath(), QDir(Location()).filePath("Acme Supply.AUD"));

}

TEST_F(AuditFolderList, ANameWithAFolderPartIsRefusedWhole)
{
    QDir(Location()).mkdir("a");
    const QStringList before = QDir(Location()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Each name is refused whole rather than trimmed: dot names, a blank, either separator, a
    // parent escape, and a bare suffix. Each refusal produces exactly one error.
    for (const char *name : {"..", ".", " ", "a/b", "a\\b", "../Escape", ".AUD"}) {
        RecordingMessages messages;
        EXPECT_FALSE(CreateAuditFolder(Location(), QString::fromLatin1(name))) << name;
        EXPECT_EQ(messages.errors, QStringList("\"" + QString::fromLatin1(name) + "\" is not a valid folder name."));
    }
    // Nothing was created in the location, nor inside the existing folder a.
    EXPECT_EQ(QDir(Location()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_TRUE(QDir(Location() + "/a").isEmpty());
}
