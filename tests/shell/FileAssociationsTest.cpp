/*
 * Tests TFileAssociations, which registers a program for a fixed list of file kinds. It writes a
 * desktop entry, a MIME package declaring the kinds' types, and default-application lines in
 * mimeapps.list, all under the XDG folders that DesktopFoldersTest points into the temporary root.
 * The tests cover the list of kinds, how the user's own lines are kept, how the program path is
 * quoted for Exec, and that a kind counts as associated only while the entry starts this same
 * program. They also check that an oversized defaults file or a link leading nowhere makes
 * Associate fail without writing.
 */
#include "DesktopFoldersFixture.h"

#include "shell/FileAssociations.h"

#include <gtest/gtest.h>

using namespace lm;

namespace {

class FileAssociationsTest : public lm::test::DesktopFoldersTest
{
protected:
    // Collects every kind's extension in Kinds() order, which is the list Associate takes to
    // register all of them.
    static QStringList AllExtensions()
    {
        QStringList extensions;
        for (const TFileAssociations::TKind &kind : TFileAssociations::Kinds())
            extensions << QLatin1String(kind.extension);
        return extensions;
    }
};

TEST_F(FileAssociationsTest, TwelveKindsInOrderWithTheirTypes)
{
    const auto &kinds = TFileAssociations::Kinds();
    // Each MIME type is the kind's type name lower-cased with dots turned to hyphens and an "x-"
    // prefix, as kinds[2] shows. The RTF kind is the exception and maps to the standard
    // application/rtf.
    ASSERT_EQ(kinds.size(), 12u);
    EXPECT_EQ(AllExtensions(), (QStringList{"SCD", "RTF", "PER", "LMF", "RPT", "STF", "WTF", "FTF", "LMZ", "TSS",
                                            "TST", "TPD"}));
    EXPECT_STREQ(kinds[2].typeName, "Levymarch.Filing.Detail");
    EXPECT_EQ(TFileAssociations::MimeType(kinds[0]), u"application/x-levymarch-schedule");
    EXPECT_EQ(TFileAssociations::MimeType(kinds[1]), u"application/rtf");
    EXPECT_EQ(TFileAssociations::MimeType(kinds[2]), u"application/x-levymarch-filing-detail");
    EXPECT_EQ(TFileAssociations::MimeType(kinds[11]), u"application/x-levymarch-credit-schedule");
}

TEST_F(FileAssociationsTest, AssociatingWritesTypesEntryAndDefaultsKeepingTheUsersLines)
{
    // The user's own defaults include a schedule-type line naming another application, which
    // Associate must replace in place.
    WriteFile(TFileAssociations::MimeAppsPath(), "[Added Associations]\ntext/plain=editor.desktop;\n\n"
                                                 "[Default Applications]\ntext/html=browser.desktop;\n"
                                                 "application/x-levymarch-schedule=other.desktop;\n");
    const TFileAssociations associations(QStringLiteral("/opt/Levy March/bin/levymarch"));
    // ShouldAsk stays true while any kind is unassociated. It is still true after two kinds and
    // turns false only once all twelve are done.
    EXPECT_TRUE(associations.ShouldAsk());
    EXPECT_FALSE(associations.IsAssociated(TFileAssociations::Kinds()[0]));

    // Extensions match regardless of case, so "scd" and "PER" select kinds 0 and 2.
    ASSERT_TRUE(associations.Associate({"scd", "PER"}));
    EXPECT_TRUE(associations.IsAssociated(TFileAssociations::Kinds()[0]));
    EXPECT_TRUE(associations.IsAssociated(TFileAssociations::Kinds()[2]));
    EXPECT_FALSE(associations.IsAssociated(TFileAssociations::Kinds()[1]));
    EXPECT_TRUE(associations.ShouldAsk());

    ASSERT_TRUE(associations.Associate(AllExtensions()));
    for (const auto &kind : TFileAssociations::Kinds())
        EXPECT_TRUE(associations.IsAssociated(kind)) << kind.extension;
    EXPECT_FALSE(associations.ShouldAsk());

    const QByteArray mimeApps = ReadFile(TFileAssociations::MimeAppsPath());
    // The user's lines keep their order and blank line. The schedule default is rewritten where it
    // stood, and the count confirms it appears only once.
    EXPECT_TRUE(mimeApps.startsWith("[Added Associations]\ntext/plain=editor.desktop;\n\n"
                                    "[Default Applications]\ntext/html=browser.desktop;\n"
                                    "application/x-levymarch-schedule=levymarch.desktop;\n"));
    EXPECT_EQ(mimeApps.count("application/x-levymarch-schedule="), 1);

    const QByteArray entry = ReadFile(TFileAssociations::DesktopEntryPath());
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/Levy March/bin/levymarch\" %f\n"));
    // MimeType lists the kinds' types in Kinds() order, starting with the schedule type and
    // application/rtf.
    EXPECT_TRUE(entry.contains("MimeType=application/x-levymarch-schedule;application/rtf;"));

    const QByteArray package = ReadFile(TFileAssociations::MimePackagePath());
    // The package declares 11 types: every kind except RTF, which has no *.rtf glob. Globs are
    // lower-case and marked case-insensitive.
    EXPECT_EQ(package.count("<mime-type "), 11);
    EXPECT_TRUE(package.contains("<mime-type type=\"application/x-levymarch-zip-file\">\n"
                                 "    <comment>Levymarch.Zip.File</comment>\n"
                                 "    <glob pattern=\"*.lmz\" case-sensitive=\"false\"/>"));
    EXPECT_FALSE(package.contains("*.rtf"));
}

// SetDontAskAgain is static. It appends a [FileAssociation] section after a blank line with CR LF
// endings and leaves the existing section as it was. An instance made before the call still sees
// the change through ShouldAsk.
TEST_F(FileAssociationsTest, DontAskAgainIsKeptInTheProgramIni)
{
    WriteFile(HomePath(QStringLiteral("levymarch.ini")), "[Configuration]\r\nState=Arizona\r\n");
    const TFileAssociations associations(QStringLiteral("/usr/bin/levymarch"));
    EXPECT_TRUE(associations.ShouldAsk());
    ASSERT_TRUE(TFileAssociations::SetDontAskAgain(true));
    EXPECT_FALSE(associations.ShouldAsk());
    EXPECT_EQ(ReadFile(HomePath(QStringLiteral("levymarch.ini"))),
              "[Configuration]\r\nState=Arizona\r\n\r\n[FileAssociation]\r\nAskForAssociations=Y\r\n");
}

TEST_F(FileAssociationsTest, ProgramPathIsQuotedForTheExecKey)
{
    // The path holds a double quote, a dollar sign, a backslash and a percent sign.
    const TFileAssociations associations(QStringLiteral("/opt/a\"b$c\\d%e/levymarch"));
    ASSERT_TRUE(associations.Associate({}));
    // A quote, dollar sign or backslash each gets a backslash before it, and every backslash is
    // then doubled again. The percent sign is doubled, and the whole path goes in double quotes
    // before %f. For example, a bare backslash ends up as four.
    EXPECT_TRUE(ReadFile(TFileAssociations::DesktopEntryPath())
                    .contains("\nExec=\"/opt/a\\\\\"b\\\\$c\\\\\\\\d%%e/levymarch\" %f\n"));
    // Read back, the entry names the same program.
    ASSERT_TRUE(associations.Associate({QStringLiteral("SCD")}));
    EXPECT_TRUE(associations.IsAssociated(TFileAssociations::Kinds()[0]));
    // A path containing a newline makes Associate return false.
    EXPECT_FALSE(TFileAssociations(QStringLiteral("/opt/x\nExec=evil")).Associate({}));
}

TEST_F(FileAssociationsTest, AssociatedOnlyWhileOurEntryStartsThisProgram)
{
    const TFileAssociations associations(QStringLiteral("/opt/levymarch/bin/levymarch"));
    ASSERT_TRUE(associations.Associate(AllExtensions()));
    const TFileAssociations::TKind &schedule = TFileAssociations::Kinds()[0];
    EXPECT_TRUE(associations.IsAssociated(schedule));
    // The same program by another spelling of its path.
    EXPECT_TRUE(TFileAssociations(QStringLiteral("/opt/levymarch/bin/../bin/levymarch")).IsAssociated(schedule));

    // The entry names another program (an older install elsewhere).
    EXPECT_FALSE(TFileAssociations(QStringLiteral("/usr/local/bin/levymarch")).IsAssociated(schedule));
    // An instance for another program sees no kind as its own, so it still asks.
    EXPECT_TRUE(TFileAssociations(QStringLiteral("/usr/local/bin/levymarch")).ShouldAsk());

    // The user's defaults still name our entry, but the entry is gone.
    ASSERT_TRUE(QFile::remove(TFileAssociations::DesktopEntryPath()));
    // IsAssociated checks the desktop entry itself and not only the defaults line, so deleting the
    // entry turns it false and ShouldAsk true again.
    EXPECT_FALSE(associations.IsAssociated(schedule));
    EXPECT_TRUE(associations.ShouldAsk());
}

TEST_F(FileAssociationsTest, UnreadableDefaultsAreNeverWrittenOver)
{
    const QString mimeApps = TFileAssociations::MimeAppsPath();
    WriteFile(mimeApps, "[Default Applications]\ntext/html=browser.desktop;\n");
    QFile file(mimeApps);
    // Pads the file with zero bytes to one byte past kMaxFileSize, keeping its first lines.
    ASSERT_TRUE(file.resize(TFileAssociations::kMaxFileSize + 1));
    const TFileAssociations associations(QStringLiteral("/usr/bin/levymarch"));
    // Associate fails as a whole: exactly one error names the file, the file's size and text are
    // unchanged, and no desktop entry has been written.
    EXPECT_FALSE(associations.Associate(AllExtensions()));
    ASSERT_EQ(m_messages.errors.size(), 1);
    EXPECT_TRUE(m_messages.errors[0].contains(mimeApps));
    EXPECT_EQ(QFileInfo(mimeApps).size(), TFileAssociations::kMaxFileSize + 1);
    EXPECT_TRUE(ReadFile(mimeApps).startsWith("[Default Applications]\ntext/html=browser.desktop;\n"));
    EXPECT_FALSE(QFileInfo::exists(TFileAssociations::DesktopEntryPath()));
    EXPECT_FALSE(associations.IsAssociated(TFileAssociations::Kinds()[0]));
}

TEST_F(FileAssociationsTest, LinkedFilesAreWrittenWhereTheyLead)
{
    // Settings kept in a folder of their own, linked into place.
    const QString kept = m_root.filePath(QStringLiteral("dotfiles"));
    const QString keptMimeApps = QDir(kept).filePath(QStringLiteral("mimeapps.list"));
    const QString keptEntry = QDir(kept).filePath(QStringLiteral("levymarch.desktop"));
    WriteFile(keptMimeApps, "[Default Applications]\ntext/html=browser.desktop;\n");
    WriteFile(keptEntry, "[Desktop Entry]\nExec=old\n");
    QDir().mkpath(QFileInfo(TFileAssociations::MimeAppsPath()).absolutePath());
    QDir().mkpath(QFileInfo(TFileAssociations::DesktopEntryPath()).absolutePath());
    // MimeAppsPath and DesktopEntryPath become symbolic links to the kept files, which is why
    // their folders are made first.
    ASSERT_TRUE(QFile::link(keptMimeApps, TFileAssociations::MimeAppsPath()));
    ASSERT_TRUE(QFile::link(keptEntry, TFileAssociations::DesktopEntryPath()));

    const TFileAssociations associations(QStringLiteral("/usr/bin/levymarch"));
    ASSERT_TRUE(associations.Associate({QStringLiteral("SCD")}));
    // After Associate, both paths are still links, and the new lines are in the kept files they
    // lead to.
    EXPECT_TRUE(QFileInfo(TFileAssociations::MimeAppsPath()).isSymLink());
    EXPECT_TRUE(QFileInfo(TFileAssociations::DesktopEntryPath()).isSymLink());
    EXPECT_TRUE(ReadFile(keptMimeApps).contains("text/html=browser.desktop;\napplication/x-levymarch-schedule="
                                                "levymarch.desktop;\n"));
    EXPECT_TRUE(ReadFile(keptEntry).contains("\nExec=\"/usr/bin/levymarch\" %f\n"));
    EXPECT_TRUE(associations.IsAssociated(TFileAssociations::Kinds()[0]));

    // A link that leads nowhere is left as it is.
    ASSERT_TRUE(QFile::remove(keptMimeApps));
    // With the link's target removed, Associate returns false, the link stays, and no target file
    // is made.
    EXPECT_FALSE(associations.Associate({QStringLiteral("SCD")}));
    EXPECT_TRUE(QFileInfo(TFileAssociations::MimeAppsPath()).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(keptMimeApps));
}

} // namespace
