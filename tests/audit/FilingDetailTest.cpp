/*
 * Tests the filing-detail schedules an audit builds. CreateFilingDetail fills a template with one
 * row per filing period and its due date. RebuildFilingDetail and RebuildAllFilingDetail remake
 * existing files and carry over entries for periods that stay. OpenFilingDetail creates a missing
 * file and hands it to a registered folder client. The fixture points the state folder at a
 * temporary folder backed by the shipped default tables, resets the configuration, writes a
 * two-audit TAXPAYER.INI, and records each path reported through the file-change listener.
 */
#include "audit/Audit.h"
#include "audit/FilingDetail.h"
#include "audit/FolderClients.h"
#include "common/Dates.h"
#include "common/Failure.h"
#include "common/MessageTable.h"
#include "common/ProgramFolders.h"
#include "schedule/Schedule.h"
#include "schedule/SystemTables.h"
#include "shell/Configuration.h"
#include "support/QtPrinting.h"
#include "support/RecordingMessages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace lm {
namespace {

// Periods of 2022; SALES01 only shares the first letters of SALES's name.
const char kTaxpayerIni[] = "[General Information]\r\n"
                            "Legal Name=Filing Test\r\n"
                            "[SALES]\r\n"
                            "Tax Type=Sales Tax\r\n"
                            "Beginning Period=01/01/2022\r\n"
                            "Ending Period=06/30/2022\r\n"
                            "Reporting Interval=Monthly\r\n"
                            "[SALES01]\r\n"
                            "Tax Type=Consumers Use Tax\r\n"
                            "Beginning Period=01/01/22\r\n"
                            "ending period=12/31/22\r\n"
                            "Reporting Interval=Quarterly\r\n";

// The column's cell texts from row 1 down.
QStringList Column(const TSchedule &schedule, int col)
{
    QStringList texts;
    for (int row = 1; row <= schedule.RowCount(); ++row)
        texts << schedule.GetCellText(col, row);
    return texts;
}

// An unreadable or missing file gives an empty array, the same as an empty file.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A folder client that stands for the schedule editor.
class TEditorStandIn : public IFolderClient
{
public:
    TEditorStandIn() { RegisterFolderClient(this); }
    ~TEditorStandIn() override { UnregisterFolderClient(this); }
    // It claims only filing-detail files, so only those are released or opened through it.
    bool HandlesKind(FileKind kind) const override { return kind == fkFilingDetail; }
    bool MayCloseFolder() override { return true; }
    // Records the path. Returning false when release is off tells the audit that the editor keeps
    // the file.
    bool ReleaseFile(const QString &path) override
    {
        released << path;
        return release;
    }
    bool OpenFile(const QString &path) override
    {
        opened << path;
        return true;
    }
    // Recovered files are never accepted.
    bool OpenRecovered(const QString &) override { return false; }

    bool release = true;
    QStringList released;
    QStringList opened;
};

// A state system folder filled from the shipped default tables as they are
// asked for, and an audit folder with a hand-written TAXPAYER.INI.
class FilingDetailTest : public ::testing::Test
{
protected:
    // The state and default-tables folders are set before LoadSystemTables so the tables load from
    // them. The configuration is reset so option-dependent tests start from defaults. The audit is
    // loaded only after TAXPAYER.INI is written.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        const QDir root(m_root.path());
        ASSERT_TRUE(root.mkdir("ST") && root.mkdir("Filing Test.AUD"));
        SetStateSystemFolder(root.filePath("ST"));
        SetDefaultTablesFolder(QStringLiteral(LM_DEFAULT_FOLDER));
        SystemTables().LoadSystemTables();
        Configuration().Reset();
        m_folder = root.filePath("Filing Test.AUD");
        QFile ini(QDir(m_folder).filePath("TAXPAYER.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(kTaxpayerIni);
        ini.close();
        m_audit = std::make_unique<TAudit>(m_folder);
        m_audit->Load();
        m_listener = AddFileChangeListener([this](const QString &path) { m_changed << path; });
    }

    // Removes the listener, clears both folders, reloads the system tables and resets the
    // configuration, so later tests start without this fixture's state.
    void TearDown() override
    {
        RemoveFileChangeListener(m_listener);
        SetStateSystemFolder(QString());
        SetDefaultTablesFolder(QString());
        SystemTables().LoadSystemTables();
        Configuration().Reset();
    }

    QString FolderFile(const QString &name) const { return QDir(m_folder).filePath(name); }

    void Load(const QString &path, TSchedule &schedule) const { ASSERT_TRUE(schedule.LoadFromFile(path)); }

    QTemporaryDir m_root;
    QString m_folder;
    std::unique_ptr<TAudit> m_audit;
    QStringList m_changed;
    int m_listener = 0;
};

// By default the due dates move past weekends and holidays. The new file is reported once, and no
// .LM$ file is left beside it.
TEST_F(FilingDetailTest, CreateListsThePeriodsWithTheirDueDates)
{
    test::RecordingMessages msgs;
    // Index 0 is the first audit in TAXPAYER.INI, the SALES section.
    const QString path = m_audit->FilingDetailPath(0);
    ASSERT_TRUE(m_audit->CreateFilingDetail(0, path));
    EXPECT_TRUE(msgs.Empty());
    EXPECT_EQ(m_changed, QStringList{path});
    EXPECT_FALSE(QFile::exists(path + ".LM$"));

    TSchedule schedule;
    Load(path, schedule);
    EXPECT_EQ(schedule.ColumnHeading(3), u"Date Filed");
    EXPECT_EQ(Column(schedule, 1), QStringList({"01/31/2022", "02/28/2022", "03/31/2022", "04/30/2022",
                                                "05/31/2022", "06/30/2022"}));
    // 02/20/2022 is a Sunday before the Presidents' Day holiday; 03/20 and 06/20 are Sundays.
    EXPECT_EQ(Column(schedule, 2), QStringList({"02/22/2022", "03/21/2022", "04/20/2022", "05/20/2022",
                                                "06/20/2022", "07/20/2022"}));
    // Joining the Date Filed column shows that every row starts empty.
    EXPECT_EQ(Column(schedule, 3).join(QString()), QString());
}

TEST_F(FilingDetailTest, TheTaxTypesOffsetAndTheOptionsDecideTheDueDate)
{
    const QString path = m_audit->FilingDetailPath(1);
    // "1/0" of Consumers Use Tax: the end of the next month.
    ASSERT_TRUE(m_audit->CreateFilingDetail(1, path));
    TSchedule schedule;
    Load(path, schedule);
    // Quarter end plus one month: 04/30/2022 is a Saturday, so the date moves to Monday 05/02, and
    // 07/31 is a Sunday, so it moves to 08/01.
    EXPECT_EQ(Column(schedule, 2), QStringList({"05/02/2022", "08/01/2022", "10/31/2022", "01/31/2023"}));

    // With PromoteWeekend off, a second create leaves those dates on the weekend, which shows the
    // option is read on each create.
    Configuration().SetChecked("PromoteWeekend", false);
    ASSERT_TRUE(m_audit->CreateFilingDetail(1, path));
    Load(path, schedule);
    EXPECT_EQ(Column(schedule, 2), QStringList({"04/30/2022", "07/31/2022", "10/31/2022", "01/31/2023"}));
}

// Pointing the default tables at a folder that does not exist removes the PENALTY.ATF template.
// The create then fails with the message looked up for it and writes no file.
TEST_F(FilingDetailTest, MissingTemplateShowsTheStateText)
{
    SetDefaultTablesFolder(m_root.filePath("nowhere"));
    test::RecordingMessages msgs;
    const QString path = m_audit->FilingDetailPath(0);
    EXPECT_FALSE(m_audit->CreateFilingDetail(0, path));
    EXPECT_EQ(msgs.errors, QStringList{LookupMessage("PENALTY.ATF", 1, QString())});
    EXPECT_TRUE(msgs.errors.value(0).startsWith("In order to create a Filing Detail schedule"));
    EXPECT_FALSE(QFile::exists(path));
}

// A beginning after the ending throws "Error in periods", and so does an empty beginning. Neither
// leaves a file behind.
TEST_F(FilingDetailTest, PeriodsThatEndBeforeTheyBeginWriteNothing)
{
    m_audit->SetAuditField("SALES", "Beginning Period", "07/01/2022");
    const QString path = m_audit->FilingDetailPath(0);
    try {
        m_audit->CreateFilingDetail(0, path);
        ADD_FAILURE() << "no failure raised";
    } catch (const EFailure &failure) {
        EXPECT_EQ(failure.Message(), u"Error in periods");
    }
    m_audit->SetAuditField("SALES", "Beginning Period", QString());
    EXPECT_THROW(m_audit->CreateFilingDetail(0, path), EFailure);
    EXPECT_FALSE(QFile::exists(path));
}

// Entries follow their period, not their row. The 02/28 period moves from row 2 to row 1 once the
// periods begin in February. The January row's date filed is dropped, and the old file survives as
// the .bk1 backup.
TEST_F(FilingDetailTest, RebuildKeepsWhatWasEnteredForTheSamePeriods)
{
    const QString path = m_audit->FilingDetailPath(0);
    ASSERT_TRUE(m_audit->CreateFilingDetail(0, path));
    TSchedule schedule;
    Load(path, schedule);
    // Entries are made in row 2, the 02/28 period. Row 1, January, gets only a Date Filed that the
    // rebuild should discard.
    schedule.SetCellText(3, 2, "03/25/2022");
    schedule.SetChecked(4, 2, true);
    schedule.SetCellText(6, 2, "40.00");
    schedule.SetCellText(9, 2, "Filed late");
    schedule.SetCellText(3, 1, "02/10/2022");
    ASSERT_TRUE(schedule.SaveToFile(path));

    m_audit->SetAuditField("SALES", "Beginning Period", "02/01/2022");
    m_audit->SetAuditField("SALES", "Ending Period", "08/31/2022");
    TEditorStandIn editor;
    test::RecordingMessages msgs;
    // The editor is asked to release the file before it is replaced.
    ASSERT_TRUE(m_audit->RebuildFilingDetail(0, path));
    EXPECT_TRUE(msgs.Empty());
    EXPECT_EQ(editor.released, QStringList{path});
    Load(path, schedule);
    EXPECT_EQ(Column(schedule, 1).first(), u"02/28/2022");
    EXPECT_EQ(Column(schedule, 1).last(), u"08/31/2022");
    // February to August gives seven rows.
    EXPECT_EQ(Column(schedule, 3), QStringList({"03/25/2022", "", "", "", "", "", ""}));
    EXPECT_TRUE(schedule.GetChecked(4, 1));
    EXPECT_EQ(schedule.GetCellValue(6, 1), 40);
    EXPECT_EQ(schedule.GetCellText(9, 1), u"Filed late");
    EXPECT_EQ(Column(schedule, 9).join(QString()), u"Filed late");
    // The old version is the backup.
    TSchedule backup;
    Load(path + ".bk1", backup);
    EXPECT_EQ(backup.GetCellText(3, 1), u"02/10/2022");
}

// When the editor keeps the file, the rebuild returns false, warns "File not rebuilt.", and leaves
// the bytes as they were.
TEST_F(FilingDetailTest, RebuildStopsWhenTheEditorKeepsTheFile)
{
    const QString path = m_audit->FilingDetailPath(0);
    ASSERT_TRUE(m_audit->CreateFilingDetail(0, path));
    const QByteArray before = Bytes(path);
    m_audit->SetAuditField("SALES", "Ending Period", "12/31/2022");
    TEditorStandIn editor;
    editor.release = false;
    test::RecordingMessages msgs;
    EXPECT_FALSE(m_audit->RebuildFilingDetail(0, path));
    EXPECT_EQ(msgs.warnings, QStringList{"File not rebuilt."});
    EXPECT_EQ(Bytes(path), before);
}

// The old file must load before a rebuild. Text that is no schedule is left untouched, and the
// user is warned.
TEST_F(FilingDetailTest, AnUnreadableOldFileIsNotReplaced)
{
    const QString path = m_audit->FilingDetailPath(0);
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a schedule");
    damaged.close();
    test::RecordingMessages msgs;
    EXPECT_FALSE(m_audit->RebuildFilingDetail(0, path));
    EXPECT_TRUE(msgs.warnings.contains("File not rebuilt."));
    EXPECT_EQ(Bytes(path), QByteArray("not a schedule"));
}

// SALES files match in any case, with or without a bracketed suffix. SALES01 files do not match,
// although their name starts with SALES.
TEST_F(FilingDetailTest, RebuildAllLeavesTheFilesOfALongerNameAlone)
{
    // All four files are created empty; three of them are then filled with real schedules.
    for (const char *name : {"SALES.PER", "sales [CITY].PER", "SALES01.PER", "SALES01 [CITY].PER"}) {
        QFile file(FolderFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(m_audit->CreateFilingDetail(0, FolderFile("SALES.PER")));
    ASSERT_TRUE(m_audit->CreateFilingDetail(0, FolderFile("sales [CITY].PER")));
    ASSERT_TRUE(m_audit->CreateFilingDetail(1, FolderFile("SALES01.PER")));
    m_audit->SetAuditField("SALES", "Ending Period", "03/31/2022");
    m_changed.clear();
    // Only the SALES files are rebuilt, to three rows for January to March. SALES01.PER keeps its
    // four quarters, and the empty SALES01 [CITY].PER stays empty.
    QStringList rebuilt = m_audit->RebuildAllFilingDetail(0);
    rebuilt.sort();
    m_changed.sort();
    EXPECT_EQ(m_changed, QStringList({FolderFile("SALES.PER"), FolderFile("sales [CITY].PER")}));
    // The returned list names the same files that the listener heard were changed.
    EXPECT_EQ(rebuilt, m_changed);
    TSchedule schedule;
    Load(FolderFile("sales [CITY].PER"), schedule);
    EXPECT_EQ(schedule.RowCount(), 3);
    Load(FolderFile("SALES01.PER"), schedule);
    EXPECT_EQ(schedule.RowCount(), 4);
    EXPECT_EQ(Bytes(FolderFile("SALES01 [CITY].PER")), QByteArray());
}

// The files follow a renamed audit when the folder is saved; until then they are the audit's under their own name.
TEST_F(FilingDetailTest, RenamedAuditUsesItsFilesUntilTheFolderIsSaved)
{
    test::RecordingMessages msgs;
    TEditorStandIn editor;
    // The first open creates SALES.PER under the audit's current name.
    ASSERT_TRUE(m_audit->OpenFilingDetail(0));
    m_audit->RenameAudit(0, "Sales Tax/0012");
    // Until Save, the renamed audit still uses its files under the old section name.
    EXPECT_EQ(m_audit->FilingDetailPath(0), FolderFile("SALES.PER"));
    EXPECT_EQ(m_audit->TaxPaidPath(0), FolderFile("SALES.TPD"));
    editor.opened.clear();
    ASSERT_TRUE(m_audit->OpenFilingDetail(0));
    EXPECT_EQ(editor.opened, QStringList{FolderFile("SALES.PER")});
    EXPECT_EQ(m_audit->RebuildAllFilingDetail(0), QStringList{FolderFile("SALES.PER")});

    // Saving moves the file to the name AuditFileBaseOf gives for the new title, and removes
    // SALES.PER.
    ASSERT_TRUE(m_audit->Save());
    const QString renamed = FolderFile(AuditFileBaseOf("Sales Tax/0012") + ".PER");
    EXPECT_EQ(m_audit->FilingDetailPath(0), renamed);
    EXPECT_TRUE(QFile::exists(renamed));
    EXPECT_FALSE(QFile::exists(FolderFile("SALES.PER")));
    EXPECT_TRUE(msgs.errors.isEmpty() && msgs.warnings.isEmpty()) << msgs.errors.join(' ').toStdString();
}

// SALES01.PER is missing at first, so the open creates it before passing it to the editor.
TEST_F(FilingDetailTest, OpenCreatesWhenMissingAndHandsTheFileToTheEditor)
{
    TEditorStandIn editor;
    ASSERT_TRUE(m_audit->OpenFilingDetail(1));
    EXPECT_EQ(editor.opened, QStringList{FolderFile("SALES01.PER")});
    EXPECT_TRUE(QFile::exists(FolderFile("SALES01.PER")));
}

// The existing row 1 keeps its text, and rows are appended up to the four quarter ends of 2022.
// Those periods belong to SALES01, whose filing-detail file is created as well.
TEST_F(FilingDetailTest, FillPeriodColumnAppendsRows)
{
    TSchedule schedule;
    schedule.InsertColumnOfType(1, ctText, "Name", 10);
    schedule.InsertColumnOfType(2, ctDate, "Period", 10);
    int row = 0;
    schedule.AppendRow(row);
    schedule.SetCellText(1, row, "kept");
    ASSERT_TRUE(m_audit->FillPeriodColumn(schedule, 2, 1));
    EXPECT_EQ(schedule.RowCount(), 4);
    EXPECT_EQ(schedule.GetCellText(1, 1), u"kept");
    EXPECT_EQ(FormatDate(schedule.GetDate(2, 1), "mm/dd/yyyy"), u"03/31/2022");
    EXPECT_EQ(FormatDate(schedule.GetDate(2, 4), "mm/dd/yyyy"), u"12/31/2022");
    EXPECT_TRUE(QFile::exists(FolderFile("SALES01.PER")));
    // A column that the schedule lacks makes the fill fail.
    EXPECT_FALSE(m_audit->FillPeriodColumn(schedule, 3, 1));
}

// With UseBackups off, writing the same file twice leaves no .bk1.
TEST_F(FilingDetailTest, WithoutBackupsNoBackupFiles)
{
    Configuration().SetChecked("UseBackups", false);
    const QString path = m_audit->FilingDetailPath(0);
    ASSERT_TRUE(m_audit->CreateFilingDetail(0, path));
    ASSERT_TRUE(m_audit->CreateFilingDetail(0, path));
    EXPECT_FALSE(QFile::exists(path + ".bk1"));
}

// CREDIT.ATF and CREDITS.ATF are byte-identical. PENALTY.ATF has no rows, a date first column, and
// a fourth check-box column that has a formula. Column 2 of CREDITS.ATF is marked as a tax credit.
TEST(DefaultTemplates, CreditIsTheSameTemplateAsCredits)
{
    const QDir folder(QStringLiteral(LM_DEFAULT_FOLDER));
    EXPECT_EQ(Bytes(folder.filePath("CREDIT.ATF")), Bytes(folder.filePath("CREDITS.ATF")));
    TSchedule penalty;
    ASSERT_TRUE(penalty.LoadFromFile(folder.filePath("PENALTY.ATF")));
    EXPECT_EQ(penalty.RowCount(), 0);
    EXPECT_EQ(penalty.ColumnType(1), ctDate);
    EXPECT_EQ(penalty.ColumnType(4), ctCheckBox);
    EXPECT_FALSE(penalty.GetColumnFormula(4).isEmpty());
    TSchedule credits;
    ASSERT_TRUE(credits.LoadFromFile(folder.filePath("CREDITS.ATF")));
    EXPECT_EQ(credits.ColumnHeading(2), u"Tax Paid|STATE");
    EXPECT_EQ(credits.Significance(2), csTaxCredit);
    // Whichever name is missing, the user is told which template the state folder lacks.
    EXPECT_EQ(LookupMessage("credits.atf ", 1, "File not found"), LookupMessage("CREDIT.ATF", 1, "File not found"));
    // The second message for CREDITS.ATF exists, so that lookup does not fall back to its default
    // text. The lookup above also matched a lower-case key with a trailing blank.
    EXPECT_NE(LookupMessage("CREDITS.ATF", 2, "File not found"), "File not found");
}

// A match needs the audit's base name, optionally followed by a blank and non-empty text in closed
// brackets, then the given extension, with case ignored. Longer names, empty or unclosed brackets,
// other extensions and prefixed names do not match.
TEST(AuditFileName, OnlyTheAuditsOwnFiles)
{
    const struct
    {
        const char *name;
        bool match;
    } cases[] = {
        {"SALES.PER", true},       {"sales.per", true},     {"SALES [CITY].PER", true}, {"Sales [x].PER", true},
        {"SALES01.PER", false},    {"SALES01 [A].PER", false}, {"SALES [].PER", false}, {"SALES.TPD", false},
        {"SALES [CITY.PER", false}, {"XSALES.PER", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsAuditFileName(QString::fromLatin1(c.name), QStringLiteral("SALES"), QStringLiteral("PER")),
                  c.match)
            << c.name;
}

} // namespace
} // namespace lm
