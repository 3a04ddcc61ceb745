/*
 * Checks the report generator through a recording printer: which reports a state lists and ticks,
 * the heading and output file name built from a TReportRequest, and the order and content of what
 * generation prints. ReportExampleTest loads an example folder for a state code. Generate then
 * runs the request and leaves the printer's calls and printed schedules, plus the findings
 * messages, to be compared. Generation either brackets its output with BeginReport/EndReport or
 * calls AbandonReport when it throws.
 */
#include "reports/ReportTestSupport.h"

#include "findings/ReportAborted.h"

#include <gtest/gtest.h>

namespace lm::test {

namespace {

QStringList Names(const QList<TReportEntry> &entries)
{
    QStringList names;
    for (const TReportEntry &entry : entries)
        names << entry.Name;
    return names;
}

} // namespace

TEST(ReportList, ShowsTheStateReportsOnlyInTheirStates)
{
    const QStringList common = {"Location Summary", "Billing Summary", "Billing Sheet", "Tax Detail",
                                "Interest Detail", "Penalty Detail", "Combined Summary", "Formatted Schedule",
                                "Distribution", "Filing Detail", "Schedule Summary", "Raw Schedule", "Forms"};
    EXPECT_EQ(Names(ReportList(StateIndexOfCode("CO"))), QStringList{"Master Billing"} + common);
    EXPECT_EQ(Names(ReportList(kAlabama)), QStringList{"Local Recap"} + common);
    const QStringList nevada = Names(ReportList(kNevada));
    EXPECT_EQ(nevada.mid(0, 3), (QStringList{"Master Billing", "Debit/Credit Offset", "Location Summary"}));
    const QList<TReportEntry> carolina = ReportList(kSouthCarolina);
    // Three more than the common list: index 0 plus Processing Document at position 9 and Guardian
    // Ad Litem at position 14.
    EXPECT_EQ(carolina.size(), common.size() + 3);
    EXPECT_EQ(carolina.at(9).Index, kProcessingDocument);
    EXPECT_EQ(carolina.at(9).Name, u"Processing Document");
    EXPECT_EQ(carolina.at(14).Index, kGuardianAdLitem);
    EXPECT_EQ(carolina.at(14).Name, u"Guardian Ad Litem");
}

TEST(ReportList, DefaultsAreTheReportsOfEveryAudit)
{
    const QStringList expected = {"Location Summary", "Billing Summary", "Billing Sheet", "Tax Detail",
                                  "Interest Detail", "Penalty Detail", "Combined Summary", "Formatted Schedule",
                                  "Filing Detail", "Schedule Summary"};
    EXPECT_EQ(DefaultReports(StateIndexOfCode("CO")), expected);
    EXPECT_EQ(DefaultReports(kSouthCarolina), expected);
    EXPECT_EQ(DefaultReports(kAlabama), expected);
}

TEST(ReportList, AReportIsTickedByItsNameInTheListShown)
{
    TReportRequest request;
    // Matching ignores case, as "processing document" shows. It only counts names in the state's
    // own list: Colorado ignores the South Carolina names, and index 0 is ticked in Alabama by
    // "Local Recap".
    request.Reports = {"Guardian Ad Litem", "processing document", "Local Recap", "Tax Detail"};
    const int colorado = StateIndexOfCode("CO");
    EXPECT_FALSE(ReportTicked(request, kGuardianAdLitem, colorado));
    EXPECT_FALSE(ReportTicked(request, kProcessingDocument, colorado));
    EXPECT_FALSE(ReportTicked(request, kMasterBilling, colorado));
    EXPECT_TRUE(ReportTicked(request, kTaxDetail, colorado));
    EXPECT_TRUE(ReportTicked(request, kGuardianAdLitem, kSouthCarolina));
    EXPECT_TRUE(ReportTicked(request, kProcessingDocument, kSouthCarolina));
    EXPECT_TRUE(ReportTicked(request, kMasterBilling, kAlabama));
}

struct TScopeCase
{
    TAdminFilter Admin;
    TCodeScope Scope;
    int Contested;
    const char *Expected;
};

TEST(ScopeHeading, NamesTheAdministrationAndTheContestedStatus)
{
    // The admin part comes first and the contested suffix is appended with a leading space.
    // StateAdministeredOnly under the StateOnly scope yields no admin text.
    const TScopeCase cases[] = {
        {TAdminFilter::AllCodes, TCodeScope::AllCodes, kNormalReport, ""},
        {TAdminFilter::StateAdministeredOnly, TCodeScope::AllCodes, kNormalReport, "STATE ADMINISTERED"},
        {TAdminFilter::StateAdministeredOnly, TCodeScope::StateOnly, kNormalReport, ""},
        {TAdminFilter::AllExceptStateAdministered, TCodeScope::AllCodes, kNormalReport, "NON-STATE ADMINISTERED"},
        {TAdminFilter::OnlyAdministeredBy, TCodeScope::AllCodes, kNormalReport, "ADMINISTERED BY: CITY"},
        {TAdminFilter::ExceptAdministeredBy, TCodeScope::AllCodes, kContestedReport,
         "NOT ADMINISTERED BY: CITY (CONTESTED)"},
        {TAdminFilter::AllCodes, TCodeScope::AllCodes, kUncontestedReport, " (UNCONTESTED)"},
        {TAdminFilter::AllCodes, TCodeScope::AllCodes, kContestedReport, " (CONTESTED)"},
    };
    for (const TScopeCase &scope : cases) {
        TReportRequest request;
        request.AdminFilter = scope.Admin;
        request.AdminText = QStringLiteral("CITY");
        request.Scope = scope.Scope;
        request.ContestedStatus = scope.Contested;
        EXPECT_EQ(ScopeHeading(request), QString::fromLatin1(scope.Expected));
    }
}

class ReportGeneration : public ReportExampleTest
{
};

TEST_F(ReportGeneration, TheReportFileIsNamedAfterTheFilingDetailAndTheScope)
{
    LoadExample(QStringLiteral("simple-daily"), QStringLiteral("CO"));
    struct TCase
    {
        TCodeScope Scope;
        const char *Codes;
        bool All;
        bool Ascii;
        const char *Expected;
    };
    // The stem is "Sales Tax" for one audit and "All Audits" with PrintAll. A scope other than
    // AllCodes adds a bracketed tag, OnlyCodes uses the code list itself, and text output uses
    // .TXT instead of .RPT.
    const TCase cases[] = {
        {TCodeScope::AllCodes, "", false, false, "Sales Tax.RPT"},
        {TCodeScope::StateOnly, "", false, false, "Sales Tax [State].RPT"},
        {TCodeScope::LocalsOnly, "", false, false, "Sales Tax [Local].RPT"},
        {TCodeScope::OnlyCodes, "ASHCO;MILBR", false, false, "Sales Tax [ASHCO;MILBR].RPT"},
        {TCodeScope::AllCodes, "", true, false, "All Audits.RPT"},
        {TCodeScope::StateOnly, "", true, true, "All Audits [State].TXT"},
        {TCodeScope::AllCodes, "", false, true, "Sales Tax.TXT"},
    };
    for (const TCase &c : cases) {
        TReportRequest request;
        request.Scope = c.Scope;
        request.OnlyCodes = QString::fromLatin1(c.Codes);
        request.PrintAll = c.All;
        request.PrintToAscii = c.Ascii;
        EXPECT_EQ(ReportFileName(*m_audit, request), QDir(m_folder).filePath(QString::fromLatin1(c.Expected)));
    }
}

TEST_F(ReportGeneration, PrintsTheDefaultReportsInTheirOrder)
{
    LoadExample(QStringLiteral("simple-daily"), QStringLiteral("CO"));
    TReportRequest request = Request(DefaultReports(StateIndex()));
    request.Watermark = TWatermark::Final;
    const QString name = Generate(request);
    EXPECT_EQ(name, QDir(m_folder).filePath(QStringLiteral("Sales Tax.RPT")));

    // Each of the two tax groups gets five reports in a row: Billing Sheet, Tax Detail, Interest
    // Detail, Penalty Detail and Combined Summary.
    QStringList expected = {"Location Summary", "Billing Summary"};
    for (const QString &group : {QStringLiteral("State sales tax [STATE]"), QStringLiteral("Local sales taxes [LOCAL]")})
        expected << "Billing Sheet for " + group << "Tax Detail for " + group << "Interest Detail for " + group
                 << "Penalty Detail for " + group << "Combined Summary for " + group;
    // Position 7 is just after the STATE group's five reports (positions 2–6), so each group's
    // formatted schedule follows that group's reports.
    expected.insert(7, QStringLiteral("Sales Journal  [STATE]"));
    expected << QStringLiteral("Sales Journal  [LOCAL]") << QStringLiteral("Filing Detail")
             << QStringLiteral("Schedule Summary for Sales Journal");
    EXPECT_EQ(m_printer.Titles(), expected);
    // Every column has the width the printer lays it out by.
    for (const TPrintedSchedule &printed : m_printer.Printed)
        for (int col = 1; col <= printed.Columns(); ++col)
            EXPECT_GT(printed.Schedule->DisplayWidth(col), 0) << printed.Title().toStdString() << " " << col;
    EXPECT_EQ(m_printer.Calls.first(), u"BeginReport");
    EXPECT_EQ(m_printer.Calls.last(), u"EndReport");
    // No page-number restart appears in this default request.
    EXPECT_FALSE(m_printer.Calls.contains(QStringLiteral("NewReportNumber")));
    EXPECT_TRUE(m_printer.Start.PrintTaxpayerBlock);
    EXPECT_EQ(m_printer.Start.Folder, m_audit.get());
    EXPECT_EQ(m_printer.Start.Watermark, TWatermark::Final);
    EXPECT_FALSE(m_printer.Start.TextOutput);
    EXPECT_TRUE(m_printer.Start.PrintComments);
    EXPECT_EQ(m_printer.ScopeText, QString());
    EXPECT_EQ(m_printer.Captions, QStringList{"Sales Tax"});
    EXPECT_EQ(m_printer.AuditIndexes, QList<int>{0});
    // The computation's own warnings, and the findings recorded in the audit.
    EXPECT_EQ(m_findingsMessages.Lines().size(), 2);
    // Rereads the folder from disk to show that generation stored the computed total in the audit.
    TAudit reread(m_folder);
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.GetAuditField(QStringLiteral("Sales Tax"), QStringLiteral("Total")), u"9,321.49");
}

TEST_F(ReportGeneration, NothingIsPrintedForAReportTheStateDoesNotList)
{
    LoadExample(QStringLiteral("simple-daily"), QStringLiteral("CO"));
    // A report without a page is not written over the last one.
    try {
        // Colorado lists none of these three reports, so nothing is printed. The run throws, and
        // the printer sees only BeginReport then AbandonReport.
        Generate(Request({QStringLiteral("Guardian Ad Litem"), QStringLiteral("Processing Document"),
                          QStringLiteral("Debit/Credit Offset")}));
        FAIL() << "an empty report was generated";
    } catch (const EFailure &failure) {
        EXPECT_EQ(failure.Message(), u"No report was generated.");
    }
    EXPECT_TRUE(m_printer.Printed.empty());
    EXPECT_EQ(m_printer.Calls, (QStringList{"BeginReport", "AbandonReport"}));
}

TEST_F(ReportGeneration, TheProcessingDocumentComesAfterEveryGroupsReports)
{
    LoadExample(QStringLiteral("simple-daily"), QStringLiteral("SC"));
    // Request order does not set print order: Billing Sheet for both groups comes first, then the
    // Processing Document for both. Guardian Ad Litem, though listed for South Carolina, adds no
    // title here.
    Generate(Request({QStringLiteral("Processing Document"), QStringLiteral("Billing Sheet"),
                      QStringLiteral("Guardian Ad Litem")}));
    EXPECT_EQ(m_printer.Titles(),
              (QStringList{"Billing Sheet for State sales tax [STATE]", "Billing Sheet for Local sales taxes [LOCAL]",
                           "Processing Document for State sales tax [STATE]",
                           "Processing Document for Local sales taxes [LOCAL]"}));
}

TEST_F(ReportGeneration, TheOffsetIsPrintedBeforeTheAuditsReports)
{
    LoadExample(QStringLiteral("simple-daily"), QStringLiteral("NV"));
    // The Nevada offset, captioned "All Taxes", comes before the per-audit reports, and its 4 rows
    // sum column 2 to 7723.69.
    Generate(Request({QStringLiteral("Debit/Credit Offset"), QStringLiteral("Billing Summary")}));
    ASSERT_EQ(m_printer.Titles(), (QStringList{"Debit/Credit Offset", "Billing Summary"}));
    const TPrintedSchedule &offset = m_printer.Printed.front();
    EXPECT_EQ(offset.Rows(), 4);
    EXPECT_EQ(offset.Heading(2), u"Sales Tax Due");
    EXPECT_NEAR(double(offset.Schedule->ColumnTotal(2)), 7723.69, 0.005);
    EXPECT_TRUE(offset.Schedule->Properties().Comment.startsWith(QStringLiteral("Interest to Tax Ratio = ")));
    EXPECT_EQ(m_printer.Captions, (QStringList{"All Taxes", "Sales Tax"}));
}

TEST_F(ReportGeneration, ScheduleReportsStartTheirOwnPageNumbersUnlessContinuous)
{
    LoadExample(QStringLiteral("simple-daily"), QStringLiteral("CO"));
    TReportRequest request = Request({QStringLiteral("Schedule Summary"), QStringLiteral("Raw Schedule"),
                                      QStringLiteral("Filing Detail")});
    // With continuous numbering off, one NewReportNumber call falls between Filing Detail and the
    // schedule reports. Raw Schedule prints under the schedule's own title.
    request.ContinuousPageNumbers = false;
    Generate(request);
    EXPECT_EQ(m_printer.Calls, (QStringList{"BeginReport", "PrintSchedule Filing Detail", "NewReportNumber",
                                            "PrintSchedule Schedule Summary for Sales Journal",
                                            "PrintSchedule Sales Journal", "EndReport"}));
}

TEST_F(ReportGeneration, TextOutputIsWrittenUnderTheTextName)
{
    LoadExample(QStringLiteral("simple-daily"), QStringLiteral("CO"));
    TReportRequest request = Request({QStringLiteral("Billing Summary")});
    request.PrintToAscii = true;
    request.Watermark = TWatermark::None;
    request.ContestedStatus = kUncontestedReport;
    const QString name = Generate(request);
    EXPECT_EQ(name, QDir(m_folder).filePath(QStringLiteral("Sales Tax.TXT")));
    EXPECT_TRUE(m_printer.Start.TextOutput);
    EXPECT_EQ(m_printer.Start.TextFile, name);
    EXPECT_EQ(m_printer.Start.Watermark, TWatermark::None);
    EXPECT_EQ(m_printer.ScopeText, u" (UNCONTESTED)");
}

TEST_F(ReportGeneration, AbortStopsTheGenerationAndAbandonsTheReport)
{
    LoadExample(QStringLiteral("simple-daily"), QStringLiteral("CO"));
    // A progress object that stops the run partway through. The generator reports this as
    // EReportAborted and abandons the begun report.
    TStoppingProgress stopping(3);
    TReportGenerator generator(*m_audit, m_printer, m_findingsMessages, stopping);
    try {
        generator.Generate(Request(DefaultReports(StateIndex())));
        FAIL() << "not aborted";
    } catch (const EReportAborted &aborted) {
        EXPECT_EQ(aborted.Message(), u"Report aborted by user.");
    }
    EXPECT_EQ(m_printer.Calls, (QStringList{"BeginReport", "AbandonReport"}));
    EXPECT_TRUE(m_printer.Printed.empty());
}

TEST_F(ReportGeneration, AnUnreadableInterestDateStopsBeforeTheReportBegins)
{
    LoadExample(QStringLiteral("simple-daily"), QStringLiteral("CO"));
    // A bad interest date is caught before any printer call, and a single error line is recorded
    // in the findings.
    EXPECT_THROW(Generate(Request(DefaultReports(StateIndex()), QStringLiteral("no date"))), EFailure);
    EXPECT_TRUE(m_printer.Calls.isEmpty());
    ASSERT_EQ(m_findingsMessages.Lines().size(), 1);
    EXPECT_TRUE(m_findingsMessages.Lines().first().startsWith(QStringLiteral("Error: Invalid interest date")));
}

TEST_F(ReportGeneration, ASchedulesRowsOutsideTheAuditPeriodGiveNoFormattedSchedule)
{
    LoadExample(QStringLiteral("simple-daily"), QStringLiteral("CO"));
    TSchedule late;
    QString error;
    // Neither row's date falls in the example's audit period, so Late Sales gets no formatted
    // schedule; only Sales Journal's two groups print.
    ASSERT_TRUE(ReadTableSource(QStringLiteral("title: Late Sales\n"
                                               "taxcodes: STATE\n"
                                               "column: Date; Date; significance=Transaction Date\n"
                                               "column: Amount; Numeric; decimals=2; significance=Tax Measure\n"
                                               "rows:\n"
                                               "08/01/2023 | 100.00\n"
                                               "06/30/2022 | 200.00\n"),
                                late, error))
        << error.toStdString();
    ASSERT_TRUE(late.SaveToFile(QDir(m_folder).filePath(QStringLiteral("Late Sales.SCD"))));
    TReportRequest request = Request({QStringLiteral("Formatted Schedule")});
    request.SchedulesUsed = QStringList{"Sales Journal.SCD", "Late Sales.SCD"};
    Generate(request);
    EXPECT_EQ(m_printer.Titles(), (QStringList{"Sales Journal  [STATE]", "Sales Journal  [LOCAL]"}));
    for (const TPrintedSchedule &printed : m_printer.Printed)
        EXPECT_TRUE(printed.EverySubtotalLevel);
}

} // namespace lm::test

namespace lm::test {

TEST_F(ReportGeneration, KeepsTheAllAuditsExportForPosting)
{
    LoadExample(QStringLiteral("simple-daily"), QStringLiteral("CO"));
    TReportGenerator generator(*m_audit, m_printer, m_findingsMessages, m_progress);
    TReportRequest request = Request({QStringLiteral("Billing Summary")});
    request.PrintAll = true;
    // The generator keeps the all-audits export after Generate, for use once the run is done.
    EXPECT_EQ(generator.Generate(request), QDir(m_folder).filePath(QStringLiteral("All Audits.RPT")));
    EXPECT_EQ(generator.AllAuditsExport().ColCount(), 20);
    EXPECT_EQ(generator.AllAuditsExport().ColumnHeading(18), u"Total");
}

// The worked example "contested": the contested report's totals by hand are
// 142.00 tax, 7.85 interest, 9.20 penalty, 159.05 in all.
TEST_F(ReportGeneration, AContestedReportSumsTheContestedRowsOnly)
{
    LoadExample(QStringLiteral("contested"), QStringLiteral("AZ"));
    TReportRequest request = Request({QStringLiteral("Billing Summary")}, QStringLiteral("07/31/2024"));
    request.ContestedStatus = kContestedReport;
    Generate(request);
    // Columns 3 to 6 hold tax, interest, penalty and their sum, e.g. 142.00 + 7.85 + 9.20 =
    // 159.05.
    ASSERT_EQ(m_printer.Printed.size(), 1u);
    const TSchedule &summary = *m_printer.Printed.front().Schedule;
    EXPECT_NEAR(double(summary.ColumnTotal(3)), 142.00, 0.005);
    EXPECT_NEAR(double(summary.ColumnTotal(4)), 7.85, 0.005);
    EXPECT_NEAR(double(summary.ColumnTotal(5)), 9.20, 0.005);
    EXPECT_NEAR(double(summary.ColumnTotal(6)), 159.05, 0.005);
    EXPECT_EQ(m_printer.ScopeText, u" (CONTESTED)");
}

} // namespace lm::test
