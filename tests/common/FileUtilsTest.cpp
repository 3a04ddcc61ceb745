/*
 * Checks the file helpers that save through a temporary file named with .LM$ beside the target.
 * CommitFile moves that file over the target and, with backups on, shifts the previous version to
 * .bk1 and the old .bk1 to .bk2. SetCommitStepHook lets a test record or fail each named step of a
 * commit, and every test that sets it clears it again so later commits run normally. The remaining
 * tests cover finding names by any case, renaming that never replaces, copying through the same
 * commit, and TTempFile's scratch file.
 */
#include "common/FileUtils.h"
#include "common/TempFile.h"
#include "support/FileSizeLimit.h"
#include "support/QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lm;

namespace {

// An ASSERT in a void helper returns only from the helper; the calling test goes on and fails on
// its later checks.
void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives <missing> for a file that cannot be opened, so an absent file never equals expected
// content, not even empty content.
QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(FileUtils, CommitRotatesTwoBackups)
{
    QTemporaryDir dir;
    const QString final = dir.filePath("Sales.SCD");
    const QString temp = final + ".LM$";
    EXPECT_FALSE(CommitFile(temp, final, true)); // nothing written, nothing committed

    for (const char *version : {"one", "two", "three"}) {
        Write(temp, version);
        ASSERT_TRUE(CommitFile(temp, final, true));
    }
    EXPECT_EQ(Read(final), "three");
    EXPECT_EQ(Read(final + ".bk1"), "two");
    EXPECT_EQ(Read(final + ".bk2"), "one");
    EXPECT_FALSE(QFile::exists(temp));

    Write(temp, "four");
    ASSERT_TRUE(CommitFile(temp, final, false));
    EXPECT_EQ(Read(final), "four");
    EXPECT_EQ(Read(final + ".bk1"), "two"); // backups untouched when they are off
}

TEST(FileUtils, NamesAreFoundWhateverTheirCase)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("State AZ");
    Write(dir.filePath("State AZ/Tax Rates.tab"), "x");
    // Each part of the path, folders included, is matched by any case, and the spelling on disk is
    // returned; without a match the path comes back as given.
    EXPECT_EQ(FindFileCaseless(dir.filePath("state az/TAX RATES.TAB")), dir.filePath("State AZ/Tax Rates.tab"));
    EXPECT_TRUE(FileExistsCaseless(dir.filePath("STATE AZ/tax rates.tab")));
    EXPECT_EQ(FindFileCaseless(dir.filePath("Missing.tab")), dir.filePath("Missing.tab"));
    // Both backslash and slash separate path parts.
    EXPECT_EQ(BareFileName("C:\\Audits\\Acme.AUD\\Sales.SCD"), "Sales.SCD");
    EXPECT_EQ(BareFileName("/audits/Sales.SCD"), "Sales.SCD");
}

TEST(FileUtils, AFailingCommitStepLeavesACompleteVersion)
{
    // Until "replace", a failure leaves the file and its backups as they were and the new
    // version in the temporary file; after it the new version is committed whatever fails.
    const QStringList steps = {"keep backup", "replace", "rotate backups", "sync folder"};
    for (const bool keepBackups : {true, false}) {
        for (const QString &failing : steps) {
            SCOPED_TRACE((failing + (keepBackups ? " with backups" : " without backups")).toStdString());
            QTemporaryDir dir;
            const QString final = dir.filePath("TAXPAYER.INI");
            const QString temp = final + ".LM$";
            Write(final, "old version");
            Write(final + ".bk1", "older version");
            Write(final + ".bk2", "oldest version");
            Write(temp, "new version");
            SetCommitStepHook([&](const QString &step) { return step == failing; });
            const bool committed = CommitFile(temp, final, keepBackups);
            SetCommitStepHook(nullptr);

            // A commit aborts only when replace fails, or when keep backup fails with backups on;
            // with backups off that step's failure is passed over.
            const bool beforeReplace = failing == "replace" || (failing == "keep backup" && keepBackups);
            EXPECT_EQ(committed, !beforeReplace);
            EXPECT_EQ(Read(final), beforeReplace ? "old version" : "new version");
            if (beforeReplace) {
                EXPECT_EQ(Read(temp), "new version");
            }
            // Backups shift only when they are on, the replace was done and the rotation itself
            // did not fail; a failed rotation leaves both as they were, and no .bk0 file may
            // remain in any case.
            const bool rotated = keepBackups && !beforeReplace && failing != "rotate backups";
            EXPECT_EQ(Read(final + ".bk1"), rotated ? "old version" : "older version");
            EXPECT_EQ(Read(final + ".bk2"), rotated ? "older version" : "oldest version");
            EXPECT_FALSE(QFile::exists(final + ".bk0"));
        }
    }
}

TEST(FileUtils, EveryStepIsAskedInOrder)
{
    QTemporaryDir dir;
    const QString final = dir.filePath("Sales.SCD");
    Write(final, "old");
    Write(final + ".bk1", "older");
    Write(final + ".LM$", "new");
    QStringList asked;
    // Returning false lets every step proceed, so the hook only records names; all four steps are
    // asked even with just .bk1 present.
    SetCommitStepHook([&](const QString &step) {
        asked << step;
        return false;
    });
    EXPECT_TRUE(CommitFile(final + ".LM$", final, true));
    SetCommitStepHook(nullptr);
    EXPECT_EQ(asked, QStringList({"keep backup", "replace", "rotate backups", "sync folder"}));
}

TEST(FileUtils, AReadOnlyBackupDoesNotStopTheRotation)
{
    QTemporaryDir dir;
    const QString final = dir.filePath("Sales.SCD");
    for (const char *version : {"one", "two", "three"}) {
        Write(final + ".LM$", version);
        ASSERT_TRUE(CommitFile(final + ".LM$", final, true));
        // Both backups, once they exist, are made read-only for the owner; the fourth commit must
        // still shift them.
        QFile::setPermissions(final + ".bk2", QFile::ReadOwner);
        QFile::setPermissions(final + ".bk1", QFile::ReadOwner);
    }
    Write(final + ".LM$", "four");
    ASSERT_TRUE(CommitFile(final + ".LM$", final, true));
    EXPECT_EQ(Read(final), "four");
    EXPECT_EQ(Read(final + ".bk1"), "three");
    EXPECT_EQ(Read(final + ".bk2"), "two");
}

TEST(FileUtils, RenameWithoutReplacingNeverReplaces)
{
    QTemporaryDir dir;
    Write(dir.filePath("a"), "a");
    Write(dir.filePath("b"), "b");
    // The target must not exist at all: a file, or even an empty folder, there makes the rename
    // fail.
    EXPECT_FALSE(RenameWithoutReplacing(dir.filePath("a"), dir.filePath("b")));
    EXPECT_EQ(Read(dir.filePath("b")), "b");
    QDir(dir.path()).mkdir("empty");
    EXPECT_FALSE(RenameWithoutReplacing(dir.filePath("a"), dir.filePath("empty")));
    EXPECT_TRUE(RenameWithoutReplacing(dir.filePath("a"), dir.filePath("c")));
    EXPECT_EQ(Read(dir.filePath("c")), "a");
}

TEST(FileUtils, ACopyReplacesTheTargetThroughItsTemporaryFile)
{
    QTemporaryDir dir;
    const QByteArray large(3 * 1024 * 1024 + 17, 'q');
    Write(dir.filePath("source.pdf"), large);
    Write(dir.filePath("Guide.pdf"), "old");
    // The copy goes through the commit path: with backups on, the old target becomes .bk1 and no
    // .LM$ file remains.
    ASSERT_TRUE(CopyFileSafely(dir.filePath("source.pdf"), dir.filePath("Guide.pdf"), true));
    EXPECT_EQ(Read(dir.filePath("Guide.pdf")), large);
    EXPECT_EQ(Read(dir.filePath("Guide.pdf.bk1")), "old");
    EXPECT_FALSE(QFile::exists(dir.filePath("Guide.pdf.LM$")));

    Write(dir.filePath("empty.txt"), "");
    // An empty source gives an empty target, created where none existed.
    ASSERT_TRUE(CopyFileSafely(dir.filePath("empty.txt"), dir.filePath("Notes.txt"), false));
    EXPECT_EQ(Read(dir.filePath("Notes.txt")), "");
}

TEST(FileUtils, AFailedCopyLeavesTheTargetAndNoTemporaryFile)
{
    QTemporaryDir dir;
    Write(dir.filePath("Guide.pdf"), "old");
    QDir(dir.path()).mkdir("folder");
    for (const char *source : {"missing.pdf", "folder"}) {
        EXPECT_FALSE(CopyFileSafely(dir.filePath(source), dir.filePath("Guide.pdf"), true)) << source;
        EXPECT_EQ(Read(dir.filePath("Guide.pdf")), "old") << source;
        EXPECT_FALSE(QFile::exists(dir.filePath("Guide.pdf.LM$"))) << source;
    }
    EXPECT_FALSE(CopyFileSafely(dir.filePath("Guide.pdf"), dir.filePath("no folder/Guide.pdf"), false));

    Write(dir.filePath("new.pdf"), "new");
    // When replace fails the copy fails and removes its .LM$ file, unlike CommitFile, which keeps
    // the new version there after such a failure.
    SetCommitStepHook([](const QString &step) { return step == QStringLiteral("replace"); });
    EXPECT_FALSE(CopyFileSafely(dir.filePath("new.pdf"), dir.filePath("Guide.pdf"), false));
    SetCommitStepHook({});
    EXPECT_EQ(Read(dir.filePath("Guide.pdf")), "old");
    EXPECT_FALSE(QFile::exists(dir.filePath("Guide.pdf.LM$")));
}

// The temporary file carries its ".LM$" name only once it is whole: a write cut
// short leaves neither it nor its scratch file, and an earlier temporary file
// (the only copy of earlier unsaved work) stays as it was.
TEST(FileUtils, ATemporaryFileIsNamedOnlyWhenComplete)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Sales.SCD");
    {
        TTempFile temp(path);
        EXPECT_EQ(temp.Path(), path + ".LM$");
        EXPECT_EQ(temp.ScratchPath(), path + ".LM$~");
        // Write fills only the scratch file; the .LM$ name appears at Finish.
        ASSERT_TRUE(temp.Write("whole"));
        EXPECT_FALSE(QFile::exists(temp.Path()));
        ASSERT_TRUE(temp.Finish());
    }
    EXPECT_EQ(Read(path + ".LM$"), "whole");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"Sales.SCD.LM$"}));

    {
        // TFileSizeLimit caps files at 4 bytes within this scope, so the longer write fails and
        // Finish is never reached.
        test::TFileSizeLimit limit(4);
        TTempFile temp(path);
        EXPECT_FALSE(temp.Write("longer than the limit"));
        EXPECT_EQ(temp.ErrorText(), "File too large");
    }
    EXPECT_EQ(Read(path + ".LM$"), "whole");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"Sales.SCD.LM$"}));

    EXPECT_FALSE(WriteTempFile(dir.filePath("no folder/Sales.SCD"), "x"));
    // The .LM$~ ending matches whatever its case, but a finished .LM$ name or another name ending
    // in ~ does not.
    EXPECT_TRUE(IsScratchFileName("SALES.SCD.lm$~"));
    EXPECT_FALSE(IsScratchFileName("Sales.SCD.LM$"));
    EXPECT_FALSE(IsScratchFileName("Notes~"));
}
