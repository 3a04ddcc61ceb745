/*
 * Tests exercise the taxpayer lists and the taxpayer form against a temporary program folder whose
 * state system folder holds copies of four shipped tables, with an audit folder beside it. Each
 * test writes a TAXPAYER.INI, and Open loads it into a TAudit and builds a TTaxpayerForm over that
 * audit and the shared lists. Tab 0 is General and each later tab shows one audit, or a single
 * waiting tab when the folder has none. The tests drive edits, leaving fields, new and erased
 * tabs, cancel, save and search values, then check the form, the TAudit and the files on disk.
 * Prompts are checked through m_messages: questions, warnings and errors are recorded there, and
 * queued answers supply the replies.
 */
#include "audit/AuditFolderList.h"
#include "audit/AuditTestSupport.h"
#include "audit/FolderClients.h"
#include "audit/TaxpayerForm.h"
#include "audit/TaxpayerLists.h"
#include "common/FileUtils.h"
#include "common/IniFile.h"
#include "schedule/SystemTables.h"
#include "shell/ProgramFolderFixture.h"
#include "support/QtPrinting.h"

#include <memory>

using namespace lm;
using namespace lm::test;

namespace {



// The exact text expected when an ending period precedes its beginning period. It is compared
// verbatim, so any change to the wording in the form must be made here too.
const char *const kPeriodWarning = "Please check the audit period. The ending date occurs before the beginning date.";

// Two audits, one named by its location; results on the first.
const QByteArray kTwoAudits = "[General Information]\r\n"
                              "Folder ID=Acme\r\n"
                              "Legal Name=Acme Supply Inc\r\n"
                              "DBA=Acme Supply\r\n"
                              "Record Location 1=12 Main St\r\n"
                              "Record Location 2=Springfield\r\n"
                              "Date Case Started=02/01/2024\r\n"
                              "Total Tax=150.00\r\n"
                              "Total Due=175.00\r\n"
                              "[Sales Tax/0001]\r\n"
                              "Tax Type=Sales Tax\r\n"
                              "Location ID=0001\r\n"
                              "License Number=L-77\r\n"
                              "Beginning Period=01/01/2021\r\n"
                              "Ending Period=12/31/2022\r\n"
                              "Reporting Interval=Monthly\r\n"
                              "Schedules Used=Sales.SCD\r\n"
                              "Audit Status=In Progress\r\n"
                              "Date Audit Completed=03/01/2024\r\n"
                              "Interest Date=03/31/2024\r\n"
                              "Report Date=03/01/2024\r\n"
                              "Tax=150.00\r\n"
                              "Penalty=5.00\r\n"
                              "Interest=20.00\r\n"
                              "Total=175.00\r\n"
                              "[Rental Tax]\r\n"
                              "Tax Type=Rental Tax\r\n"
                              "City Code=SPR\r\n";

// A folder with only the taxpayer section and no Legal Name. Its DBA, record locations and case
// start date are the values that the new-audit defaults are expected to copy.
const QByteArray kNoAudits = "[General Information]\r\n"
                             "Folder ID=Acme\r\n"
                             "DBA=Acme Supply\r\n"
                             "Record Location 1=12 Main St\r\n"
                             "Record Location 2=Springfield\r\n"
                             "Date Case Started=02/01/2024\r\n";

// A program folder whose state system folder holds the shipped default
// tables, and an audit folder "Acme.AUD" beside it.
class TaxpayerFormTest : public ProgramFolderTest
{
protected:
    // Builds the state folder from the shipped defaults, points the system tables at it, and loads
    // the lists before any test opens a form.
    void SetUp() override
    {
        // Runs before anything here uses HomePath or m_root.
        ProgramFolderTest::SetUp();
        // The tables of the lists are copied; the others come from the
        // default tables as they are asked for.
        const QDir defaults(QStringLiteral(LM_DEFAULT_FOLDER));
        // The state system folder is "ST" under the home path. It must exist before the tables are
        // copied, so a failure stops SetUp.
        const QDir state(HomePath(QStringLiteral("ST")));
        ASSERT_TRUE(QDir().mkpath(state.path()));
        // Only these four tables are copied. A missing shipped table fails SetUp, and the streamed
        // name shows which one.
        for (const char *table : {"Audit Types.tab", "Business Types.tab", "Audit Status.tab", "Ownership Types.tab"})
            ASSERT_TRUE(QFile::copy(defaults.filePath(table), state.filePath(table))) << table;
        // The order matters. The folders are set first, then the system tables are loaded from
        // them, and only then are the lists built from what was loaded.
        SetStateSystemFolder(state.path());
        SetDefaultTablesFolder(defaults.path());
        SystemTables().LoadSystemTables();
        m_lists.Load();
        // Backups are switched off for every test in this fixture.
        Configuration().SetChecked(QStringLiteral("UseBackups"), false);
        // Every test uses this one audit folder. Open rewrites its TAXPAYER.INI each time it is
        // called.
        m_folderPath = m_root.filePath(QStringLiteral("Acme.AUD"));
        QDir().mkpath(m_folderPath);
    }

    // The form was built over *m_audit, so it is destroyed before that audit.
    void TearDown() override
    {
        m_form.reset();
        m_audit.reset();
        ProgramFolderTest::TearDown();
        // The system tables are reloaded after the base fixture has torn down, so the next test
        // does not start with the tables loaded here.
        SystemTables().LoadSystemTables();
    }

    // The folder with TAXPAYER.INI `ini`, loaded, in a form.
    TTaxpayerForm &Open(const QByteArray &ini)
    {
        // The file is written before the TAudit is built, so Load reads this test's contents.
        WriteFile(QDir(m_folderPath).filePath(QStringLiteral("TAXPAYER.INI")), ini);
        // The old form was built over the old audit, so it goes before m_audit is replaced. A
        // reference returned by an earlier Open must not be used after the next call.
        m_form.reset();
        m_audit = std::make_unique<TAudit>(m_folderPath);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a void return and this
        // method returns a reference.
        EXPECT_TRUE(m_audit->Load());
        m_form = std::make_unique<TTaxpayerForm>(*m_audit, m_lists);
        return *m_form;
    }

    // Lists the captions in tab order, starting with General. It includes a waiting tab, which has
    // no audit behind it.
    static QStringList Captions(const TTaxpayerForm &form)
    {
        QStringList captions;
        for (int tab = 0; tab < form.TabCount(); ++tab)
            captions << form.TabCaption(tab);
        return captions;
    }

    // Lists the names by audit index. It differs from Captions because it leaves out General and
    // any waiting tab.
    static QStringList AuditNames(const TAudit &audit)
    {
        QStringList names;
        for (int index = 0; index < audit.AuditCount(); ++index)
            names << audit.AuditName(index);
        return names;
    }

    // These lists are loaded in SetUp and shared by each form that Open builds.
    TTaxpayerLists m_lists;
    QString m_folderPath;
    std::unique_ptr<TAudit> m_audit;
    std::unique_ptr<TTaxpayerForm> m_form;
};

} // namespace

// The expected lists follow the shipped tables. Tax types and categories appear in name order,
// while statuses keep their workflow order.
TEST_F(TaxpayerFormTest, ListsComeFromTheStateTables)
{
    EXPECT_EQ(m_lists.TaxTypes(), QStringList({"Consumers Use Tax", "Lodgings Tax", "Rental Tax", "Sales Tax",
                                               "Sellers Use Tax"}));
    EXPECT_EQ(m_lists.BusinessCategories(), QStringList({"Construction", "Manufacturing", "Retail Trade", "Services",
                                                         "Transportation and Utilities", "Wholesale Trade"}));
    EXPECT_EQ(m_lists.AuditStatuses(), QStringList({"Assigned", "In Progress", "On Hold", "Under Supervisory Review",
                                                    "Findings Issued", "Closed"}));
    EXPECT_EQ(m_lists.OwnershipTypes().first(), "Sole Proprietor");
    EXPECT_TRUE(m_lists.OwnershipTypes().contains("Government Agency"));

    // Each Construction type is shown as name=code, in name order, to check that names and SIC
    // codes stay paired.
    QStringList construction;
    for (const TBusinessType &type : m_lists.BusinessTypesOf("Construction"))
        construction << type.Name + '=' + type.SicCode;
    EXPECT_EQ(construction, QStringList({"Electrical Work=1731", "General Contractors - Nonresidential=1542",
                                         "General Contractors - Residential=1521",
                                         "Plumbing, Heating and Air Conditioning=1711"}));
    // The surrounding spaces do not stop the lookup. The match gives both the type and its
    // category.
    const auto found = m_lists.FindSicCode(" 7011 ");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->BusinessType, "Hotels and Motels");
    EXPECT_EQ(found->Category, "Services");
    // An unknown code and an empty code both give no result.
    EXPECT_FALSE(m_lists.FindSicCode("0000"));
    EXPECT_FALSE(m_lists.FindSicCode(""));
}

// Saves two extra rows into the state table and reloads only the lists.
TEST_F(TaxpayerFormTest, CategoriesAreTakenAsTheyChangeFromRowToRow)
{
    TSchedule table;
    ASSERT_TRUE(table.LoadFromFile(HomePath("ST/Business Types.tab")));
    int row = 0;
    // AppendRow returns the new row's index through row. Columns 1, 2 and 3 are the name, SIC code
    // and category.
    ASSERT_TRUE(table.AppendRow(row));
    table.SetCellText(1, row, "Yacht Brokers");
    table.SetCellText(2, row, "5551");
    table.SetCellText(3, row, "Retail Trade"); // out of order until the load sorts it in
    ASSERT_TRUE(table.AppendRow(row));
    // This row has a name but no category.
    table.SetCellText(1, row, "Uncategorised");
    ASSERT_TRUE(table.SaveToFile(HomePath("ST/Business Types.tab")));
    // No LoadSystemTables call comes first. The expectations show the saved rows are seen anyway.
    m_lists.Load();
    // Neither extra row adds a category, and the out-of-order Retail Trade row joins the existing
    // category. Example: Yacht Brokers becomes the last Retail Trade type.
    EXPECT_EQ(m_lists.BusinessCategories(), QStringList({"Construction", "Manufacturing", "Retail Trade", "Services",
                                                         "Transportation and Utilities", "Wholesale Trade"}));
    EXPECT_EQ(m_lists.BusinessTypesOf("Retail Trade").back().Name, "Yacht Brokers");
}

TEST_F(TaxpayerFormTest, WithoutAnOwnershipTableTheBuiltInListStands)
{
    // With the ownership table gone, the built-in list is used and no error is reported.
    ASSERT_TRUE(QFile::remove(HomePath("ST/Ownership Types.tab")));
    m_lists.Load();
    EXPECT_EQ(m_lists.OwnershipTypes(), BuiltInOwnershipTypes());
    EXPECT_EQ(BuiltInOwnershipTypes(), QStringList({"Sole Proprietor", "Partnership", "LLC/LLP",
                                                    "Unincorporated Association", "SC Corporation",
                                                    "Foreign Corporation", "Other"}));
    EXPECT_TRUE(m_messages.errors.isEmpty()) << m_messages.errors.join('\n').toStdString();

    // No state chosen: no tables, and still the built-in ownership list.
    SetStateSystemFolder(QString());
    // The same order as in SetUp: the system tables are loaded first, then the lists.
    SystemTables().LoadSystemTables();
    m_lists.Load();
    // Without a state folder, each table-backed list is empty. Only ownership falls back to its
    // built-in list.
    EXPECT_TRUE(m_lists.TaxTypes().isEmpty());
    EXPECT_TRUE(m_lists.BusinessCategories().isEmpty());
    EXPECT_TRUE(m_lists.AuditStatuses().isEmpty());
    EXPECT_EQ(m_lists.OwnershipTypes(), BuiltInOwnershipTypes());
}

TEST_F(TaxpayerFormTest, TabsAreGeneralThenOnePerAudit)
{
    TTaxpayerForm &form = Open(kTwoAudits);
    EXPECT_EQ(Captions(form), QStringList({"General", "Sales Tax/0001", "Rental Tax"}));
    // A freshly opened form shows General, and General has no audit index.
    EXPECT_EQ(form.CurrentTab(), TTaxpayerForm::kGeneralTab);
    EXPECT_EQ(form.CurrentAuditIndex(), -1);
    EXPECT_FALSE(form.CanEraseTab());
    EXPECT_FALSE(form.CanUseFilingDetail());
    form.SelectTab(2);
    // Tab 2 shows audit 1 here. Audit tabs come after General in audit order.
    EXPECT_EQ(form.CurrentAuditIndex(), 1);
    EXPECT_EQ(form.AuditValue(afCityCode), "SPR");
    EXPECT_TRUE(form.CanEraseTab() && form.CanUseFilingDetail() && form.CanAddAudits() && form.CanEditFolderId());
    // Selecting a tab is not an edit, so there is nothing to save yet.
    EXPECT_FALSE(form.CanSave());
    EXPECT_TRUE(form.EntityIdLabel().isEmpty());

    // An index before the first tab or past the last one gives an empty caption.
    for (const int outside : {-1, 3})
        EXPECT_EQ(form.TabCaption(outside), "") << outside;

    // A folder without audits shows one tab waiting for its audit; it has no
    // audit to erase.
    TTaxpayerForm &empty = Open(kNoAudits);
    // The waiting tab is captioned NewAudit. Until an audit exists, its audit index stays -1.
    EXPECT_EQ(Captions(empty), QStringList({"General", "NewAudit"}));
    EXPECT_EQ(empty.TabCaption(-1), "");
    empty.SelectTab(1);
    EXPECT_EQ(empty.CurrentAuditIndex(), -1);
    EXPECT_FALSE(empty.CanUseFilingDetail());
    EXPECT_FALSE(empty.CanEraseTab());
    // There is no audit to erase, so no question is asked and the folder keeps zero audits.
    EXPECT_FALSE(empty.EraseTab());
    EXPECT_TRUE(m_messages.questions.isEmpty());
    EXPECT_EQ(m_audit->AuditCount(), 0);
}

// Each case opens a fresh folder, sets a location and then a tax type on the waiting tab, and
// checks the resulting name.
TEST_F(TaxpayerFormTest, TaxTypeAndLocationNameTheAudit)
{
    struct TCase
    {
        const char *location;
        const char *caption;
    };
    // The location is appended after a slash, trimmed, unless it is empty, "N", "n" or "000".
    // Example: " 7 " gives "TPT/7", while "000" gives plain "TPT".
    const TCase cases[] = {
        {"0012", "TPT/0012"}, {"", "TPT"}, {"N", "TPT"}, {"n", "TPT"}, {"000", "TPT"}, {" 7 ", "TPT/7"},
    };
    for (const TCase &c : cases) {
        TTaxpayerForm &form = Open(kNoAudits);
        form.SelectTab(1);
        // The first audit edit makes the audit, even though its caption does not change yet.
        ASSERT_TRUE(form.SetAuditValue(afLocationID, c.location));
        EXPECT_EQ(form.TabCaption(1), "NewAudit") << c.location; // no tax type yet: the caption stays
        ASSERT_TRUE(form.SetAuditValue(afTaxType, "TPT"));
        EXPECT_EQ(form.TabCaption(1), c.caption) << c.location;
        EXPECT_EQ(AuditNames(*m_audit), QStringList(c.caption));
        // The location is stored as typed, spaces included. Only the name uses the trimmed form.
        EXPECT_EQ(m_audit->Audit(0).Value(afLocationID), c.location);
        EXPECT_TRUE(m_audit->Modified());
    }

    // Emptying the tax type keeps the name.
    TTaxpayerForm &form = Open(kTwoAudits);
    // With the tax type empty, neither field renames the audit. Setting the tax type again renames
    // it using the location current at that moment.
    form.SelectTab(1);
    ASSERT_TRUE(form.SetAuditValue(afTaxType, ""));
    EXPECT_EQ(form.TabCaption(1), "Sales Tax/0001");
    ASSERT_TRUE(form.SetAuditValue(afLocationID, "0002"));
    EXPECT_EQ(form.TabCaption(1), "Sales Tax/0001");
    ASSERT_TRUE(form.SetAuditValue(afTaxType, "Sales Tax"));
    EXPECT_EQ(AuditNames(*m_audit), QStringList({"Sales Tax/0002", "Rental Tax"}));
}

TEST_F(TaxpayerFormTest, ANameTakenOrUnfitForTaxpayerIniIsRefused)
{
    struct TCase
    {
        const char *taxType;
        const char *location;
        const char *error;
    };
    // The cases refuse a name that another audit already has, ignoring case, or one whose file
    // base (the name without its slash) clashes. They also refuse names with "]", "/" or "\", the
    // taxpayer section's name, and text the file cannot hold as typed.
    const TCase cases[] = {
        {"Sales Tax", "0001", "The folder already has an audit named \"Sales Tax/0001\"."},
        {"SALES TAX", "0001", "The folder already has an audit named \"Sales Tax/0001\"."},
        // Another name, but the same file base: they would share a filing detail.
        {"Sales Tax0001", "", "The folder already has an audit named \"Sales Tax/0001\"."},
        {"sales tax0001", "N", "The folder already has an audit named \"Sales Tax/0001\"."},
        {"Bad]Name", "", "\"Bad]Name\" cannot be the name of an audit."},
        {"/", "", "\"/\" cannot be the name of an audit."},
        {"\\", "N", "\"\\\" cannot be the name of an audit."},
        // It would be written into the taxpayer section.
        {"general INFORMATION", "", "\"general INFORMATION\" cannot be the name of an audit."},
        // TAXPAYER.INI would hold "Tax ?", which another audit may be named too.
        {"Tax Ł", "", "\"Tax Ł\" cannot be the name of an audit."},
    };
    for (const TCase &c : cases) {
        TTaxpayerForm &form = Open(kTwoAudits);
        form.SelectTab(2);
        // Each case starts with audit 1 unnamed and carrying the case's location.
        ASSERT_TRUE(form.SetAuditValue(afTaxType, ""));
        ASSERT_TRUE(form.SetAuditValue(afLocationID, c.location));
        // Saving clears Modified, so the checks below prove that a refused edit changes nothing.
        m_audit->Save();
        m_messages.errors.clear();
        EXPECT_FALSE(form.SetAuditValue(afTaxType, c.taxType)) << c.taxType;
        EXPECT_EQ(m_messages.errors, QStringList(c.error)) << c.taxType;
        EXPECT_EQ(AuditNames(*m_audit), QStringList({"Sales Tax/0001", "Rental Tax"}));
        // After a refusal, both the form and the audit keep the previous, empty tax type.
        EXPECT_EQ(form.AuditValue(afTaxType), "") << c.taxType;
        EXPECT_EQ(m_audit->Audit(1).Value(afTaxType), "");
        EXPECT_FALSE(m_audit->Modified());
    }

    // An audit may keep its own name in another case.
    TTaxpayerForm &form = Open(kTwoAudits);
    form.SelectTab(2);
    // A name that matches only this audit's own name is accepted, and the new case is kept as
    // typed.
    EXPECT_TRUE(form.SetAuditValue(afTaxType, "RENTAL TAX"));
    EXPECT_EQ(AuditNames(*m_audit), QStringList({"Sales Tax/0001", "RENTAL TAX"}));
}

TEST_F(TaxpayerFormTest, NewTabsTakeTheNextFreeNumber)
{
    // Two extra sections use the NewAudit form in different cases.
    TTaxpayerForm &form = Open(kTwoAudits + "[newaudit6]\r\nTax Type=\r\n[NewAudit7]\r\nTax Type=\r\n");
    form.SelectTab(1);
    // The captions fit a numbering that starts at the tab count after adding and skips any name
    // already taken, ignoring case. Here that gives six tabs, with 6 and 7 taken, so the result is
    // 8.
    form.NewTab();
    // Six tabs with the new one; 6 and 7 are taken (in any case).
    EXPECT_EQ(form.TabCaption(form.CurrentTab()), "NewAudit8");
    EXPECT_EQ(form.CurrentTab(), 5);
}

TEST_F(TaxpayerFormTest, ANewTabCarriesOnTheAuditShown)
{
    TTaxpayerForm &form = Open(kTwoAudits);
    // NewTab copies from the audit shown on this tab.
    form.SelectTab(1);
    form.NewTab();
    EXPECT_EQ(Captions(form), QStringList({"General", "Sales Tax/0001", "Rental Tax", "NewAudit4"}));
    // The new tab becomes current. Its audit is appended last, so its index is one less than its
    // tab.
    EXPECT_EQ(form.CurrentTab(), 3);
    EXPECT_EQ(form.CurrentAuditIndex(), 2);
    EXPECT_TRUE(m_audit->Modified());
    const TAuditFields &added = m_audit->Audit(2);
    // The identity, status and result fields start empty in the copy.
    for (const int field : {afTaxType, afLocationID, afLicenseNumber, afAuditStatus, afDateAuditCompleted,
                            afInterestDate, afReportDate, afTax, afPenalty, afInterest, afTotal})
        EXPECT_EQ(added.Value(field), "") << field;
    // The period, reporting interval and schedules carry over from the audit shown.
    EXPECT_EQ(added.Value(afBeginningPeriod), "01/01/2021");
    EXPECT_EQ(added.Value(afReportingInterval), "Monthly");
    EXPECT_EQ(added.Value(afSchedulesUsed), "Sales.SCD");
    EXPECT_EQ(form.AuditValue(afBeginningPeriod), "01/01/2021");
    EXPECT_EQ(m_audit->Audit(0).Value(afTax), "150.00"); // the audit it came from is untouched

    // Then it is named like any other.
    ASSERT_TRUE(form.SetAuditValue(afTaxType, "Sales Tax"));
    ASSERT_TRUE(form.SetAuditValue(afLocationID, "0002"));
    EXPECT_EQ(form.TabCaption(3), "Sales Tax/0002");
}

TEST_F(TaxpayerFormTest, ANewTabOverAWaitingTabMakesOneAudit)
{
    // From the waiting tab or from General: either way the new-audit defaults.
    for (const int shown : {1, int(TTaxpayerForm::kGeneralTab)}) {
        TTaxpayerForm &form = Open(kNoAudits);
        form.SelectTab(shown);
        form.NewTab();
        EXPECT_EQ(Captions(form), QStringList({"General", "NewAudit2"})) << shown;
        // One audit is made, not two: the waiting tab's audit, filled with the new-audit defaults.
        ASSERT_EQ(m_audit->AuditCount(), 1) << shown;
        EXPECT_EQ(form.AuditValue(afBusinessName), "Acme Supply") << shown;
        EXPECT_EQ(m_audit->Audit(0).Value(afDateAuditStarted), "02/01/2024") << shown;
        EXPECT_EQ(m_audit->Audit(0).Value(afTypeofOwnership), "Sole Proprietor") << shown;
    }
}

TEST_F(TaxpayerFormTest, EraseAsksThenDropsTheAuditAndShowsThePreviousTab)
{
    TTaxpayerForm &form = Open(kTwoAudits);
    form.SelectTab(2);
    // The queued answer declines the question, so the audit stays and nothing is modified.
    m_messages.answers = {false};
    EXPECT_FALSE(form.EraseTab());
    EXPECT_EQ(m_messages.questions, QStringList("Delete the \"Rental Tax\" audit?"));
    EXPECT_EQ(m_audit->AuditCount(), 2);
    EXPECT_FALSE(m_audit->Modified());

    m_messages.answers = {true};
    EXPECT_TRUE(form.EraseTab());
    EXPECT_EQ(Captions(form), QStringList({"General", "Sales Tax/0001"}));
    // After erasing tab 2, tab 1 is shown and its audit's values are displayed.
    EXPECT_EQ(form.CurrentTab(), 1);
    EXPECT_EQ(form.AuditValue(afLicenseNumber), "L-77");
    EXPECT_TRUE(m_audit->Modified());
    // The case totals are those of the audits left.
    EXPECT_EQ(m_audit->GetTaxpayerField("Total Interest"), "20.00"); // empty in the file

    // The last audit gone, a tab waits for a new one.
    m_messages.answers = {true};
    EXPECT_TRUE(form.EraseTab());
    EXPECT_EQ(Captions(form), QStringList({"General", "NewAudit"}));
    // Once the last audit is gone, General is shown and the waiting tab returns.
    EXPECT_EQ(form.CurrentTab(), TTaxpayerForm::kGeneralTab);
    // With no audits left, every amount in the totals shows 0.00.
    const TAuditGridRow totals = form.CaseTotals();
    EXPECT_EQ(QStringList({totals.Tax, totals.Interest, totals.Penalty, totals.Total}),
              QStringList({"0.00", "0.00", "0.00", "0.00"}));
    EXPECT_FALSE(form.EraseTab()); // nothing to erase on General
}

TEST_F(TaxpayerFormTest, ClearResultsEmptiesTheResultsOnly)
{
    TTaxpayerForm &form = Open(kTwoAudits);
    form.SelectTab(1);
    // ClearResults empties the schedules used, the interest and report dates, and the four
    // amounts. It keeps the completion date and the descriptive fields.
    form.ClearResults();
    const TAuditFields &audit = m_audit->Audit(0);
    for (const int field : {afSchedulesUsed, afInterestDate, afReportDate, afTax, afPenalty, afInterest, afTotal}) {
        EXPECT_EQ(audit.Value(field), "") << field;
        EXPECT_EQ(form.AuditValue(field), "") << field;
    }
    EXPECT_EQ(audit.Value(afDateAuditCompleted), "03/01/2024");
    EXPECT_EQ(audit.Value(afLicenseNumber), "L-77");
    EXPECT_TRUE(m_audit->Modified());
    // The case totals follow (they are saved with the folder).
    EXPECT_EQ(m_audit->GetTaxpayerField("Total Tax"), "0.00");
    EXPECT_EQ(m_audit->GetTaxpayerField("Total Due"), "0.00");

    // A tab still waiting for its audit has no results: no audit is made for them.
    TTaxpayerForm &empty = Open(kNoAudits);
    empty.SelectTab(1);
    // A waiting tab cannot clear results, and calling ClearResults anyway makes no audit.
    EXPECT_FALSE(empty.CanClearResults());
    empty.ClearResults();
    EXPECT_EQ(m_audit->AuditCount(), 0);
}

TEST_F(TaxpayerFormTest, TheFirstAuditStartsFromTheNewAuditDefaults)
{
    // The auditor defaults are read from the configuration when the form shows the new-audit
    // values.
    Configuration().SetValue(QStringLiteral("AuditorID"), QStringLiteral("A-17"));
    Configuration().SetValue(QStringLiteral("AuditorName"), QStringLiteral("Pat Doe"));
    TTaxpayerForm &form = Open(kNoAudits);
    form.SelectTab(1);
    // The expected defaults come from the configuration and the taxpayer section. Ownership takes
    // the first listed type, and the tax type starts empty.
    const std::pair<int, const char *> defaults[] = {
        {afAuditorID1, "A-17"},           {afAuditorName1, "Pat Doe"},
        {afBusinessName, "Acme Supply"},  {afLocationAddress1, "12 Main St"},
        {afLocationAddress2, "Springfield"}, {afDateAuditStarted, "02/01/2024"},
        {afTypeofOwnership, "Sole Proprietor"}, {afTaxType, ""},
    };
    for (const auto &[field, value] : defaults)
        EXPECT_EQ(form.AuditValue(field), value) << field;
    // The defaults are only shown. No audit exists yet and the folder is unmodified.
    EXPECT_EQ(m_audit->AuditCount(), 0);
    EXPECT_FALSE(m_audit->Modified());

    // The first edit makes the audit, holding every value shown.
    ASSERT_TRUE(form.SetAuditValue(afCityCode, "SPR"));
    ASSERT_EQ(AuditNames(*m_audit), QStringList("NewAudit"));
    for (const auto &[field, value] : defaults)
        EXPECT_EQ(m_audit->Audit(0).Value(field), value) << field;
    EXPECT_EQ(m_audit->Audit(0).Value(afCityCode), "SPR");
    EXPECT_TRUE(m_audit->Modified());
    EXPECT_EQ(form.CurrentAuditIndex(), 0);
}

TEST_F(TaxpayerFormTest, DatesAreNormalisedOnLeaving)
{
    // Several typed forms normalise to the same stored date. Text that does not parse becomes
    // empty.
    const std::pair<const char *, const char *> cases[] = {
        {"3-1-21", "03/01/2021"}, {"03/01/2021", "03/01/2021"}, {"20210301", "03/01/2021"},
        {"not a date", ""},       {"", ""},
    };
    TTaxpayerForm &form = Open(kTwoAudits);
    form.SelectTab(2);
    for (const int field : {afBeginningPeriod, afEndingPeriod, afDateAuditStarted, afDateAuditCompleted}) {
        for (const auto &[typed, stored] : cases) {
            ASSERT_TRUE(form.SetAuditValue(field, typed));
            // Normalising happens when the field is left, not when it is set, and the same result
            // reaches both the form and the audit.
            form.LeaveAuditField(field);
            EXPECT_EQ(form.AuditValue(field), stored) << field << typed;
            EXPECT_EQ(m_audit->Audit(1).Value(field), stored) << field << typed;
        }
    }
    // Other fields are kept as typed.
    ASSERT_TRUE(form.SetAuditValue(afCityCode, "3-1-21"));
    form.LeaveAuditField(afCityCode);
    EXPECT_EQ(form.AuditValue(afCityCode), "3-1-21");
    // Both period fields receive the same values here, so the period warning never fires in this
    // test.
    EXPECT_TRUE(m_messages.warnings.isEmpty());
}

TEST_F(TaxpayerFormTest, APeriodEndingBeforeItBeginsIsWarnedOfAndKept)
{
    TTaxpayerForm &form = Open(kTwoAudits);
    form.SelectTab(2);
    // The audit on tab 2 has no ending period, so leaving the beginning period cannot warn.
    ASSERT_TRUE(form.SetAuditValue(afBeginningPeriod, "07/01/2021"));
    form.LeaveAuditField(afBeginningPeriod);
    EXPECT_TRUE(m_messages.warnings.isEmpty()); // no end yet
    ASSERT_TRUE(form.SetAuditValue(afEndingPeriod, "6/30/21"));
    form.LeaveAuditField(afEndingPeriod);
    // Leaving the ending period compares it with the beginning period and warns once. Both values
    // are kept, and the ending period is still normalised.
    EXPECT_EQ(m_messages.warnings, QStringList(kPeriodWarning));
    EXPECT_EQ(form.AuditValue(afBeginningPeriod), "07/01/2021");
    EXPECT_EQ(form.AuditValue(afEndingPeriod), "06/30/2021");

    // Leaving another date field does not warn again; a sound period does not warn.
    form.LeaveAuditField(afDateAuditStarted);
    ASSERT_TRUE(form.SetAuditValue(afEndingPeriod, "07/01/2021"));
    form.LeaveAuditField(afEndingPeriod);
    // Leaving an unrelated date field, and leaving a period that is in order, both add no warning,
    // so the count stays at one.
    EXPECT_EQ(m_messages.warnings.size(), 1);
}

TEST_F(TaxpayerFormTest, CheckBoxTexts)
{
    // The cases fit a check of the first character against Y, X, T or 1 in either case, with no
    // trimming. That is why " Y" and "-1" are unchecked.
    for (const char *text : {"Y", "y", "X", "x", "T", "t", "1", "Yes", "true"})
        EXPECT_TRUE(IsCheckedText(text)) << text;
    for (const char *text : {"", "N", "n", "0", "F", " Y", "-1", "Z"})
        EXPECT_FALSE(IsCheckedText(text)) << text;
    EXPECT_EQ(CheckedText(true), "Y");
    EXPECT_EQ(CheckedText(false), "N");
}

TEST_F(TaxpayerFormTest, ASicCodeChoosesItsCategoryAndType)
{
    TTaxpayerForm &form = Open(kTwoAudits);
    form.SelectTab(2);
    // Leaving a known code fills in its category and type, narrows the type choices to that
    // category (Construction has four), and writes the type to the audit.
    ASSERT_TRUE(form.SetAuditValue(afSICCode, "1711"));
    form.LeaveAuditField(afSICCode);
    EXPECT_EQ(form.AuditValue(afBusinessCategory), "Construction");
    EXPECT_EQ(form.AuditValue(afTypeofBusiness), "Plumbing, Heating and Air Conditioning");
    EXPECT_EQ(form.BusinessTypeChoices().size(), 4);
    EXPECT_EQ(m_audit->Audit(1).Value(afTypeofBusiness), "Plumbing, Heating and Air Conditioning");

    // An unknown code changes nothing else.
    ASSERT_TRUE(form.SetAuditValue(afSICCode, "9999"));
    form.LeaveAuditField(afSICCode);
    EXPECT_EQ(form.AuditValue(afBusinessCategory), "Construction");
    EXPECT_EQ(form.AuditValue(afSICCode), "9999");

    // Choosing by hand: the category offers its types, a type brings its code.
    form.ChooseBusinessCategory("Services");
    EXPECT_EQ(form.BusinessTypeChoices().first(), "Equipment Rental and Leasing");
    // A type found in the list brings its SIC code, which is written to the audit.
    form.ChooseBusinessType("Hotels and Motels");
    EXPECT_EQ(form.AuditValue(afSICCode), "7011");
    EXPECT_EQ(m_audit->Audit(1).Value(afSICCode), "7011");
    // A type typed in that the list does not know keeps the code.
    form.ChooseBusinessType("Boat Yards");
    EXPECT_EQ(form.AuditValue(afTypeofBusiness), "Boat Yards");
    EXPECT_EQ(form.AuditValue(afSICCode), "7011");

    // The choices follow the audit shown.
    form.SelectTab(1);
    // Audit 0 has no business category, so it has no choices. Back on tab 2 the list is the
    // Services types again, seven of them.
    EXPECT_TRUE(form.BusinessTypeChoices().isEmpty());
    form.SelectTab(2);
    EXPECT_EQ(form.BusinessTypeChoices().size(), 7);
}

TEST_F(TaxpayerFormTest, TheStatusLabelIsThePositionInTheList)
{
    // The label is a letter followed by the status's 1-based position in the status list. Example:
    // Closed is sixth, so "F 6". An empty or unlisted status gives no label.
    const std::pair<const char *, const char *> cases[] = {
        {"Assigned", "A 1"}, {"In Progress", "B 2"}, {"Closed", "F 6"}, {"", ""}, {"Abandoned", ""},
    };
    TTaxpayerForm &form = Open(kTwoAudits);
    form.SelectTab(2);
    for (const auto &[status, label] : cases) {
        ASSERT_TRUE(form.SetAuditValue(afAuditStatus, status));
        EXPECT_EQ(form.StatusLabel(), label) << status;
    }
}

TEST_F(TaxpayerFormTest, LeavingNamesAndMailingLinesFillsTheEmptyOnes)
{
    TTaxpayerForm &form = Open(kNoAudits);
    form.SetTaxpayerValue(tfLegalName, "Acme Supply Inc");
    // DBA already holds a value, so leaving Legal Name keeps it.
    form.LeaveTaxpayerField(tfLegalName);
    EXPECT_EQ(form.TaxpayerValue(tfDBA), "Acme Supply"); // DBA was filled

    form.SetTaxpayerValue(tfDBA, "");
    // With DBA empty, leaving Legal Name copies the legal name into it.
    form.LeaveTaxpayerField(tfLegalName);
    EXPECT_EQ(form.TaxpayerValue(tfDBA), "Acme Supply Inc");

    form.SetTaxpayerValue(tfRecordLocation2, "");
    form.SetTaxpayerValue(tfMailingAddress1, "PO Box 9");
    form.SetTaxpayerValue(tfMailingAddress2, "Shelbyville");
    form.LeaveTaxpayerField(tfMailingAddress1);
    form.LeaveTaxpayerField(tfMailingAddress2);
    EXPECT_EQ(form.TaxpayerValue(tfRecordLocation1), "12 Main St");
    EXPECT_EQ(form.TaxpayerValue(tfRecordLocation2), "Shelbyville");
    EXPECT_EQ(m_audit->GetTaxpayerField("Record Location 2"), "Shelbyville");
    EXPECT_TRUE(form.CanSave());
}

TEST_F(TaxpayerFormTest, CancelRestoresTheFilesIncludingTheAudits)
{
    // This file is what Cancel is expected to read back.
    WriteFile(QDir(m_folderPath).filePath("Notes.TXT"), "first visit\r\n");
    TTaxpayerForm &form = Open(kTwoAudits);
    form.SetTaxpayerValue(tfLegalName, "Changed");
    form.SetNotes("rewritten");
    form.SelectTab(1);
    ASSERT_TRUE(form.SetAuditValue(afLocationID, "0099")); // renamed
    ASSERT_TRUE(form.SetAuditValue(afLicenseNumber, "X"));
    // Captions show a rename, an added tab and an erase before the cancel.
    form.NewTab(); // added
    form.SelectTab(2);
    m_messages.answers = {true};
    ASSERT_TRUE(form.EraseTab()); // erased
    ASSERT_EQ(AuditNames(*m_audit), QStringList({"Sales Tax/0099", "NewAudit4"}));
    ASSERT_TRUE(form.CanSave());

    // Cancel rereads the taxpayer data, the notes and every audit from disk, which undoes the
    // rename, the addition and the erase.
    EXPECT_TRUE(form.Cancel());
    EXPECT_FALSE(form.CanSave());
    EXPECT_EQ(Captions(form), QStringList({"General", "Sales Tax/0001", "Rental Tax"}));
    EXPECT_EQ(form.TaxpayerValue(tfLegalName), "Acme Supply Inc");
    EXPECT_EQ(form.Notes(), "first visit\r\n");
    EXPECT_EQ(m_audit->Audit(0).Value(afLicenseNumber), "L-77");
    EXPECT_EQ(m_audit->Audit(1).Value(afCityCode), "SPR");
    // Tab 1 exists after rereading, so it stays the current tab.
    EXPECT_EQ(form.CurrentTab(), 1); // the tab shown still exists
    EXPECT_EQ(form.AuditValue(afLicenseNumber), "L-77");
}

TEST_F(TaxpayerFormTest, CancelOverAFileThatCannotBeReadSavesNothing)
{
    TTaxpayerForm &form = Open(kTwoAudits);
    form.SetTaxpayerValue(tfLegalName, "Changed");
    const QString notes = QDir(m_folderPath).filePath("Notes.TXT");
    // A directory where the notes file belongs makes the read fail.
    ASSERT_TRUE(QDir().mkdir(notes)); // a read error
    EXPECT_FALSE(form.Cancel());
    EXPECT_EQ(m_messages.errors, QStringList("The file " + notes + " cannot be read."));
    // After the failed cancel, the form shows an empty legal name instead of either value.
    EXPECT_EQ(form.TaxpayerValue(tfLegalName), "");
    // Save refuses after the failed cancel, and TAXPAYER.INI keeps its exact original bytes.
    EXPECT_FALSE(form.Save());
    EXPECT_EQ(ReadBytes(QDir(m_folderPath).filePath("TAXPAYER.INI")), kTwoAudits);
}

TEST_F(TaxpayerFormTest, SaveWritesTheFolderAndReportsTaxpayerIni)
{
    QStringList changed;
    // The listener holds changed by reference, so it is removed before further steps can report
    // more paths.
    const int listener = AddFileChangeListener([&](const QString &path) { changed << BareFileName(path); });
    TTaxpayerForm &form = Open(kNoAudits);
    form.SetTaxpayerValue(tfLegalName, "Acme Supply Inc");
    form.SetNotes("called the owner");
    form.SelectTab(1);
    ASSERT_TRUE(form.SetAuditValue(afTaxType, "Sales Tax"));
    ASSERT_TRUE(form.SetAuditValue(afLocationID, "0012"));
    // This new tab carries on from the audit just named, including its Business Name default,
    // which appears in the saved Rental Tax section.
    form.NewTab();
    ASSERT_TRUE(form.SetAuditValue(afTaxType, "Rental Tax"));
    EXPECT_TRUE(form.Save());
    RemoveFileChangeListener(listener);

    EXPECT_FALSE(form.CanSave());
    // TAXPAYER.INI is reported exactly once even though the taxpayer section and two audits were
    // written.
    EXPECT_EQ(changed.count("TAXPAYER.INI"), 1);
    EXPECT_EQ(Captions(form), QStringList({"General", "Sales Tax/0012", "Rental Tax"}));
    TIniFile ini;
    ASSERT_EQ(ini.Load(QDir(m_folderPath).filePath("TAXPAYER.INI")), TIniFile::TLoad::Loaded);
    EXPECT_EQ(ini.Value("General Information", "Legal Name"), "Acme Supply Inc");
    EXPECT_EQ(ini.Value("Sales Tax/0012", "Location ID"), "0012");
    EXPECT_EQ(ini.Value("Rental Tax", "Business Name"), "Acme Supply");
    // The notes are written as set, with no line ending added.
    EXPECT_EQ(ReadBytes(QDir(m_folderPath).filePath("Notes.TXT")), "called the owner");
}

TEST_F(TaxpayerFormTest, TheAuditGridShowsTheAmountsAndTheCaseTotals)
{
    TTaxpayerForm &form = Open(kTwoAudits);
    // Gives one row per audit, in audit order, with the tax, interest, penalty and total as
    // stored.
    const std::vector<TAuditGridRow> rows = form.AuditGridRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(QStringList({rows[0].Audit, rows[0].Tax, rows[0].Interest, rows[0].Penalty, rows[0].Total}),
              QStringList({"Sales Tax/0001", "150.00", "20.00", "5.00", "175.00"}));
    EXPECT_EQ(rows[1].Audit, "Rental Tax");
    const TAuditGridRow totals = form.CaseTotals();
    // These totals match the file's Total Tax and Total Due, and the amounts missing from the file
    // stay empty. By contrast, erasing an audit recomputes every total.
    EXPECT_EQ(QStringList({totals.Audit, totals.Tax, totals.Interest, totals.Penalty, totals.Total}),
              QStringList({"Case Totals", "150.00", "", "", "175.00"}));
}

TEST_F(TaxpayerFormTest, SearchValuesFillTheNamedControls)
{
    // Control names are looked up by field number. Numbers outside the table give an empty name.
    EXPECT_EQ(TaxpayerControlName(1), "TaxpayerID");
    EXPECT_EQ(TaxpayerControlName(11), "EMail");
    EXPECT_EQ(TaxpayerControlName(25), "POAMailingAddress1");
    EXPECT_EQ(AuditControlName(5), "BusinessName");
    EXPECT_EQ(TaxpayerControlName(0), "");
    EXPECT_EQ(AuditControlName(46), "");

    const QHash<QString, QString> found = {
        {"LegalName", "Bayside Traders"}, {"TaxpayerID", "T-1"}, {"LicenseNumber", "LIC-9"}, {"NoSuchControl", "x"},
    };
    TTaxpayerForm &form = Open(kTwoAudits);
    // Taxpayer controls are filled. On General no audit is shown, so the audit controls are
    // skipped, and an unknown control name is ignored.
    form.ApplySearchValues(found);
    EXPECT_EQ(form.TaxpayerValue(tfLegalName), "Bayside Traders");
    EXPECT_EQ(form.TaxpayerValue(1), "T-1");
    EXPECT_EQ(m_audit->Audit(0).Value(afLicenseNumber), "L-77"); // no audit shown on General
    form.SelectTab(1);
    form.ApplySearchValues(found);
    // Once an audit tab is shown, the same values reach that audit.
    EXPECT_EQ(m_audit->Audit(0).Value(afLicenseNumber), "LIC-9");

    // A descriptor's keys are written in any case; Entity ID, Reports Printed
    // and the totals are no controls of the General tab.
    QHash<QString, QString> typed = {{"legalNAME", "Harbor Goods"}, {"LICENSENUMBER", "LIC-10"}};
    // Fields 30 to 35 name controls that are not on the General tab, so their values are ignored.
    for (int field = 30; field <= 35; ++field)
        typed.insert(TaxpayerControlName(field), "9");
    form.ApplySearchValues(typed);
    // Control names match regardless of case.
    EXPECT_EQ(form.TaxpayerValue(tfLegalName), "Harbor Goods");
    EXPECT_EQ(m_audit->Audit(0).Value(afLicenseNumber), "LIC-10");
    for (const char *total : {"Entity ID", "Reports Printed", "Total Penalty"})
        EXPECT_EQ(m_audit->GetTaxpayerField(total), "") << total;
    // Total Tax keeps the value it had in the file.
    EXPECT_EQ(m_audit->GetTaxpayerField("Total Tax"), "150.00");
}

TEST_F(TaxpayerFormTest, SearchValuesNameTheAuditOnceFromTaxTypeAndLocation)
{
    TTaxpayerForm &form = Open(kTwoAudits);
    form.SelectTab(2);
    // Gives audit 1 the location 0001, so its name becomes "Rental Tax/0001".
    ASSERT_TRUE(form.SetAuditValue(afLocationID, "0001"));
    ASSERT_EQ(form.TabCaption(2), "Rental Tax/0001");
    // Tax Type first would give "Sales Tax/0001", the other audit's name.
    form.ApplySearchValues({{"LocationID", "0002"}, {"TaxType", "Sales Tax"}, {"CityCode", "PHX"}});
    EXPECT_TRUE(m_messages.errors.isEmpty()) << m_messages.errors.join('\n').toStdString();
    EXPECT_EQ(AuditNames(*m_audit), QStringList({"Sales Tax/0001", "Sales Tax/0002"}));
    EXPECT_EQ(m_audit->Audit(1).Value(afCityCode), "PHX");
    EXPECT_EQ(m_audit->Audit(1).Value(afLocationID), "0002");

    // A name taken keeps both as they were; the other values are taken.
    form.ApplySearchValues({{"LocationID", "0001"}, {"CityCode", "TUC"}});
    EXPECT_EQ(m_messages.errors, QStringList("The folder already has an audit named \"Sales Tax/0001\"."));
    EXPECT_EQ(AuditNames(*m_audit), QStringList({"Sales Tax/0001", "Sales Tax/0002"}));
    EXPECT_EQ(form.AuditValue(afLocationID), "0002");
    EXPECT_EQ(m_audit->Audit(1).Value(afCityCode), "TUC");

    // A tab waiting for its audit gets it, named once.
    TTaxpayerForm &empty = Open(kNoAudits);
    empty.SelectTab(1);
    // The waiting tab's audit is created with the defaults and named once from both fields.
    empty.ApplySearchValues({{"TaxType", "TPT"}, {"LocationID", "0012"}});
    EXPECT_EQ(AuditNames(*m_audit), QStringList("TPT/0012"));
    EXPECT_EQ(m_audit->Audit(0).Value(afBusinessName), "Acme Supply");
}

TEST_F(TaxpayerFormTest, ABaseARenamedAuditStillHasOnDiskIsTaken)
{
    TTaxpayerForm &form = Open(kTwoAudits);
    form.SelectTab(1);
    // Renaming alone does not move the files. Until the next save, the old file base stays
    // reserved.
    ASSERT_TRUE(form.SetAuditValue(afLocationID, "0002")); // its files stay "Sales Tax0001" until saved
    form.SelectTab(2);
    ASSERT_TRUE(form.SetAuditValue(afTaxType, "Sales Tax"));
    // The name is new, but its file base is still held by the renamed audit, so the edit is
    // refused and the error names both.
    EXPECT_FALSE(form.SetAuditValue(afLocationID, "0001"));
    EXPECT_EQ(m_messages.errors, QStringList("The audit \"Sales Tax/0002\" keeps its files under the name "
                                             "\"Sales Tax0001\" until the folder is saved."));
    EXPECT_EQ(AuditNames(*m_audit), QStringList({"Sales Tax/0002", "Sales Tax"}));

    // Once saved, the files have moved and the name is free.
    ASSERT_TRUE(form.Save());
    form.SelectTab(2);
    EXPECT_TRUE(form.SetAuditValue(afLocationID, "0001"));
    EXPECT_EQ(AuditNames(*m_audit), QStringList({"Sales Tax/0002", "Sales Tax/0001"}));
}

TEST_F(TaxpayerFormTest, NotesTimeStampsUseTheTwelveHourClock)
{
    // The expected stamps use a two-digit month and day, a twelve-hour clock with lowercase am or
    // pm, and no seconds. Midnight shows as 12am and noon as 12pm.
    const std::pair<QDateTime, const char *> cases[] = {
        {QDateTime(QDate(2026, 12, 13), QTime(23, 5)), "12/13/2026 11:05pm"},
        {QDateTime(QDate(2026, 1, 2), QTime(0, 7)), "01/02/2026 12:07am"},
        {QDateTime(QDate(2026, 1, 2), QTime(12, 0)), "01/02/2026 12:00pm"},
        {QDateTime(QDate(2026, 1, 2), QTime(9, 30, 59)), "01/02/2026 09:30am"},
    };
    for (const auto &[moment, text] : cases)
        EXPECT_EQ(NotesTimeStamp(moment), text);

    TTaxpayerForm &form = Open(kNoAudits);
    // Notes reach the audit at once and make the folder savable.
    form.SetNotes("note");
    EXPECT_EQ(m_audit->Notes(), "note");
    EXPECT_TRUE(form.CanSave());
}

TEST_F(TaxpayerFormTest, ANewFolderGetsItsIdDateAndNoNotes)
{
    TAudit folder(m_folderPath);
    folder.SetNotes("left over");
    // The defaults take the folder ID from the folder's name without its extension, set the start
    // date from the given date, and clear the notes. Each of these marks the folder modified.
    SetNewFolderDefaults(folder, QDate(2026, 3, 4));
    EXPECT_EQ(folder.GetTaxpayerField("Folder ID"), "Acme");
    EXPECT_EQ(folder.GetTaxpayerField("Date Case Started"), "03/04/2026");
    EXPECT_EQ(folder.Notes(), "");
    EXPECT_TRUE(folder.Modified());

    // CreateAuditFolder is expected to make and save a folder under the root with the given ID,
    // which the reread below shows on disk.
    const std::unique_ptr<TAudit> created = CreateAuditFolder(m_root.path(), "Bayside");
    ASSERT_TRUE(created);
    TAudit reread(created->FolderPath());
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.GetTaxpayerField("Folder ID"), "Bayside");
    const QString today = QDate::currentDate().toString("MM/dd/yyyy");
    const QString started = reread.GetTaxpayerField("Date Case Started");
    // A run across midnight may see the next day.
    EXPECT_TRUE(started == today || started == QDate::currentDate().addDays(-1).toString("MM/dd/yyyy"))
        << started.toStdString();
    EXPECT_EQ(reread.Notes(), "");
}
