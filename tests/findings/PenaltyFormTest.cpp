/*
 * Checks the form that creates filing detail (.PER) and tax paid (.TPD) schedules for an audit.
 * The plain tests drive TNewPenaltyForm on its own: its fixed captions and help lines, which audit
 * it keeps across Begin calls, and how SetCode trims the code and enables Create. The fixture
 * tests call Begin, SetCode and Create in that order against a real audit folder. They check the
 * files written, their columns, the errors raised for refused codes and the paths reported to a
 * file change listener. Global folders, tables and configuration set in SetUp are put back in
 * TearDown, so each test starts alone.
 */
#include "audit/Audit.h"
#include "audit/FolderClients.h"
#include "common/ProgramFolders.h"
#include "findings/NewPenaltyForm.h"
#include "schedule/Schedule.h"
#include "schedule/SystemTables.h"
#include "shell/Configuration.h"
#include "support/RecordingMessages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace lm {
namespace {

// One audit, SALES, reported monthly from January to June 2022, so every schedule made for it has
// six rows whose period ends are kPeriodEnds.
const char kTaxpayerIni[] = "[General Information]\r\n"
                            "Legal Name=Penalty Test\r\n"
                            "[SALES]\r\n"
                            "Tax Type=Sales Tax\r\n"
                            "Beginning Period=01/01/2022\r\n"
                            "Ending Period=06/30/2022\r\n"
                            "Reporting Interval=Monthly\r\n";

const QStringList kPeriodEnds = {"01/31/2022", "02/28/2022", "03/31/2022", "04/30/2022", "05/31/2022", "06/30/2022"};

// Rows run from 1 to RowCount inclusive; for a schedule without rows the list stays empty.
QStringList Column(const TSchedule &schedule, int col)
{
    QStringList texts;
    for (int row = 1; row <= schedule.RowCount(); ++row)
        texts << schedule.GetCellText(col, row);
    return texts;
}

// A folder client that stands for the schedule editor holding a tax paid file.
class TEditorStandIn : public IFolderClient
{
public:
    // Registering in the constructor and unregistering in the destructor limit its part in folder
    // operations to its scope, so it cannot reach later tests.
    TEditorStandIn() { RegisterFolderClient(this); }
    ~TEditorStandIn() override { UnregisterFolderClient(this); }
    bool HandlesKind(FileKind kind) const override { return kind == fkTaxPaid; }
    bool MayCloseFolder() override { return true; }
    // Records each path it is asked to give up and refuses by returning false;
    // ATaxPaidFileTheEditorKeepsIsLeftAlone expects Create to write nothing when that happens.
    bool ReleaseFile(const QString &path) override
    {
        released << path;
        return false;
    }
    bool OpenFile(const QString &) override { return true; }
    bool OpenRecovered(const QString &) override { return false; }

    QStringList released;
};

// The lines are compared exactly, with their trailing spaces and the empty line between
// paragraphs, so rewrapping the help text fails this test.
TEST(PenaltyFormTest, CaptionsAndInformationTexts)
{
    EXPECT_EQ(TNewPenaltyForm::Caption(TNewPenaltyKind::FilingDetail), u"New Filing Detail and Penalty");
    EXPECT_EQ(TNewPenaltyForm::Caption(TNewPenaltyKind::TaxPaid), u"New Tax Paid Credit Schedule");
    EXPECT_EQ(TNewPenaltyForm::InformationLines(TNewPenaltyKind::FilingDetail),
              QStringList({"A DEFAULT filing detail and penalty schedule is automatically ",
                           "created for each audit tab.  Optionally, You may also create a ",
                           "separate penalty schedule for any tax code or locality within ",
                           "this tax type.  If no file exists for a given tax code, the default ",
                           "file will be used for that tax.  The audit periods in each file ",
                           "must match exactly with the default file.", "",
                           "Select the audit and enter the local tax code below, then press ", "\"Create.\""}));
    EXPECT_EQ(TNewPenaltyForm::InformationLines(TNewPenaltyKind::TaxPaid),
              QStringList({"A tax paid credit schedule can be created for each audit ",
                           "to reduce the tax liability for a given period.  A separate ",
                           "column is used for each tax code or locality.  The column ",
                           "heading must contain the appropriate tax code on the last ", "line.", "",
                           "Select the audit and enter the tax code below, then press ", "\"Create.\""}));
}

// Traces the audit choice. Begin picks SALES, the first name. SelectAudit moves to USE and ignores
// RENTAL, which is not listed. The next Begin keeps USE because it is still listed, but it clears
// the code. A list without USE falls back to its first name. An empty list leaves no audit, so a
// code alone does not enable Create.
TEST(PenaltyFormTest, TheAuditChosenBeforeIsKeptAndTheCodeCleared)
{
    TNewPenaltyForm form;
    form.Begin(TNewPenaltyKind::FilingDetail, {"SALES", "USE"});
    EXPECT_EQ(form.AuditName(), u"SALES");
    EXPECT_FALSE(form.CreateEnabled()) << "no code yet";
    form.SetCode("CITY");
    EXPECT_TRUE(form.CreateEnabled());
    form.SelectAudit("USE");
    form.SelectAudit("RENTAL");
    EXPECT_EQ(form.AuditName(), u"USE") << "a name not in the list is not chosen";

    form.Begin(TNewPenaltyKind::TaxPaid, {"RENTAL", "SALES", "USE"});
    EXPECT_EQ(form.Kind(), TNewPenaltyKind::TaxPaid);
    EXPECT_EQ(form.AuditName(), u"USE");
    EXPECT_EQ(form.Code(), QString());
    EXPECT_FALSE(form.CreateEnabled());

    form.Begin(TNewPenaltyKind::FilingDetail, {"RENTAL"});
    EXPECT_EQ(form.AuditName(), u"RENTAL") << "the first when the previous one is gone";

    form.Begin(TNewPenaltyKind::FilingDetail, {});
    form.SetCode("CITY");
    EXPECT_FALSE(form.CreateEnabled()) << "no audit to create it for";
}

// The no-break space and the ideographic space are trimmed like a plain space, while a tab is kept
// as part of the code.
TEST(PenaltyFormTest, BlanksAroundTheCodeAreDroppedAndBlanksAloneAreNoCode)
{
    TNewPenaltyForm form;
    form.Begin(TNewPenaltyKind::FilingDetail, {"SALES"});
    for (const QString &blanks : {QString("   "), QString(" \u00a0 "), QString(u'\u3000')}) {
        form.SetCode(blanks);
        EXPECT_EQ(form.Code(), QString());
        EXPECT_FALSE(form.CreateEnabled());
    }
    form.SetCode("  CITY 2 ");
    EXPECT_EQ(form.Code(), u"CITY 2") << "blanks inside stay";
    EXPECT_TRUE(form.CreateEnabled());
    // A control character is not a blank: it stays for Create to refuse with its message.
    form.SetCode(" \t");
    EXPECT_EQ(form.Code(), u"\t");
    EXPECT_TRUE(form.CreateEnabled());
}

// A state system folder filled from the shipped default tables as they are
// asked for, and an audit folder with one audit of six monthly periods.
class PenaltyFormFolderTest : public ::testing::Test
{
protected:
    // Order matters here. The state system folder and default tables are set before
    // LoadSystemTables, and TAXPAYER.INI is written before TAudit is built so that Load finds the
    // SALES audit. A failed ASSERT returns from SetUp and leaves the later steps undone.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        const QDir root(m_root.path());
        // Both folders must be new in the temporary root; mkdir fails if either one already
        // exists.
        ASSERT_TRUE(root.mkdir("ST") && root.mkdir("Penalty Test.AUD"));
        SetStateSystemFolder(root.filePath("ST"));
        SetDefaultTablesFolder(QStringLiteral(LM_DEFAULT_FOLDER));
        SystemTables().LoadSystemTables();
        Configuration().Reset();
        m_folder = root.filePath("Penalty Test.AUD");
        QFile ini(FolderFile("TAXPAYER.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(kTaxpayerIni);
        ini.close();
        m_audit = std::make_unique<TAudit>(m_folder);
        ASSERT_TRUE(m_audit->Load());
        // Collects every path announced as changed, so tests can check which files Create
        // reported; the returned id is kept for removal in TearDown.
        m_listener = AddFileChangeListener([this](const QString &path) { m_changed << path; });
    }

    // Clears the global folders, reloads the tables from them and resets the configuration, so the
    // next test does not see this test's folders once m_root is deleted.
    void TearDown() override
    {
        RemoveFileChangeListener(m_listener);
        SetStateSystemFolder(QString());
        SetDefaultTablesFolder(QString());
        SystemTables().LoadSystemTables();
        Configuration().Reset();
    }

    QString FolderFile(const QString &name) const { return QDir(m_folder).filePath(name); }
    QStringList FolderFiles() const { return QDir(m_folder).entryList(QDir::Files, QDir::Name); }

    // Always offers SALES alone, so the form selects it. Returns Create's result: the path of the
    // file made or opened, or an empty string when refused.
    QString Create(TNewPenaltyKind kind, const QString &code)
    {
        m_form.Begin(kind, {"SALES"});
        m_form.SetCode(code);
        return m_form.Create(*m_audit);
    }

    // Members are destroyed in reverse order, so the audit and the form go before m_root deletes
    // the temporary folder.
    QTemporaryDir m_root;
    QString m_folder;
    std::unique_ptr<TAudit> m_audit;
    TNewPenaltyForm m_form;
    QStringList m_changed;
    int m_listener = 0;
};

// The file name keeps the code's letters as typed. The second Create, with CITY, finds the same
// file, so the match ignores case. It opens the file without rewriting it: the date entered in row
// 2, column 3 is still there and no second file appears.
TEST_F(PenaltyFormFolderTest, MakesTheGroupsFilingDetailAndKeepsAnExistingOne)
{
    test::RecordingMessages messages;
    const QString path = Create(TNewPenaltyKind::FilingDetail, "city");
    EXPECT_EQ(path, FolderFile("SALES [city].PER")) << "the code as typed";
    EXPECT_TRUE(messages.Empty());
    // Exactly one change notice, for the new file.
    EXPECT_EQ(m_changed, QStringList{path});

    TSchedule schedule;
    ASSERT_TRUE(schedule.LoadFromFile(path));
    EXPECT_EQ(Column(schedule, 1), kPeriodEnds);
    EXPECT_EQ(schedule.ColumnHeading(3), u"Date Filed");
    schedule.SetCellText(3, 2, "03/25/2022");
    ASSERT_TRUE(schedule.SaveToFile(path));

    // Asked again (in other letters), it opens the file the auditor filled in.
    EXPECT_EQ(Create(TNewPenaltyKind::FilingDetail, "CITY"), path);
    ASSERT_TRUE(schedule.LoadFromFile(path));
    EXPECT_EQ(schedule.GetCellText(3, 2), u"03/25/2022");
    EXPECT_EQ(FolderFiles(), QStringList({"SALES [city].PER", "TAXPAYER.INI"}));
}

// The code is trimmed before naming, so "  city " gives SALES [city].PER. Blanks alone become no
// code, and Create returns empty without any message.
TEST_F(PenaltyFormFolderTest, ACodeTypedWithBlanksAroundItNamesTheFileWithoutThem)
{
    test::RecordingMessages messages;
    EXPECT_EQ(Create(TNewPenaltyKind::FilingDetail, "  city "), FolderFile("SALES [city].PER"));
    EXPECT_EQ(Create(TNewPenaltyKind::FilingDetail, "   "), QString()) << "nothing to create";
    EXPECT_TRUE(messages.Empty());
    EXPECT_EQ(FolderFiles(), QStringList({"SALES [city].PER", "TAXPAYER.INI"}));
}

// Each of the nine codes is refused for both kinds with the same single error, and nothing is
// written or announced. They hold a slash, a backslash, two dots alone or inside a name, a tab, a
// newline, DEL (0x7f) and the C1 control character 0x85.
TEST_F(PenaltyFormFolderTest, CodesThatCouldNameAnotherFileAreRefused)
{
    const QString codes[] = {"a/b", "..\\x", "/", "..", "x..y", "a\tb", "a\nb", QString(QChar(0x7f)),
                             QString(QChar(0x85))};
    for (const TNewPenaltyKind kind : {TNewPenaltyKind::FilingDetail, TNewPenaltyKind::TaxPaid}) {
        for (const QString &code : codes) {
            // A fresh recorder for each code, so each code's errors are checked alone.
            test::RecordingMessages messages;
            EXPECT_EQ(Create(kind, code), QString()) << code.toStdString();
            EXPECT_EQ(messages.errors,
                      QStringList{"A tax code may not hold \"/\", \"\\\", \"..\" or control characters."})
                << code.toStdString();
        }
    }
    EXPECT_EQ(FolderFiles(), QStringList{"TAXPAYER.INI"});
    EXPECT_TRUE(m_changed.isEmpty());
}

// A tax paid code becomes the last line of a "Tax Paid|code" heading, so "|" would split it and is
// refused. 22 characters are refused and 21 accepted. The errors are cleared before the accepted
// case so that Empty checks that Create alone.
TEST_F(PenaltyFormFolderTest, TaxPaidCodesMustMakeTheHeadingsLastLine)
{
    test::RecordingMessages messages;
    EXPECT_EQ(Create(TNewPenaltyKind::TaxPaid, "CITY|X"), QString());
    EXPECT_EQ(Create(TNewPenaltyKind::TaxPaid, QString(22, u'C')), QString());
    EXPECT_EQ(messages.errors,
              QStringList({"A tax code may not hold \"|\": the column heading would not end with it.",
                           "A tax code of a tax paid column may have at most 21 characters."}));
    EXPECT_EQ(FolderFiles(), QStringList{"TAXPAYER.INI"});

    messages.errors.clear();
    const QString path = Create(TNewPenaltyKind::TaxPaid, QString(21, u'C'));
    EXPECT_EQ(path, FolderFile("SALES.TPD"));
    TSchedule schedule;
    ASSERT_TRUE(schedule.LoadFromFile(path));
    // The new last column carries the whole 21-character code in its heading line.
    EXPECT_EQ(schedule.HeadingLine(schedule.ColCount(), 1), QString(21, u'C'));
    EXPECT_TRUE(messages.Empty());
}

// A first tax paid code makes SALES.TPD and also SALES.PER for the audit's periods. The new file
// keeps its template's STATE column and adds the code as column 3, with the credit column settings
// checked below.
TEST_F(PenaltyFormFolderTest, AddsACreditColumnToANewTaxPaidSchedule)
{
    test::RecordingMessages messages;
    const QString path = Create(TNewPenaltyKind::TaxPaid, "city");
    ASSERT_EQ(path, FolderFile("SALES.TPD"));
    EXPECT_TRUE(messages.Empty());
    // The audit's filing detail was made for its periods on the way.
    EXPECT_EQ(FolderFiles(), QStringList({"SALES.PER", "SALES.TPD", "TAXPAYER.INI"}));
    EXPECT_TRUE(m_changed.contains(path));

    TSchedule schedule;
    ASSERT_TRUE(schedule.LoadFromFile(path));
    EXPECT_EQ(schedule.Title(), u"Tax Paid Credits FOR SALES");
    EXPECT_EQ(Column(schedule, 1), kPeriodEnds);
    ASSERT_EQ(schedule.ColCount(), 3);
    EXPECT_EQ(schedule.ColumnHeading(2), u"Tax Paid|STATE") << "the template's column stays";
    EXPECT_EQ(schedule.ColumnHeading(3), u"Tax Paid|city");
    const TColumnDef &credit = schedule.ColumnDef(3);
    EXPECT_EQ(credit.DataType, ctNumeric);
    EXPECT_EQ(credit.Significance, csTaxCredit);
    EXPECT_EQ(credit.Decimals, 2);
    EXPECT_TRUE(credit.UseCommas);
    EXPECT_TRUE(credit.ShowTotal);
    EXPECT_EQ(schedule.Significance(2), csTaxCredit) << "every code's column is a credit";

    // A second code goes into the same file, next to what was entered.
    schedule.SetCellValue(3, 2, 12.5L);
    ASSERT_TRUE(schedule.SaveToFile(path));
    // The second code returns the same path. The file gains column 4, while the 12.5 entered in
    // column 3 and the six rows stay.
    EXPECT_EQ(Create(TNewPenaltyKind::TaxPaid, "CNTY"), path);
    ASSERT_TRUE(schedule.LoadFromFile(path));
    ASSERT_EQ(schedule.ColCount(), 4);
    EXPECT_EQ(schedule.HeadingLine(4, 1), u"CNTY");
    EXPECT_EQ(schedule.Significance(4), csTaxCredit);
    EXPECT_EQ(schedule.GetCellValue(3, 2), 12.5L);
    EXPECT_EQ(schedule.RowCount(), 6);
}

// 23 codes fill SALES.TPD to 25 columns: the date column, the template's STATE column and one per
// code. The 24th code goes to a new SALES (2).TPD that starts like a fresh file, with three
// columns and the six period rows.
TEST_F(PenaltyFormFolderTest, AFullTaxPaidScheduleGoesOnInANumberedOne)
{
    test::RecordingMessages messages;
    for (int n = 1; n <= 23; ++n)
        ASSERT_EQ(Create(TNewPenaltyKind::TaxPaid, QStringLiteral("C%1").arg(n)), FolderFile("SALES.TPD"));
    TSchedule schedule;
    // Reading the header is enough to count the columns.
    ASSERT_TRUE(schedule.LoadHeader(FolderFile("SALES.TPD")));
    ASSERT_EQ(schedule.ColCount(), 25);

    EXPECT_EQ(Create(TNewPenaltyKind::TaxPaid, "C24"), FolderFile("SALES (2).TPD"));
    ASSERT_TRUE(schedule.LoadFromFile(FolderFile("SALES (2).TPD")));
    EXPECT_EQ(schedule.ColCount(), 3);
    EXPECT_EQ(schedule.ColumnHeading(3), u"Tax Paid|C24");
    EXPECT_EQ(Column(schedule, 1), kPeriodEnds);
    EXPECT_TRUE(messages.Empty());
}

TEST_F(PenaltyFormFolderTest, ATaxPaidFileTheEditorKeepsIsLeftAlone)
{
    const QString path = Create(TNewPenaltyKind::TaxPaid, "city");
    ASSERT_FALSE(path.isEmpty());
    // An unreadable file gives an empty array here.
    const QByteArray before = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    TEditorStandIn editor;
    EXPECT_EQ(Create(TNewPenaltyKind::TaxPaid, "CNTY"), QString());
    EXPECT_EQ(editor.released, QStringList{path});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

} // namespace
} // namespace lm
