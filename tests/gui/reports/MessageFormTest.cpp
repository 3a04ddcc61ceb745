/*
 * Tests the message window. WarningTarget must pick the schedule file and row out of warning
 * lines. The window must appear at the first reported message and hide when cleared. A double
 * click on a warning must open its schedule in the editor at that row. The fixture loads a copy of
 * a sample audit, makes it current, creates an editor page that is never shown, and has the form
 * listen to a TFindingsMessages object.
 */
#include "audit/Audit.h"
#include "editor/ScheduleEditorPage.h"
#include "editor/ScheduleGrid.h"
#include "findings/FindingsMessages.h"
#include "gui/support/SampleFolder.h"
#include "reports/MessageForm.h"
#include "support/RecordingMessages.h"

#include <QApplication>
#include <QListWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace lm {
namespace {

TEST(MessageFormWarningTarget, ReadsTheFileAndRowOfAWarning)
{
    struct TCase
    {
        const char *line;
        bool target;
        const char *file;
        int row;
    };
    // A numeric row is read as given, and a non-numeric row still yields the file with row 0.
    // Lines with no row part, error lines and warnings with an empty file name give false.
    const TCase cases[] = {
        {"Warning: Sales Journal.SCD: 12: Invalid Tax Code", true, "Sales Journal.SCD", 12},
        {"Warning: Sales Journal.SCD: 7: Date: outside the audit period", true, "Sales Journal.SCD", 7},
        {"Warning: Fixed Assets.SCD: INV-100: Invalid Tax Code", true, "Fixed Assets.SCD", 0},
        {"Warning: Zeta.LMF: Fill-in forms are not computed by this version.", false, "", 0},
        {"Error: Sales Journal.SCD: 12: Invalid Tax Code", false, "", 0},
        {"Warning: : 3: nothing", false, "", 0},
        {"Warning: ", false, "", 0},
    };
    for (const TCase &c : cases) {
        QString file;
        // Row starts at -1, so a call that never sets it would be noticed.
        int row = -1;
        EXPECT_EQ(TMessageForm::WarningTarget(QLatin1String(c.line), file, row), c.target) << c.line;
        if (c.target) {
            EXPECT_EQ(file, QLatin1String(c.file)) << c.line;
            EXPECT_EQ(row, c.row) << c.line;
        }
    }
}

// A copy of a sample folder, open, with the schedule editor registered for its files.
class MessageFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_home = test::UseFreshRuntimeAndHome(m_root);
        m_path = test::CopySampleFolder(m_root, QStringLiteral("Lakeshore Hospitality.AUD"));
        ASSERT_FALSE(m_path.isEmpty());
        m_folder = std::make_unique<TAudit>(m_path);
        ASSERT_TRUE(m_folder->Load());
        SetCurrentAudit(m_folder.get());
        m_editor = std::make_unique<TScheduleEditorPage>();
        m_editor->resize(900, 500);
        m_form = std::make_unique<TMessageForm>();
        // From here on, every error or warning reported through m_messages reaches the form.
        m_form->Listen(m_messages);
    }

    void TearDown() override
    {
        // Teardown runs in the reverse order of setup, and the current audit is cleared before its
        // object is destroyed.
        m_form.reset();
        m_editor.reset();
        SetCurrentAudit(nullptr);
        m_folder.reset();
        qputenv("LEVYMARCH_HOME", m_home);
    }

    // A double click as the view sees it: the press that makes the item the
    // pressed one comes before the double click.
    static void DoubleClick(QListWidget *list, int row)
    {
        const QPoint centre = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    }

    QTemporaryDir m_root;
    QByteArray m_home;
    QString m_path;
    std::unique_ptr<TAudit> m_folder;
    std::unique_ptr<TScheduleEditorPage> m_editor;
    TFindingsMessages m_messages;
    std::unique_ptr<TMessageForm> m_form;
};

TEST_F(MessageFormTest, ShowsItselfAtTheFirstMessageAndIsClearedForTheNextGeneration)
{
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_TRUE(m_form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    m_messages.ReportError("No G/L Code found for Tax Code XX");
    EXPECT_TRUE(m_form->isVisible());
    m_messages.ReportWarning("Sales Journal.SCD: 2: Invalid Tax Code");
    ASSERT_EQ(m_form->List()->count(), 2);
    EXPECT_EQ(m_form->List()->item(0)->text(), "Error: No G/L Code found for Tax Code XX");
    EXPECT_EQ(m_form->List()->item(1)->text(), "Warning: Sales Journal.SCD: 2: Invalid Tax Code");

    m_form->Clear();
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_EQ(m_form->List()->count(), 0);
}

TEST_F(MessageFormTest, DoubleClickOnAWarningOpensTheScheduleAtItsRow)
{
    test::RecordingMessages boxes;
    m_messages.ReportError("Sales Journal.SCD: 2: not a warning");
    // The file name is given in lower case and still opens Sales Journal, so the file is matched
    // regardless of case.
    m_messages.ReportWarning("sales journal.scd: 4: Invalid Tax Code");
    QListWidget *list = m_form->List();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));

    // A double click on an error line opens nothing.
    DoubleClick(list, 0);
    EXPECT_EQ(m_editor->TabBar()->count(), 0);

    DoubleClick(list, 1);
    ASSERT_EQ(m_editor->TabBar()->count(), 1);
    EXPECT_EQ(m_editor->TabBar()->tabText(0), "Sales Journal");
    // The grid's current row is the row number named in the warning.
    EXPECT_EQ(m_editor->Grid()->Model().CurrentRow(), 4);
    // Opening the schedule shows no message box.
    EXPECT_TRUE(boxes.Empty());
}

} // namespace
} // namespace lm
