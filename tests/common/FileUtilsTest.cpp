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
