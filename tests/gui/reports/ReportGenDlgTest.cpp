/*
 * Tests the report generation dialog against a copy of a sample audit folder with an empty form
 * file added. Run installs a dialog runner in place of a modal loop: it shows the dialog, performs
 * the test's steps, hides it and returns the dialog's result, which Execute turns into an outcome.
 * After a run, a test checks one or more of three things: that outcome, the shared
 * TReportGenChoices object the dialog was built over, or the keys the dialog wrote to the folder's
 * TAXPAYER.INI. SetUp points the program home at a fresh location, and TearDown destroys the
 * dialog and folder before restoring LEVYMARCH_HOME.
 */
#include "audit/Audit.h"
#include "common/Dates.h"
#include "common/IniFile.h"
#include "common/ProgramFolders.h"
#include "gui/support/SampleFolder.h"
#include "reports/ReportGenDlg.h"
#include "reports/ReportGenerator.h"
#include "shell/States.h"
#include "support/RecordingMessages.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <vector>

namespace lm {
namespace {

using test::RecordingMessages;

// A copy of a sample folder (two audits, three schedules) with a form added,
// and the dialog over a model of its own.
class ReportGenDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp stops the test body from running, so no later step runs against
        // a temporary directory that failed to be created.
        ASSERT_TRUE(m_root.isValid());
        // The returned value is kept and written back to LEVYMARCH_HOME in TearDown.
        m_home = test::UseFreshRuntimeAndHome(m_root);
        m_path = test::CopySampleFolder(m_root, QStringLiteral("Lakeshore Hospitality.AUD"));
        ASSERT_FALSE(m_path.isEmpty());
        // The form file is left empty. The first test expects it to be listed first among the
        // files and drawn in red.
        QFile form(QDir(m_path).filePath("Exemption Certificate.LMF"));
        ASSERT_TRUE(form.open(QIODevice::WriteOnly));
        form.close();
        m_folder = std::make_unique<TAudit>(m_path);
        // The folder must load here because Execute receives it later; the dialog's constructor
        // takes only the choices.
        ASSERT_TRUE(m_folder->Load());
        // The dialog is built over m_choices. m_choices is declared before m_dialog, so it is
        // destroyed after it, and TearDown also releases the dialog first.
        m_dialog = std::make_unique<TReportGenDlg>(m_choices);
    }

    void TearDown() override
    {
        // Order matters: the dialog goes first, then the folder it was executed on, and only then
        // is the home variable restored.
        m_dialog.reset();
        m_folder.reset();
        qputenv("LEVYMARCH_HOME", m_home);
    }

    QString Saved(const QString &section, const QString &key) const
    {
        TIniFile ini;
        ini.Load(QDir(m_path).filePath("TAXPAYER.INI"));
        return ini.Value(section, key, "<none>");
    }

    // Returns every row's caption in row order, ticked or not.
    static QStringList Texts(const QListWidget *list)
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    }

    // Returns only rows whose state is Qt::Checked, in row order; partially checked rows are left
    // out.
    static QStringList Ticked(const QListWidget *list)
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->checkState() == Qt::Checked)
                texts << list->item(row)->text();
        return texts;
    }

    // A click on the box or circle of a check box or radio button (their
    // middle may lie beyond their caption, where a click does nothing).
    static void Click(QAbstractButton *button)
    {
        // The point is relative to the button: six pixels in from its left edge, at half its
        // height.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    static QListWidgetItem *Item(const QListWidget *list, const QString &text)
    {
        // Takes the first exact match. It returns null when nothing matches, which lets a test
        // assert that a report is not offered.
        const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Shows the dialog and runs `steps` while it is up, as the user would.
    TReportGenDlg::TOutcome Run(const std::function<void(TReportGenDlg &)> &steps)
    {
        // The runner captures steps by value and ignores its QDialog argument. It returns whatever
        // result the steps left on the dialog, such as the one set by a button that closes it.
        m_dialog->SetDialogRunner([this, steps](QDialog &) {
            m_dialog->show();
            steps(*m_dialog);
            m_dialog->hide();
            return m_dialog->result();
        });
        // The outcome Execute derives from the runner's result is what the tests compare.
        return m_dialog->Execute(*m_folder);
    }

    QTemporaryDir m_root;
    QByteArray m_home;
    QString m_path;
    std::unique_ptr<TAudit> m_folder;
    // Outlives each Run call, so choices made in one run are seen by the next.
    TReportGenChoices m_choices;
    std::unique_ptr<TReportGenDlg> m_dialog;
};

TEST_F(ReportGenDlgTest, ListsAreTickedFromTheFolderAndPreviewNeedsAReport)
{
    RecordingMessages messages;
    const auto outcome = Run([this](TReportGenDlg &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Report Generation");
        // The sample folder holds two audits, and the first one is selected on opening.
        EXPECT_EQ(dialog.AuditBox()->count(), 2);
        EXPECT_EQ(dialog.AuditBox()->currentText(), "Sales Tax");
        // Files of all kinds are listed by name, so the .LMF form comes before the three
        // schedules.
        EXPECT_EQ(Texts(dialog.FileList()), QStringList({"Exemption Certificate.LMF", "Fixed Asset Purchases.SCD",
                                                          "Lodging Receipts.SCD", "Sales Journal.SCD"}));
        // Only the form row is drawn in red; the schedule row after it is not.
        EXPECT_EQ(dialog.FileList()->item(0)->foreground().color(), QColor(Qt::red));
        EXPECT_NE(dialog.FileList()->item(1)->foreground().color(), QColor(Qt::red));
        EXPECT_EQ(Ticked(dialog.FileList()), QStringList({"Fixed Asset Purchases.SCD", "Sales Journal.SCD"}));
        // "Reports Printed" was never saved: the default reports are ticked.
        EXPECT_EQ(Ticked(dialog.ReportList()), DefaultReports(StateIndex()));
        // Preview starts enabled because both a file and a report are ticked.
        EXPECT_TRUE(dialog.PreviewButton()->isEnabled());
        EXPECT_EQ(Item(dialog.ReportList(), "Guardian Ad Litem"), nullptr);
        // Emitting linkActivated directly has the same effect as clicking the link label.
        emit dialog.ClearAllReportsLink()->linkActivated("#");
        EXPECT_TRUE(Ticked(dialog.ReportList()).isEmpty());
        EXPECT_FALSE(dialog.PreviewButton()->isEnabled());

        // Ticking a single report is enough to enable Preview again.
        Item(dialog.ReportList(), "Tax Detail")->setCheckState(Qt::Checked);
        EXPECT_TRUE(dialog.PreviewButton()->isEnabled());
        // The tick is saved at once, before the dialog closes, together with today's date as the
        // audit's report date.
        EXPECT_EQ(Saved("General Information", "Reports Printed"), "Tax Detail");
        EXPECT_EQ(Saved("Sales Tax", "Report Date"), FormatDate(Today(), "mm/dd/yyyy"));

        emit dialog.ClearAllFilesLink()->linkActivated("#");
        EXPECT_TRUE(Ticked(dialog.FileList()).isEmpty());
        EXPECT_FALSE(dialog.PreviewButton()->isEnabled());
        // With no file ticked, the key is written as an empty string, not left missing.
        EXPECT_EQ(Saved("Sales Tax", "Schedules Used"), "");
        emit dialog.SelectAllFilesLink()->linkActivated("#");
        // Select All ticks all four rows, the form included.
        EXPECT_EQ(Ticked(dialog.FileList()).size(), 4);
        EXPECT_TRUE(dialog.PreviewButton()->isEnabled());

        // Switching audits reloads the file ticks for the new audit, while the report ticks carry
        // over unchanged.
        dialog.AuditBox()->setCurrentIndex(1);
        EXPECT_EQ(Ticked(dialog.FileList()), QStringList({"Lodging Receipts.SCD"}));
        EXPECT_EQ(Ticked(dialog.ReportList()), QStringList({"Tax Detail"}));
        // Preview closes the dialog and yields the Preview outcome.
        QTest::mouseClick(dialog.PreviewButton(), Qt::LeftButton);
    });
    EXPECT_EQ(outcome, TReportGenDlg::Preview);
    const TReportRequest request = m_choices.Request();
    // The request is read from the shared choices object after the dialog has closed.
    EXPECT_EQ(request.AuditIndex, 1);
    EXPECT_EQ(request.SchedulesUsed, QStringList({"Lodging Receipts.SCD"}));
    EXPECT_EQ(request.Reports, QStringList({"Tax Detail"}));
    // The first audit's section keeps all four files from the earlier Select All, joined by
    // semicolons in list order.
    EXPECT_EQ(Saved("Sales Tax", "Schedules Used"),
              "Exemption Certificate.LMF;Fixed Asset Purchases.SCD;Lodging Receipts.SCD;Sales Journal.SCD");
    // No message box of any kind was shown during the run.
    EXPECT_TRUE(messages.Empty());
}

TEST_F(ReportGenDlgTest, OptionsFollowTheirRulesAndStayForTheNextUse)
{
    Run([](TReportGenDlg &dialog) {
        // Draft is the starting watermark.
        EXPECT_TRUE(dialog.WatermarkBox(TWatermark::Draft)->isChecked());
        // Ticking another watermark clears Draft. Clicking the ticked one again clears all four
        // boxes, which the choices report as TWatermark::None.
        Click(dialog.WatermarkBox(TWatermark::Final));
        EXPECT_TRUE(dialog.WatermarkBox(TWatermark::Final)->isChecked());
        EXPECT_FALSE(dialog.WatermarkBox(TWatermark::Draft)->isChecked());
        Click(dialog.WatermarkBox(TWatermark::Final));
        for (TWatermark watermark : {TWatermark::Draft, TWatermark::Copy, TWatermark::Final, TWatermark::Revised})
            EXPECT_FALSE(dialog.WatermarkBox(watermark)->isChecked());

        // Outside the state of index 0 there are neither state nor local scopes nor administration.
        QStringList pages;
        // Collects the captions of the tab pages that are actually present.
        for (int i = 0; i < dialog.Pages()->count(); ++i)
            pages << dialog.Pages()->tabText(i);
        EXPECT_EQ(pages, QStringList({"Options", "Scope"}));
        EXPECT_TRUE(dialog.ScopeButton(TCodeScope::StateOnly)->isHidden());
        EXPECT_TRUE(dialog.ScopeButton(TCodeScope::LocalsOnly)->isHidden());
        EXPECT_TRUE(dialog.ScopeButton(TCodeScope::AllCodes)->isChecked());
        dialog.Pages()->setCurrentIndex(1);
        // The scope page is made current before its button is clicked.
        Click(dialog.ScopeButton(TCodeScope::OnlyCodes));

        // A short date typed into the box is expanded to mm/dd/yyyy when Return is pressed.
        QTest::keyClicks(dialog.InterestDateBox(), "3/31/25");
        QTest::keyClick(dialog.InterestDateBox(), Qt::Key_Return);
        EXPECT_EQ(dialog.InterestDateBox()->text(), "03/31/2025");
        // Cancel still leaves the choices in m_choices, as the checks after this run and the
        // second run show.
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    });
    // The cleared watermark boxes are recorded as TWatermark::None.
    EXPECT_EQ(m_choices.Watermark(), TWatermark::None);
    EXPECT_EQ(m_choices.Scope(), TCodeScope::OnlyCodes);

    // The second run reads the kept choices back into the dialog's controls.
    const auto outcome = Run([](TReportGenDlg &dialog) {
        EXPECT_FALSE(dialog.WatermarkBox(TWatermark::Draft)->isChecked());
        EXPECT_TRUE(dialog.ScopeButton(TCodeScope::OnlyCodes)->isChecked());
        EXPECT_EQ(dialog.InterestDateBox()->text(), "03/31/2025");
        QTest::mouseClick(dialog.ReportSetupButton(), Qt::LeftButton);
    });
    // Report Setup has its own outcome.
    EXPECT_EQ(outcome, TReportGenDlg::ReportSetup);
    TIniFile ini;
    ini.Load(ProgramIniPath());
    // The dialog's position is saved in the program ini under "Report Generation".
    EXPECT_TRUE(ini.HasKey("Report Generation", "Left"));
}

TEST_F(ReportGenDlgTest, PrintAllRefusesAnAuditWithoutSchedules)
{
    RecordingMessages messages;
    const auto outcome = Run([&messages](TReportGenDlg &dialog) {
        // Unticking the only schedule of the second audit leaves that audit with no schedules.
        dialog.AuditBox()->setCurrentIndex(1);
        Item(dialog.ReportList(), "Billing Summary")->setCheckState(Qt::Checked);
        Item(dialog.FileList(), "Lodging Receipts.SCD")->setCheckState(Qt::Unchecked);
        dialog.AuditBox()->setCurrentIndex(0);
        // With Print All ticked, Preview checks every audit, not just the selected one.
        Click(dialog.PrintAllBox());
        QTest::mouseClick(dialog.PreviewButton(), Qt::LeftButton);
        // The message names the audit that lacks schedules; its text contains "\r\n\n".
        EXPECT_EQ(messages.informations,
                  QStringList({"No schedules have been assigned to Lodgings Tax/0012 audit.\r\n\n"
                               "Please select that audit and assign it a schedule."}));
        // The refusal keeps the dialog open, so Cancel is still needed to close it.
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(outcome, TReportGenDlg::Cancelled);
}

TEST_F(ReportGenDlgTest, EachOptionBoxSetsItsOwnChoice)
{
    // Pairs each box caption with the matching getter of the choices object. The boxes have no
    // accessors of their own, so they are found by caption.
    const std::pair<QString, bool (TReportGenChoices::*)() const> options[] = {
        {"Print Annotations", &TReportGenChoices::PrintAnnotations},
        {"Print Redlined Items", &TReportGenChoices::PrintRedlines},
        {"Continuous Page Numbers", &TReportGenChoices::ContinuousPageNumbers},
        {"Export Assessment Data to Excel", &TReportGenChoices::ExportToExcel},
        {"Print to ASCII File", &TReportGenChoices::PrintToAscii},
    };
    Run([this, &options](TReportGenDlg &dialog) {
        for (const auto &[caption, ticked] : options) {
            QCheckBox *box = nullptr;
            // If two boxes had the same caption, the last one found would be used.
            for (QCheckBox *candidate : dialog.findChildren<QCheckBox *>())
                if (candidate->text() == caption)
                    box = candidate;
            ASSERT_NE(box, nullptr) << caption.toStdString();
            // Snapshot of all five choices, so the check below can confirm that only the clicked
            // box's choice changed.
            std::vector<bool> before;
            for (const auto &option : options)
                before.push_back((m_choices.*option.second)());
            Click(box);
            EXPECT_EQ((m_choices.*ticked)(), box->isChecked()) << caption.toStdString();
            for (size_t i = 0; i < std::size(options); ++i)
                EXPECT_EQ((m_choices.*options[i].second)(), options[i].first == caption ? !before[i] : before[i])
                    << caption.toStdString() << " clicked, " << options[i].first.toStdString();
            // A second click must bring the choice back in line with the box.
            Click(box);
            EXPECT_EQ((m_choices.*ticked)(), box->isChecked()) << caption.toStdString() << " clicked again";
        }
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    });
}

TEST_F(ReportGenDlgTest, AFolderWithoutAuditsClosesTheDialogAtOnce)
{
    // A bare directory with no audits in it. TAudit is built over it without calling Load.
    const QString path = QDir(m_root.path()).filePath("Empty.AUD");
    QDir().mkpath(path);
    TAudit empty(path);
    bool shown = false;
    // The runner only records whether it was called; an empty folder must return Cancelled before
    // the dialog is ever shown.
    m_dialog->SetDialogRunner([&shown](QDialog &) {
        shown = true;
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(m_dialog->Execute(empty), TReportGenDlg::Cancelled);
    EXPECT_FALSE(shown);
}

} // namespace
} // namespace lm
