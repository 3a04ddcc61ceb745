/*
 * Drives the built command-line program end to end through lm::test::RunCli and checks its exit
 * code, standard output and standard error. The CliTest fixture gives each test a temporary folder
 * holding a writable copy of the sample sales journal, plus a home folder inside that temporary
 * folder which Schedule passes with --home. Tests that change the journal either start from
 * FreshCopy or compare its bytes before and after the run. The cases expect exit code 0 for
 * success, 1 for a failure of the file or its data, and 2 for wrong usage.
 */
#include "schedule/Schedule.h"
#include "support/CliRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

using lm::test::TRun;

// Runs levymarch-cli on a fresh copy of the sample sales journal, written byte by
// byte by samples/make_sample_schedule.py.
class CliTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QTemporaryDir creates its folder on construction, so an invalid one stops the test
        // before any path is built from it.
        ASSERT_TRUE(m_folder.isValid());
        m_path = m_folder.filePath(QStringLiteral("Sales Journal.SCD"));
        // Each test starts from the same sample bytes, and the expected rows, values and offsets
        // below depend on them.
        FreshCopy();
    }

    void FreshCopy() const
    {
        // The old copy is removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(m_path);
        ASSERT_TRUE(QFile::copy(QStringLiteral(LM_TEST_DATA "/cli/data/Sales Journal.SCD"), m_path));
        // The copy is made owner read-write whatever the source's permissions, so set and sort can
        // save it and info reports ReadOnly as false.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    }

    // Runs the program with exactly these arguments and no --home, for tests of top-level usage
    // and --help.
    TRun Run(const QStringList &args) const { return lm::test::RunCli(args); }

    TRun Schedule(const QStringList &args) const
    {
        // The home folder is a subfolder of the temporary folder, so the program folder is created
        // and changed only there and is removed with the fixture.
        return Run(QStringList{QStringLiteral("--home"), m_folder.filePath(QStringLiteral("home")),
                               QStringLiteral("schedule")} + args);
    }

    QByteArray FileBytes() const
    {
        QFile file(m_path);
        // An unopenable file yields an empty array, and that still differs from the sample's bytes
        // in the before-and-after comparisons.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void PatchByte(qint64 offset, char value) const
    {
        // Overwrites one byte in place, leaving the file's length as it was as long as the offset
        // lies inside it.
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(offset);
        file.write(&value, 1);
    }

    // Declared before m_path, so the folder exists by the time SetUp builds the path from it.
    QTemporaryDir m_folder;
    QString m_path;
};

TEST_F(CliTest, InfoGivesHeaderAndEveryColumnField)
{
    const TRun run = Schedule({QStringLiteral("info"), m_path});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // A body that is not JSON gives an empty object, so every field check below then fails rather
    // than the parse.
    const QJsonObject info = QJsonDocument::fromJson(run.Out.toUtf8()).object();
    EXPECT_EQ(info[u"Title"].toString(), u"Sales Journal");
    EXPECT_EQ(info[u"ColCount"].toInt(), 6);
    EXPECT_EQ(info[u"RowCount"].toInt(), 12);
    EXPECT_EQ(info[u"RecordLength"].toInt(), 65);
    EXPECT_EQ(info[u"DefaultRateCategory"].toString(), u"G");
    EXPECT_EQ(info[u"TaxCodeA"].toString(), u"ST");
    EXPECT_EQ(info[u"TaxCodeB"].toString(), u"");
    EXPECT_EQ(info[u"FormNumber"].toString(), u"ST-100");
    EXPECT_EQ(info[u"TaxType"].toString(), u"SALES");
    EXPECT_TRUE(info[u"Comment"].toString().startsWith(u"Sample sales journal"));
    EXPECT_TRUE(info[u"ReadOnly"].isBool());
    EXPECT_FALSE(info[u"ReadOnly"].toBool());

    const QJsonArray columns = info[u"Columns"].toArray();
    ASSERT_EQ(columns.size(), 6);
    // Only the presence of each of these 29 keys is checked in every column, not their values.
    const char *const fields[] = {
        "Letter", "DataType", "TypeName", "Heading", "Significance", "SignificanceName", "Justification",
        "StorageSize", "Width", "Reserved1", "Decimals", "NoPrint", "FormulaPart1", "ReadOnly", "DateFormat",
        "DisplayWidth", "NoAutoComplete", "FormulaPart2", "UseCommas", "AutoIncrement", "Separator",
        "ShowTotal", "HideIfZero", "Hidden", "PrintIfEmpty", "RoundValue", "Percent", "Reserved2", "Formula"};
    for (const QJsonValue &column : columns)
        for (const char *field : fields)
            EXPECT_TRUE(column.toObject().contains(QLatin1String(field))) << field;

    // The array is zero-based, so index 1 is column B and index 4 is column E.
    const QJsonObject date = columns[1].toObject();
    EXPECT_EQ(date[u"Letter"].toString(), u"B");
    EXPECT_EQ(date[u"TypeName"].toString(), u"Date");
    EXPECT_EQ(date[u"DateFormat"].toString(), u"mm/dd/yyyy");
    EXPECT_EQ(date[u"SignificanceName"].toString(), u"Transaction Date");
    const QJsonObject amount = columns[4].toObject();
    EXPECT_EQ(amount[u"Heading"].toString(), u"Amount");
    EXPECT_EQ(amount[u"DataType"].toInt(), 2);
    EXPECT_EQ(amount[u"Significance"].toInt(), 8);
    EXPECT_EQ(amount[u"StorageSize"].toInt(), 10);
    EXPECT_EQ(amount[u"Decimals"].toInt(), 2);
    EXPECT_TRUE(amount[u"UseCommas"].toBool());
    EXPECT_TRUE(amount[u"ShowTotal"].toBool());
    EXPECT_EQ(columns[5].toObject()[u"TypeName"].toString(), u"Check Box");
}

TEST_F(CliTest, ShowPrintsCsvWithQuotedFields)
{
    const TRun run = Schedule({QStringLiteral("show"), m_path});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QStringList lines = run.Out.split(u'\n');
    ASSERT_EQ(lines.size(), 14); // headings, 12 rows, nothing after the last LF
    EXPECT_EQ(lines[0], u"Invoice,Date,Customer,Tax Code,Amount,Exempt");
    EXPECT_EQ(lines[1], u"1001,01/03/2024,Acme Hardware,ST,\"1,250.00\", ");
    EXPECT_EQ(lines[2], u"1002,01/05/2024,\"Smith, Jones & Co.\",ST,842.19, ");
    EXPECT_EQ(lines[4], u"1004,01/12/2024,County School District,ST,\"4,500.00\",X");
    EXPECT_EQ(lines[13], u"");
}

TEST_F(CliTest, ShowRowsAddsRowStateAndNote)
{
    const TRun run = Schedule({QStringLiteral("show"), m_path, QStringLiteral("--rows")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // With --rows, four columns (row number, highlight flag, redlined flag and note) come before
    // the schedule's own columns.
    EXPECT_TRUE(run.Out.startsWith(u"Row,Highlight,Redlined,Note,Invoice,Date,Customer,Tax Code,Amount,Exempt\n"));
    EXPECT_TRUE(run.Out.contains(u"\n1,0,0,,1001,"));
    // A note holding CR LF stays inside one quoted field, so a row can span more than one physical
    // line of the output.
    EXPECT_TRUE(run.Out.contains(u"\n4,0,0,\"Exemption certificate on file\r\nExpires 12/31/2025\",1004,"));
    EXPECT_TRUE(run.Out.contains(u"\n6,0,1,,1006,"));
    EXPECT_TRUE(run.Out.contains(u"\n8,1,0,,1008,"));
}

TEST_F(CliTest, SetEntersEachTextAndSaves)
{
    // The lower-case name finds the file whatever its case.
    const TRun set = Schedule({QStringLiteral("set"), m_folder.filePath(QStringLiteral("sales journal.scd")),
                               QStringLiteral("B3=20240305"), QStringLiteral("C3=Doe, Jane"),
                               QStringLiteral("E3=(1,234.50)"), QStringLiteral("F3=x"), QStringLiteral("A13=1013"),
                               QStringLiteral("e13=2CR"), QStringLiteral("A0=Inv No")});
    // Every entry is taken: a yyyymmdd date is shown as 03/05/2024, (1,234.50) as -1,234.50, a
    // lower-case column letter such as e13 is accepted, 2CR becomes -2.00, row 13 is one past the
    // last of 12 and appends a row, and row 0 sets the heading.
    ASSERT_EQ(set.ExitCode, 0) << set.Err.toStdString();
    // After a successful save no file with the .LM$ suffix is left beside the schedule.
    EXPECT_FALSE(QFile::exists(m_path + QStringLiteral(".LM$")));

    const QStringList lines = Schedule({QStringLiteral("show"), m_path}).Out.split(u'\n');
    // The heading line, 13 rows and the empty piece after the final LF.
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines[0], u"Inv No,Date,Customer,Tax Code,Amount,Exempt");
    EXPECT_EQ(lines[3], u"1003,03/05/2024,\"Doe, Jane\",CTY,\"-1,234.50\",X");
    // In the appended row only the cells that were set are filled, and its unchecked check box
    // still prints as a space.
    EXPECT_EQ(lines[13], u"1013,,,,-2.00, ");
}

TEST_F(CliTest, SetRefusesAndLeavesTheFileAlone)
{
    struct TCase
    {
        qint64 patchOffset; // a flag byte set to 1 before the run; 0 for none
        QStringList entries;
        const char *message;
    };
    // An entry is refused when its column letter is outside A to F or its row is beyond 13 (one
    // past the 12 rows); the other cases depend on a patched byte or on the range limit of a
    // number.
    const TCase cases[] = {
        {0, {QStringLiteral("Z1=x")}, "Sales Journal.SCD has no column Z."},
        {0, {QStringLiteral("G1=x")}, "Sales Journal.SCD has no column G."},
        {0, {QStringLiteral("A14=x")}, "Sales Journal.SCD has no row 14."},
        {0, {QStringLiteral("A1=ok"), QStringLiteral("B2=13/45/2007")}, "Invalid date: 13/45/2007"},
        {3145, {QStringLiteral("A1=ok")}, "Sales Journal.SCD is read-only."},
        {85 + 73, {QStringLiteral("A1=ok")}, "Column A of Sales Journal.SCD is read-only."},
        {3602, {QStringLiteral("A13=ok")}, "The rows of Sales Journal.SCD are locked."},
        {3144, {QStringLiteral("A0=Heading")}, "The columns of Sales Journal.SCD are locked."},
        {0, {QStringLiteral("E1=1.1e4932")}, "1.1e4932 is too large for a cell: a number must lie between -1E15 and 1E15."},
        {0, {QStringLiteral("E1=-2,000,000,000,000,000")}, "-2,000,000,000,000,000 is too large for a cell"},
        {0, {QStringLiteral("E1=1e99999")}, "1e99999 is too large for a cell"},
    };
    for (const TCase &c : cases) {
        // Each case gets a fresh copy, so a byte patched for one case does not carry over into the
        // next.
        FreshCopy();
        if (c.patchOffset)
            PatchByte(c.patchOffset, 1);
        const QByteArray before = FileBytes();
        const TRun run = Schedule(QStringList{QStringLiteral("set"), m_path} + c.entries);
        EXPECT_EQ(run.ExitCode, 1) << c.message;
        EXPECT_TRUE(run.Err.contains(QLatin1String(c.message))) << run.Err.toStdString();
        // A refused command leaves the file byte for byte as it was.
        EXPECT_EQ(FileBytes(), before) << c.message;
        EXPECT_FALSE(QFile::exists(m_path + QStringLiteral(".LM$")));
    }
}

TEST_F(CliTest, TotalsGivesOneLinePerNumericOrCheckBoxColumn)
{
    const TRun run = Schedule({QStringLiteral("totals"), m_path});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // The redlined row's 77.10 is not counted.
    EXPECT_EQ(run.Out, u"E\tAmount\t33,480.54\nF\tExempt\t2\n");
}

TEST_F(CliTest, SortOrdersRowsAndSaves)
{
    // Sorting saves the file: a separate show run sees the new order, and info reports the keys
    // given as SortKeys.
    ASSERT_EQ(Schedule({QStringLiteral("sort"), m_path, QStringLiteral("cA")}).ExitCode, 0);
    QStringList lines = Schedule({QStringLiteral("show"), m_path}).Out.split(u'\n');
    ASSERT_EQ(lines.size(), 14);
    EXPECT_TRUE(lines[1].startsWith(u"1002,"));
    EXPECT_TRUE(lines[2].startsWith(u"1011,"));
    EXPECT_TRUE(lines[11].startsWith(u"1001,"));
    EXPECT_TRUE(lines[12].startsWith(u"1006,"));
    EXPECT_TRUE(lines[13].isEmpty());
    const QJsonObject info =
        QJsonDocument::fromJson(Schedule({QStringLiteral("info"), m_path}).Out.toUtf8()).object();
    EXPECT_EQ(info[u"SortKeys"].toString(), u"cA");

    ASSERT_EQ(Schedule({QStringLiteral("sort"), m_path, QStringLiteral("b")}).ExitCode, 0);
    lines = Schedule({QStringLiteral("show"), m_path}).Out.split(u'\n');
    EXPECT_TRUE(lines[1].startsWith(u"1012,03/01/2024,"));

    const QByteArray before = FileBytes();
    // A key with a digit is refused with exit 1 and the file bytes stay unchanged.
    const TRun refused = Schedule({QStringLiteral("sort"), m_path, QStringLiteral("A1")});
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_TRUE(refused.Err.contains(u"Invalid sort keys: A1"));
    EXPECT_EQ(FileBytes(), before);
}

TEST_F(CliTest, RecalcComputesFormulaColumnsAndSaves)
{
    const QString path = m_folder.filePath(QStringLiteral("Formulas.SCD"));
    {
        // The schedule is built and saved in memory, so the test does not depend on a sample file
        // containing formulas.
        lm::TSchedule s;
        s.InsertColumnOfType(1, lm::ctNumeric, QStringLiteral("Amount"), 10);
        s.InsertColumnOfType(2, lm::ctNumeric, QStringLiteral("Tax"), 10);
        s.InsertColumnOfType(3, lm::ctNumeric, QStringLiteral("Running"), 10);
        for (const char *amount : {"100", "250.50", "49.50"}) {
            int row = 0;
            // AppendRow sets row to the number of the new row, which SetCellText then uses, so the
            // amounts fill rows 1 to 3 of column 1.
            s.AppendRow(row);
            s.SetCellText(1, row, QString::fromLatin1(amount));
        }
        // Formulas set after the amounts, so the saved cells are stale.
        s.SetColumnFormula(2, QStringLiteral("A*0.06"));
        s.SetColumnFormula(3, QStringLiteral("A$"));
        ASSERT_TRUE(s.SaveToFile(path));
    }
    // Worked values: row 2's tax is 250.50 * 0.06 = 15.03, row 3's tax is 49.50 * 0.06 = 2.97, and
    // the Running cell of row 3 is 100 + 250.50 + 49.50 = 400.00.
    const TRun run = Schedule({QStringLiteral("recalc"), path});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".LM$")));
    lm::TSchedule s;
    ASSERT_TRUE(s.LoadFromFile(path));
    EXPECT_EQ(s.GetCellText(2, 2), u"15.03");
    EXPECT_EQ(s.GetCellText(3, 3), u"400.00");
    EXPECT_EQ(s.GetCellText(2, 3), u"2.97");

    // A schedule that does not exist is a failure of the file, exit 1, not a usage error.
    EXPECT_EQ(Schedule({QStringLiteral("recalc"), m_folder.filePath(QStringLiteral("None.SCD"))}).ExitCode, 1);
}

// The hand-made files of the schedule reader's tests: older formats, damaged and hostile ones.
TEST_F(CliTest, OlderFormatsAreConvertedAndNoFileCrashesACommand)
{
    const QDir fixtures(QStringLiteral(LM_TEST_DATA "/schedule/data"));
    // Both older fixtures are expected to load with the same tax code and with column fitting
    // still pending.
    for (const char *name : {"version30.scd", "version20.dat"}) {
        const QString path = fixtures.filePath(QLatin1String(name));
        const TRun info = Schedule({QStringLiteral("info"), path});
        ASSERT_EQ(info.ExitCode, 0) << name << info.Err.toStdString();
        const QJsonObject json = QJsonDocument::fromJson(info.Out.toUtf8()).object();
        EXPECT_EQ(json[u"TaxCodeA"].toString(), u"STATE") << name;
        EXPECT_TRUE(json[u"FitColumnsPending"].toBool()) << name;
        const TRun show = Schedule({QStringLiteral("show"), path});
        EXPECT_EQ(show.ExitCode, 0) << name;
        // One line for the headings and one for each row, each ending in LF.
        EXPECT_EQ(show.Out.count(u'\n'), json[u"RowCount"].toInt() + 1) << name;
    }

    // Every fixture, damaged or not, goes through the commands below, and an empty list would let
    // the loop pass without checking anything.
    const QStringList files = fixtures.entryList({QStringLiteral("*.scd"), QStringLiteral("*.dat")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    const QString copy = m_folder.filePath(QStringLiteral("copy.scd"));
    for (const QString &name : files) {
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(fixtures.filePath(name), copy));
        // The command runs on a writable copy, so a saving sort changes only the copy and never
        // the fixture.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        for (const QStringList &command : {QStringList{QStringLiteral("info")},
                                           QStringList{QStringLiteral("show"), QStringLiteral("--rows")},
                                           QStringList{QStringLiteral("totals")},
                                           QStringList{QStringLiteral("sort"), QStringLiteral("A")}}) {
            const int exitCode = Schedule(QStringList{command[0], copy} + command.mid(1)).ExitCode;
            // A crash, a usage exit of 2 or any other code fails the case; a file refused with
            // exit 1 passes.
            EXPECT_TRUE(exitCode == 0 || exitCode == 1) << name.toStdString() << ' ' << command[0].toStdString();
        }
    }
}

TEST(TablesCli, InfoShowsEveryTableOfTheDefaultFolder)
{
    const TRun run = lm::test::RunCli({QStringLiteral("tables"), QStringLiteral("info"), QStringLiteral(LM_DEFAULT_FOLDER)});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // Reading the default folder must produce no warnings at all.
    EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
    const QJsonObject info = QJsonDocument::fromJson(run.Out.toUtf8()).object();
    const QJsonObject rates = info[u"Tax Rates.tab"].toObject();
    EXPECT_EQ(rates[u"TaxCodeColumn"].toInt(), 1);
    EXPECT_EQ(rates[u"EffectiveDateColumn"].toInt(), 2);
    EXPECT_EQ(rates[u"TaxTypeColumn"].toInt(), 0);
    EXPECT_EQ(rates[u"CategoryLetters"].toString(), u".......GMV");
    EXPECT_GT(rates[u"RowCount"].toInt(), 13);
    // Each of these tables must be present and hold at least one row.
    for (const char *name : {"Addl. Tax Rates.tab", "Tax Code Lookup.tab", "Audit Types.tab", "Interest Rates.tab",
                             "Summary Groups.tab", "Holidays.tab", "Business Types.tab", "Audit Status.tab",
                             "Ownership Types.tab", "Declaration Penalty.tab", "LODG.Tab"})
        EXPECT_GT(info[QString::fromLatin1(name)].toObject()[u"RowCount"].toInt(), 0) << name;
}

TEST(TablesCli, FaultsAreReportedWithTheirLine)
{
    QTemporaryDir folder;
    QFile source(folder.filePath(QStringLiteral("Bad.tab.txt")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("column: Code; Text; width=3\nrows:\nSTATE\n");
    source.close();
    const QString table = folder.filePath(QStringLiteral("Bad.tab"));
    const TRun compile = lm::test::RunCli({QStringLiteral("tables"), QStringLiteral("compile"), source.fileName(), table});
    EXPECT_EQ(compile.ExitCode, 1);
    EXPECT_TRUE(compile.Err.contains(u"Bad.tab.txt: line 3: \"STATE\" is wider than column A (3)")) << compile.Err.toStdString();
    // A failed compile writes no table.
    EXPECT_FALSE(QFile::exists(table));

    // An empty folder: the global tables report their absence, the others are left out.
    const TRun info = lm::test::RunCli({QStringLiteral("tables"), QStringLiteral("info"), folder.path()});
    EXPECT_EQ(info.ExitCode, 0);
    EXPECT_TRUE(info.Err.contains(u"File not found - Tax Rates.tab"));
    const QJsonObject json = QJsonDocument::fromJson(info.Out.toUtf8()).object();
    // The default of -1 tells a missing key from a reported count of 0.
    EXPECT_EQ(json[u"Tax Rates.tab"].toObject()[u"RowCount"].toInt(-1), 0);
    EXPECT_FALSE(json.contains(u"Holidays.tab"));

    // A folder that does not exist fails with exit 1, while the empty folder above succeeds.
    EXPECT_EQ(lm::test::RunCli({QStringLiteral("tables"), QStringLiteral("info"), folder.filePath("none")}).ExitCode, 1);
    // compile given only one path is a usage error.
    EXPECT_EQ(lm::test::RunCli({QStringLiteral("tables"), QStringLiteral("compile"), table}).ExitCode, 2);
}

TEST_F(CliTest, ExitStatusTellsUsageFromFailure)
{
    QFile text(m_folder.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Not a schedule at all, just a few words of text.\r\n");
    text.close();

    struct TCase
    {
        QStringList args;
        int exitCode;
        const char *message;
    };
    const QString missing = m_folder.filePath(QStringLiteral("Missing.SCD"));
    const TCase cases[] = {
        {{}, 2, "Usage:"},
        {{QStringLiteral("--help")}, 0, ""},
        {{QStringLiteral("--home")}, 2, "Usage:"},
        {{QStringLiteral("frobnicate")}, 2, "Usage:"},
        {{QStringLiteral("schedule")}, 2, "Usage:"},
        {{QStringLiteral("schedule"), QStringLiteral("info")}, 2, "Usage:"},
        {{QStringLiteral("schedule"), QStringLiteral("show"), m_path, QStringLiteral("--cols")}, 2, "Usage:"},
        {{QStringLiteral("schedule"), QStringLiteral("set"), m_path, QStringLiteral("B3")}, 2, "Usage:"},
        {{QStringLiteral("schedule"), QStringLiteral("set"), m_path, QStringLiteral("3B=x")}, 2, "Usage:"},
        {{QStringLiteral("schedule"), QStringLiteral("sort"), m_path}, 2, "Usage:"},
        {{QStringLiteral("schedule"), QStringLiteral("recalc")}, 2, "Usage:"},
        {{QStringLiteral("schedule"), QStringLiteral("info"), missing}, 1, "File not found - Missing.SCD"},
        {{QStringLiteral("schedule"), QStringLiteral("totals"), text.fileName()}, 1, "Unrecognized file type."},
    };
    for (const TCase &c : cases) {
        const TRun run = Run(c.args);
        EXPECT_EQ(run.ExitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(run.Err.contains(QLatin1String(c.message))) << run.Err.toStdString();
    }
    // The general help lists the usage of each schedule sub-command, including show with its
    // --rows option.
    EXPECT_TRUE(Run({QStringLiteral("--help")}).Out.contains(u"schedule show FILE [--rows]"));
}

// Every command, whole or with its sub-command, answers --help with its usage and does nothing else.
TEST_F(CliTest, EveryCommandAnswersHelp)
{
    const QString home = m_folder.filePath(QStringLiteral("home"));
    const char *const commands[] = {"schedule info",   "schedule set", "tables info",       "import",
                                    "export",          "config set",   "folder new",        "folder show",
                                    "findings",        "report",       "taxpayer search",   "taxpayer-sheet",
                                    "associations install"};
    for (const char *command : commands) {
        const QStringList words = QString::fromLatin1(command).split(u' ');
        const TRun run = Run(QStringList{QStringLiteral("--home"), home} + words + QStringList{QStringLiteral("--help")});
        EXPECT_EQ(run.ExitCode, 0) << command << ": " << run.Err.toStdString();
        // Help text is expected to list the command's usage indented by two spaces.
        EXPECT_TRUE(run.Out.contains(QStringLiteral("  ") + words.first())) << command << ": " << run.Out.toStdString();
    }
    // --help after folder new must not be taken as a name and create an audit file.
    EXPECT_FALSE(QDir(home).exists(QStringLiteral("Sample Audits/--help.AUD")));
}

} // namespace

namespace {

// A file shorter than its header says is shown as far as it goes, with a word
// on what is missing; the command still succeeds, as the file format allows.
TEST_F(CliTest, AShortFileIsShownWithAWarning)
{
    const QString cut = m_folder.filePath(QStringLiteral("cut.scd"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LM_TEST_DATA "/schedule/data/truncated.scd"), cut));
    // The truncated fixture is copied in, so the name in the warning is cut.scd.
    const TRun run = Schedule({QStringLiteral("show"), cut});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains("The file cut.scd is shorter than its header says: 1 of its 3 rows were read. Row 2 "
                                 "is incomplete."))
        << run.Err.toStdString();
    EXPECT_EQ(run.Out.count(u'\n'), 3); // the headings and the two rows there were
}

// A failed save names the file and gives the system's reason: here the file
// size limit of the process (a write past it fails for root too, as on a full disk).
TEST_F(CliTest, AFailedSaveGivesTheSystemsReason)
{
    ASSERT_EQ(Schedule({QStringLiteral("info"), m_path}).ExitCode, 0); // the program folder made without a limit
    const QByteArray before = FileBytes();
    QProcess process;
    // With sh -c, the word after the script becomes $0, so exec "$0" "$@" runs the program with
    // all the arguments that follow it; ignoring SIGXFSZ makes a write past the ulimit -f limit
    // fail with an error instead of killing the process.
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; ulimit -f 4; exec \"$0\" \"$@\""),
                   QStringLiteral(LM_CLI_PATH), QStringLiteral("--home"), m_folder.filePath(QStringLiteral("home")),
                   QStringLiteral("schedule"), QStringLiteral("set"), m_path, QStringLiteral("C1=Someone Else")});
    // Waits at most 60 seconds for the program to finish.
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("Could not save Sales Journal.SCD. File too large.")) << err.toStdString();
    EXPECT_EQ(FileBytes(), before);
    // A failed save leaves no partial or temporary file beside the schedule.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList({"Sales Journal.SCD"}));
}

} // namespace
