/*
 * Tests the state table and state selection. The table part covers codes, names, lookups that
 * ignore case, and the placeholder kNoState. In a temporary program folder, SetState either fills
 * a new state system folder from the first table source found or reuses an existing one, and tells
 * registered listeners about the change. Without any source it throws and leaves nothing behind.
 * DetectState takes an existing state folder in file-system order, and asks the chooser only when
 * none exists.
 */
#include "ProgramFolderFixture.h"

#include "common/Failure.h"
#include "common/ProgramFolders.h"
#include "shell/States.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace lm;
using lm::test::TFixedChooser;

namespace {

TEST(States, ListHasTheFiftyTwoStatesAndUnknown)
{
    EXPECT_EQ(StateCode(0), u"AL");
    EXPECT_EQ(StateName(0), u"Alabama");
    EXPECT_EQ(StateName(8), u"District Of Columbia");
    EXPECT_EQ(StateCode(39), u"PR");
    EXPECT_EQ(StateCode(51), u"WY");
    // kNoState has its own code and name, while indices outside the table, such as 53 or -1, give
    // an empty code.
    EXPECT_EQ(StateCode(kNoState), u"??");
    EXPECT_EQ(StateName(kNoState), u"Unknown");
    EXPECT_EQ(StateCode(53), u"");
    EXPECT_EQ(StateCode(-1), u"");
    for (int i = 0; i < kStateCount; ++i) {
        // Lookups ignore case: the lower-cased code and the upper-cased name of each state map
        // back to its index.
        EXPECT_EQ(StateIndexOfCode(StateCode(i).toLower()), i);
        EXPECT_EQ(StateIndexOfName(StateName(i).toUpper()), i);
    }
    EXPECT_EQ(StateIndexOfCode(QStringLiteral("XX")), -1);
    // A prefix of a name does not match, so a name must match whole.
    EXPECT_EQ(StateIndexOfName(QStringLiteral("Arizon")), -1);
}

using StateTest = lm::test::ProgramFolderTest;

TEST_F(StateTest, LaunchHasNoState)
{
    EXPECT_EQ(StateIndex(), kNoState);
}

// Where a new state folder comes from: Default, else AL, else SC.
TEST_F(StateTest, NewStateFolderIsFilledFromTheFirstSourceThatExists)
{
    struct TCase
    {
        QStringList folders;
        QByteArray expected;
    };
    // Default ranks above AL, and AL above SC, with folder names matched regardless of case; the
    // marker file shows which source was copied.
    const TCase cases[] = {
        {{"Default", "AL", "SC"}, "Default"},
        {{"default", "SC"}, "default"},
        {{"AL", "SC"}, "AL"},
        {{"al"}, "al"},
        {{"SC"}, "SC"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.expected.constData());
        // Each case starts from an empty home and a reset program state.
        QDir(m_home).removeRecursively();
        QDir().mkpath(m_home);
        ResetProgram();
        for (const QString &folder : c.folders)
            MakeTableFolder(folder, folder.toLatin1());
        EXPECT_TRUE(SetState(2));
        EXPECT_EQ(StateIndex(), 2);
        EXPECT_EQ(StateSystemFolder(), HomePath(QStringLiteral("AZ")));
        EXPECT_EQ(ReadFile(HomePath(QStringLiteral("AZ/Marker.txt"))), c.expected);
    }
}

TEST_F(StateTest, WithoutAnySourceTheStateFailsAndLeavesNothing)
{
    try {
        // SetState reports a missing source by throwing EFailure rather than by returning false.
        SetState(2);
        FAIL() << "no failure raised";
    } catch (const EFailure &failure) {
        EXPECT_EQ(failure.Message(), u"No default system tables found.");
    }
    EXPECT_EQ(StateIndex(), kNoState);
    EXPECT_TRUE(StateSystemFolder().isEmpty());
    // The home folder is left entirely empty, hidden entries included.
    EXPECT_TRUE(QDir(m_home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(StateTest, ExistingFolderIsUsedAsItIsAndListenersHearOfTheChange)
{
    MakeTableFolder(QStringLiteral("Default"), "Default");
    MakeTableFolder(QStringLiteral("ca"), "own");
    // Listeners stay for the process: this one counts in a static.
    static int heard;
    heard = 0;
    static bool added = false;
    // The guard keeps the listener from being added twice when the test runs repeatedly in one
    // process.
    if (!added)
        AddStateListener([] { ++heard; });
    added = true;
    // Index 4 is CA; the existing lower-case ca folder is used as it is, and no CA folder is made.
    EXPECT_TRUE(SetState(4));
    EXPECT_EQ(StateSystemFolder(), HomePath(QStringLiteral("ca")));
    EXPECT_EQ(ReadFile(HomePath(QStringLiteral("ca/Marker.txt"))), "own");
    EXPECT_FALSE(QFileInfo::exists(HomePath(QStringLiteral("CA"))));
    EXPECT_EQ(heard, 1);
    // The same state again is no change.
    EXPECT_FALSE(SetState(4));
    EXPECT_EQ(heard, 1);
    // Unknown is a change, but to no state: no state system folder either.
    EXPECT_FALSE(SetState(kNoState));
    EXPECT_EQ(StateIndex(), kNoState);
    EXPECT_TRUE(StateSystemFolder().isEmpty());
    // An index outside the table also returns false.
    EXPECT_FALSE(SetState(99));
}

TEST_F(StateTest, DetectStateTakesTheFirstStateFolderTheFileSystemLists)
{
    for (const char *name : {"Default", "Sample Audits", "AZ", "xx", "ca", "Update"})
        QDir().mkpath(HomePath(QLatin1String(name)));
    int expected = -1;
    // The expected index comes from the same unsorted listing that DetectState sees: folders that
    // are not states, such as xx, Default or Update, are skipped.
    for (const QString &name : QDir(m_home).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted))
        if (expected < 0 && (name == u"AZ" || name == u"ca"))
            expected = name == u"AZ" ? 2 : 4;
    TFixedChooser chooser;
    EXPECT_EQ(DetectState(chooser), expected);
    // An existing state folder answers the question without asking the chooser.
    EXPECT_EQ(chooser.asked, 0);
}

TEST_F(StateTest, DetectStateAsksWhenNoStateFolderExists)
{
    QDir().mkpath(HomePath(QStringLiteral("Default")));
    // With only Default present, the chooser is asked once and its answer, 48, is returned.
    TFixedChooser chooser(48);
    EXPECT_EQ(DetectState(chooser), 48);
    EXPECT_EQ(chooser.asked, 1);
}

} // namespace
