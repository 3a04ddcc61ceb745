/*
 * Tests exporting a schedule to a database table: how table and column names are proposed and
 * cleaned, the CREATE TABLE text, rows written as bound values, replacing an existing table only
 * on consent, rollback on failure, files left alone, times of day across daylight saving changes,
 * and the ODBC route. Results are read back with the sqlite3 command-line program, so the checks
 * see the file as any other client would. RecordingMessages collects the questions and errors and
 * supplies scripted answers.
 */
#include "common/Dates.h"
#include "interchange/DatabaseExport.h"
#include "schedule/Schedule.h"
#include "support/QtPrinting.h"
#include "support/RecordingMessages.h"
#include "support/ScheduleRows.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <ctime>

using namespace lm;
using lm::test::RecordingMessages;

namespace {

// A: Invoice (text 20), B: Date, C: Amount (numeric 12.2), D: Exempt (check box)
void MakeSales(TSchedule &s)
{
    s.InsertColumnEx(1, ctText, "Invoice", 20, 0, "", false, false, jLeft);
    s.InsertColumnEx(2, ctDate, "Date", 10, 0, "mm/dd/yyyy", false, false, jCenter);
    s.InsertColumnEx(3, ctNumeric, "Amount", 12, 2, "", true, true, jRight);
    s.InsertColumnEx(4, ctCheckBox, "Exempt", 1, 0, "", false, true, jCenter);
}


void FillSales(TSchedule &s)
{
    MakeSales(s);
    // A checked box, a date with a two-digit year and an amount with a thousands separator. They
    // read back as 'X', 2024-03-15 and 1234.5.
    lm::test::AppendCells(s, {"1001", "3/15/24", "1,234.50", "X"});
    // Text with both kinds of quote and empty other cells, on a struck row. It is still exported:
    // empty date and amount as NULL, the unchecked box as a space.
    const int struck = lm::test::AppendCells(s, {"O'Brien \"Inn\"", "", "", ""});
    s.ToggleRedline(struck);
    // The year 99 reads back as 1999, and the amount stays negative.
    lm::test::AppendCells(s, {"1003", "12/31/99", "-0.25", ""});
}

// SQL drivers are plugins, which Qt loads only inside an application object.
void EnsureApplication()
{
    // An existing application, such as the window tests' one, is reused. Otherwise a static one is
    // made once for the rest of the run. argc and argv are static because they must stay valid
    // while the application object lives.
    if (QCoreApplication::instance() != nullptr)
        return;
    static int argc = 1;
    static char name[] = "core_tests";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

class DatabaseExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureApplication();
        ASSERT_TRUE(m_folder.isValid());
        m_file = m_folder.filePath(QStringLiteral("Audit.db"));
    }

    // Runs the sqlite3 program on the database: rows one a line, fields by "|", NULL for null.
    QString Sqlite(const QString &sql) const
    {
        QProcess process;
        // -bail stops at the first error, and -nullvalue NULL prints nulls as NULL so they differ
        // from empty strings. On failure a marker with the error text is returned, so a failed
        // expectation shows why.
        process.start(QStringLiteral("sqlite3"),
                      {QStringLiteral("-batch"), QStringLiteral("-bail"), QStringLiteral("-nullvalue"),
                       QStringLiteral("NULL"), m_file, sql});
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            return QStringLiteral("<sqlite3 failed: %1>").arg(QString::fromUtf8(process.readAllStandardError()));
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    // Every export here goes to the SQLite file in the temporary folder.
    TDatabaseTarget Target() const { return {TDatabaseTarget::SqliteFile, m_file}; }

    QTemporaryDir m_folder;
    QString m_file;
};

} // namespace

TEST(DatabaseNames, ProposedAndCleanedNames)
{
    struct TCase
    {
        const char *fileName;
        const char *table;
    };
    // The folder and only the last extension are dropped, and every other character outside
    // letters, digits and underscore becomes an underscore. For example, "Q1.Sales.SCD" loses
    // ".SCD" and its inner dot becomes "_". In "Café & Bar" the é, both spaces and the & give four
    // underscores.
    const TCase cases[] = {
        {"/audits/Acme.AUD/Q1 Sales.SCD", "Q1_Sales"},
        {"Use-Tax (2024)!.scd", "Use_Tax__2024__"},
        {"Q1.Sales.SCD", "Q1_Sales"},
        {"C:\\Audits\\Caf\u00e9 & Bar.SCD", "Caf____Bar"},
        {"NoExtension", "NoExtension"},
    };
    for (const TCase &c : cases) {
        TSchedule s;
        s.SetFileName(QString::fromUtf8(c.fileName));
        EXPECT_EQ(ProposedTableName(s), QString::fromUtf8(c.table)) << c.fileName;
    }
    // Spaces at both ends are trimmed before replacing, so "  Sales 2024 " gives "Sales_2024" and
    // a blank name gives an empty one.
    EXPECT_EQ(CleanTableName("  Sales 2024 "), "Sales_2024");
    // Each quote, semicolon, space and dash becomes one underscore, so nothing of the name can act
    // as SQL.
    EXPECT_EQ(CleanTableName("t\"; DROP TABLE keep; --"), "t___DROP_TABLE_keep____");
    EXPECT_EQ(CleanTableName("   "), "");
}

TEST_F(DatabaseExportTest, CreateTableStatementQuotesCleanNames)
{
    TSchedule s;
    MakeSales(s);
    s.SetColumnHeading(1, "Invoice No.");
    {
        // A named connection, closed when the block ends, before removeDatabase, so the connection
        // is no longer in use when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("statement"));
        ASSERT_NE(db.driver(), nullptr);
        // Column names are the column letter, an underscore and the cleaned heading, so "Invoice
        // No." gives "A_Invoice_No_". The type follows the column type, and every name is quoted.
        EXPECT_EQ(AccessCreateTableSql(s, "Q1 Sales", *db.driver()),
                  "CREATE TABLE \"Q1_Sales\" (\"A_Invoice_No_\" CHAR(20), \"B_Date\" DATE, "
                  "\"C_Amount\" NUMERIC(12,2), \"D_Exempt\" CHAR(1))");
    }
    QSqlDatabase::removeDatabase(QStringLiteral("statement"));
}

TEST_F(DatabaseExportTest, RowsAreWrittenWithBoundValues)
{
    TSchedule s;
    FillSales(s);
    RecordingMessages messages;
    ASSERT_TRUE(ExportDatabase(Target(), s, "Q1 Sales"));
    EXPECT_TRUE(messages.Empty());

    EXPECT_EQ(Sqlite("SELECT sql FROM sqlite_master"), "CREATE TABLE \"Q1_Sales\" (\"A_Invoice\" CHAR(20), \"B_Date\" DATE, "
                                 "\"C_Amount\" NUMERIC(12,2), \"D_Exempt\" CHAR(1))");
    // quote() shows the stored types: text is quoted, the amount is a number, empty cells are
    // NULL, and an unchecked box is a one-space string.
    EXPECT_EQ(Sqlite("SELECT quote(A_Invoice), quote(B_Date), quote(C_Amount), quote(D_Exempt) FROM Q1_Sales "
                     "ORDER BY rowid"),
              "'1001'|'2024-03-15'|1234.5|'X'\n"
              "'O''Brien \"Inn\"'|NULL|NULL|' '\n"
              "'1003'|'1999-12-31'|-0.25|' '");
}

TEST_F(DatabaseExportTest, HostileHeadingsAndTableNamesStayNames)
{
    // A table with one row that the hostile export must leave in place.
    ASSERT_EQ(Sqlite("CREATE TABLE keep (a); INSERT INTO keep VALUES (1); SELECT count(*) FROM keep;"), "1");
    TSchedule s;
    s.InsertColumnEx(1, ctText, "\"); DROP TABLE keep; --", 30, 0, "", false, false, jLeft);
    lm::test::AppendCells(s, {"'); DROP TABLE keep; --"});
    RecordingMessages messages;
    ASSERT_TRUE(ExportDatabase(Target(), s, "t\"; DROP TABLE keep; --"));
    EXPECT_TRUE(messages.Empty());

    // The heading's quote, parenthesis, semicolon and space become four underscores after the "A_"
    // prefix. That is why the column name has five in a row.
    EXPECT_EQ(Sqlite("SELECT name FROM sqlite_master ORDER BY name"), "keep\nt___DROP_TABLE_keep____");
    EXPECT_EQ(Sqlite("SELECT count(*) FROM keep"), "1");
    EXPECT_EQ(Sqlite("SELECT name FROM pragma_table_info('t___DROP_TABLE_keep____')"), "A_____DROP_TABLE_keep____");
    // The cell's text is stored as it stands, as data.
    EXPECT_EQ(Sqlite("SELECT * FROM t___DROP_TABLE_keep____"), "'); DROP TABLE keep; --");
}

TEST_F(DatabaseExportTest, ExistingTableIsReplacedOnlyWhenTheUserAgrees)
{
    // Made in lower case. SQLite compares table names without regard to case, so exporting as
    // Q1_Sales clashes with it.
    ASSERT_EQ(Sqlite("CREATE TABLE q1_sales (old); INSERT INTO q1_sales VALUES ('kept'); SELECT old FROM q1_sales;"),
              "kept");
    TSchedule s;
    FillSales(s);
    {
        RecordingMessages messages;
        // Declined: the question is asked once, no error is shown, the export returns false and
        // the old row stays.
        messages.answers = {false};
        EXPECT_FALSE(ExportDatabase(Target(), s, "Q1_Sales"));
        EXPECT_EQ(messages.questions,
                  QStringList{"A table by that name already exists in this database.  Overwrite?"});
        EXPECT_TRUE(messages.errors.isEmpty());
        EXPECT_EQ(Sqlite("SELECT old FROM q1_sales"), "kept");
    }
    {
        RecordingMessages messages;
        messages.answers = {true};
        EXPECT_TRUE(ExportDatabase(Target(), s, "Q1_Sales"));
        EXPECT_EQ(messages.questions.size(), 1);
        // Agreed: the old table is gone, so only the new one remains, holding the schedule's rows.
        EXPECT_EQ(Sqlite("SELECT count(*) FROM sqlite_master"), "1");
        EXPECT_EQ(Sqlite("SELECT A_Invoice FROM Q1_Sales WHERE rowid = 1"), "1001");
    }
}

// The old table is dropped in the same transaction that fails: it comes back.
TEST_F(DatabaseExportTest, FailedStatementRollsBackTheDrop)
{
    ASSERT_EQ(Sqlite("CREATE TABLE Sales (old); INSERT INTO Sales VALUES ('kept'); SELECT old FROM Sales;"), "kept");
    // With no columns the CREATE TABLE fails after the old table was dropped in the same
    // transaction. The old table and its row must come back.
    TSchedule noColumns; // CREATE TABLE "Sales" () is no valid statement
    RecordingMessages messages;
    messages.answers = {true};
    EXPECT_FALSE(ExportDatabase(Target(), noColumns, "Sales"));
    ASSERT_EQ(messages.errors.size(), 1);
    EXPECT_TRUE(messages.errors[0].startsWith("An error has occured.\r\nStatementError\r\n")) << messages.errors[0].toStdString();
    EXPECT_EQ(Sqlite("SELECT old FROM Sales"), "kept");
}

TEST_F(DatabaseExportTest, FailuresLeaveNoNewFileAndForeignFilesUntouched)
{
    TSchedule noColumns;
    {
        RecordingMessages messages;
        // No file existed before, and a failed export leaves none behind.
        EXPECT_FALSE(ExportDatabase(Target(), noColumns, "Sales"));
        EXPECT_EQ(messages.errors.size(), 1);
        EXPECT_FALSE(QFile::exists(m_file));
    }
    {
        RecordingMessages messages;
        TSchedule s;
        FillSales(s);
        // A blank table name cleans to nothing. The export returns false without any message and
        // makes no file.
        EXPECT_FALSE(ExportDatabase(Target(), s, "   "));
        EXPECT_TRUE(messages.Empty());
        EXPECT_FALSE(QFile::exists(m_file));
    }
    {
        // A text file at the database path must make the export fail with one error and keep every
        // byte of the file.
        const QByteArray text = QByteArray("Not a database, a letter to the taxpayer.\r\n").repeated(200);
        QFile other(m_file);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write(text);
        other.close();
        RecordingMessages messages;
        TSchedule s;
        FillSales(s);
        EXPECT_FALSE(ExportDatabase(Target(), s, "Sales"));
        ASSERT_EQ(messages.errors.size(), 1);
        EXPECT_TRUE(messages.errors[0].startsWith("An error has occured.\r\n"));
        ASSERT_TRUE(other.open(QIODevice::ReadOnly));
        EXPECT_EQ(other.readAll(), text);
    }
}

// A time of day goes in as the schedule holds it, also on the days the clocks
// change in the local zone: noon and the skipped hour of the spring change, the
// repeated hour of the autumn one.
TEST_F(DatabaseExportTest, TimesOfDayDoNotMoveWithDaylightSaving)
{
    // Sets TZ for its lifetime, then restores the earlier value or unsets it. tzset makes the C
    // library read TZ again each time.
    struct TLocalZone
    {
        explicit TLocalZone(const char *zone)
            : Had(qEnvironmentVariableIsSet("TZ"))
            , Old(qgetenv("TZ"))
        {
            qputenv("TZ", zone);
            tzset();
        }
        ~TLocalZone()
        {
            if (Had)
                qputenv("TZ", Old);
            else
                qunsetenv("TZ");
            tzset();
        }
        bool Had;
        QByteArray Old;
    };
    TSchedule s;
    s.InsertColumnEx(1, ctDate, "When", 10, 0, "mm/dd/yyyy", false, false, jLeft);
    int row = 0;
    // Dates are day numbers with a fraction of a day. +0.5 is noon, +2.5/24 is 02:30 on the spring
    // change day (an hour the zone skips), and +1.5/24 is 01:30 on the autumn change day (an hour
    // that occurs twice).
    for (const double date : {EncodeDate(2024, 3, 10) + 0.5, EncodeDate(2024, 3, 10) + 2.5 / 24,
                              EncodeDate(2024, 11, 3) + 1.5 / 24}) {
        s.AppendRow(row);
        s.SetDate(1, row, date);
    }
    RecordingMessages messages;
    {
        // Only the export runs in this zone. The read-back must still show each time exactly as
        // the schedule holds it.
        const TLocalZone newYork("EST5EDT,M3.2.0,M11.1.0"); // a rule, so that no zone database is needed
        ASSERT_TRUE(ExportDatabase(Target(), s, "Times"));
    }
    EXPECT_EQ(Sqlite("SELECT datetime(A_When) FROM Times ORDER BY rowid"),
              "2024-03-10 12:00:00\n2024-03-10 02:30:00\n2024-11-03 01:30:00");
}

// The same export through ODBC, here to a SQLite file through the SQLite ODBC driver.
TEST_F(DatabaseExportTest, OdbcDataSource)
{
    // Skipped, not failed, when Qt has no ODBC driver.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        GTEST_SKIP() << "Qt's ODBC driver is not installed";
    TSchedule s;
    FillSales(s);
    // An existing SALES table, in upper case, makes the export ask once, and the scripted answer
    // agrees.
    Sqlite("CREATE TABLE SALES (old)");
    RecordingMessages messages;
    messages.answers = {true};
    const TDatabaseTarget target{TDatabaseTarget::OdbcDataSource,
                                 QStringLiteral("DRIVER={SQLite3};DATABASE=") + m_file};
    ASSERT_TRUE(ExportDatabase(target, s, "Sales")) << messages.errors.join(" / ").toStdString();
    EXPECT_EQ(messages.questions.size(), 1);
    // Without quote(), an empty value prints nothing and an unchecked box prints a space. The last
    // row's trailing space is lost to trimmed() in Sqlite, which is why it ends with "|".
    EXPECT_EQ(Sqlite("SELECT A_Invoice, B_Date, C_Amount, D_Exempt FROM Sales ORDER BY rowid"),
              "1001|2024-03-15|1234.5|X\n"
              "O'Brien \"Inn\"|NULL|NULL| \n"
              "1003|1999-12-31|-0.25|");
}
