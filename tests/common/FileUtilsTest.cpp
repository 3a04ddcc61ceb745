#include "common/FileUtils.h"
#include "support/QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lm;

namespace {

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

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
    EXPECT_EQ(FindFileCaseless(dir.filePath("state az/TAX RATES.TAB")), dir.filePath("State AZ/Tax Rates.tab"));
    EXPECT_TRUE(FileExistsCaseless(dir.filePath("STATE AZ/tax rates.tab")));
    EXPECT_EQ(FindFileCaseless(dir.filePath("Missing.tab")), dir.filePath("Missing.tab"));
    EXPECT_EQ(BareFileName("C:\\Audits\\Acme.AUD\\Sales.SCD"), "Sales.SCD");
    EXPECT_EQ(BareFileName("/audits/Sales.SCD"), "Sales.SCD");
}

TEST(FileUtils, AFailingCommitStepLeavesACompleteVersion)
{
    const QStringList steps = {"rotate backups", "keep backup", "replace", "sync folder"};
    for (const bool keepBackups : {true, false}) {
        for (const QString &failing : steps) {
            SCOPED_TRACE((failing + (keepBackups ? " with backups" : " without backups")).toStdString());
            QTemporaryDir dir;
            const QString final = dir.filePath("TAXPAYER.INI");
            const QString temp = final + ".LM$";
            Write(final, "old version");
            Write(final + ".bk1", "older version");
            Write(temp, "new version");
            QStringList asked;
            SetCommitStepHook([&](const QString &step) {
                asked << step;
                return step == failing;
            });
            const bool committed = CommitFile(temp, final, keepBackups);
            SetCommitStepHook(nullptr);

            const bool reached = asked.contains(failing);
            EXPECT_EQ(committed, !reached);
            const QByteArray now = Read(final);
            EXPECT_TRUE(now == "old version" || now == "new version") << now.constData();
            // Until the final name has the new version, the temporary file keeps it for recovery.
            EXPECT_EQ(Read(now == "new version" ? final : temp), "new version");
            if (keepBackups) // the older version is kept as .bk1 or already as .bk2
                EXPECT_TRUE(Read(final + ".bk1") == "older version" || Read(final + ".bk2") == "older version");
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
    SetCommitStepHook([&](const QString &step) {
        asked << step;
        return false;
    });
    EXPECT_TRUE(CommitFile(final + ".LM$", final, true));
    SetCommitStepHook(nullptr);
    EXPECT_EQ(asked, QStringList({"rotate backups", "keep backup", "replace", "sync folder"}));
}

TEST(FileUtils, AReadOnlyBackupDoesNotStopTheRotation)
{
    QTemporaryDir dir;
    const QString final = dir.filePath("Sales.SCD");
    for (const char *version : {"one", "two", "three"}) {
        Write(final + ".LM$", version);
        ASSERT_TRUE(CommitFile(final + ".LM$", final, true));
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
    EXPECT_FALSE(RenameWithoutReplacing(dir.filePath("a"), dir.filePath("b")));
    EXPECT_EQ(Read(dir.filePath("b")), "b");
    QDir(dir.path()).mkdir("empty");
    EXPECT_FALSE(RenameWithoutReplacing(dir.filePath("a"), dir.filePath("empty")));
    EXPECT_TRUE(RenameWithoutReplacing(dir.filePath("a"), dir.filePath("c")));
    EXPECT_EQ(Read(dir.filePath("c")), "a");
}
