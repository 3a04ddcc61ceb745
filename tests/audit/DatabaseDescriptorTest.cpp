/*
 * Tests ReadDatabaseDescriptor, which turns a .dbi settings file into a TDatabaseDescriptor. It
 * also tests the descriptor's DatabasePath and IsAccessFile helpers, and FindDatabaseDescriptors,
 * which lists the descriptor files of a folder. Each test writes its files into the fixture's own
 * temporary folder through Write, so what is on disk is only what that test put there.
 */
#include "audit/DatabaseDescriptor.h"

#include "support/QtPrinting.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace lm;

namespace {

class DatabaseDescriptorTest : public ::testing::Test
{
protected:
    // A temporary folder that could not be made would leave every path below meaningless, so the
    // test stops at once.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Creates any missing parent folders first, so nested names such as "State/data/taxpayers.db"
    // work. A failed open is reported without ending the test, and the full path is returned for
    // the reader.
    QString Write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(DatabaseDescriptorTest, ReadsEveryKeyWithoutRegardToCase)
{
    // Section and key names appear in mixed case to show that lookups ignore case. Field lists are
    // split on semicolons, trimmed, and stripped of empty pieces (" LegalName ; DBA;;City " gives
    // three names). The driver comes back upper-cased, and Name is the file name without its
    // extension.
    const QString path = Write("Registry.DBI", "[database settings]\r\n"
                                               "CAPTION=Find a Taxpayer\r\n"
                                               "driver=qpsql\r\n"
                                               "DatabaseFILE=registry\r\n"
                                               "host=db.example\r\n"
                                               "PORT=5433\r\n"
                                               "username=auditor\r\n"
                                               "tablename=Taxpayers\r\n"
                                               "displayfields= LegalName ; DBA;;City \r\n"
                                               "SEARCHFIELDS=LegalName;FEIN;\r\n"
                                               "[FIELD MAPPINGS]\r\n"
                                               "TaxpayerID=TaxpayerID\r\n"
                                               "MailingAddress2=City + \", \" + Zip\r\n"
                                               "DBA=DBA\r\n"
                                               "dba=LegalName\r\n");
    const std::optional<TDatabaseDescriptor> descriptor = ReadDatabaseDescriptor(path);
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(descriptor->Name, "Registry");
    EXPECT_EQ(descriptor->Path, path);
    EXPECT_EQ(descriptor->Caption, "Find a Taxpayer");
    EXPECT_EQ(descriptor->Driver, "QPSQL");
    EXPECT_EQ(descriptor->DatabaseFile, "registry");
    EXPECT_EQ(descriptor->Host, "db.example");
    // The port text is read as a number.
    EXPECT_EQ(descriptor->Port, 5433);
    EXPECT_EQ(descriptor->UserName, "auditor");
    EXPECT_EQ(descriptor->TableName, "Taxpayers");
    EXPECT_EQ(descriptor->DisplayFields, QStringList({"LegalName", "DBA", "City"}));
    EXPECT_EQ(descriptor->SearchFields, QStringList({"LegalName", "FEIN"}));
    // A control named twice keeps its first mapping.
    const std::vector<std::pair<QString, QString>> mappings = {
        {"TaxpayerID", "TaxpayerID"}, {"MailingAddress2", "City + \", \" + Zip"}, {"DBA", "DBA"}};
    // "DBA" and "dba" are the same control when case is ignored, so dba=LegalName is dropped. The
    // remaining mappings keep the file's order.
    EXPECT_EQ(descriptor->FieldMappings, mappings);
    // A driver is set, so the file does not count as an Access file whatever its name.
    EXPECT_FALSE(descriptor->IsAccessFile());
}

// Keys that are absent leave empty texts and lists. A port that does not read as a number stays
// -1. A file that does not exist yields no descriptor at all, not an empty one.
TEST_F(DatabaseDescriptorTest, MissingKeysAndAnUnreadablePortLeaveTheDefaults)
{
    const std::optional<TDatabaseDescriptor> descriptor =
        ReadDatabaseDescriptor(Write("Bare.dbi", "[Database Settings]\nPort=next to the door\n"));
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(descriptor->Port, -1);
    EXPECT_TRUE(descriptor->Caption.isEmpty());
    EXPECT_TRUE(descriptor->Driver.isEmpty());
    EXPECT_TRUE(descriptor->DisplayFields.isEmpty());
    EXPECT_TRUE(descriptor->FieldMappings.empty());
    EXPECT_FALSE(ReadDatabaseDescriptor(m_dir.filePath("Missing.dbi")));
}

TEST_F(DatabaseDescriptorTest, ARelativeDatabaseFileLiesBesideTheDescriptor)
{
    // The file on disk is lower-case, while the descriptor names it as "Data\\Taxpayers.DB", with
    // a backslash and other capitals. DatabasePath still resolves it beside the descriptor to the
    // existing file's real path.
    const QString database = Write("State/data/taxpayers.db", "x");
    const QString path = Write("State/Registry.dbi", "[Database Settings]\nDatabaseFile=Data\\Taxpayers.DB\n");
    const std::optional<TDatabaseDescriptor> descriptor = ReadDatabaseDescriptor(path);
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(descriptor->DatabasePath(), database);

    // An absolute DatabaseFile is returned as it stands. An empty one gives an empty path, not the
    // descriptor's folder.
    TDatabaseDescriptor absolute;
    absolute.Path = path;
    absolute.DatabaseFile = database;
    EXPECT_EQ(absolute.DatabasePath(), database);
    absolute.DatabaseFile.clear();
    EXPECT_TRUE(absolute.DatabasePath().isEmpty());
}

// Only an empty driver together with an .mdb or .accdb extension, in any case, makes an Access
// file. A bare "mdb" has no extension and does not count.
TEST_F(DatabaseDescriptorTest, AnAccessFileIsOneNamedWithoutADriver)
{
    const struct
    {
        const char *Driver;
        const char *File;
        bool Access;
    } cases[] = {
        {"", "Registry.mdb", true}, {"", "REGISTRY.ACCDB", true}, {"QODBC", "Registry.mdb", false},
        {"", "Registry.db", false}, {"", "mdb", false},
    };
    for (const auto &c : cases) {
        TDatabaseDescriptor descriptor;
        descriptor.Driver = c.Driver;
        descriptor.DatabaseFile = c.File;
        EXPECT_EQ(descriptor.IsAccessFile(), c.Access) << c.Driver << " " << c.File;
    }
}

// Only regular files whose suffix is .dbi in any case are found. The .txt file, the extensionless
// "dbi" and the folder "d.dbi" are skipped, and the result is sorted by name without regard to
// case (A, b, Z).
TEST_F(DatabaseDescriptorTest, FindsTheDescriptorsOfAFolderSortedByName)
{
    Write("b.dbi", "");
    Write("A.DBI", "");
    Write("Z.dbi", "");
    Write("c.txt", "");
    Write("dbi", "");
    QDir(m_dir.path()).mkdir("d.dbi");
    EXPECT_EQ(FindDatabaseDescriptors(m_dir.path()),
              QStringList({m_dir.filePath("A.DBI"), m_dir.filePath("b.dbi"), m_dir.filePath("Z.dbi")}));
    // A folder that does not exist gives an empty list, not a failure.
    EXPECT_TRUE(FindDatabaseDescriptors(m_dir.filePath("missing")).isEmpty());

    // No folder (no state chosen) is not the current directory.
    const QString current = QDir::currentPath();
    // The descriptors' folder is made current, so an empty argument treated as "." would find
    // them. The old directory is restored before the check.
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    const QStringList found = FindDatabaseDescriptors(QString());
    QDir::setCurrent(current);
    EXPECT_TRUE(found.isEmpty()) << found.join(u',').toStdString();
}
