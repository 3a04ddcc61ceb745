/*
 * Checks how TAudit::Load treats its folder. A file too large or unreadable stops the whole load
 * and blocks both saving and opening. A blank section name is not an audit, IsValidAuditName
 * decides what may be kept as a section, and every derived file path stays inside the folder.
 * Tests build TAXPAYER.INI text by hand with MinimalIni and compare results with plain paths in
 * the folder.
 */
#include "audit/AuditTestSupport.h"
#include "common/IniFile.h"
#include "support/QtPrinting.h"
#include "support/RecordingMessages.h"

#include <QFileInfo>

using namespace lm;
using namespace lm::test;

namespace {

class AuditLoad : public AuditFolderTest
{
};

// Makes `path` one byte larger than any file Load reads.
void MakeOversized(const QString &path)
{
    // The ASSERTs here return only from this helper, so the calling test keeps running after a
    // failure.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(TIniFile::kMaxFileSize + 1));
}

} // namespace

TEST_F(AuditLoad, AFileThatCannotBeReadWholeOpensNothingAndSavesNothing)
{
    // Two files one byte over the limit, plus one name taken by a directory. Each case must fail
    // the same way.
    const struct
    {
        const char *name;
        bool directory; // a read error: the name is taken by a folder
    } cases[] = {{"TAXPAYER.INI", false}, {"Notes.TXT", false}, {"Notes.TXT", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingMessages messages;
        // &c - cases is the case index, giving the folders Acme0 to Acme2.
        const QString folder = MakeFolder(QStringLiteral("Acme%1").arg(&c - cases), MinimalIni("Acme"));
        WriteBytes(QDir(folder).filePath("Notes.TXT"), "notes");
        const QString unreadable = QDir(folder).filePath(QLatin1String(c.name));
        if (c.directory) {
            ASSERT_TRUE(QFile::remove(unreadable) && QDir().mkdir(unreadable));
        } else {
            MakeOversized(unreadable);
        }
        // Snapshot of the folder, used to prove that the failed load, save and activate change
        // nothing on disk.
        const QStringList files = FilesIn(folder);
        const QByteArray ini = ReadBytes(QDir(folder).filePath("TAXPAYER.INI"));

        TAudit audit(folder);
        // A failed load keeps none of the values read so far and records the file that stopped it.
        EXPECT_FALSE(audit.Load());
        EXPECT_EQ(audit.UnreadableFile(), unreadable);
        EXPECT_EQ(audit.GetTaxpayerField("Legal Name"), "");
        EXPECT_EQ(audit.Describe(), "");
        // Saving after a failed load is refused with a "not saved" error, so no partial model is
        // written.
        EXPECT_FALSE(audit.Save());
        ASSERT_EQ(messages.errors.size(), 1);
        EXPECT_TRUE(messages.errors[0].contains("not saved")) << messages.errors[0].toStdString();

        // Activate fails with its own error, naming both the unreadable file and the folder.
        EXPECT_FALSE(audit.Activate());
        EXPECT_EQ(CurrentAudit(), nullptr);
        ASSERT_EQ(messages.errors.size(), 2);
        EXPECT_EQ(messages.errors[1], "The file " + unreadable + " cannot be read; the folder " + audit.FolderName()
                                          + " was not opened.");

        EXPECT_EQ(FilesIn(folder), files);
        EXPECT_EQ(ReadBytes(QDir(folder).filePath("TAXPAYER.INI")), ini);
        if (!c.directory) {
            EXPECT_EQ(QFileInfo(unreadable).size(), TIniFile::kMaxFileSize + 1);
        }
    }
}

TEST_F(AuditLoad, ASectionWithABlankNameIsNoAudit)
{
    // The section [ ] has only a blank name, so Sales Tax is the one audit counted.
    TAudit audit(MakeFolder("Acme", MinimalIni("Acme") + "[ ]\r\nTax Type=X\r\n[Sales Tax]\r\nTax Type=Sales Tax\r\n"));
    ASSERT_TRUE(audit.Load());
    ASSERT_EQ(audit.AuditCount(), 1);
    EXPECT_EQ(audit.AuditName(0), "Sales Tax");
}

TEST(AuditNames, WhatTaxpayerIniCanKeepAsASection)
{
    // A slash, an opening bracket and Windows-1252 characters such as é and € are all allowed.
    for (const char *name : {"Sales Tax", "Lodgings Tax/0012", "Use [City", "Café Tax", "Sales € Tax",
                             "General Information 2"})
        EXPECT_TRUE(IsValidAuditName(QString::fromUtf8(name))) << name;
    // The taxpayer section's name would be read back as the taxpayer section;
    // what Windows-1252 lacks would be written as "?".
    for (const char *name : {"", "  ", "Use]", "Sales\nTax", "Sales\rTax", "General Information",
                             " general INFORMATION ", "Tax Ł", "Tax 😀"})
        EXPECT_FALSE(IsValidAuditName(QString::fromUtf8(name))) << name;
}

TEST_F(AuditLoad, PathsStayInsideTheFolder)
{
    // Section names holding a slash and a backslash show how each becomes a file base.
    TAudit audit(MakeFolder("Acme", MinimalIni("Acme")
                                        + "[A Audit]\r\n[Lodgings Tax/0012]\r\n[Use\\Tax]\r\n"));
    ASSERT_TRUE(audit.Load());
    const QDir folder(audit.FolderPath());
    // Index -1 stands for all audits. Separators are dropped from the audit name and from a
    // bracketed qualifier. FilePath and TempPath keep only the last path part, and TempPath
    // appends .LM$.
    const struct
    {
        QString path;
        const char *name;
    } cases[] = {
        {audit.FilingDetailPath(-1), "All Audits.PER"},
        {audit.FilingDetailPath(0), "A Audit.PER"},
        {audit.FilingDetailPath(0, "CITY"), "A Audit [CITY].PER"},
        {audit.FilingDetailPath(0, "../C/I\\TY"), "A Audit [..CITY].PER"},
        {audit.FilingDetailPath(1), "Lodgings Tax0012.PER"},
        {audit.FilingDetailPath(2), "UseTax.PER"},
        {audit.TaxPaidPath(-1), "All Audits.TPD"},
        {audit.TaxPaidPath(1), "Lodgings Tax0012.TPD"},
        {audit.FilePath("x/y/z.SCD"), "z.SCD"},
        {audit.FilePath("x\\y\\z.SCD"), "z.SCD"},
        {audit.TempPath("x/Sales.SCD"), "Sales.SCD.LM$"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.path, folder.filePath(QLatin1String(c.name))) << c.name;
}
