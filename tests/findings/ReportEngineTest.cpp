/*
 * Exercises the findings report engine on the audit that test::EngineTest sets up, with Sales.SCD
 * written before each test. Most tests change the schedules used, the run options or extra files,
 * call Compute, and then read the engine's findings state and message lines. That state holds
 * keys, groups, and per-period measures, tax, credits and adjustments. A key is a tax code
 * left-justified in five characters followed by a one-letter category, such as "ST   G". Further
 * tests cover editors' open schedules, fill-in form processors, writing totals into TAXPAYER.INI,
 * progress captions and aborting, and the interest offset across audits.
 */
#include "common/Dates.h"
#include "common/Failure.h"
#include "common/IniFile.h"
#include "common/Money.h"
#include "findings/EngineTestSupport.h"
#include "findings/FindingsForms.h"
#include "findings/InterestOffset.h"
#include "findings/OpenSchedules.h"
#include "findings/ReportAborted.h"
#include "findings/TaxComputation.h"

#include <gtest/gtest.h>

#include <QSet>

namespace lm {
namespace {

using test::kSalesCodes;
using test::kSalesSchedule;

// Rows 3 and 4 of Sales.SCD fall outside the audit period. Nearly every run emits these two
// warnings, so most expected message lists include them.
const QString kOutOfPeriod1 = QStringLiteral("Warning: Sales.SCD: 3: Date is out of audit period -> 12/31/21");
const QString kOutOfPeriod2 = QStringLiteral("Warning: Sales.SCD: 4: Date is out of audit period -> 06/15/22");

// SetUp writes Sales.SCD after the base fixture has made the audit, so every test starts with it
// in the audit folder.
class ReportEngineTest : public test::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        WriteSchedule("Sales.SCD", kSalesSchedule, kSalesCodes);
    }

    // The codes of the keys met, trimmed, in order of first meeting.
    QStringList Codes() const
    {
        QStringList codes;
        // A key's first five characters hold its code, blank-padded. Trimming gives "ST" from "ST
        // G", and each code is listed once even when it has several categories.
        for (const QString &key : m_engine->State().KeyList())
            if (!codes.contains(key.left(5).trimmed()))
                codes << key.left(5).trimmed();
        return codes;
    }

    // Sums one key's measure over every period of the run, for comparing the contested and
    // uncontested passes.
    long double TotalMeasure(const QString &key) const
    {
        long double total = 0;
        for (int period = 0; period < m_engine->State().PeriodCount(); ++period)
            total += KeyMeasure(period, key);
        return total;
    }
};

// Reads the whole state of one run over Sales.SCD: five periods, eight keys in order of first
// meeting, and the tax, measure and credit of chosen cells.
TEST_F(ReportEngineTest, RowsGiveKeysPeriodsTaxAndGroups)
{
    Compute();
    const TReportEngine &engine = *m_engine;
    const TFindingsState &state = engine.State();
    EXPECT_EQ(engine.TaxTypeCode(), "ST");
    EXPECT_EQ(engine.TaxTypeName(), "Sales Tax");
    EXPECT_EQ(engine.SchedulesUsed(), QStringList{"Sales.SCD"});
    EXPECT_EQ(engine.LastPeriodEnd(), ParseDateText("05/31/2022").value());
    ASSERT_EQ(state.PeriodCount(), 5);

    // Three implicit codes and two Tax Code columns: five keys; row 2's B is exempt.
    EXPECT_EQ(state.KeyList(), QStringList({"ST   G", "01   G", "02   G", "1    G", "LATE G", "ST   R", "01   R", "02   R"}));
    const struct
    {
        int period;
        const char *key;
        long double measure;
        long double tax;
    } cells[] = {
        {0, "ST   G", 100, 5},  {0, "01   G", 100, 1},  {0, "02   G", 100, 2},   {0, "1    G", 100, 3},
        {0, "LATE G", 100, 0}, // its rates start after the period
        {1, "ST   G", 200, 10}, {1, "01   G", 0, 0},    {1, "02   G", 200, 4},   // 02/01 is in the second period
        {2, "ST   R", 1000, 70}, {2, "01   R", 1000, 20}, {2, "02   R", 1000, 30}, // the 03/01 rate
        {3, "ST   G", 0, 0},    {4, "ST   R", 0, 0},
    };
    // Each cell is checked in KeyMeasure, KeyTax and the first schedule's own measure table. These
    // match because Sales.SCD is the only schedule.
    for (const auto &c : cells) {
        const int key = state.KeyIndex(c.key);
        EXPECT_EQ(state.KeyMeasure.At(c.period, key), c.measure) << c.period << " " << c.key;
        EXPECT_EQ(state.KeyTax.At(c.period, key), c.tax) << c.period << " " << c.key;
        EXPECT_EQ(state.ScheduleKeyMeasure.at(0).At(c.period, key), c.measure) << c.period << " " << c.key;
    }
    // The second period carries credits of 1.5 on ST and 02 in category G.
    EXPECT_EQ(state.KeyCredit.At(1, state.KeyIndex("ST   G")), 1.5L);
    EXPECT_EQ(state.KeyCredit.At(1, state.KeyIndex("02   G")), 1.5L);

    // The codes 1 and LATE form groups named after themselves, next to STATE and LOCAL.
    EXPECT_EQ(state.GroupList(), QStringList({"STATE", "LOCAL", "1", "LATE"}));
    // LOCAL gathers 01 and 02: tax 20 + 30 = 50 in the third period, measure 100 + 100 = 200 in
    // the first, and 1000 + 1000 = 2000 in the schedule's group table.
    EXPECT_EQ(GroupValue(state.GroupTax, 2, "LOCAL"), 50);
    EXPECT_EQ(GroupValue(state.GroupMeasure, 0, "LOCAL"), 200);
    EXPECT_EQ(GroupValue(state.GroupCredit, 1, "LOCAL"), 1.5L);
    EXPECT_EQ(GroupValue(state.ScheduleGroupMeasure.at(0), 2, "LOCAL"), 2000);
    // The audit's filing detail adds its Adj Tax of the third period to every group.
    EXPECT_EQ(GroupValue(state.GroupAdjTax, 2, "LATE"), 2.5L);
    // Worked net tax due: tax 70 plus adjustment 2.5 gives 72.5 for STATE in the third period, and
    // tax 10 less credit 1.5 gives 8.5 in the second.
    EXPECT_EQ(state.NetTaxDue(2, state.GroupIndex("STATE")), 72.5L);
    EXPECT_EQ(state.NetTaxDue(1, state.GroupIndex("STATE")), 8.5L);

    // The groups Summary Groups lacks are described by their code for this run.
    EXPECT_EQ(SummaryGroupDescription(engine.SummaryGroups(), "1"), "Code one");
    EXPECT_EQ(SummaryGroupDescription(engine.SummaryGroups(), "LATE"), "Later code");
    EXPECT_EQ(SummaryGroupDescription(engine.SummaryGroups(), "STATE"), "State sales tax");

    EXPECT_EQ(m_messages.Lines(), QStringList({kOutOfPeriod1, kOutOfPeriod2}));
}

// The include and exclude lists match codes by containment, so "01;02" also takes 1. The last two
// cases differ in the letter case of the admin text, yet they split the five codes between them.
// LATE, with its empty Admin cell, goes to the including side.
TEST_F(ReportEngineTest, TheScopeOfCodesAndTheAdministrationFilter)
{
    const struct
    {
        const char *include;
        const char *exclude;
        TAdminFilter admin;
        const char *adminText;
        QStringList codes;
    } cases[] = {
        {"01;02", "", TAdminFilter::AllCodes, "", {"01", "02", "1"}}, // "1" is contained in "01;02"
        {"", "ST", TAdminFilter::AllCodes, "", {"01", "02", "1", "LATE"}},
        {"", "", TAdminFilter::StateAdministeredOnly, "", {"ST"}},
        {"", "", TAdminFilter::AllExceptStateAdministered, "", {"01", "02", "1", "LATE"}},
        // An empty Admin cell (LATE) is contained in every text.
        {"", "", TAdminFilter::OnlyAdministeredBy, "city", {"02", "1", "LATE"}},
        {"", "", TAdminFilter::ExceptAdministeredBy, "City", {"ST", "01"}},
    };
    // Messages are cleared for each case so that each comparison sees one run only.
    for (const auto &c : cases) {
        TRunOptions options;
        options.IncludeCodes = c.include;
        options.ExcludeCodes = c.exclude;
        options.AdminFilter = c.admin;
        options.AdminText = c.adminText;
        m_messages.Clear();
        Compute(options);
        EXPECT_EQ(Codes(), c.codes) << c.include << "|" << c.exclude << "|" << int(c.admin);
        // Codes out of scope give no warning.
        EXPECT_EQ(m_messages.Lines(), QStringList({kOutOfPeriod1, kOutOfPeriod2}));
    }
}

// Check.SCD is read before Sales.SCD, and each source has one defect. That defect is reported as
// an error while Sales.SCD is still computed, so ST G keeps its 100 in the first period.
TEST_F(ReportEngineTest, ScheduleChecksAreErrorsAndTheRunGoesOn)
{
    const struct
    {
        const char *source;
        const char *error;
    } cases[] = {
        // Rows without dates belong to no period and are left out.
        {"column: Measure; Numeric; significance=Tax Measure\ncolumn: Code; Text; width=5; significance=Tax Code\n"
         "rows:\n500 | ST\n",
         "Error: Schedule Check has no transaction date column."},
        {"column: Date; Date; significance=Transaction Date\ncolumn: Code; Text; width=5; significance=Tax Code\n",
         "Error: Schedule Check has no tax measure or adjustment column."},
        {"column: Date; Text; width=10; significance=Transaction Date\ncolumn: Tax; Numeric; significance=Adj Tax\n"
         "column: Code; Text; width=5; significance=Tax Code\n",
         "Error: Schedule Check transaction date column is of wrong type."},
        {"column: Date; Date; significance=Transaction Date\ncolumn: Measure; Text; width=9; significance=Tax Measure\n"
         "column: Code; Text; width=5; significance=Tax Code\n",
         "Error: Schedule Check tax measure column is of wrong type."},
        {"column: Date; Date; significance=Transaction Date\ncolumn: Credit; Date; significance=Tax Credit\n"
         "column: Code; Text; width=5; significance=Tax Code\n",
         "Error: Schedule Check tax credit column is of wrong type."},
        {"column: Date; Date; significance=Transaction Date\ncolumn: Measure; Numeric; significance=Tax Measure\n",
         "Error: Schedule Check has no implied tax codes."},
    };
    SetSchedulesUsed("Check.SCD;Sales.SCD");
    for (const auto &c : cases) {
        WriteSchedule("Check.SCD", c.source);
        m_messages.Clear();
        Compute();
        EXPECT_EQ(m_messages.Lines(), QStringList({c.error, kOutOfPeriod1, kOutOfPeriod2})) << c.error;
        EXPECT_EQ(KeyMeasure(0, "ST   G"), 100) << c.error;
    }
}

// Codes and categories are upper-cased in the warnings, which give the row number within the file.
// The blank code row is an adjustment without codes. ZZ G is also reported as an error key, yet
// all three warned keys keep their February measure.
TEST_F(ReportEngineTest, RowWarningsNameTheRowNumber)
{
    WriteSchedule("Rows.SCD", R"(
column: Date; Date; significance=Transaction Date
column: Measure; Numeric; significance=Tax Measure
column: Code; Text; width=5; significance=Tax Code
column: Category; Text; width=1; significance=Tax Category
rows:
02/15/2022 | 10 | zz  |
02/15/2022 | 20 | st  | q
02/15/2022 | 30 |     |
02/15/2022 | 40 | 01  | R
)");
    // Redlined rows are left out without a word.
    TSchedule schedule;
    // The extra row is dated 2030, outside the audit period, and redlined. Its absence from the
    // warnings shows that redlined rows are skipped before the date check.
    ASSERT_TRUE(schedule.LoadFromFile(FolderFile("Rows.SCD")));
    int row = 0;
    ASSERT_TRUE(schedule.AppendRow(row));
    schedule.SetDate(1, row, ParseDateText("12/31/2030").value());
    schedule.ToggleRedline(row);
    ASSERT_TRUE(schedule.SaveToFile(FolderFile("Rows.SCD")));

    SetSchedulesUsed("Rows.SCD");
    Compute();
    EXPECT_EQ(m_messages.Lines(), QStringList({"Warning: Rows.SCD: 1: Invalid Tax Code -> ZZ",
                                               "Warning: Rows.SCD: 2: Invalid Tax Category -> Q",
                                               "Warning: Rows.SCD: 3: Adjustment has no associated tax codes.",
                                               "Error: Invalid Tax Code -> ZZ   G"}));
    // Warned keys still count.
    EXPECT_EQ(KeyMeasure(1, "ZZ   G"), 10);
    EXPECT_EQ(KeyMeasure(1, "ST   Q"), 20);
    EXPECT_EQ(KeyMeasure(1, "01   R"), 40);
}

// The code "../x", upper-cased to ../X, gets no tax even though x.Tab was compiled into the home
// folder. Its measure of 500 still counts, and one error names ../X.Tab. BRK's table gives 5 on
// 500.
TEST_F(ReportEngineTest, ABracketCodeThatIsNoBareFileNameHasNoTax)
{
    Compile(test::EngineData("outside.Tab.txt"), HomePath("x.Tab"));
    WriteSchedule("Brackets.SCD", R"(
column: Date; Date; significance=Transaction Date
column: Measure; Numeric; significance=Tax Measure
column: Code; Text; width=5; significance=Tax Code
rows:
01/15/2022 | 500 | ../x
01/15/2022 | 500 | BRK
)");
    SetSchedulesUsed("Brackets.SCD");
    Compute();
    const TFindingsState &state = m_engine->State();
    EXPECT_EQ(state.KeyTax.At(0, state.KeyIndex("../X G")), 0);
    EXPECT_EQ(state.KeyMeasure.At(0, state.KeyIndex("../X G")), 500);
    EXPECT_EQ(state.KeyTax.At(0, state.KeyIndex("BRK  G")), 5);
    EXPECT_EQ(m_messages.Lines(), QStringList{"Error: No bracket table \"../X.Tab\" for Tax Code -> ../X"});
}

// The audit's Location ID " North " is trimmed and compared ignoring case, so only the north row
// counts (1); SOUTH and the blank row are left out. With an empty filter all three count: 1 + 2 +
// 4 = 7.
TEST_F(ReportEngineTest, TheLocationFilterComparesWithoutCase)
{
    WriteSchedule("Places.SCD", R"(
column: Date; Date; significance=Transaction Date
column: Measure; Numeric; significance=Tax Measure
column: Location; Text; width=5; significance=Location ID
rows:
01/15/2022 | 1 | north
01/15/2022 | 2 | SOUTH
01/15/2022 | 4 |
)",
                  {"ST"});
    SetSchedulesUsed("Places.SCD");
    Audit().SetAuditField("SALES", "Location ID", " North ");
    Compute();
    EXPECT_EQ(KeyMeasure(0, "ST   G"), 1);
    Audit().SetAuditField("SALES", "Location ID", "");
    Compute();
    EXPECT_EQ(KeyMeasure(0, "ST   G"), 7);
}

// A tax paid file with a credit of 4 in January is added. The contested pass keeps ST G's 200 and
// ST R's 1000 and drops LATE. The uncontested pass has ST G's other 100 and LATE's 100. The
// credits of the two passes add up to the full pass's credits.
TEST_F(ReportEngineTest, ContestedAndUncontestedPassesAddUpToTheFullOne)
{
    WriteSchedule("SALES.TPD", R"(
column: Date; Date; significance=Transaction Date
column: ST; Numeric; decimals=2; significance=Tax Credit
rows:
01/31/2022 | 4
)");
    Compute();
    // A copy, so the later runs cannot change the full figures compared below.
    const TFindingsState full = m_engine->State();
    EXPECT_FALSE(m_engine->ContestedPass());

    TRunOptions contested;
    contested.ContestedStatus = kContestedReport;
    Compute(contested);
    EXPECT_TRUE(m_engine->ContestedPass());
    // The full pass is kept for the proration of the penalties.
    const TFindingsState &state = m_engine->State();
    EXPECT_EQ(state.FullGroupList, full.GroupList());
    for (int period = 0; period < 5; ++period)
        for (int group = 0; group < int(full.GroupList().size()); ++group)
            EXPECT_EQ(state.FullNetTaxDue.At(period, group), full.NetTaxDue(period, group));
    EXPECT_EQ(TotalMeasure("ST   G"), 200);
    EXPECT_EQ(TotalMeasure("ST   R"), 1000);
    EXPECT_EQ(state.KeyIndex("LATE G"), -1);
    const long double contestedCredit = state.GroupCredit.Total();

    TRunOptions uncontested;
    uncontested.ContestedStatus = kUncontestedReport;
    Compute(uncontested);
    EXPECT_EQ(TotalMeasure("ST   G"), 100);
    EXPECT_EQ(TotalMeasure("ST   R"), 0);
    EXPECT_EQ(TotalMeasure("LATE G"), 100);
    // Tax paid files count on the uncontested side only.
    EXPECT_EQ(GroupValue(m_engine->State().GroupCredit, 0, "STATE"), 4);
    EXPECT_EQ(contestedCredit + m_engine->State().GroupCredit.Total(), full.GroupCredit.Total());
}

// The same source is written to two files of the SALES audit and to OTHER.TPD, which does not
// count. Only rows dated on a period end count. STATE gets 4 + 4 = 8 in January, and 3 + 3 = 6
// plus the 1.5 credit seen without any tax paid file in February. LOCAL gets 2 + 2, and 1 + 1 plus
// 1.5. The 02/15 row is warned twice in each counted file, SALES 2nd.TPD before SALES.TPD.
TEST_F(ReportEngineTest, TaxPaidFilesCountOnExactPeriodEnds)
{
    const char source[] = R"(
column: Date; Date; significance=Transaction Date
column: ST; Numeric; decimals=2; significance=Tax Credit
column: Local|01; Numeric; decimals=2; significance=Tax Credit
column: LATE; Numeric; decimals=2; significance=Tax Credit
column: ZZ; Numeric; decimals=2; significance=Tax Credit
rows:
02/28/2022 | 3 | 1 | 8 | 9
01/31/2022 | 4 | 2 |   | 9
02/15/2022 | 5 | 5 |   |
)";
    WriteSchedule("SALES.TPD", source);
    WriteSchedule("SALES 2nd.TPD", source);
    WriteSchedule("OTHER.TPD", source);
    TRunOptions options;
    options.ExcludeCodes = "LATE";
    Compute(options);
    const TFindingsState &state = m_engine->State();
    // Two files of the audit: each credit twice; ZZ has no Tax Rates row and LATE is out of scope.
    // The rows are numbered in date order.
    EXPECT_EQ(GroupValue(state.GroupCredit, 0, "STATE"), 8);
    EXPECT_EQ(GroupValue(state.GroupCredit, 1, "STATE"), 6 + 1.5L);
    EXPECT_EQ(GroupValue(state.GroupCredit, 0, "LOCAL"), 4);
    EXPECT_EQ(GroupValue(state.GroupCredit, 1, "LOCAL"), 2 + 1.5L);
    EXPECT_EQ(state.GroupIndex("ZZ"), -1);
    EXPECT_EQ(m_messages.Lines(),
              QStringList({kOutOfPeriod1, kOutOfPeriod2,
                           "Warning: SALES 2nd.TPD: 2: Tax credit date does not match any filing period. -> 02/15/22",
                           "Warning: SALES 2nd.TPD: 2: Tax credit date does not match any filing period. -> 02/15/22",
                           "Warning: SALES.TPD: 2: Tax credit date does not match any filing period. -> 02/15/22",
                           "Warning: SALES.TPD: 2: Tax credit date does not match any filing period. -> 02/15/22"}));
}

TEST_F(ReportEngineTest, AGroupWithAFilingDetailOfItsOwnTakesItsCreditsAndAdjustments)
{
    WriteSchedule("SALES [LOCAL].PER", R"(
column: Period Ending; Date
column: Due Date; Date
column: Date Filed; Date
column: Paid; Numeric; decimals=2; significance=Tax Credit
column: Adjustment; Numeric; decimals=2; significance=Adj Tax
rows:
01/31/2022 | 02/20/2022 | | 1.25 | 0.5
)");
    Compute();
    const TFindingsState &state = m_engine->State();
    EXPECT_EQ(GroupValue(state.GroupCredit, 0, "LOCAL"), 1.25L);
    EXPECT_EQ(GroupValue(state.GroupAdjTax, 0, "LOCAL"), 0.5L);
    EXPECT_EQ(GroupValue(state.GroupAdjTax, 2, "LOCAL"), 0);
    EXPECT_EQ(GroupValue(state.GroupAdjTax, 2, "STATE"), 2.5L);
    // GroupFilingDetail returns the group's own schedule. For a group without one, it returns the
    // very object that FilingDetail returns.
    EXPECT_EQ(m_engine->GroupFilingDetail(state.GroupIndex("LOCAL")).ColumnHeading(4), "Paid");
    EXPECT_EQ(&m_engine->GroupFilingDetail(state.GroupIndex("STATE")), &m_engine->FilingDetail());
}

// An editor's schedule: what the engine reads of it, and whether it changed.
class TOpenScheduleStandIn : public IOpenSchedules
{
public:
    // Registers itself as the open-schedule source for its lifetime and clears that registration
    // on destruction.
    TOpenScheduleStandIn() { SetOpenSchedules(this); }
    ~TOpenScheduleStandIn() override { SetOpenSchedules(nullptr); }
    // Returns the held schedule only for its own path, compared without case; every other path
    // gives null.
    const TSchedule *OpenSchedule(const QString &path) const override
    {
        return path.compare(openPath, Qt::CaseInsensitive) == 0 ? &schedule : nullptr;
    }
    QString openPath;
    TSchedule schedule;
};

// The editor's copy holds 300 in row 1, column 2 while the file holds 100, and its modified flag
// is cleared. The run uses 300. Afterwards the column count, first heading, modified flag and
// every cell text are as before, so the engine reads the schedule without altering it.
TEST_F(ReportEngineTest, AnEditorsScheduleCountsWithItsEditsAndStaysAsItWas)
{
    TOpenScheduleStandIn editor;
    editor.openPath = FolderFile("Sales.SCD");
    ASSERT_TRUE(editor.schedule.LoadFromFile(editor.openPath));
    editor.schedule.SetCellValue(2, 1, 300); // unsaved: 100 in the file
    editor.schedule.SetModified(false);
    const QStringList before = [&] {
        QStringList cells;
        for (int row = 1; row <= editor.schedule.RowCount(); ++row)
            for (int col = 1; col <= editor.schedule.ColCount(); ++col)
                cells << editor.schedule.GetCellText(col, row);
        return cells;
    }();

    Compute();
    EXPECT_EQ(KeyMeasure(0, "ST   G"), 300);
    EXPECT_EQ(editor.schedule.ColCount(), 9);
    EXPECT_EQ(editor.schedule.ColumnHeading(1), "Date");
    EXPECT_FALSE(editor.schedule.Modified());
    QStringList after;
    for (int row = 1; row <= editor.schedule.RowCount(); ++row)
        for (int col = 1; col <= editor.schedule.ColCount(); ++col)
            after << editor.schedule.GetCellText(col, row);
    EXPECT_EQ(after, before);
}

TEST_F(ReportEngineTest, EveryFileUsedStartsFromAnEmptyScheduleMeasure)
{
    test::ProgramFolderTest::WriteFile(FolderFile("Memo.RTF"), "{\\rtf1 memo}");
    SetSchedulesUsed(" Sales.SCD ; Memo.RTF;;Missing.SCD;Sales.SCD");
    Compute();
    const TFindingsState &state = m_engine->State();
    ASSERT_EQ(state.ScheduleCount(), 4);
    EXPECT_EQ(state.ScheduleKeyMeasure[0].Total(), 100 * 5 + 200 * 2 + 1000 * 3);
    EXPECT_EQ(state.ScheduleKeyMeasure[1].Total(), 0);
    EXPECT_EQ(state.ScheduleKeyMeasure[2].Total(), 0);
    EXPECT_EQ(state.ScheduleKeyMeasure[3].Total(), state.ScheduleKeyMeasure[0].Total());
    EXPECT_EQ(state.ScheduleGroupMeasure[3].Total(), state.ScheduleKeyMeasure[0].Total());
    EXPECT_EQ(state.KeyMeasure.Total(), 2 * state.ScheduleKeyMeasure[0].Total());
    EXPECT_TRUE(m_messages.Lines().contains("Error: Schedule Missing could not be read.")) << m_messages.Lines().join('\n').toStdString();
}

// Records each form path and adds 10 under a new key FORM in the first period, both to the key
// measure and to the measure of the schedule being read.
class TFormStandIn : public IFindingsFormProcessor
{
public:
    void ProcessFindingsForm(TReportEngine &engine, const QString &path) override
    {
        paths << path;
        const int key = engine.State().AddKey("FORM");
        engine.State().KeyMeasure.Add(0, key, 10);
        engine.State().ScheduleMeasure.Add(0, key, 10);
    }
    QStringList paths;
};

TEST_F(ReportEngineTest, FormsGoToTheRegisteredProcessor)
{
    SetSchedulesUsed("Return.LMF;Sales.SCD");
    Compute();
    EXPECT_EQ(m_messages.Lines().first(), "Warning: Return.LMF: Fill-in forms are not computed by this version.");

    TFormStandIn forms;
    SetFindingsFormProcessor(&forms);
    m_messages.Clear();
    Compute();
    SetFindingsFormProcessor(nullptr);
    EXPECT_EQ(forms.paths, QStringList{FolderFile("Return.LMF")});
    EXPECT_EQ(m_engine->State().ScheduleKeyMeasure[0].Total(), 10);
    EXPECT_EQ(KeyMeasure(0, "FORM"), 10);
    EXPECT_EQ(m_messages.Lines(), QStringList({kOutOfPeriod1, kOutOfPeriod2, "Error: Invalid Tax Code -> FORM"}));

    // The contested side leaves forms out.
    TRunOptions contested;
    contested.ContestedStatus = kContestedReport;
    SetFindingsFormProcessor(&forms);
    Compute(contested);
    SetFindingsFormProcessor(nullptr);
    // The path count rises from one to two, so the contested computation calls the processor once.
    EXPECT_EQ(forms.paths.size(), 2);
}

// The tax total of 152 is written with two decimals. Interest, penalty and total go through
// FormatCreditAmount, the interest date is written as mm/dd/yy, and the report date is today as
// mm/dd/yyyy.
TEST_F(ReportEngineTest, RecordFindingsWritesTheAmountsIntoTheAudit)
{
    TRunOptions options;
    options.InterestDate = ParseDateText("07/15/2022").value();
    Compute(options);
    // 5+1+2+3, 10+4-3 (credits), 70+20+30, and 2.50 for each of the four groups.
    const TFindingsTotals totals = m_engine->Totals();
    EXPECT_EQ(totals.Tax, 11 + 11 + 120 + 4 * 2.5L);
    ASSERT_TRUE(m_engine->RecordFindings());

    TIniFile ini;
    ini.Load(FolderFile("TAXPAYER.INI"));
    ASSERT_TRUE(ini.HasSection("SALES"));
    EXPECT_EQ(ini.Value("SALES", "Tax"), "152.00");
    EXPECT_EQ(ini.Value("SALES", "Interest"), FormatCreditAmount(totals.Interest));
    EXPECT_EQ(ini.Value("SALES", "Penalty"), FormatCreditAmount(totals.Penalty));
    EXPECT_EQ(ini.Value("SALES", "Total"), FormatCreditAmount(totals.Tax + totals.Interest + totals.Penalty));
    EXPECT_EQ(ini.Value("SALES", "Interest Date"), "07/15/22");
    EXPECT_EQ(ini.Value("SALES", "Schedules Used"), "Sales.SCD");
    EXPECT_EQ(ini.Value("SALES", "Report Date"), FormatDate(Today(), "mm/dd/yyyy"));
}

// The 1234.50 credit against ST leaves 2.50 - 1234.50 = -1232.00. It is recorded with a CR prefix
// and a thousands comma.
TEST_F(ReportEngineTest, ACreditBalanceIsRecordedAsCR)
{
    WriteSchedule("Refund.SCD", R"(
column: Date; Date; significance=Transaction Date
column: Credit; Numeric; decimals=2; significance=Tax Credit
rows:
01/15/2022 | 1234.5
)",
                  {"ST"});
    SetSchedulesUsed("Refund.SCD");
    Compute();
    ASSERT_TRUE(m_engine->RecordFindings());
    // 2.50 of the third period's adjustment less the credit.
    EXPECT_EQ(Audit().GetAuditField("SALES", "Tax"), "CR 1,232.00");
}

// Without SALES.PER, ComputeFindings throws EFailure; msgs records the messages raised meanwhile.
TEST_F(ReportEngineTest, NoFilingDetailStopsTheComputation)
{
    ASSERT_TRUE(QFile::remove(FolderFile("SALES.PER")));
    // The state folder has no PENALTY.ATF to make one from.
    test::RecordingMessages msgs;
    Engine().PrepareAudit(0);
    EXPECT_THROW(Engine().ComputeFindings(), EFailure);
}

class TAbortingProgress : public IProgress
{
public:
    void SetCaption(const QString &caption) override { captions << caption; }
    void SetPosition(qint64, qint64) override {}
    // Turns true once abortAt captions have been set; the default of 1000 is never reached by one
    // run of six steps.
    bool Aborted() override { return captions.size() >= abortAt; }
    QStringList captions;
    int abortAt = 1000;
};

// A full run sets six captions in this order. With abortAt 3, the run stops with EReportAborted
// after the third caption, Calculating Tax, and sets no more.
TEST_F(ReportEngineTest, TheCaptionsOfTheStepsAndTheAbort)
{
    TAbortingProgress progress;
    TReportEngine engine(Audit(), m_messages, progress);
    engine.PrepareAudit(0);
    engine.ComputeFindings();
    EXPECT_EQ(progress.captions, QStringList({"Processing schedule Sales", "Processing credit files", "Calculating Tax",
                                              "Calculating Interest", "Calculating Penalties", "Preparing Reports"}));
    progress.captions.clear();
    progress.abortAt = 3;
    EXPECT_THROW(engine.ComputeFindings(), EReportAborted);
    EXPECT_EQ(progress.captions.size(), 3);
}

// BuildInterestOffset calls back once per audit, here only for audit 0. It fills an offset
// schedule whose second column holds each period's net tax due, and that column sums to the
// engine's tax total to the cent. The returned ratio then fixes each group's interest in a fresh
// run: net tax due times the ratio, plus the group's adjusted interest.
TEST_F(ReportEngineTest, TheDebitCreditOffsetComputesEveryLaterAuditByItsRatio)
{
    SetDefaultTablesFolder(QStringLiteral(LM_DEFAULT_FOLDER)); // the offset template and the interest rates
    Engine().Options().InterestDate = ParseDateText("12/31/2023").value();
    TSchedule offset;
    std::vector<int> audits;
    const long double ratio = BuildInterestOffset(Engine(), offset, [&](int audit) { audits.push_back(audit); });
    EXPECT_EQ(audits, std::vector<int>{0});
    EXPECT_EQ(offset.ColumnHeading(2), "Sales Tax Due");
    EXPECT_GT(ratio, 0);
    EXPECT_TRUE(offset.Properties().Comment.startsWith("Interest to Tax Ratio = ")) << offset.Properties().Comment.toStdString();
    // The offset's column holds the audit's net tax due of each period.
    long double offsetTax = 0;
    for (int row = 1; row <= offset.RowCount(); ++row)
        offsetTax += offset.GetCellValue(2, row);
    EXPECT_EQ(RoundToCents(offsetTax), RoundToCents(Engine().Totals().Tax));

    Engine().PrepareAudit(0);
    Engine().ComputeFindings();
    const TFindingsState &state = Engine().State();
    for (int period = 0; period < state.PeriodCount(); ++period)
        for (int group = 0; group < int(state.GroupList().size()); ++group)
            EXPECT_EQ(state.GroupInterest.At(period, group),
                      state.NetTaxDue(period, group) * ratio + state.GroupAdjInterest.At(period, group));
}

} // namespace
} // namespace lm
