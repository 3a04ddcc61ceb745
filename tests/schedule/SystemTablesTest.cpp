/*
 * Tests the loading of the system tables. Each table is written from a text source into a
 * temporary state system folder, loaded through TTaxRateTable, TSystemTables or a work-table
 * loader, and then queried. The fixture points the state system folder at its temporary folder
 * before each test and clears both that folder and the default tables folder afterwards, because
 * these are process-wide settings the loaders read. Further tests check that table sources name
 * the line of each fault and read every attribute. The last tests check that the build's default
 * folder loads without messages and matches a fresh compile of its sources byte for byte.
 */
#include "common/Dates.h"
#include "common/Money.h"
#include "common/ProgramFolders.h"
#include "schedule/Schedule.h"
#include "schedule/SystemTables.h"
#include "schedule/TableSource.h"
#include "support/QtPrinting.h"
#include "support/RecordingMessages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace lm {
namespace {

// Turns date text into a day number, or -1 when the text does not parse.
double Day(const char *text)
{
    return ParseDateText(QString::fromLatin1(text)).value_or(-1);
}

// A state system folder of hand-written tables; the default tables folder is
// unset unless a test sets it.
class SystemTablesTest : public ::testing::Test
{
protected:
    // Clearing the default folder means a table missing from the state folder cannot be filled
    // from anywhere else unless the test asks for it.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        SetStateSystemFolder(m_folder.path());
        SetDefaultTablesFolder(QString());
    }

    // Both folder settings are process-wide, so they are reset so that later tests start from no
    // folder.
    void TearDown() override
    {
        SetStateSystemFolder(QString());
        SetDefaultTablesFolder(QString());
    }

    // Reads the source text into a schedule and saves it under the given name, in the fixture's
    // state folder when no folder is passed.
    void WriteTable(const QString &name, const char *source, const QString &folder = QString()) const
    {
        TSchedule table;
        QString error;
        ASSERT_TRUE(ReadTableSource(QString::fromUtf8(source), table, error)) << error.toStdString();
        ASSERT_TRUE(table.SaveToFile(QDir(folder.isEmpty() ? m_folder.path() : folder).filePath(name)));
    }

    QTemporaryDir m_folder;
};

// Rows out of order on purpose: the load sorts them.
const char kRates[] = R"(
column: Code; Text; width=5; significance=Tax Code
column: Effective; Date; significance=Transaction Date
column: Description; Text; width=20
column: General; Numeric; decimals=4; significance=Tax Category
column: Restaurant; Numeric; decimals=4; significance=Tax Category
rows:
T02 | 01/01/2015 | Town two    | 0.02
ST  | 07/01/2020 | State       | 0.045 | 0.055
T01 | 01/01/2015 | Town one    | 0.01  | 0.015
ST  | 01/01/2015 | State       | 0.04  | 0.05
)";

TEST_F(SystemTablesTest, RolesLettersAndOrderOfTaxRates)
{
    WriteTable("Tax Rates.tab", kRates);
    test::RecordingMessages msgs;
    TTaxRateTable rates;
    ASSERT_TRUE(rates.LoadRateTable(m_folder.filePath("Tax Rates.tab")));
    EXPECT_TRUE(msgs.Empty()) << msgs.errors.join(u'\n').toStdString() << msgs.warnings.join(u'\n').toStdString();

    // One character per column: a dot for each column that is not a Tax Category column, and for
    // the two rate columns the upper-case first letters of General and Restaurant.
    EXPECT_EQ(rates.CategoryLetters(), u"...GR");
    EXPECT_EQ(rates.TaxCodeColumn(), 1);
    EXPECT_EQ(rates.EffectiveDateColumn(), 2);
    EXPECT_EQ(rates.DescriptionColumn(), 3);
    EXPECT_EQ(rates.TaxTypeColumn(), 0);
    EXPECT_EQ(rates.SummaryGroupColumn(), 0);
    // The loaded table is sorted on code (A) and then on effective date (B), which is why the rows
    // written out of order come back in order.
    EXPECT_EQ(rates.Table().SortKeys(), u"AB");
    EXPECT_EQ(rates.RateColumnOf(u'r'), 5);
    EXPECT_EQ(rates.RateColumnOf(u'G'), 4);
    EXPECT_EQ(rates.RateColumnOf(u'X'), 0);

    const TSchedule &t = rates.Table();
    // After sorting, the two ST rows are rows 1 and 2, the later date second, and T02 is last at
    // row 4.
    EXPECT_EQ(t.GetCellText(1, 1), u"ST");
    EXPECT_EQ(t.GetCellText(2, 2), u"07/01/2020");
    EXPECT_EQ(t.GetCellText(1, 4), u"T02");
    // The code is matched without case and without surrounding blanks, and the last row of the
    // code is returned; an unknown code gives 0.
    EXPECT_EQ(rates.LastRowOfCode(QString(), "st "), 2);
    EXPECT_EQ(rates.LastRowOfCode(QString(), "T03"), 0);
    EXPECT_EQ(rates.Description(QString(), "T01"), u"Town one");
    // With no admin column, Admin returns an empty string.
    EXPECT_EQ(rates.Admin(QString(), "T01"), QString());
}

TEST_F(SystemTablesTest, CodesTypedWithBlanksAreFoundAsSorted)
{
    WriteTable("Tax Rates.tab", R"(
column: Code; Text; width=6; significance=Tax Code
column: Effective; Date; significance=Transaction Date
column: General; Numeric; decimals=4; significance=Tax Category
rows:
EE | 01/01/2015 | 0.05
DD | 01/01/2015 | 0.04
AA | 01/01/2015 | 0.01
BB | 01/01/2015 | 0.02
)");
    // A row is added with blanks before its code and saved unsorted, to check where the next load
    // places it.
    TSchedule edited;
    ASSERT_TRUE(edited.LoadFromFile(m_folder.filePath("Tax Rates.tab")));
    int row = 0;
    ASSERT_TRUE(edited.AppendRow(row));
    edited.SetCellText(1, row, "  CC");
    edited.SetCellText(2, row, "01/01/2015");
    ASSERT_TRUE(edited.SaveToFile(m_folder.filePath("Tax Rates.tab")));

    TTaxRateTable rates;
    ASSERT_TRUE(rates.LoadRateTable(m_folder.filePath("Tax Rates.tab")));
    for (const char *code : {"AA", "BB", "CC", "DD", "EE"})
        EXPECT_GT(rates.LastRowOfCode(QString(), code), 0) << code;
    // CC sorts between BB and DD at row 3, so its leading blanks do not move it to the front.
    EXPECT_EQ(rates.LastRowOfCode(QString(), " cc "), 3);
}

// EffectiveRow picks the last row of the code whose date is on or before the day. A day on the
// change date already takes the new row, and a day before every row of the code gives 0.
TEST_F(SystemTablesTest, EffectiveRowAroundAChangeDate)
{
    WriteTable("Tax Rates.tab", kRates);
    TTaxRateTable rates;
    ASSERT_TRUE(rates.LoadRateTable(m_folder.filePath("Tax Rates.tab")));
    const struct {
        const char *code;
        const char *date;
        int row;
    } cases[] = {
        {"ST", "06/30/2020", 1}, {"ST", "07/01/2020", 2}, {"ST", "12/31/2030", 2},
        {"ST", "12/31/2014", 0}, {"T01", "01/01/2015", 3}, {"T01", "12/31/2014", 0},
        {"T02", "03/31/2021", 4}, {"XX", "03/31/2021", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rates.EffectiveRow(QString(), c.code, Day(c.date)), c.row) << c.code << " " << c.date;
}

TEST_F(SystemTablesTest, TaxTypeColumnSortsFirstAndSeparatesCodes)
{
    WriteTable("Tax Rates.tab", R"(
column: Tax Type; Text; width=5
column: Code; Text; width=5; significance=Tax Code
column: Old Code; Text; width=5; significance=Tax Code
column: Effective; Date; significance=Transaction Date
column: General; Numeric; decimals=4; significance=Tax Category
rows:
UT | ST | | 01/01/2015 | 0.03
ST | ST | | 01/01/2018 | 0.05
ST | ST | | 01/01/2015 | 0.04
)");
    TTaxRateTable rates;
    ASSERT_TRUE(rates.LoadRateTable(m_folder.filePath("Tax Rates.tab")));
    // The last Tax Code column is the code column: here the empty one.
    EXPECT_EQ(rates.TaxCodeColumn(), 3);
    EXPECT_EQ(rates.TaxTypeColumn(), 1);
    // The sort runs on tax type (A), then on the code column (C), then on the effective date (D).
    EXPECT_EQ(rates.Table().SortKeys(), u"ACD");
    // With one rate column, every category letter selects it.
    EXPECT_EQ(rates.RateColumnOf(u'Q'), 5);
}

TEST_F(SystemTablesTest, SameCodeUnderTwoTaxTypes)
{
    WriteTable("Tax Rates.tab", R"(
column: Tax Type; Text; width=5
column: Code; Text; width=5; significance=Tax Code
column: Effective; Date; significance=Transaction Date
column: General; Numeric; decimals=4; significance=Tax Category
rows:
UT | ST | 01/01/2015 | 0.03
ST | ST | 01/01/2018 | 0.05
ST | ST | 01/01/2015 | 0.04
)");
    TTaxRateTable rates;
    ASSERT_TRUE(rates.LoadRateTable(m_folder.filePath("Tax Rates.tab")));
    EXPECT_EQ(rates.Table().GetCellText(1, 1), u"ST");
    // Both ST rows sort before UT, and ST's 2015 row comes before its 2018 row.
    EXPECT_EQ(rates.Table().GetCellText(1, 3), u"UT") << "sorted on the tax type first";
    EXPECT_EQ(rates.LastRowOfCode("ST", "ST"), 2);
    EXPECT_EQ(rates.LastRowOfCode("ut", "st"), 3);
    // Both the type and the code are matched without case, so the same code under another tax type
    // resolves to that type's rows only.
    EXPECT_EQ(rates.EffectiveRow("UT", "ST", Day("06/30/2019")), 3);
    EXPECT_EQ(rates.EffectiveRow("ST", "ST", Day("06/30/2019")), 2);
    EXPECT_EQ(rates.EffectiveRow("ST", "ST", Day("06/30/2017")), 1);
    EXPECT_EQ(rates.EffectiveRow("XT", "ST", Day("06/30/2019")), 0);
}

TEST_F(SystemTablesTest, MissingCategoryColumnWarnsOncePerLoad)
{
    WriteTable("Tax Rates.tab", R"(
column: Code; Text; width=5
column: Effective; Date
column: Rate; Numeric; decimals=4
rows:
ST | 01/01/2015 | 0.04
)");
    test::RecordingMessages msgs;
    TTaxRateTable rates;
    for (int load = 0; load < 2; ++load)
        ASSERT_TRUE(rates.LoadRateTable(m_folder.filePath("Tax Rates.tab")));
    // The two loads give two identical warnings: the warning comes once per load, not once per
    // object.
    EXPECT_EQ(msgs.warnings, QStringList(2, "Your tax rates table does not contain a tax category column."));
    EXPECT_EQ(rates.CategoryLetters(), u"...");
    EXPECT_EQ(rates.RateColumnOf(u'G'), 0);
    // The roles fall back to columns 1 and 2, and the table is still usable.
    EXPECT_EQ(rates.EffectiveRow(QString(), "ST", Day("01/01/2016")), 1);
}

// The state folder holds only Interest Rates. Tax Rates and Audit Types come from the default
// folder, and Tax Code Lookup exists in neither.
TEST_F(SystemTablesTest, MissingTablesComeFromTheDefaultFolderOrStayEmpty)
{
    QTemporaryDir defaults;
    WriteTable("Tax Rates.tab", kRates, defaults.path());
    WriteTable("Audit Types.tab", R"(
column: Type Code; Text; width=5
column: Tax Type; Text; width=20
rows:
UT | Use Tax
ST | Sales Tax
)", defaults.path());
    WriteTable("Interest Rates.tab", "column: Effective; Date\ncolumn: Rate; Numeric\nrows:\n01/01/2015 | 0.05\n");

    // A stale table from an earlier state must not survive a failed load.
    TSystemTables tables;
    test::RecordingMessages msgs;
    SetDefaultTablesFolder(defaults.path());
    tables.LoadSystemTables();
    EXPECT_EQ(msgs.errors, QStringList{"File not found - Tax Code Lookup.tab"});
    // Loading from the default folder also leaves a copy of the table in the state folder.
    EXPECT_TRUE(QFile::exists(m_folder.filePath("Tax Rates.tab")));
    EXPECT_EQ(tables.TaxRates().Table().RowCount(), 4);
    EXPECT_EQ(tables.TaxTypeName("st"), u"Sales Tax");
    // TaxTypeName looks the code up without case, and TaxTypeCode looks up the reverse direction,
    // from name to code.
    EXPECT_EQ(tables.TaxTypeCode("Use Tax"), u"UT");
    EXPECT_EQ(tables.TaxTypeName("XX"), QString());
    EXPECT_EQ(tables.AuditTypes().GetCellText(2, 1), u"Sales Tax") << "sorted on the name";
    EXPECT_EQ(tables.InterestRates().RowCount(), 1);

    int loads = 0;
    // The listener counts how many times the second LoadSystemTables call notifies it.
    tables.AddLoadListener([&loads] { ++loads; });
    QFile::remove(m_folder.filePath("Tax Rates.tab"));
    SetDefaultTablesFolder(QString());
    msgs.errors.clear();
    tables.LoadSystemTables();
    EXPECT_EQ(loads, 1);
    // Errors are reported for the tax rates first, then for the code lookup.
    EXPECT_EQ(msgs.errors, QStringList({"File not found - Tax Rates.tab", "File not found - Tax Code Lookup.tab"}));
    // The tax rates loaded earlier are cleared: the table has no columns and finds no codes.
    EXPECT_EQ(tables.TaxRates().Table().ColCount(), 0);
    EXPECT_EQ(tables.TaxRates().LastRowOfCode(QString(), "ST"), 0);
    EXPECT_TRUE(msgs.warnings.isEmpty()) << "no category warning for a table that was not read";
}

TEST_F(SystemTablesTest, EditedRatesAreUsedAtTheNextLoad)
{
    WriteTable("Tax Rates.tab", kRates);
    TSystemTables tables;
    tables.LoadSystemTables();
    const int row = tables.TaxRates().EffectiveRow(QString(), "T01", Day("01/01/2024"));
    // Column 4 is General, so before the edit the T01 rate is 0.01.
    ASSERT_EQ(tables.TaxRates().Table().GetCellValue(4, row), 0.01L);

    TSchedule edited;
    ASSERT_TRUE(edited.LoadFromFile(m_folder.filePath("Tax Rates.tab")));
    int added = 0;
    ASSERT_TRUE(edited.AppendRow(added));
    edited.SetCellText(1, added, "T01");
    edited.SetCellText(2, added, "07/01/2023");
    edited.SetCellText(4, added, "0.0125");
    ASSERT_TRUE(edited.SaveToFile(m_folder.filePath("Tax Rates.tab")));

    // Reloading picks up the saved row. From 07/01/2023 on, T01 takes 0.0125, and before that date
    // it still takes 0.01.
    tables.LoadSystemTables();
    const TTaxRateTable &rates = tables.TaxRates();
    EXPECT_EQ(rates.Table().GetCellValue(4, rates.EffectiveRow(QString(), "T01", Day("01/01/2024"))), 0.0125L);
    EXPECT_EQ(rates.Table().GetCellValue(4, rates.EffectiveRow(QString(), "T01", Day("06/30/2023"))), 0.01L);
}

TEST_F(SystemTablesTest, WorkTablesSummaryGroupsHolidaysAndBrackets)
{
    WriteTable("Summary Groups.tab", "column: Group; Text; width=5\ncolumn: Description; Text; width=20\n"
                                     "rows:\nCNTY | Counties\nCITY | Cities\nCITY | Towns and cities\n");
    WriteTable("Holidays.tab", "column: Holiday; Date\nrows:\n12/25/2024\n07/04/2024\n01/01/2025\n");
    WriteTable("LODG.Tab", "column: Effective; Date\ncolumn: From; Numeric\ncolumn: Rate; Numeric\n"
                           "rows:\n01/01/2015 | 1000 | 0.05\n01/01/2015 | 0 | 0.03\n");

    TSchedule groups, holidays, brackets;
    ASSERT_TRUE(LoadSummaryGroups(groups));
    // CITY appears twice and the lookup, made without case, returns Towns and cities; a group that
    // is not listed gives an empty string.
    EXPECT_EQ(SummaryGroupDescription(groups, "city"), u"Towns and cities");
    EXPECT_EQ(SummaryGroupDescription(groups, "STATE"), QString());

    ASSERT_TRUE(LoadHolidays(holidays));
    EXPECT_TRUE(IsHoliday(holidays, Day("07/04/2024")));
    // A day with a fraction still counts as the holiday it falls on.
    EXPECT_TRUE(IsHoliday(holidays, Day("12/25/2024") + 0.5));
    EXPECT_FALSE(IsHoliday(holidays, Day("07/05/2024")));

    // The name is trimmed and matched without case against LODG.Tab. The row written second, From
    // 0, comes first after loading.
    ASSERT_TRUE(LoadBracketTable("lodg ", brackets));
    EXPECT_EQ(brackets.GetCellValue(2, 1), 0);
    test::RecordingMessages msgs;
    // A name leading out of the folder is refused, and the schedule is left with no columns.
    EXPECT_FALSE(LoadBracketTable("../LODG", brackets));
    EXPECT_EQ(brackets.ColCount(), 0);
    EXPECT_FALSE(LoadBracketTable("NONE", brackets));
    EXPECT_EQ(msgs.errors, QStringList{"File not found - NONE.Tab"});
}

// Each bad source must fail with an error that begins with the text given. Lines are counted from
// 1, comment lines included. Faults of the whole table, such as no columns or a sort naming no
// column, carry no line number.
TEST(TableSource, FaultsNameTheLine)
{
    const struct {
        const char *source;
        const char *error;
    } cases[] = {
        {"rows:\n", "line 1: rows: before any column:"},
        {"column: A; Money\n", "line 1: a column needs"},
        {"# note\ncolumn: A; Text; width=300\n", "line 2: bad column attribute \"width=300\""},
        {"column: A; Text; significance=Tax Rate\n", "line 1: bad column attribute"},
        {"column: A; Text; width=2\nrows:\nABC\n", "line 3: \"ABC\" is wider than column A (2)"},
        {"column: A; Text\ncolumn: B; Date\nrows:\nx | 13/45/2020\n", "line 4: \"13/45/2020\" in column B is not a date"},
        {"column: A; Numeric\nrows:\n1,000\n", "line 3: \"1,000\" in column A is not a number"},
        {"column: A; Check Box\nrows:\nyes\n", "line 3: a check box in column A is X or empty"},
        {"column: A; Text\nrows:\na | b\n", "line 3: 2 cells for 1 columns"},
        {"colour: red\n", "line 1: unknown key \"colour\""},
        {"title: x\n", "no column: is defined"},
        {"sort: C\ncolumn: A; Text\n", "sort: C names no column"},
        {"taxcodes: STATE;CITY1X\ncolumn: A; Text\n", "line 1: taxcodes is too long"},
        {"taxcodes: A;B;C;D;E\ncolumn: A; Text\n", "line 1: taxcodes is too long"},
    };
    for (const auto &c : cases) {
        TSchedule s;
        QString error;
        EXPECT_FALSE(ReadTableSource(QString::fromUtf8(c.source), s, error)) << c.source;
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error))) << error.toStdString();
    }
}

TEST(TableSource, CellsAndAttributes)
{
    TSchedule s;
    QString error;
    // Lines end in CR LF here, so the reader accepts those endings as well as plain LF.
    ASSERT_TRUE(ReadTableSource(QStringLiteral("title: Test\r\ncategory: m\r\ntaxcodes: STATE; ;CNTY\r\n"
                                               "column: Name|Line; Text; width=8; readonly\r\n"
                                               "column: Amount; Numeric; decimals=3; commas; total; justify=center\r\n"
                                               "column: Tax; Numeric; formula=b*0.05\r\n"
                                               "column: S; Check Box\r\n"
                                               "rows:\r\n"
                                               "  a\\|b\\\\ | -1234.5 |  | X\r\n"
                                               "Café\r\n"),
                                s, error))
        << error.toStdString();
    EXPECT_EQ(s.Title(), u"Test");
    // The category is stored upper-cased, so m becomes M.
    EXPECT_EQ(s.Properties().DefaultRateCategory, u'M');
    EXPECT_EQ(s.TaxCode(1), u"STATE");
    // Tax codes are split on semicolons and a blank entry stays an empty code. Past the last
    // listed code, TaxCode also gives an empty string.
    EXPECT_EQ(s.TaxCode(2), u"");
    EXPECT_EQ(s.TaxCode(3), u"CNTY");
    EXPECT_EQ(s.TaxCode(4), u"");
    // The heading keeps its bar because attributes are split on semicolons, not bars.
    EXPECT_EQ(s.ColumnHeading(1), u"Name|Line");
    EXPECT_TRUE(s.ColumnReadOnly(1));
    EXPECT_EQ(s.GetColumnFormula(3), u"B*0.05");
    EXPECT_EQ(s.Justification(2), int(jCenter));
    // Cell text loses its leading blanks. "\|" gives a bar inside the cell instead of a cell
    // break, and "\\" gives one backslash.
    EXPECT_EQ(s.GetCellText(1, 1), u"a|b\\");
    // -1234.5 is shown with commas and three decimals, as -1,234.500.
    EXPECT_EQ(s.GetCellText(2, 1), u"-1,234.500");
    // An empty numeric cell holds kBlankNumber, not zero.
    EXPECT_EQ(s.GetRawNumber(3, 1), kBlankNumber);
    EXPECT_TRUE(s.GetChecked(4, 1));
    // The second row gives only the first cell, so the remaining cells stay empty and the check
    // box stays clear. The UTF-8 text is kept as written.
    EXPECT_EQ(s.GetCellText(1, 2), u"Café");
    EXPECT_FALSE(s.GetChecked(4, 2));
}

// The folder the build made from resources/Default: it loads cleanly, and the
// same sources always give the same bytes.
TEST(DefaultFolder, LoadsWithoutMessagesWithItsRoles)
{
    // The build's default folder serves as the state folder, so every table here is read from it
    // directly.
    SetStateSystemFolder(QStringLiteral(LM_DEFAULT_FOLDER));
    test::RecordingMessages msgs;
    TSystemTables tables;
    tables.LoadSystemTables();
    TSchedule groups, holidays, penalty, brackets, work;
    EXPECT_TRUE(LoadSummaryGroups(groups));
    EXPECT_TRUE(LoadHolidays(holidays));
    EXPECT_TRUE(LoadDeclarationPenalty(penalty));
    for (const char *name : {"Addl. Tax Rates.tab", "Business Types.tab", "Audit Status.tab", "Ownership Types.tab"})
        EXPECT_TRUE(LoadWorkTable(QString::fromLatin1(name), work, QString())) << name;
    EXPECT_TRUE(msgs.Empty()) << msgs.errors.join(u'\n').toStdString() << msgs.warnings.join(u'\n').toStdString();

    const TTaxRateTable &rates = tables.TaxRates();
    // Ten columns come before the end of the category letters, and the last three are the rate
    // columns G, M and V.
    EXPECT_EQ(rates.CategoryLetters(), u".......GMV");
    EXPECT_GT(rates.DescriptionColumn(), 0);
    EXPECT_GT(rates.SummaryGroupColumn(), 0);
    EXPECT_GT(rates.AdminColumn(), 0);
    EXPECT_GT(rates.StateOnlyColumn(), 0);
    EXPECT_GT(rates.DistributionColumn(), 0);
    EXPECT_GT(tables.AuditTypes().RowCount(), 0);
    EXPECT_GT(tables.TaxCodeLookup().RowCount(), 0);
    EXPECT_GT(tables.InterestRates().ColumnByHeading("Refund Interest"), 0);
    EXPECT_TRUE(IsHoliday(holidays, Day("12/25/2030")));

    // Every summary group of a code has its description, and every code taxed
    // through brackets has its table.
    const TSchedule &t = rates.Table();
    for (int row = 1; row <= t.RowCount(); ++row) {
        const QString code = t.GetCellText(rates.TaxCodeColumn(), row);
        const QString group = rates.SummaryGroup(QString(), code);
        EXPECT_FALSE(SummaryGroupDescription(groups, group).isEmpty()) << code.toStdString();
        // The loop treats a General rate of -1 as the mark of a code taxed through brackets, which
        // must then have a bracket table with rows.
        if (t.GetCellValue(rates.RateColumnOf(u'G'), row) == -1) {
            EXPECT_TRUE(LoadBracketTable(code, brackets) && brackets.RowCount() > 0) << code.toStdString();
        }
    }
    EXPECT_TRUE(msgs.Empty());
    SetStateSystemFolder(QString());
}

// Each .txt source is compiled again into a temporary folder, under its name without the
// extension, and must give the same bytes as the file the build placed in the default folder.
TEST(DefaultFolder, SourcesGiveTheSameBytesEveryTime)
{
    QTemporaryDir out;
    const QDir sources(QStringLiteral(LM_DEFAULT_SOURCES));
    const QStringList names = sources.entryList({QStringLiteral("*.txt")}, QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    const auto bytes = [](const QString &path) {
        QFile file(path);
        // A file that cannot be opened reads as empty, and the isEmpty check below then fails for
        // a missing built table.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    for (const QString &name : names) {
        const QString table = name.chopped(4);
        QString error;
        ASSERT_TRUE(CompileTableSource(sources.filePath(name), out.filePath(table), error)) << error.toStdString();
        const QByteArray built = bytes(QDir(QStringLiteral(LM_DEFAULT_FOLDER)).filePath(table));
        EXPECT_FALSE(built.isEmpty()) << table.toStdString();
        EXPECT_EQ(bytes(out.filePath(table)), built) << table.toStdString();
    }
}

} // namespace
} // namespace lm
