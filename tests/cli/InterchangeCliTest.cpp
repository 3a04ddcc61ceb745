/*
 * Runs the import and export commands of the built program against fixture files. It checks the
 * results by loading the schedules written, by reading an exported workbook back with FreeXL, or
 * by querying an SQLite database with the sqlite3 tool. Every run goes through the fixture's Run,
 * which points --home at a folder inside a fresh temporary directory, so each test has its own
 * program folder and its outputs vanish with the fixture. Exit code 0 means success, 1 a failure
 * of the data or files, and 2 wrong usage of the command line.
 */
#include "schedule/Schedule.h"
#include "interchange/ImportTestSupport.h"
#include "support/CliRun.h"
#include "support/FreeXlBook.h"
#include "support/RecordingMessages.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lm {
namespace {

using test::TRun;

class InterchangeCliTest : public ::testing::Test
{
protected:
    // Every command gets --home pointing at the home folder inside this test's temporary
    // directory.
    TRun Run(const QStringList &args) const
    {
        return test::RunCli(QStringList{QStringLiteral("--home"), m_dir.filePath(QStringLiteral("home"))} + args);
    }

    // Resolves a name inside the interchange test data directory fixed at build time.
    static QString Fixture(const char *name)
    {
        return QStringLiteral(LM_TEST_DATA "/interchange/data/") + QLatin1String(name);
    }

    // Output files go into the temporary directory and are removed with the fixture.
    QString Path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    QTemporaryDir m_dir;
    test::RecordingMessages m_msgs;
};

TEST_F(InterchangeCliTest, ImportsWithChosenColumnsAndMarkup)
{
    // --columns picks source columns by heading or by 1-based position: Amount, the second column
    // (Date), then invoice matched regardless of case. --taxable-measure adds Taxable Amount, and
    // the chosen columns land at 2 to 4, leaving column 1 for --sequence.
    const TRun run = Run({"import", Fixture("sales.xls"), Path("out.SCD"), "--headings", "--columns", "Amount,2,invoice",
                          "--taxable-measure", "--sequence"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    TSchedule schedule;
    ASSERT_TRUE(schedule.LoadFromFile(Path("out.SCD")));
    ASSERT_EQ(schedule.ColCount(), 5);
    EXPECT_EQ(schedule.ColumnHeading(2), u"Amount");
    EXPECT_EQ(schedule.ColumnHeading(3), u"Date");
    EXPECT_EQ(schedule.ColumnHeading(4), u"Invoice");
    EXPECT_EQ(schedule.ColumnHeading(5), u"Taxable Amount");
    // The Date column is marked as the transaction date.
    EXPECT_EQ(schedule.Significance(3), csTransactionDate);
    EXPECT_EQ(schedule.RowCount(), 4);
    EXPECT_EQ(schedule.Title(), u"Imported Data From sales.xls");
    // No .LM$ working file remains after a successful import.
    EXPECT_FALSE(QFile::exists(Path("out.SCD.LM$")));

    // Importing again replaces the schedule and keeps the one before as ".bk1".
    const QByteArray first = test::ReadFileBytes(Path("out.SCD"));
    ASSERT_EQ(Run({"import", Fixture("sales.csv"), Path("out.SCD")}).ExitCode, 0);
    EXPECT_EQ(test::ReadFileBytes(Path("out.SCD.bk1")), first);
    ASSERT_TRUE(schedule.LoadFromFile(Path("out.SCD")));
    EXPECT_EQ(schedule.Title(), u"Imported Data From sales.csv");
}

// invoices.xls was written by LibreOffice from invoices.csv: a heading row over three rows.
TEST_F(InterchangeCliTest, AnExcelSheetsFirstRowNamesItsFields)
{
    const QStringList names{"Invoice", "Customer", "Amount", "Qty", "InvDate"};
    const QStringList firstRecord{"A-1001", "Smith, John", "1,234.50", "3", "03/15/2024"};
    // Without an option an Excel sheet's first row is taken as headings, as with --headings;
    // --no-headings names the columns F1 to F5 and keeps the heading row as a fourth data row.
    const struct
    {
        const char *option;
        QStringList headings;
        int rows;
        QStringList firstRow;
    } cases[] = {
        {nullptr, names, 3, firstRecord},
        {"--headings", names, 3, firstRecord},
        {"--no-headings", {"F1", "F2", "F3", "F4", "F5"}, 4, names},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option ? c.option : "no option");
        QStringList args{"import", Fixture("invoices.xls"), Path("inv.SCD")};
        if (c.option)
            args << QLatin1String(c.option);
        const TRun run = Run(args);
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        TSchedule schedule;
        ASSERT_TRUE(schedule.LoadFromFile(Path("inv.SCD")));
        ASSERT_EQ(schedule.ColCount(), 5);
        EXPECT_EQ(schedule.RowCount(), c.rows);
        for (int col = 1; col <= 5; ++col) {
            EXPECT_EQ(schedule.ColumnHeading(col), c.headings[col - 1]);
            EXPECT_EQ(schedule.GetCellText(col, 1).trimmed(), c.firstRow[col - 1]);
        }
        // The last row's customer has accented letters, so every mode is checked to decode the
        // text intact.
        EXPECT_EQ(schedule.GetCellText(2, c.rows).trimmed(), QString::fromUtf8("Caf\u00e9 Ol\u00e9"));
    }

    // With --list and no output path the source is only described, and the record count excludes
    // the heading row.
    const TRun list = Run({"import", Fixture("invoices.xls"), "--list"});
    EXPECT_TRUE(list.Out.contains(u"Records: 3")) << list.Out.toStdString();
    EXPECT_TRUE(list.Out.contains(u"\tInvDate\t")) << list.Out.toStdString();
    // Giving both --headings and --no-headings is wrong usage.
    EXPECT_EQ(Run({"import", Fixture("invoices.xls"), Path("x.SCD"), "--headings", "--no-headings"}).ExitCode, 2);
}

// The totals row of an exported workbook, read back by FreeXL: the totals of the
// rows not redlined, as `schedule totals` and the grid give them.
TEST_F(InterchangeCliTest, AnExcelExportTotalsTheSchedulesRows)
{
    const QString sample = QStringLiteral(LM_TEST_DATA "/../samples/Sales Journal.SCD");
    ASSERT_EQ(Run({"export", sample, Path("journal.xls")}).ExitCode, 0);
    TSchedule schedule;
    ASSERT_TRUE(schedule.LoadFromFile(sample));
    test::FreeXlBook book(Path("journal.xls"));
    ASSERT_TRUE(book.IsOpen()) << book.OpenResult();
    ASSERT_TRUE(book.SelectSheet(0));
    ASSERT_EQ(book.Rows(), unsigned(schedule.RowCount() + 2)); // headings, rows, totals
    // Row indexes are zero-based, so the last row holds the totals.
    const unsigned totals = book.Rows() - 1;
    int amount = 0;
    // Only numeric and check box columns whose definition shows a total are compared; the sheet
    // column is the schedule column minus one.
    for (int col = 1; col <= schedule.ColCount(); ++col) {
        const TColumnType type = schedule.ColumnType(col);
        if ((type != ctNumeric && type != ctCheckBox) || !schedule.ColumnDef(col).ShowTotal)
            continue;
        EXPECT_NEAR(book.Number(totals, unsigned(col - 1)), double(schedule.ComputeColumnSum(col)), 1e-6) << col;
        if (schedule.ColumnHeading(col) == u"Amount")
            amount = col;
    }
    ASSERT_GT(amount, 0);
    // The sample journal's Amount total is pinned at 33480.54, and schedule totals prints the same
    // figure with a thousands separator.
    EXPECT_NEAR(book.Number(totals, unsigned(amount - 1)), 33480.54, 1e-6);
    const TRun run = Run({"schedule", "totals", sample});
    EXPECT_TRUE(run.Out.contains(u"\tAmount\t33,480.54\n")) << run.Out.toStdString();
}

TEST_F(InterchangeCliTest, ColumnsUpToWhatTheScheduleHolds)
{
    QByteArray header, line;
    // Builds a CSV of 26 columns headed F1 to F26, with one data row holding 1 to 26.
    for (int i = 1; i <= 26; ++i) {
        header += (i > 1 ? "," : "") + QByteArray("F") + QByteArray::number(i);
        line += (i > 1 ? "," : "") + QByteArray::number(i);
    }
    test::WriteFileBytes(Path("wide.csv"), header + "\n" + line + "\n");
    QStringList all;
    for (int i = 1; i <= 26; ++i)
        all << QString::number(i);
    // Selecting all 26 columns fails with exit code 1; dropping the last one leaves 25, which
    // imports.
    const TRun refused = Run({"import", Path("wide.csv"), Path("w.SCD"), "--columns", all.join(u',')});
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_TRUE(refused.Err.contains(u"At most 25 columns")) << refused.Err.toStdString();
    all.removeLast();
    ASSERT_EQ(Run({"import", Path("wide.csv"), Path("w.SCD"), "--columns", all.join(u',')}).ExitCode, 0);
    TSchedule schedule;
    ASSERT_TRUE(schedule.LoadFromFile(Path("w.SCD")));
    EXPECT_EQ(schedule.ColCount(), 25);
}

TEST_F(InterchangeCliTest, ImportErrorsNameTheLine)
{
    // The third line has six fields under five headings; the message counts the heading line, so
    // it names row 3, and no schedule is left behind.
    test::WriteFileBytes(Path("bad.csv"), "A,B,C,D,E\n1,2,3,4,5\n1,2,3,4,5,6\n");
    const TRun run = Run({"import", Path("bad.csv"), Path("bad.SCD")});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Err.contains(u"error in row: 3.")) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(u"Too many fields were found."));
    EXPECT_FALSE(QFile::exists(Path("bad.SCD")));
}

TEST_F(InterchangeCliTest, ListsTablesAndFields)
{
    const TRun run = Run({"import", Fixture("sales.dbf"), "--list"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains(u"DBF File (FoxPro, dBase III, dBase IV)"));
    EXPECT_TRUE(run.Out.contains(u"Records: 4"));
    // A DBF field line gives the field's position, name, type and declared width.
    EXPECT_TRUE(run.Out.contains(u"4\tAMOUNT\tnumber\tN(7)"));
    const TRun sheets = Run({"import", Fixture("sales.xls"), "--list", "--table", "Notes", "--headings"});
    // For a workbook, --list marks the table chosen with --table with an asterisk and indents the
    // others.
    EXPECT_TRUE(sheets.Out.contains(u"  Sales\n* Notes\n")) << sheets.Out.toStdString();
}

TEST_F(InterchangeCliTest, WorksheetRangeAndDelimiter)
{
    // --range limits a worksheet import to the cells from B10 to G14, and with --headings the
    // first row of the range names the columns.
    ASSERT_EQ(Run({"import", Fixture("sales.wk1"), Path("w.SCD"), "--range", "B10..G14", "--headings"}).ExitCode, 0);
    TSchedule worksheet;
    ASSERT_TRUE(worksheet.LoadFromFile(Path("w.SCD")));
    EXPECT_EQ(worksheet.ColumnHeading(1), u"Invoice");
    EXPECT_EQ(worksheet.RowCount(), 3);

    // A .txt file is split at tabs by default, giving two columns, while --format fixed yields a
    // single column.
    test::WriteFileBytes(Path("tabs.txt"), "A\tB\nx\t1\n");
    ASSERT_EQ(Run({"import", Path("tabs.txt"), Path("t.SCD")}).ExitCode, 0);
    ASSERT_EQ(Run({"import", Path("tabs.txt"), Path("f.SCD"), "--format", "fixed"}).ExitCode, 0);
    TSchedule tabs, fixed;
    ASSERT_TRUE(tabs.LoadFromFile(Path("t.SCD")));
    ASSERT_TRUE(fixed.LoadFromFile(Path("f.SCD")));
    EXPECT_EQ(tabs.ColCount(), 2);
    EXPECT_EQ(fixed.ColCount(), 1);
}

TEST_F(InterchangeCliTest, WrongUsageExitsWithTwo)
{
    // x.SCD never exists, so exit code 2 shows that usage is checked before any file is read; a
    // missing schedule otherwise fails with 1.
    const QStringList cases[] = {
        {"import", Fixture("sales.csv")},
        {"import", Fixture("sales.csv"), Path("x.SCD"), "--format", "ods"},
        {"import", Fixture("sales.dbf"), Path("x.SCD"), "--headings"},
        {"import", Fixture("sales.csv"), Path("x.SCD"), "--headings"},
        {"import", Fixture("sales.csv"), Path("x.SCD"), "--overwrite"},
        {"import", Fixture("sales.csv"), Path("x.SCD"), "--table", "Sales"},
        {"import", Fixture("sales.csv"), Path("x.SCD"), "--range", "A1..B2"},
        {"import", Fixture("sales.wk1"), Path("x.SCD"), "--columns", "1"},
        {"import", Fixture("sales.csv"), Path("x.SCD"), "--rows", "5-2"},
        {"import", Fixture("sales.csv"), Path("x.SCD"), "--delimiter", "\""},
        {"import", Fixture("sales.csv"), Path("x.SCD"), "--bogus"},
        {"export", Fixture("sales.csv")},
        {"export", Path("x.SCD"), Path("out.ods")},
        {"export", Path("x.SCD"), Path("out.csv"), "--table", "T"},
        {"export", Path("x.SCD"), Path("out.csv"), "--overwrite"},
    };
    for (const QStringList &args : cases)
        EXPECT_EQ(Run(args).ExitCode, 2) << args.join(u' ').toStdString();
}

TEST_F(InterchangeCliTest, ExportsToEveryFormat)
{
    ASSERT_EQ(Run({"import", Fixture("sales.csv"), Path("s.SCD")}).ExitCode, 0);
    for (const char *name : {"s.csv", "s.txt", "s.dbf", "s.wk1", "s.xls"}) {
        const TRun run = Run({"export", Path("s.SCD"), Path(name)});
        EXPECT_EQ(run.ExitCode, 0) << name << run.Err.toStdString();
        EXPECT_TRUE(QFile::exists(Path(name))) << name;
    }
    // A CSV export quotes every heading.
    EXPECT_EQ(test::ReadFileBytes(Path("s.csv")).left(24), QByteArray("\"Invoice\",\"Date\",\"Custom"));
    EXPECT_EQ(test::ReadFileBytes(Path("s.xls")).left(4), QByteArray("\xD0\xCF\x11\xE0"));
    // Exporting again replaces the file.
    test::WriteFileBytes(Path("s.csv"), "old");
    EXPECT_EQ(Run({"export", Path("s.SCD"), Path("s.csv")}).ExitCode, 0);
    EXPECT_EQ(test::ReadFileBytes(Path("s.csv")).left(9), QByteArray("\"Invoice\""));
    // A missing source schedule is a failure with exit code 1, not wrong usage.
    EXPECT_EQ(Run({"export", Path("missing.SCD"), Path("m.csv")}).ExitCode, 1);
}

TEST_F(InterchangeCliTest, ExportsATableIntoADatabase)
{
    ASSERT_EQ(Run({"import", Fixture("sales.csv"), Path("s.SCD")}).ExitCode, 0);
    // Asks the sqlite3 command line tool for a table's row count; if the tool is missing or the
    // query fails, the result is empty.
    const auto rowCount = [this](const char *table) {
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {Path("audit.db"), QStringLiteral("SELECT COUNT(*) FROM ") + table});
        sqlite.waitForFinished(30000);
        return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
    };
    // Without --table the table is named after the schedule file, s, and a table name with a space
    // is stored as Q1_Sales.
    ASSERT_EQ(Run({"export", Path("s.SCD"), Path("audit.db")}).ExitCode, 0);
    const QString rows = rowCount("s");
    EXPECT_FALSE(rows.isEmpty());
    ASSERT_EQ(Run({"export", Path("s.SCD"), Path("audit.db"), "--table", "Q1 Sales"}).ExitCode, 0);
    EXPECT_EQ(rowCount("Q1_Sales"), rows);

    // The table exists: replaced only with --overwrite.
    const TRun kept = Run({"export", Path("s.SCD"), Path("audit.db"), "--format", "sqlite"});
    EXPECT_EQ(kept.ExitCode, 1);
    EXPECT_TRUE(kept.Err.contains(u"already exists")) << kept.Err.toStdString();
    // --overwrite replaces the existing table, and the row count stays the same.
    EXPECT_EQ(Run({"export", Path("s.SCD"), Path("audit.db"), "--overwrite"}).ExitCode, 0);
    EXPECT_EQ(rowCount("s"), rows);

    // Access files are not written here; the message says what to use instead.
    const TRun access = Run({"export", Path("s.SCD"), Path("audit.mdb")});
    // An Access target is treated as wrong usage, and no file is created.
    EXPECT_EQ(access.ExitCode, 2);
    EXPECT_TRUE(access.Err.startsWith(u"Access (.mdb) files cannot be written here")) << access.Err.toStdString();
    EXPECT_TRUE(access.Err.contains(u"--format sqlite"));
    EXPECT_FALSE(QFile::exists(Path("audit.mdb")));
}

} // namespace
} // namespace lm
