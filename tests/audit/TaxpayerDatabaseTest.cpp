/*
 * These tests check TTaxpayerDatabase against a SQLite fixture table. They cover opening from a
 * descriptor that names the file, table and fields; prefix searches with typed text taken
 * literally; and the error texts for wrong names, drivers and files. They also cover one Qt SQL
 * connection per open object, the record limit, and MappedValues building texts from the
 * descriptor's expressions. A test takes the descriptor from Registry(), changes it, calls Open
 * and then Search; Search before Open fails. The fixture's RecordingMessages shows that failures
 * come back only through ErrorText, never as messages.
 */
#include "audit/TaxpayerDatabase.h"
#include "support/QtPrinting.h"
#include "support/RecordingMessages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>

using namespace lm;
using namespace lm::test;

namespace {

using TCriteria = std::vector<std::pair<QString, QString>>;

const QString kFixture = QStringLiteral(LM_TEST_DATA "/audit/data/taxpayers.db");

class TaxpayerDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // The fixture's table "Registry" (made by the sqlite3 program).
    static TDatabaseDescriptor Registry()
    {
        // Driver is left unset, and the fixture, a SQLite file, opens with it.
        TDatabaseDescriptor descriptor;
        descriptor.Name = QStringLiteral("Registry");
        descriptor.DatabaseFile = kFixture;
        descriptor.TableName = QStringLiteral("Registry");
        descriptor.DisplayFields = QStringList{"TaxpayerID", "Legal Name", "DBA"};
        descriptor.SearchFields = QStringList{"Legal Name", "DBA", "TaxpayerID"};
        return descriptor;
    }

    // The taxpayer IDs of the records found.
    static QStringList Found(TTaxpayerDatabase &database, const TCriteria &criteria)
    {
        std::vector<TSearchRecord> records;
        EXPECT_TRUE(database.Search(criteria, records)) << database.ErrorText().toStdString();
        QStringList ids;
        for (const TSearchRecord &record : records)
            ids << record.Value(QStringLiteral("TaxpayerID"));
        return ids;
    }

    // Open must fail here. The object goes out of scope on return, which removes its connection.
    QString OpenError(const TDatabaseDescriptor &descriptor)
    {
        TTaxpayerDatabase database(descriptor);
        EXPECT_FALSE(database.Open());
        return database.ErrorText();
    }

    RecordingMessages m_messages;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(TaxpayerDatabaseTest, FindsWhatStartsWithEveryTypedTextTakenLiterally)
{
    TTaxpayerDatabase database(Registry());
    ASSERT_TRUE(database.Open()) << database.ErrorText().toStdString();
    const struct
    {
        TCriteria Criteria;
        QStringList Ids;
    } cases[] = {
        {{{"Legal Name", "O'Brien"}}, {"1001"}},
        {{{"Legal Name", "o'b"}}, {"1001"}},
        {{{"Legal Name", "Ob"}}, {"1002"}},
        {{{"Legal Name", "  Lakeshore  "}}, {"1003", "1004"}},
        {{{"Legal Name", "Lakeshore"}, {"DBA", "Lake Shore"}}, {"1003"}},
        {{{"Legal Name", "Lakeshore"}, {"DBA", "   "}}, {"1003", "1004"}},
        {{{"DBA", "Lake"}}, {"1003", "1004"}},
        {{{"Legal Name", "Shore"}}, {}},
        {{{"Legal Name", "100%"}}, {"1005"}},
        {{{"Legal Name", "Data_"}}, {"1007"}},
        {{{"Legal Name", "Back\\"}}, {"1009"}},
        {{{"legal NAME", "O'"}, {"CITY", "riv"}}, {"1001"}},
        {{}, {"1001", "1002", "1003", "1004", "1005", "1006", "1007", "1008", "1009", "1010"}},
    };
    for (const auto &c : cases) {
        QStringList typed;
        for (const auto &[field, text] : c.Criteria)
            typed << field + u'=' + text;
        EXPECT_EQ(Found(database, c.Criteria), c.Ids) << typed.join(u',').toStdString();
        // None of these searches reaches the record limit.
        EXPECT_FALSE(database.Truncated());
    }
    EXPECT_TRUE(m_messages.Empty());
}

// Table and display field names match regardless of case. Each record still carries every column
// of the table, in table order and spelled as the database spells them.
TEST_F(TaxpayerDatabaseTest, RecordsHoldEveryFieldAsTextWithTheDatabasesNames)
{
    TDatabaseDescriptor descriptor = Registry();
    descriptor.TableName = QStringLiteral("REGISTRY");
    descriptor.DisplayFields = QStringList{"taxpayerid", "legal name"};
    TTaxpayerDatabase database(descriptor);
    ASSERT_TRUE(database.Open()) << database.ErrorText().toStdString();
    std::vector<TSearchRecord> records;
    ASSERT_TRUE(database.Search({{"TaxpayerID", "1002"}}, records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].FieldNames, QStringList({"TaxpayerID", "Legal Name", "DBA", "City", "Zip"}));
    // Values come back as text, so the Zip keeps its leading zeros and an empty DBA is an empty
    // string.
    EXPECT_EQ(records[0].Values, QStringList({"1002", "Obrecht Tool Co.", "", "Millbrook", "00433"}));
    EXPECT_EQ(records[0].Value("LEGAL name"), "Obrecht Tool Co.");
    // Value ignores case in the field name and gives an empty string for a field the record lacks.
    EXPECT_TRUE(records[0].Value("Phone").isEmpty());
}

// Each case changes one descriptor field. The errors name the database by its file name only,
// except a missing file, which is named by its full path.
TEST_F(TaxpayerDatabaseTest, RefusesNamesTheDatabaseDoesNotHave)
{
    const QString missing = m_dir.filePath(QStringLiteral("missing.db"));
    const struct
    {
        std::function<void(TDatabaseDescriptor &)> Change;
        QString Error;
    } cases[] = {
        {[](TDatabaseDescriptor &d) { d.TableName = "Taxpayers"; },
         "The table Taxpayers was not found in the database taxpayers.db."},
        {[](TDatabaseDescriptor &d) { d.DisplayFields << "Phone"; },
         "The field Phone was not found in the table Registry of the database taxpayers.db."},
        {[](TDatabaseDescriptor &d) { d.SearchFields << "LegalName"; },
         "The field LegalName was not found in the table Registry of the database taxpayers.db."},
        {[](TDatabaseDescriptor &d) { d.TableName.clear(); },
         "The database descriptor Registry names no table (TableName)."},
        {[](TDatabaseDescriptor &d) { d.Driver = "QMYSQL"; },
         "The database driver QMYSQL of Registry is not one of QSQLITE, QPSQL and QODBC."},
        {[&](TDatabaseDescriptor &d) { d.DatabaseFile = missing; },
         "The database file " + missing + " was not found."},
    };
    for (const auto &c : cases) {
        TDatabaseDescriptor descriptor = Registry();
        c.Change(descriptor);
        EXPECT_EQ(OpenError(descriptor), c.Error);
    }
    // Opening a missing file does not create it.
    EXPECT_FALSE(QFileInfo::exists(missing));

    // A file that is not a database is said to be one that cannot be read, and left as it is.
    const QString garbage = m_dir.filePath(QStringLiteral("garbage.db"));
    const QByteArray bytes(4096, 'x');
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    TDatabaseDescriptor unreadable = Registry();
    unreadable.DatabaseFile = garbage;
    const QString error = OpenError(unreadable);
    // The fixed text is followed by the driver's own reason, so the error is longer than the fixed
    // text.
    EXPECT_TRUE(error.startsWith("The database garbage.db could not be read: ")) << error.toStdString();
    EXPECT_GT(error.size(), QStringLiteral("The database garbage.db could not be read: ").size());
    // A failed open leaves the file's bytes as they were.
    QFile reread(garbage);
    ASSERT_TRUE(reread.open(QIODevice::ReadOnly));
    EXPECT_EQ(reread.readAll(), bytes);

    TTaxpayerDatabase database(Registry());
    std::vector<TSearchRecord> records;
    EXPECT_FALSE(database.Search({}, records));
    EXPECT_EQ(database.ErrorText(), "The database taxpayers.db is not open.");
    ASSERT_TRUE(database.Open());
    // One unknown field fails the whole search and leaves the records empty.
    EXPECT_FALSE(database.Search({{"Legal Name", "O"}, {"Phone", "555"}}, records));
    EXPECT_EQ(database.ErrorText(), "The field Phone was not found in the table Registry of the database taxpayers.db.");
    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(m_messages.Empty());
}

// Each open object adds one named connection, and opening again adds none. Destroying the objects
// restores the connection list.
TEST_F(TaxpayerDatabaseTest, EachDatabaseHasItsOwnConnectionUntilItGoes)
{
    const QStringList before = QSqlDatabase::connectionNames();
    {
        TTaxpayerDatabase first(Registry());
        TTaxpayerDatabase second(Registry());
        ASSERT_TRUE(first.Open());
        ASSERT_TRUE(second.Open());
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), before.size() + 2);
        EXPECT_EQ(Found(first, {{"Legal Name", "Lakeshore M"}}), QStringList({"1004"}));
        EXPECT_EQ(Found(second, {{"Legal Name", "Data"}}), QStringList({"1007", "1008"}));
        ASSERT_TRUE(first.Open());
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), before.size() + 2);
    }
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);
}

TEST_F(TaxpayerDatabaseTest, StopsAtTheRecordLimit)
{
    const QString path = m_dir.filePath(QStringLiteral("large.db"));
    {
        // The large table is written through a separate named connection inside its own block.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("large-registry"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec("CREATE TABLE Registry (TaxpayerID TEXT)"));
        ASSERT_TRUE(db.transaction());
        ASSERT_TRUE(query.prepare("INSERT INTO Registry VALUES (?)"));
        for (int i = 0; i <= TTaxpayerDatabase::kRecordLimit; ++i) {
            query.addBindValue(QString::number(i));
            ASSERT_TRUE(query.exec());
        }
        ASSERT_TRUE(db.commit());
        db.close();
    }
    // Qt removes a connection only after every QSqlDatabase for it has gone, hence the inner
    // block.
    QSqlDatabase::removeDatabase(QStringLiteral("large-registry"));

    // No name, display fields or search fields are given; the table's own columns serve.
    TDatabaseDescriptor descriptor;
    descriptor.DatabaseFile = path;
    descriptor.TableName = QStringLiteral("Registry");
    TTaxpayerDatabase database(descriptor);
    ASSERT_TRUE(database.Open()) << database.ErrorText().toStdString();
    std::vector<TSearchRecord> records;
    ASSERT_TRUE(database.Search({}, records));
    // The rows run from 0 to kRecordLimit, one more than the limit, so an unfiltered search stops
    // at the limit and reports it as truncated.
    EXPECT_EQ(records.size(), size_t(TTaxpayerDatabase::kRecordLimit));
    EXPECT_TRUE(database.Truncated());
    ASSERT_TRUE(database.Search({{"TaxpayerID", "1000"}}, records));
    // Two matches hold only if kRecordLimit is 10000: rows 0 to 10000 then hold just 1000 and
    // 10000 starting with "1000". The smaller result clears Truncated again.
    EXPECT_EQ(records.size(), 2u); // 1000 and 10000
    EXPECT_FALSE(database.Truncated());
}

// No Access file is at hand to search (nothing here writes one); what the
// Access reader refuses comes back as the search's error, not as a message.
TEST_F(TaxpayerDatabaseTest, AnAccessFileThatCannotBeReadGivesTheErrorText)
{
    QFile fake(m_dir.filePath(QStringLiteral("Registry.mdb")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write(QByteArray(4096, 'x'));
    fake.close();

    TDatabaseDescriptor descriptor = Registry();
    // The relative file name is found beside the descriptor's Path regardless of case, so
    // "registry.MDB" finds "Registry.mdb". The error uses the name on disk, while a missing file
    // keeps the name as given.
    descriptor.Path = m_dir.filePath(QStringLiteral("Registry.dbi"));
    descriptor.DatabaseFile = QStringLiteral("registry.MDB");
    ASSERT_TRUE(descriptor.IsAccessFile());
    EXPECT_EQ(OpenError(descriptor), "Registry.mdb is not an Access database, or it is damaged.");
    descriptor.DatabaseFile = QStringLiteral("Missing.accdb");
    EXPECT_EQ(OpenError(descriptor), "Missing.accdb could not be opened: the file does not exist.");
    EXPECT_TRUE(m_messages.Empty());
}

TEST_F(TaxpayerDatabaseTest, MappedValuesJoinFieldsAndLiteralTexts)
{
    TDatabaseDescriptor descriptor = Registry();
    // An expression joins field names and quoted literals with '+'. Field names match regardless
    // of case, and spaces outside quotes are dropped.
    descriptor.FieldMappings = {
        {"LegalName", "Legal Name"},
        {"MailingAddress2", "City + \", SS \" + Zip"},
        {"Title", " \"Owner\" "},
        {"DBA", "dba"},
        {"Fax", "Fax"},
        {"RecordLocation2", "city+zip"},
        {"Taxpayer1", "\"ID \" + TaxpayerID + \" (\" + \"Registry\" + \")\""},
    };
    TTaxpayerDatabase database(descriptor);
    ASSERT_TRUE(database.Open());
    std::vector<TSearchRecord> records;
    ASSERT_TRUE(database.Search({{"Legal Name", "O'Brien"}}, records));
    ASSERT_EQ(records.size(), 1u);
    const QHash<QString, QString> values = MappedValues(descriptor, records[0]);
    // "city+zip" joins with nothing between, giving "Riverton00452". A bare word that names no
    // field, like Fax, is kept as its own text.
    const QHash<QString, QString> expected = {
        {"LegalName", "O'Brien Plumbing LLC"},
        {"MailingAddress2", "Riverton, SS 00452"},
        {"Title", "Owner"},
        {"DBA", "O'Brien Plumbing"},
        {"Fax", "Fax"},
        {"RecordLocation2", "Riverton00452"},
        {"Taxpayer1", "ID 1001 (Registry)"},
    };
    EXPECT_EQ(values, expected);
}

TEST_F(TaxpayerDatabaseTest, TheShippedSampleRegistryFindsAndMapsItsTaxpayers)
{
    // The shipped descriptor names its fields differently, so the search field here is "LegalName"
    // and matches text typed in lower case.
    const std::optional<TDatabaseDescriptor> descriptor =
        ReadDatabaseDescriptor(QStringLiteral(LM_DEFAULT_FOLDER "/Taxpayer Registry.dbi"));
    ASSERT_TRUE(descriptor);
    TTaxpayerDatabase database(*descriptor);
    ASSERT_TRUE(database.Open()) << database.ErrorText().toStdString();
    std::vector<TSearchRecord> records;
    ASSERT_TRUE(database.Search({{"LegalName", "o'brien"}}, records));
    ASSERT_EQ(records.size(), 1u);
    const QHash<QString, QString> values = MappedValues(*descriptor, records[0]);
    EXPECT_EQ(values.value("LegalName"), "O'Brien Plumbing & Heating LLC");
    EXPECT_EQ(values.value("MailingAddress2"), "Riverton, SS 00452");
    EXPECT_EQ(values.value("Fax"), "");
    EXPECT_EQ(values.value("EMail"), "maeve@obrienplumbing.example");
}
