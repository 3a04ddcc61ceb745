/*
 * Drives report generation end to end through the main window. SetUp opens the sample folder of
 * one audit. AnswerDialog replaces the report dialog's modal run with a scripted one that ticks
 * reports and presses a button. Each test then triggers a menu action and checks what the command
 * left behind: the preview, the command's status, message and text windows, and the audit's
 * TAXPAYER.INI. The preview is made after the window and deleted before it.
 */
#include "gui/shell/MainWindowFixture.h"

#include "common/IniFile.h"
#include "findings/TextViewerForm.h"
#include "reports/MessageForm.h"
#include "reports/PreviewForm.h"
#include "reports/ReportGenCommand.h"
#include "reports/ReportGenDlg.h"
#include "reports/ReportStatusForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace lm {
namespace {

// The main window with the preview made after it, as the program makes them,
// and the sample folder of one audit open.
class NewReportTest : public test::MainWindowTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first because it builds m_window, which every step below uses.
        MainWindowTest::SetUp();
        m_preview = new TPreviewForm;
        // Without an open audit the command is disabled, so this checks the starting state before
        // the folder is opened.
        ASSERT_FALSE(m_window->FindAction(QStringLiteral("New Report"))->isEnabled()) << "no folder open";
        // Selecting the folder node and opening it makes that audit current; the assertion after
        // it stops the test if the open failed.
        Tree()->setCurrentItem(FolderNode(QStringLiteral("Prairie Hardware")));
        m_window->OpenSelectedNode();
        ASSERT_NE(CurrentAudit(), nullptr);
    }

    void TearDown() override
    {
        // The preview is deleted before the window goes down; the QPointer holds null if the form
        // was already deleted elsewhere, and deleting null does nothing.
        delete m_preview.data();
        MainWindowTest::TearDown();
    }

    // Ticks the reports, sets the interest date and runs `more`, then presses "Preview".
    void AnswerDialog(const QStringList &reports, const std::function<void(TReportGenDlg &)> &more = {})
    {
        TReportGenDlg &dialog = m_window->ReportGeneration().Dialog();
        // The runner is stored and only called later, when a test triggers the command, so the
        // report names and the extra step are captured by value; references to them would dangle
        // once AnswerDialog returns.
        dialog.SetDialogRunner([&dialog, reports, more](QDialog &) {
            dialog.show();
            // Clearing every report first means only the names passed in end up ticked, whatever
            // the dialog had checked before.
            emit dialog.ClearAllReportsLink()->linkActivated("#");
            for (const QString &name : reports)
                dialog.ReportList()->findItems(name, Qt::MatchExactly).value(0)->setCheckState(Qt::Checked);
            // The four-digit year typed here is stored in the audit's INI with two digits, as the
            // first test checks.
            dialog.InterestDateBox()->setText(QStringLiteral("06/30/2025"));
            if (more)
                more(dialog);
            QTest::mouseClick(dialog.PreviewButton(), Qt::LeftButton);
            dialog.hide();
            // The result is whatever the Preview press left on the dialog, returned as if the
            // dialog had been run modally.
            return dialog.result();
        });
    }

    // Generation writes LastReport.RPT under the home folder, and the preview shows that file
    // while the report is unsaved.
    QString LastReport() const { return HomePath(QStringLiteral("LastReport.RPT")); }

    QPointer<TPreviewForm> m_preview;
};

TEST_F(NewReportTest, TheReportIsGeneratedAndPreviewedUnderItsName)
{
    // Two reports are ticked so the INI check below can see both names joined by a semicolon.
    AnswerDialog({QStringLiteral("Billing Summary"), QStringLiteral("Tax Detail")});
    m_window->FindAction(QStringLiteral("New Report"))->trigger();

    TReportGenCommand &command = m_window->ReportGeneration();
    EXPECT_FALSE(command.StatusWindow().isVisible());
    EXPECT_TRUE(m_messages.errors.isEmpty()) << m_messages.errors.join(u'\n').toStdString();
    // A finished generation hosts the preview in the window and loads the last report into it.
    EXPECT_EQ(m_window->HostedPage(), m_preview.data());
    EXPECT_EQ(m_preview->ShownFile(), LastReport());
    EXPECT_GE(m_preview->PageCount(), 1);
    // The pending name is the first filing detail path with its last four characters replaced, so
    // a path ending in a dot and three letters gets .RPT in their place.
    EXPECT_EQ(m_preview->PendingName(), CurrentAudit()->FilingDetailPath(0).chopped(4) + QStringLiteral(".RPT"));

    // The audit's INI records the printed reports and the interest date shortened to a two-digit
    // year.
    TIniFile ini;
    ini.Load(CurrentAudit()->FilePath(QStringLiteral("TAXPAYER.INI")));
    EXPECT_EQ(ini.Value(QStringLiteral("General Information"), QStringLiteral("Reports Printed")),
              QStringLiteral("Billing Summary;Tax Detail"));
    EXPECT_EQ(ini.Value(QStringLiteral("Consumers Use Tax"), QStringLiteral("Interest Date")),
              QStringLiteral("06/30/25"));
}

TEST_F(NewReportTest, AbortShowsItsMessageAndNoPreview)
{
    AnswerDialog({QStringLiteral("Billing Summary")});
    TReportStatusForm &status = m_window->ReportGeneration().StatusWindow();
    // The user presses "Abort" as soon as the status window is up and lets input through.
    QTimer user;
    // A zero-interval timer fires whenever the event loop gets control during generation, so the
    // lambda polls until the status window shows, then stops itself so Abort is pressed only once.
    QObject::connect(&user, &QTimer::timeout, &status, [&status, &user] {
        if (!status.isVisible())
            return;
        user.stop();
        QTest::mouseClick(status.AbortButton(), Qt::LeftButton);
    });
    user.start(0);
    // The Report Generator action reaches the same dialog as New Report.
    m_window->FindAction(QStringLiteral("&Report Generator"))->trigger();

    EXPECT_EQ(m_messages.errors, QStringList({"Report aborted by user."}));
    EXPECT_FALSE(status.isVisible());
    EXPECT_TRUE(m_preview->ShownFile().isEmpty());
    EXPECT_NE(m_window->HostedPage(), m_preview.data());
}

TEST_F(NewReportTest, ATextReportOpensInTheTextViewer)
{
    AnswerDialog({QStringLiteral("Billing Summary")}, [](TReportGenDlg &dialog) {
        // The first tab is made current before the checkbox is searched for and clicked.
        dialog.Pages()->setCurrentIndex(0);
        for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
            if (box->text() == QStringLiteral("Print to ASCII File"))
                box->click();
    });
    m_window->FindAction(QStringLiteral("Print Report.."))->trigger();

    TTextViewerForm *viewer = m_window->ReportGeneration().TextViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    // An ASCII report is written as Consumers Use Tax.TXT in the audit folder and shown in the
    // text viewer under that name instead of the preview.
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Consumers Use Tax.TXT"));
    EXPECT_TRUE(viewer->TextBox()->toPlainText().contains(QStringLiteral("Billing Summary")));
    EXPECT_TRUE(QFileInfo::exists(CurrentAudit()->FilePath(QStringLiteral("Consumers Use Tax.TXT"))));
    EXPECT_TRUE(m_preview->ShownFile().isEmpty());
    // The viewer is closed so no window outlives the test.
    viewer->close();
}

TEST_F(NewReportTest, ReportSetupOpensTheReportSettings)
{
    QList<int> tabs;
    // The opener records tab indexes in place of opening the configuration, so the test sees which
    // tab Report Setup asks for.
    m_window->SetConfigurationOpener([&tabs](int tab) { tabs << tab; });
    TReportGenDlg &dialog = m_window->ReportGeneration().Dialog();
    // This runner presses only Report Setup, so no report is generated and the preview stays
    // empty.
    dialog.SetDialogRunner([&dialog](QDialog &) {
        dialog.show();
        QTest::mouseClick(dialog.ReportSetupButton(), Qt::LeftButton);
        dialog.hide();
        return dialog.result();
    });
    m_window->FindAction(QStringLiteral("New Report"))->trigger();
    EXPECT_EQ(tabs, QList<int>({TMainWindow::ReportsTab}));
    EXPECT_TRUE(m_preview->ShownFile().isEmpty());
}

TEST_F(NewReportTest, TheMessagesWindowIsClearedWhenAGenerationStarts)
{
    AnswerDialog({QStringLiteral("Billing Summary")});
    TMessageForm &messages = m_window->ReportGeneration().MessageWindow();
    // Adding a line makes the messages window visible before the run starts.
    messages.AddLine(QStringLiteral("Error: left from an earlier report"));
    EXPECT_TRUE(messages.isVisible());
    m_window->FindAction(QStringLiteral("New Report"))->trigger();
    EXPECT_TRUE(messages.List()->findItems(QStringLiteral("Error: left from an earlier report"), Qt::MatchExactly)
                    .isEmpty());
    // After the run the window is visible exactly when it holds lines from this generation.
    EXPECT_EQ(messages.isVisible(), messages.List()->count() > 0);
    EXPECT_EQ(m_preview->ShownFile(), LastReport());
}

} // namespace
} // namespace lm
