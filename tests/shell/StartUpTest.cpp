/*
 * Tests start-up against the temporary program folder that ProgramFolderTest provides. The areas
 * covered are seeding the folder from installed resources, a headless start with a chooser that
 * gives a fixed answer, and where inserted steps land in the start-up sequence. MakeResources
 * writes the resource files that the seeding and headless tests expect to see copied, so it runs
 * before SeedProgramFolder or StartHeadless. Messages raised meanwhile are collected in m_messages
 * for the tests to check. StartBootLog is called before StartHeadless, and the captions it writes
 * are then read back from Bootlog.txt.
 */
#include "ProgramFolderFixture.h"

#include "common/ProgramFolders.h"
#include "shell/BootLog.h"
#include "shell/ProgramSeed.h"
#include "shell/StartUp.h"
#include "shell/StartUpSequence.h"

#include <gtest/gtest.h>

using namespace lm;
using lm::test::TFixedChooser;

namespace {

class StartUpTest : public lm::test::ProgramFolderTest
{
protected:
    // Installed resources with a default table folder and a sample data location.
    void MakeResources() const
    {
        WriteFile(QDir(m_resources).filePath(QStringLiteral("Default/Tax Rates.tab")), "rates");
        WriteFile(QDir(m_resources).filePath(QStringLiteral("Default/Attachments/Letter.rtf")), "letter");
        WriteFile(QDir(m_resources).filePath(QStringLiteral("Sample Audits/Acme Tools/TAXPAYER.INI")), "acme");
    }
};

TEST_F(StartUpTest, SeedingCopiesTheResourcesOnceAndNeverOverwrites)
{
    MakeResources();
    // The first seed copies every resource file and also makes an Update folder.
    ASSERT_TRUE(SeedProgramFolder());
    EXPECT_EQ(ReadFile(HomePath(QStringLiteral("Default/Tax Rates.tab"))), "rates");
    EXPECT_EQ(ReadFile(HomePath(QStringLiteral("Default/Attachments/Letter.rtf"))), "letter");
    EXPECT_EQ(ReadFile(HomePath(QStringLiteral("Sample Audits/Acme Tools/TAXPAYER.INI"))), "acme");
    EXPECT_TRUE(QFileInfo(HomePath(QStringLiteral("Update"))).isDir());

    // The user's changes and removals inside a seeded folder stay.
    WriteFile(HomePath(QStringLiteral("Default/Tax Rates.tab")), "the user's rates");
    QFile::remove(HomePath(QStringLiteral("Sample Audits/Acme Tools/TAXPAYER.INI")));
    // A second seed leaves alone the file the user changed and the file the user removed, because
    // their folders already exist.
    ASSERT_TRUE(SeedProgramFolder());
    EXPECT_EQ(ReadFile(HomePath(QStringLiteral("Default/Tax Rates.tab"))), "the user's rates");
    EXPECT_FALSE(QFileInfo::exists(HomePath(QStringLiteral("Sample Audits/Acme Tools/TAXPAYER.INI"))));

    // A folder removed whole comes back; one of another case counts as present.
    QDir(HomePath(QStringLiteral("Sample Audits"))).removeRecursively();
    // Renaming Default to DEFAULT checks that folder matching ignores case: seeding must not make
    // a second Default beside it.
    QDir(HomePath(QStringLiteral("Default"))).rename(HomePath(QStringLiteral("Default")),
                                                       HomePath(QStringLiteral("DEFAULT")));
    ASSERT_TRUE(SeedProgramFolder());
    EXPECT_EQ(ReadFile(HomePath(QStringLiteral("Sample Audits/Acme Tools/TAXPAYER.INI"))), "acme");
    EXPECT_FALSE(QFileInfo::exists(HomePath(QStringLiteral("Default"))));
    // Nor is a Default.LM$ entry left behind beside the differently cased folder.
    EXPECT_FALSE(QFileInfo::exists(HomePath(QStringLiteral("Default.LM$"))));
    // None of the three seedings raised any message.
    EXPECT_TRUE(m_messages.Empty());
}

TEST_F(StartUpTest, WithoutResourcesNothingIsSeededAndTheUserIsTold)
{
    // The resources variable points at a folder that does not exist, so seeding returns false with
    // exactly one warning and copies nothing.
    qputenv("LEVYMARCH_RESOURCES", QFile::encodeName(m_root.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(SeedProgramFolder());
    EXPECT_EQ(m_messages.warnings.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(HomePath(QStringLiteral("Default"))));
}

TEST_F(StartUpTest, HeadlessStartMakesAWorkingProgramFolder)
{
    MakeResources();
    // The installed kill list names Tax Rates.tab, with a CRLF line end.
    WriteFile(QDir(m_resources).filePath(QStringLiteral("Default/KillFileList.TXT")), "Tax Rates.tab\r\n");
    StartBootLog(true);
    // The chooser answers 2, which is AZ; it is asked once because the fresh program folder has no
    // state folder yet.
    TFixedChooser chooser(2);
    ASSERT_TRUE(StartHeadless(chooser));
    EXPECT_EQ(chooser.asked, 1);
    EXPECT_EQ(StateSystemFolder(), HomePath(QStringLiteral("AZ")));
    EXPECT_TRUE(QFileInfo(CaseWorkingFolder()).isDir());
    // The kill list of the new state folder ran; the default folder keeps its copy.
    EXPECT_FALSE(QFileInfo::exists(HomePath(QStringLiteral("AZ/Tax Rates.tab"))));
    // Running the kill list removes both the file it names and the list itself, but only in the
    // new state folder.
    EXPECT_FALSE(QFileInfo::exists(HomePath(QStringLiteral("AZ/KillFileList.TXT"))));
    EXPECT_TRUE(QFileInfo::exists(HomePath(QStringLiteral("Default/KillFileList.TXT"))));

    QStringList captions;
    // Each boot log line carries a 20-byte prefix and one trailing byte, which the test strips to
    // leave only the caption.
    for (const QByteArray &line : ReadFile(HomePath(QStringLiteral("Bootlog.txt"))).split('\n'))
        if (!line.isEmpty())
            captions << QString::fromLatin1(line.mid(20).chopped(1));
    // The Configuration step's opening and closing captions enclose the tree and table captions.
    EXPECT_EQ(captions, (QStringList{"MainForm show event start.", "Building system tree.", "Loading system tables.",
                                     "Configuration files loaded.", "Processing KillFile List.."}));
}

TEST_F(StartUpTest, HeadlessStartFailsWithoutDefaultTables)
{
    TFixedChooser chooser;
    EXPECT_FALSE(StartHeadless(chooser));
    EXPECT_TRUE(m_messages.errors.contains(u"No default system tables found."));
    // A failed start leaves no state folder behind.
    EXPECT_FALSE(QFileInfo::exists(HomePath(QStringLiteral("AL"))));
}

TEST_F(StartUpTest, StepsOfTheMainWindowRunWhereTheyAreInserted)
{
    // A Default table folder lets the Configuration step set up a state.
    MakeTableFolder(QStringLiteral("Default"), "Default");
    TFixedChooser chooser;
    TStartUpSequence sequence(chooser);
    QStringList ran;
    // Each step records its name and adds " with state" when a state is already set at the moment
    // it runs.
    const auto step = [&ran](const QString &name) {
        return TStartUpStep{name, {}, [&ran, name] { ran << (StateIndex() == kNoState ? name : name + QStringLiteral(" with state")); },
                            {}};
    };
    sequence.Insert(0, step(QStringLiteral("First")));
    ASSERT_TRUE(sequence.InsertBefore(QStringLiteral("KillFileList"), step(QStringLiteral("Logo"))));
    sequence.Insert(sequence.Steps().size(), step(QStringLiteral("Last")));
    // An index past the end appends, just as Insert at Steps().size() does.
    sequence.Insert(99, step(QStringLiteral("Past the end")));
    // InsertBefore with an unknown name returns false and adds nothing.
    EXPECT_FALSE(sequence.InsertBefore(QStringLiteral("NoSuchStep"), step(QStringLiteral("Lost"))));

    QStringList names;
    for (const TStartUpStep &each : sequence.Steps())
        names << each.name;
    // The built-in steps are Configuration, KillFileList and CaseWorkingFolder, and insertions
    // keep their positions around them.
    EXPECT_EQ(names, (QStringList{"First", "Configuration", "Logo", "KillFileList", "CaseWorkingFolder", "Last",
                                  "Past the end"}));
    EXPECT_EQ(sequence.Steps()[1].caption, u"MainForm show event start.");
    EXPECT_EQ(sequence.Steps()[1].closingCaption, u"Configuration files loaded.");
    EXPECT_EQ(sequence.Steps()[3].caption, u"Processing KillFile List..");

    ASSERT_TRUE(sequence.Run());
    // Only First runs before a state exists, so the state is set inside the Configuration step.
    EXPECT_EQ(ran, (QStringList{"First", "Logo with state", "Last with state", "Past the end with state"}));
}

} // namespace
