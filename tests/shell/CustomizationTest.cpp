/*
 * Checks how TCustomization and TReportIdentification pick up their settings from the program
 * folder (m_home) and the state's system folder. Each test starts from the fixture's empty program
 * folder. SetUp adds an "AZ" state folder and registers it as the state system folder. Each test
 * then either compiles the test data's text tables with a command-line "tables compile" run, or
 * writes INI files, and then calls Load. Taken together, the tests show the lookup order: a
 * compiled configuration table keeps Hints.ini from being read, Hints.ini keeps the program INI
 * from being read, and the state's report table is taken before the program folder's. Built-in
 * values are used when no file is found.
 */
#include "ProgramFolderFixture.h"

#include "audit/AuditFields.h"
#include "common/ProgramFolders.h"
#include "shell/Customization.h"
#include "shell/ReportIdentification.h"
#include "support/CliRun.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace lm;

namespace {

// A report identification table: two text columns of widths 12 and 35, each row
// a label and the taxpayer or audit field a report fills in beside it.
void ExpectIdentificationRows(const TSchedule &table, const std::vector<std::pair<const char *, const char *>> &rows)
{
    // Column and row counts are asserted, so the loop below never indexes past a short table or a
    // short rows list. The widths are only expected, so a wrong width is reported and the rows are
    // still checked.
    ASSERT_EQ(table.ColCount(), 2);
    EXPECT_EQ(table.Width(1), 12);
    EXPECT_EQ(table.Width(2), 35);
    ASSERT_EQ(table.RowCount(), int(rows.size()));
    // Table rows and columns are numbered from 1, so table row r is compared with rows[r - 1].
    for (int row = 1; row <= table.RowCount(); ++row) {
        const auto &[label, field] = rows[size_t(row - 1)];
        EXPECT_EQ(table.GetCellText(1, row), QLatin1String(label));
        EXPECT_EQ(table.GetCellText(2, row), QLatin1String(field));
        // A field passes only if the taxpayer index or the audit index returns a positive value
        // for its name. The name is streamed so that a failure says which field it was.
        EXPECT_TRUE(TaxpayerFieldIndex(QLatin1String(field)) > 0 || AuditFieldIndex(QLatin1String(field)) > 0) << field;
    }
}

class CustomizationTest : public lm::test::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // The state's system folder is made inside the program folder and registered, so Load can
        // look in both m_state and m_home.
        m_state = HomePath(QStringLiteral("AZ"));
        QDir().mkpath(m_state);
        SetStateSystemFolder(m_state);
    }

    // A table made from its text source by the table compiler.
    static void CompileTable(const QString &source, const QString &path)
    {
        // Runs the table compiler as a command-line call on a source in the test data's shell/data
        // folder, writing the compiled table to path. A nonzero exit is reported as a fatal
        // failure with the compiler's error output.
        const lm::test::TRun run = lm::test::RunCli(
            {QStringLiteral("tables"), QStringLiteral("compile"), QStringLiteral(LM_TEST_DATA "/shell/data/") + source,
             path});
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    }

    // The one Config.dat.txt source is compiled under whatever name a test needs: CONFIG.DAT,
    // Config.dat or Report.dat.
    static void CompileConfigDat(const QString &path) { CompileTable(QStringLiteral("Config.dat.txt"), path); }

    // Absolute path of the "AZ" state system folder made in SetUp.
    QString m_state;
};

// With CONFIG.DAT in the state folder, a control row yields a hint, caption, token, default value
// and enabled and visible flags. A control name with no row gives an empty result.
TEST_F(CustomizationTest, ControlRowsGiveHintCaptionTokenDefaultAndStates)
{
    CompileConfigDat(QDir(m_state).filePath(QStringLiteral("CONFIG.DAT")));
    TCustomization customization;
    customization.Load();
    ASSERT_TRUE(customization.IsLoaded());

    const auto legal = customization.ControlCustomization(QStringLiteral("EDLEGALNAME"));
    ASSERT_TRUE(legal);
    EXPECT_EQ(legal->hint, u"Registered name of the business");
    EXPECT_FALSE(legal->clearHint);
    EXPECT_EQ(legal->caption, u"Business Name");
    EXPECT_EQ(legal->token, u"TP_LEGAL_NAME");
    // enabledIntegrated and enabledStandalone are separate flags: edTaxpayerID below is off in one
    // and on in the other.
    EXPECT_TRUE(legal->enabledIntegrated && legal->enabledStandalone && legal->visible);

    // "<NONE>" in any case clears the hint.
    for (const char *control : {"edTaxpayerID", "edLicense"}) {
        const auto row = customization.ControlCustomization(QLatin1String(control));
        ASSERT_TRUE(row) << control;
        EXPECT_TRUE(row->clearHint) << control;
        EXPECT_TRUE(row->hint.isEmpty()) << control;
    }
    const auto taxpayerId = customization.ControlCustomization(QStringLiteral("edTaxpayerID"));
    EXPECT_FALSE(taxpayerId->enabledIntegrated);
    EXPECT_TRUE(taxpayerId->enabledStandalone);

    const auto division = customization.ControlCustomization(QStringLiteral("edDivision"));
    ASSERT_TRUE(division);
    EXPECT_EQ(division->defaultValue, u"Audit");
    EXPECT_FALSE(division->visible);
    EXPECT_FALSE(customization.ControlCustomization(QStringLiteral("edUnknown")));
}

// Config.dat here sits in the program folder, not the state folder. "legal name" and "Legal Name"
// both find the row, so field names match regardless of case.
TEST_F(CustomizationTest, FieldTokenAndCaptionFallBackToTheFieldName)
{
    CompileConfigDat(QDir(m_home).filePath(QStringLiteral("Config.dat")));
    TCustomization customization;
    customization.Load();
    ASSERT_TRUE(customization.IsLoaded());
    EXPECT_EQ(customization.FieldToken(QStringLiteral("legal name")), u"TP_LEGAL_NAME");
    EXPECT_EQ(customization.FieldCaption(QStringLiteral("Legal Name")), u"Business Name");
    // A row with empty cells, and no row at all.
    EXPECT_EQ(customization.FieldToken(QStringLiteral("License Number")), u"License Number");
    EXPECT_EQ(customization.FieldCaption(QStringLiteral("License Number")), u"License Number");
    EXPECT_EQ(customization.FieldToken(QStringLiteral("DBA")), u"DBA");

    // A second object is loaded after the file is removed. IsLoaded is false, and the caption
    // falls back to the field name itself.
    TCustomization none;
    QFile::remove(QDir(m_home).filePath(QStringLiteral("Config.dat")));
    none.Load();
    EXPECT_FALSE(none.IsLoaded());
    EXPECT_EQ(none.FieldCaption(QStringLiteral("Legal Name")), u"Legal Name");
}

// Hints.ini in the state folder has a btnOpen entry, yet Hint returns an empty string once
// Config.dat is loaded.
TEST_F(CustomizationTest, WithConfigDatHintsIniIsNotRead)
{
    CompileConfigDat(QDir(m_home).filePath(QStringLiteral("Config.dat")));
    WriteFile(QDir(m_state).filePath(QStringLiteral("Hints.ini")), "[Main Hints]\r\nbtnOpen=Opens a folder\r\n");
    TCustomization customization;
    customization.Load();
    EXPECT_TRUE(customization.IsLoaded());
    EXPECT_TRUE(customization.SourceFile().endsWith(u"Config.dat"));
    EXPECT_EQ(customization.Hint(QStringLiteral("Main Hints"), QStringLiteral("btnOpen")), u"");
}

// With no compiled table, IsLoaded stays false and hints and pauses come from INI files in the
// program folder. Section and key names match regardless of case, as "taxpayer hints" with
// "Taxpayer Hints", and "btnOpen" with "BTNOPEN", show.
TEST_F(CustomizationTest, HintsComeFromHintsIniElseTheProgramIni)
{
    WriteFile(QDir(m_home).filePath(QStringLiteral("HINTS.INI")),
              "[Main Hints]\r\nbtnOpen=Opens a folder\r\n[taxpayer hints]\r\nedDBA=Doing business as\r\n"
              "[Settings]\r\nShow Pause=200\r\n");
    WriteFile(QDir(m_home).filePath(QStringLiteral("levymarch.ini")),
              "[Main Hints]\r\nbtnOpen=From the program INI\r\n[Settings]\r\nHide Pause=900\r\n");
    TCustomization customization;
    customization.Load();
    EXPECT_FALSE(customization.IsLoaded());
    EXPECT_EQ(customization.Hint(QStringLiteral("Main Hints"), QStringLiteral("BTNOPEN")), u"Opens a folder");
    EXPECT_EQ(customization.Hint(QStringLiteral("Taxpayer Hints"), QStringLiteral("edDBA")), u"Doing business as");
    EXPECT_EQ(customization.ShowPause(), 200);
    // While Hints.ini exists, the program INI's Hide Pause of 900 is not used, so HidePause is
    // 2500 even though Hints.ini sets only Show Pause.
    EXPECT_EQ(customization.HidePause(), 2500);

    QFile::remove(QDir(m_home).filePath(QStringLiteral("HINTS.INI")));
    // Load on the same object reads the files again. With HINTS.INI gone, hints and Hide Pause
    // come from the program INI, and Show Pause, which that INI lacks, is 500.
    customization.Load();
    EXPECT_EQ(customization.Hint(QStringLiteral("Main Hints"), QStringLiteral("btnOpen")), u"From the program INI");
    EXPECT_EQ(customization.ShowPause(), 500);
    EXPECT_EQ(customization.HidePause(), 900);
}

TEST_F(CustomizationTest, ReportIdentificationFallsBackToTheBuiltInTable)
{
    TReportIdentification identification;
    identification.Load();
    EXPECT_FALSE(identification.FromFile());
    ExpectIdentificationRows(identification.Table(), {{"SID:", "Taxpayer ID"},
                                                      {"FEIN/SSN:", "FEIN"},
                                                      {"File#:", "License Number"},
                                                      {"ACN:", "Audit Control Number"}});

    // A Report.dat of the program folder is taken in its place.
    CompileConfigDat(QDir(m_home).filePath(QStringLiteral("report.dat")));
    identification.Load();
    EXPECT_TRUE(identification.FromFile());
    EXPECT_EQ(identification.Table().ColCount(), 11);
}

TEST_F(CustomizationTest, ReportIdentificationReadsTheStatesTwoColumnTable)
{
    // The state's table comes before the program folder's.
    CompileConfigDat(QDir(m_home).filePath(QStringLiteral("Report.dat")));
    // The state folder's REPORT.DAT is read ahead of the program folder's Report.dat. Together
    // with report.dat in the test above, this shows report files are found whatever the case of
    // their names.
    CompileTable(QStringLiteral("Report.dat.txt"), QDir(m_state).filePath(QStringLiteral("REPORT.DAT")));
    TReportIdentification identification;
    identification.Load();
    ASSERT_TRUE(identification.FromFile());
    ExpectIdentificationRows(identification.Table(), {{"Account:", "Taxpayer ID"},
                                                      {"Permit No:", "License Number"},
                                                      {"Audit No:", "Audit Control Number"}});
}

} // namespace
