/*
 * Checks TReportGenChoices, the report dialog's state, against a fixture folder holding two audits
 * and a few loose files. Load reads the folder's TAXPAYER.INI for a given state and builds the
 * file list, the report list and the option values. Each setter is then followed by reads of that
 * state, by Request(), or by a fresh read of TAXPAYER.INI to show that a tick change was written
 * to disk. Load must succeed before any audit, file or report call. The last test checks the
 * state-dependent ReportList on its own.
 */
#include "audit/AuditTestSupport.h"
#include "common/Dates.h"
#include "common/IniFile.h"
#include "reports/ReportGenChoices.h"
#include "shell/States.h"
#include "support/RecordingMessages.h"

#include <gtest/gtest.h>

using namespace lm;
using namespace lm::test;

namespace {

// A state index whose report list is the plain one: Master Billing at index 0 and no state-only
// reports, as the last test in this file shows.
constexpr int kOtherState = 5;

// The Sales Tax audit lists Gone.SCD, which is never written to disk, and Reports Printed names
// Local Recap, Guardian Ad Litem and Nonsense. Which of these survive depends on the state. Use
// Tax has empty Schedules Used and Interest Date, so it is the audit with no schedules.
const QByteArray kTwoAudits = "[General Information]\r\n"
                              "Folder ID=Acme\r\n"
                              "Legal Name=Acme Supply\r\n"
                              "Reports Printed=Tax Detail;Guardian Ad Litem;Master Billing;Local Recap;Nonsense\r\n"
                              "\r\n"
                              "[Sales Tax]\r\n"
                              "Tax Type=Sales Tax\r\n"
                              "Schedules Used=b sales.SCD;Gone.SCD\r\n"
                              "Interest Date=6/30/24\r\n"
                              "\r\n"
                              "[Use Tax]\r\n"
                              "Tax Type=Use Tax\r\n"
                              "Schedules Used=\r\n"
                              "Interest Date=\r\n";

// A folder of two audits; one has schedules assigned, the other none.
class ReportGenChoicesTest : public AuditFolderTest
{
protected:
    void SetUp() override
    {
        Configuration().SetChecked(QStringLiteral("UseBackups"), false);
        // Of the five files, only the .SCD/.scd schedules and the .LMF form appear in Files();
        // Letter.RTF and Sales Tax.PER are left out, and the files hold only placeholder bytes.
        m_path = MakeFolder(QStringLiteral("Acme"), kTwoAudits);
        for (const char *name : {"b sales.SCD", "A purchases.scd", "Zeta.LMF", "Letter.RTF", "Sales Tax.PER"})
            WriteBytes(QDir(m_path).filePath(QLatin1String(name)), "x");
        m_folder = std::make_unique<TAudit>(m_path);
        // Every test relies on a loaded folder, so a failed load stops the test before any choices
        // are built on it.
        ASSERT_TRUE(m_folder->Load());
    }

    TAudit &Folder() { return *m_folder; }

    QString Saved(const QString &section, const QString &key) const
    {
        TIniFile ini;
        ini.Load(QDir(m_path).filePath(QStringLiteral("TAXPAYER.INI")));
        return ini.Value(section, key, QStringLiteral("<none>"));
    }

    // Renders each file as its name plus " (form)" and " [x]" markers, e.g. "b sales.SCD [x]" or
    // "Zeta.LMF (form)", so one list comparison checks order, kind and tick together.
    static QStringList Names(const QList<TIncludedFile> &files)
    {
        QStringList names;
        for (const TIncludedFile &file : files)
            names << file.Name + (file.Form ? QStringLiteral(" (form)") : QString())
                         + (file.Checked ? QStringLiteral(" [x]") : QString());
        return names;
    }

    static QStringList Checked(const QList<TReportChoice> &reports)
    {
        QStringList names;
        for (const TReportChoice &report : reports)
            if (report.Checked)
                names << report.Entry.Name;
        return names;
    }

    // Maps a report's fixed Index to its row in the state's list, or -1 when the state does not
    // show it. Row and index can differ, e.g. Tax Detail is index 5 for every state.
    static int Position(const TReportGenChoices &choices, int reportIndex)
    {
        for (int i = 0; i < choices.Reports().size(); ++i)
            if (choices.Reports()[i].Entry.Index == reportIndex)
                return i;
        return -1;
    }

    RecordingMessages m_messages;
    QString m_path;
    std::unique_ptr<TAudit> m_folder;
};

} // namespace

TEST_F(ReportGenChoicesTest, FilesAreTheSortedSchedulesAndFormsTickedFromSchedulesUsed)
{
    TReportGenChoices choices;
    ASSERT_TRUE(choices.Load(Folder(), kOtherState));
    EXPECT_EQ(choices.AuditNames(), QStringList({"Sales Tax", "Use Tax"}));
    // Sorting ignores case: "A purchases" < "b sales" < "Zeta". Only b sales.SCD is ticked,
    // because Gone.SCD from Schedules Used has no file.
    EXPECT_EQ(Names(choices.Files()), QStringList({"A purchases.scd", "b sales.SCD [x]", "Zeta.LMF (form)"}));

    // Switching to Use Tax re-ticks the same files from that audit's empty Schedules Used, so
    // nothing is ticked.
    choices.SetAuditIndex(1);
    EXPECT_EQ(Names(choices.Files()), QStringList({"A purchases.scd", "b sales.SCD", "Zeta.LMF (form)"}));
    EXPECT_TRUE(m_messages.Empty());
}

TEST_F(ReportGenChoicesTest, ReportsAreTickedByTheNamesTheStateShows)
{
    struct TCase
    {
        int state;
        QStringList ticked;
    };
    // Ticks follow list order, not the saved order. Local Recap matches only Alabama's index 0 and
    // Guardian Ad Litem only South Carolina's list; Nonsense matches nothing.
    const TCase cases[] = {
        {kOtherState, {"Master Billing", "Tax Detail"}},
        {kSouthCarolina, {"Master Billing", "Tax Detail", "Guardian Ad Litem"}},
        {kAlabama, {"Local Recap", "Tax Detail"}},
    };
    for (const TCase &c : cases) {
        TReportGenChoices choices;
        ASSERT_TRUE(choices.Load(Folder(), c.state));
        EXPECT_EQ(Checked(choices.Reports()), c.ticked) << c.state;
    }
}

TEST_F(ReportGenChoicesTest, ReportsNeverSavedTickTheDefaults)
{
    // An empty Reports Printed counts as never saved, so the state's defaults are ticked instead
    // of nothing.
    Folder().SetTaxpayerField(QStringLiteral("Reports Printed"), QString());
    TReportGenChoices choices;
    ASSERT_TRUE(choices.Load(Folder(), kOtherState));
    EXPECT_EQ(Checked(choices.Reports()), DefaultReports(kOtherState));
    EXPECT_FALSE(Checked(choices.Reports()).isEmpty());
}

TEST_F(ReportGenChoicesTest, GuardianAdLitemOutsideItsStateIsNeverAsked)
{
    TReportGenChoices choices;
    ASSERT_TRUE(choices.Load(Folder(), kOtherState));
    EXPECT_EQ(Position(choices, kGuardianAdLitem), -1);
    EXPECT_FALSE(choices.Request().Reports.contains(QStringLiteral("Guardian Ad Litem")));
}

TEST_F(ReportGenChoicesTest, AtMostOneWatermarkIsTicked)
{
    TReportGenChoices choices;
    // A fresh object starts with Draft. Ticking one watermark replaces the current one, unticking
    // one that is not current is ignored, and unticking the current one leaves None.
    EXPECT_EQ(choices.Watermark(), TWatermark::Draft);
    choices.SetWatermarkChecked(TWatermark::Final, true);
    EXPECT_EQ(choices.Watermark(), TWatermark::Final);
    choices.SetWatermarkChecked(TWatermark::Draft, false); // not ticked: changes nothing
    EXPECT_EQ(choices.Watermark(), TWatermark::Final);
    choices.SetWatermarkChecked(TWatermark::Final, false);
    EXPECT_EQ(choices.Watermark(), TWatermark::None);
    choices.SetWatermarkChecked(TWatermark::Copy, true);
    choices.SetWatermarkChecked(TWatermark::Revised, true);
    EXPECT_EQ(choices.Watermark(), TWatermark::Revised);
}

TEST_F(ReportGenChoicesTest, StateOnlyDisablesAndUnticksLocalRecap)
{
    TReportGenChoices choices;
    ASSERT_TRUE(choices.Load(Folder(), kAlabama));
    // In Alabama, index 0 (kMasterBilling) is shown as Local Recap, hence the variable name and
    // row 0.
    const int localRecap = Position(choices, kMasterBilling);
    ASSERT_EQ(localRecap, 0);
    EXPECT_TRUE(choices.ScopeShown(TCodeScope::StateOnly));
    EXPECT_TRUE(choices.AdministrationShown());

    // Setting the scope also saves. StateOnly unticks Local Recap, so only Tax Detail is written,
    // and the disabled row refuses a later tick.
    choices.SetScope(TCodeScope::StateOnly);
    EXPECT_FALSE(choices.Reports()[localRecap].Enabled);
    EXPECT_FALSE(choices.Reports()[localRecap].Checked);
    EXPECT_EQ(Saved("General Information", "Reports Printed"), "Tax Detail");
    choices.SetReportChecked(localRecap, true);
    EXPECT_FALSE(choices.Reports()[localRecap].Checked);

    // LocalsOnly re-enables the row but does not restore its old tick; it must be ticked again.
    choices.SetScope(TCodeScope::LocalsOnly);
    EXPECT_TRUE(choices.Reports()[localRecap].Enabled);
    EXPECT_FALSE(choices.Reports()[localRecap].Checked);
    choices.SetReportChecked(localRecap, true);
    EXPECT_EQ(Checked(choices.Reports()), QStringList({"Local Recap", "Tax Detail"}));
}

TEST_F(ReportGenChoicesTest, OtherStatesHaveNeitherStateNorLocalScopeNorAdministration)
{
    TReportGenChoices choices;
    ASSERT_TRUE(choices.Load(Folder(), kAlabama));
    choices.SetScope(TCodeScope::StateOnly);
    choices.SetAdminFilter(TAdminFilter::OnlyAdministeredBy);
    choices.SetAdminText(QStringLiteral("CITY"));
    EXPECT_EQ(choices.Request().Scope, TCodeScope::StateOnly);
    EXPECT_EQ(choices.Request().AdminFilter, TAdminFilter::OnlyAdministeredBy);

    // Reloading under a state without these options drops the Alabama StateOnly scope and admin
    // filter. Scope falls back to AllCodes and refuses LocalsOnly, and Request() reports AllCodes
    // with empty admin text.
    ASSERT_TRUE(choices.Load(Folder(), kOtherState));
    EXPECT_FALSE(choices.ScopeShown(TCodeScope::StateOnly));
    EXPECT_FALSE(choices.ScopeShown(TCodeScope::LocalsOnly));
    EXPECT_TRUE(choices.ScopeShown(TCodeScope::OnlyCodes));
    EXPECT_FALSE(choices.AdministrationShown());
    EXPECT_EQ(choices.Scope(), TCodeScope::AllCodes);
    choices.SetScope(TCodeScope::LocalsOnly);
    EXPECT_EQ(choices.Scope(), TCodeScope::AllCodes);
    EXPECT_TRUE(choices.Reports()[Position(choices, kMasterBilling)].Enabled);
    const TReportRequest request = choices.Request();
    EXPECT_EQ(request.AdminFilter, TAdminFilter::AllCodes);
    EXPECT_TRUE(request.AdminText.isEmpty());
}

TEST_F(ReportGenChoicesTest, BoxesEnabledOnlyWithTheirChoice)
{
    TReportGenChoices choices;
    ASSERT_TRUE(choices.Load(Folder(), kAlabama));
    // The codes box is enabled only under the OnlyCodes scope, and the admin text box only for the
    // two filters that take an administrator name.
    EXPECT_FALSE(choices.OnlyCodesEnabled());
    choices.SetScope(TCodeScope::OnlyCodes);
    EXPECT_TRUE(choices.OnlyCodesEnabled());
    const std::pair<TAdminFilter, bool> filters[] = {
        {TAdminFilter::AllCodes, false},
        {TAdminFilter::StateAdministeredOnly, false},
        {TAdminFilter::AllExceptStateAdministered, false},
        {TAdminFilter::OnlyAdministeredBy, true},
        {TAdminFilter::ExceptAdministeredBy, true},
    };
    for (const auto &[filter, enabled] : filters) {
        choices.SetAdminFilter(filter);
        EXPECT_EQ(choices.AdminTextEnabled(), enabled) << int(filter);
    }
}

TEST_F(ReportGenChoicesTest, EveryTickChangeSavesTheChoices)
{
    TReportGenChoices choices;
    ASSERT_TRUE(choices.Load(Folder(), kOtherState));
    EXPECT_EQ(choices.InterestDate(), "6/30/24");
    // One tick saves everything. Gone.SCD is dropped from Schedules Used and Reports Printed keeps
    // only the names this state lists. The interest date "6/30/24" is rewritten as "06/30/2024",
    // and today's Report Date goes only to the current audit.
    choices.SetFileChecked(0, true);

    EXPECT_EQ(Saved("Sales Tax", "Schedules Used"), "A purchases.scd;b sales.SCD");
    EXPECT_EQ(Saved("General Information", "Reports Printed"), "Master Billing;Tax Detail");
    EXPECT_EQ(Saved("Sales Tax", "Interest Date"), "06/30/2024");
    EXPECT_EQ(Saved("Sales Tax", "Report Date"), FormatDate(Today(), "mm/dd/yyyy"));
    EXPECT_EQ(Saved("Use Tax", "Report Date"), "");

    choices.ClearReports();
    EXPECT_EQ(Saved("General Information", "Reports Printed"), "");
    // The interest date box keeps Sales Tax's date when switching to Use Tax, so the next save
    // writes 06/30/2024 into Use Tax too.
    choices.SetAuditIndex(1);
    choices.SetAllFilesChecked(true);
    EXPECT_EQ(Saved("Use Tax", "Schedules Used"), "A purchases.scd;b sales.SCD;Zeta.LMF");
    EXPECT_EQ(Saved("Use Tax", "Interest Date"), "06/30/2024");
    choices.SetAllFilesChecked(false);
    EXPECT_EQ(Saved("Use Tax", "Schedules Used"), "");
    EXPECT_TRUE(m_messages.Empty());
}

TEST_F(ReportGenChoicesTest, AnUnreadableInterestDateStaysAsTypedAndIsNotSaved)
{
    TReportGenChoices choices;
    ASSERT_TRUE(choices.Load(Folder(), kOtherState));
    choices.SetInterestDate(QStringLiteral("9/15/25"));
    choices.NormalizeInterestDate();
    EXPECT_EQ(choices.InterestDate(), "09/15/2025");
    // "13/45/2025" cannot be read as a date, so normalizing leaves it as typed. Saving keeps the
    // last stored "6/30/24", while Request() passes the raw text on.
    choices.SetInterestDate(QStringLiteral("13/45/2025"));
    choices.NormalizeInterestDate();
    EXPECT_EQ(choices.InterestDate(), "13/45/2025");
    choices.SetFileChecked(0, true);
    EXPECT_EQ(Saved("Sales Tax", "Interest Date"), "6/30/24");
    EXPECT_EQ(choices.Request().InterestDate, "13/45/2025");
}

TEST_F(ReportGenChoicesTest, AnAuditWithoutInterestDateKeepsTheBoxAsItWas)
{
    TReportGenChoices choices;
    ASSERT_TRUE(choices.Load(Folder(), kOtherState));
    choices.SetAuditIndex(1);
    EXPECT_EQ(choices.InterestDate(), "6/30/24");
}

TEST_F(ReportGenChoicesTest, PreviewNeedsAFileAndAReport)
{
    TReportGenChoices choices;
    ASSERT_TRUE(choices.Load(Folder(), kOtherState));
    // Preview needs at least one ticked file and at least one ticked report; clearing either side
    // disables it.
    EXPECT_TRUE(choices.PreviewEnabled());
    choices.ClearReports();
    EXPECT_FALSE(choices.PreviewEnabled());
    choices.SetReportChecked(Position(choices, kBillingSummary), true);
    EXPECT_TRUE(choices.PreviewEnabled());
    choices.SetAllFilesChecked(false);
    EXPECT_FALSE(choices.PreviewEnabled());
}

TEST_F(ReportGenChoicesTest, PrintAllRefusesAnAuditWithoutSchedules)
{
    TReportGenChoices choices;
    ASSERT_TRUE(choices.Load(Folder(), kOtherState));
    // Without PrintAll, only the current audit matters, so Use Tax's lack of schedules passes
    // unnoticed and no message is shown.
    EXPECT_TRUE(choices.CheckAuditsHaveSchedules());
    EXPECT_TRUE(m_messages.Empty());

    choices.SetPrintAll(true);
    EXPECT_FALSE(choices.CheckAuditsHaveSchedules());
    EXPECT_EQ(m_messages.informations,
              QStringList({"No schedules have been assigned to Use Tax audit.\r\n\n"
                           "Please select that audit and assign it a schedule."}));

    choices.SetAuditIndex(1);
    // File row 2 is Zeta.LMF; once Use Tax has it, every audit has a schedule and the check
    // passes.
    choices.SetFileChecked(2, true);
    EXPECT_TRUE(choices.CheckAuditsHaveSchedules());
    EXPECT_TRUE(choices.Request().PrintAll);
}

TEST_F(ReportGenChoicesTest, RequestHoldsTheChoices)
{
    TReportGenChoices choices;
    ASSERT_TRUE(choices.Load(Folder(), kAlabama));
    choices.SetAuditIndex(1);
    choices.SetFileChecked(2, true);
    // Surrounding spaces are trimmed in the request, and a copy count of 0 comes out as 1.
    choices.SetInterestDate(QStringLiteral(" 12/31/2025 "));
    choices.SetWatermarkChecked(TWatermark::Copy, true);
    choices.SetPrintAnnotations(true);
    choices.SetPrintRedlines(false);
    choices.SetContinuousPageNumbers(false);
    choices.SetExportToExcel(true);
    choices.SetPrintToAscii(true);
    choices.SetCopies(0);
    choices.SetScope(TCodeScope::OnlyCodes);
    choices.SetOnlyCodes(QStringLiteral("ST;CO"));
    choices.SetContestedStatus(kUncontestedReport);
    choices.SetAdminFilter(TAdminFilter::ExceptAdministeredBy);
    choices.SetAdminText(QStringLiteral("DOR"));

    const TReportRequest request = choices.Request();
    EXPECT_EQ(request.AuditIndex, 1);
    EXPECT_FALSE(request.PrintAll);
    EXPECT_EQ(request.InterestDate, "12/31/2025");
    EXPECT_EQ(request.SchedulesUsed, QStringList({"Zeta.LMF"}));
    EXPECT_EQ(request.Reports, QStringList({"Local Recap", "Tax Detail"}));
    EXPECT_EQ(request.Watermark, TWatermark::Copy);
    EXPECT_TRUE(request.PrintAnnotations);
    EXPECT_FALSE(request.PrintRedlines);
    EXPECT_FALSE(request.ContinuousPageNumbers);
    EXPECT_TRUE(request.ExportToExcel);
    EXPECT_TRUE(request.PrintToAscii);
    EXPECT_EQ(request.Copies, 1);
    EXPECT_EQ(request.Scope, TCodeScope::OnlyCodes);
    EXPECT_EQ(request.OnlyCodes, "ST;CO");
    EXPECT_EQ(request.ContestedStatus, kUncontestedReport);
    EXPECT_EQ(request.AdminFilter, TAdminFilter::ExceptAdministeredBy);
    EXPECT_EQ(request.AdminText, "DOR");
}

TEST_F(ReportGenChoicesTest, TheOptionsAndTheAuditStayForTheNextUse)
{
    TReportGenChoices choices;
    ASSERT_TRUE(choices.Load(Folder(), kOtherState));
    choices.SetAuditIndex(1);
    choices.SetWatermarkChecked(TWatermark::Final, true);
    choices.SetCopies(3);
    // Reloading the same folder keeps the audit index and options; loading a different folder
    // resets the audit index to 0.
    ASSERT_TRUE(choices.Load(Folder(), kOtherState));
    EXPECT_EQ(choices.AuditIndex(), 1);
    EXPECT_EQ(choices.Watermark(), TWatermark::Final);
    EXPECT_EQ(choices.Copies(), 3);

    TAudit other(MakeFolder(QStringLiteral("Other"), kTwoAudits));
    ASSERT_TRUE(other.Load());
    ASSERT_TRUE(choices.Load(other, kOtherState));
    EXPECT_EQ(choices.AuditIndex(), 0);
    EXPECT_EQ(choices.Folder(), &other);
}

TEST_F(ReportGenChoicesTest, AFolderWithoutAuditsIsRefused)
{
    TAudit empty(MakeFolder(QStringLiteral("Empty"), MinimalIni(QStringLiteral("Empty"))));
    ASSERT_TRUE(empty.Load());
    TReportGenChoices choices;
    // A failed Load leaves no folder attached, so Folder() is null.
    EXPECT_FALSE(choices.Load(empty, kOtherState));
    EXPECT_EQ(choices.Folder(), nullptr);
}

TEST(ReportList, EntriesFollowTheState)
{
    // Each entry is rendered as "Index Name", so one comparison checks both that indexes are fixed
    // across states and the names each state shows.
    const auto names = [](int state) {
        QStringList list;
        for (const TReportEntry &entry : ReportList(state))
            list << QString::number(entry.Index) + u' ' + entry.Name;
        return list;
    };
    const QStringList common = {"2 Location Summary", "3 Billing Summary", "4 Billing Sheet", "5 Tax Detail",
                                "6 Interest Detail", "7 Penalty Detail", "8 Combined Summary",
                                "9 Formatted Schedule"};
    const QStringList tail = {"11 Distribution", "12 Filing Detail", "13 Schedule Summary", "14 Raw Schedule"};
    // Every state shares indexes 2–9 and 11–14 and ends with 16 Forms. Alabama renames index 0,
    // Nevada adds 1, and South Carolina adds 10 and 15.
    EXPECT_EQ(names(kOtherState), QStringList{"0 Master Billing"} + common + tail + QStringList{"16 Forms"});
    EXPECT_EQ(names(kAlabama), QStringList{"0 Local Recap"} + common + tail + QStringList{"16 Forms"});
    EXPECT_EQ(names(kNevada), QStringList({"0 Master Billing", "1 Debit/Credit Offset"}) + common + tail
                                  + QStringList{"16 Forms"});
    EXPECT_EQ(names(kSouthCarolina), QStringList{"0 Master Billing"} + common + QStringList{"10 Processing Document"}
                                         + tail + QStringList({"15 Guardian Ad Litem", "16 Forms"}));
}
