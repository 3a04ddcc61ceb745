/*
 * Runs the new-penalty dialog on its own against a temporary audit folder whose only file is a
 * hand-written TAXPAYER.INI. The state system folder is empty, and the default tables come from
 * the build's default folder. Each test loads a TAudit from that folder and runs Execute with a
 * runner lambda that works the dialog's controls. It then checks that nothing was created: Execute
 * returns an empty result, only TAXPAYER.INI remains, and the recorded messages hold either
 * nothing or the expected error.
 */
#include "audit/Audit.h"
#include "common/ProgramFolders.h"
#include "findings/NewPenaltyDlg.h"
#include "gui/support/SampleFolder.h"
#include "schedule/SystemTables.h"
#include "shell/Configuration.h"
#include "support/QtPrinting.h"
#include "support/RecordingMessages.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace lm {
namespace {

// The dialog alone over an audit folder of its own, with the shipped default
// tables as the state's.
class NewPenaltyDlgTest : public ::testing::Test
{
protected:
    // The ST folder stays empty, so the system tables come from the default folder; loading them
    // and resetting the configuration must follow the folder settings.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_home = test::UseFreshRuntimeAndHome(m_root);
        const QDir root(m_root.path());
        ASSERT_TRUE(root.mkdir(QStringLiteral("ST")) && root.mkdir(QStringLiteral("Test.AUD")));
        SetStateSystemFolder(root.filePath(QStringLiteral("ST")));
        SetDefaultTablesFolder(QStringLiteral(LM_DEFAULT_FOLDER));
        SystemTables().LoadSystemTables();
        Configuration().Reset();
        m_folder = root.filePath(QStringLiteral("Test.AUD"));
    }

    void TearDown() override
    {
        // Clearing both folders and reloading leaves no tables or configuration from this test for
        // later ones.
        SetStateSystemFolder(QString());
        SetDefaultTablesFolder(QString());
        SystemTables().LoadSystemTables();
        Configuration().Reset();
        // Puts back the home setting saved in SetUp.
        qputenv("LEVYMARCH_HOME", m_home);
    }

    void WriteTaxpayerIni(const QByteArray &text)
    {
        // The audit is built from this file, so each test writes it before loading the audit.
        QFile ini(QDir(m_folder).filePath(QStringLiteral("TAXPAYER.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(text);
    }

    QStringList FolderFiles() const { return QDir(m_folder).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir m_root;
    QByteArray m_home;
    QString m_folder;
};

TEST_F(NewPenaltyDlgTest, AnAuditWithoutPeriodsGivesTheMessageAndTheDialogStays)
{
    // A sales section with a reporting interval and nothing more gives one audit in the box, but
    // creating from it fails with the periods error.
    WriteTaxpayerIni("[General Information]\r\nLegal Name=Test\r\n[SALES]\r\nTax Type=Sales Tax\r\n"
                     "Reporting Interval=Monthly\r\n");
    TAudit audit(m_folder);
    ASSERT_TRUE(audit.Load());
    test::RecordingMessages messages;
    TNewPenaltyDlg dialog;
    bool stayed = false;
    dialog.SetDialogRunner([&](QDialog &shown) {
        shown.show();
        QTest::keyClicks(dialog.CodeBox(), QStringLiteral("CITY"));
        QTest::mouseClick(dialog.CreateButton(), Qt::LeftButton);
        // Read before hiding: a failed create leaves the dialog visible, and the runner then hides
        // it so the run can end.
        stayed = shown.isVisible();
        shown.hide();
        return shown.result();
    });
    EXPECT_TRUE(dialog.Execute(TNewPenaltyKind::FilingDetail, audit).isEmpty());
    EXPECT_TRUE(stayed);
    EXPECT_EQ(messages.errors, QStringList{"Error in periods"});
    EXPECT_EQ(FolderFiles(), QStringList{"TAXPAYER.INI"});
}

TEST_F(NewPenaltyDlgTest, WithoutAnAuditNothingCanBeCreated)
{
    // With no tax section, the audit box is empty.
    WriteTaxpayerIni("[General Information]\r\nLegal Name=Test\r\n");
    TAudit audit(m_folder);
    ASSERT_TRUE(audit.Load());
    test::RecordingMessages messages;
    TNewPenaltyDlg dialog;
    bool createEnabled = true;
    dialog.SetDialogRunner([&](QDialog &shown) {
        shown.show();
        EXPECT_EQ(dialog.AuditBox()->count(), 0);
        QTest::keyClicks(dialog.CodeBox(), QStringLiteral("CITY"));
        // Even with a code typed, Create stays disabled while no audit is offered.
        createEnabled = dialog.CreateButton()->isEnabled();
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
        return shown.result();
    });
    EXPECT_TRUE(dialog.Execute(TNewPenaltyKind::TaxPaid, audit).isEmpty());
    EXPECT_FALSE(createEnabled);
    EXPECT_TRUE(messages.Empty());
    EXPECT_EQ(FolderFiles(), QStringList{"TAXPAYER.INI"});
}

TEST_F(NewPenaltyDlgTest, BlanksAloneLeaveCreateDisabled)
{
    WriteTaxpayerIni("[General Information]\r\nLegal Name=Test\r\n[SALES]\r\nTax Type=Sales Tax\r\n"
                     "Reporting Interval=Monthly\r\n");
    TAudit audit(m_folder);
    ASSERT_TRUE(audit.Load());
    test::RecordingMessages messages;
    TNewPenaltyDlg dialog;
    bool enabledByBlanks = true;
    bool enabledByCode = false;
    dialog.SetDialogRunner([&](QDialog &shown) {
        shown.show();
        // Three spaces alone keep Create disabled; the X then makes the code non-blank.
        QTest::keyClicks(dialog.CodeBox(), QStringLiteral("   "));
        enabledByBlanks = dialog.CreateButton()->isEnabled();
        QTest::keyClicks(dialog.CodeBox(), QStringLiteral("X"));
        enabledByCode = dialog.CreateButton()->isEnabled();
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
        return shown.result();
    });
    EXPECT_TRUE(dialog.Execute(TNewPenaltyKind::FilingDetail, audit).isEmpty());
    EXPECT_FALSE(enabledByBlanks);
    EXPECT_TRUE(enabledByCode);
    EXPECT_TRUE(messages.Empty());
    EXPECT_EQ(FolderFiles(), QStringList{"TAXPAYER.INI"});
}

} // namespace
} // namespace lm
