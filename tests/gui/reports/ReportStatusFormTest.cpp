/*
 * Checks that the report engine and the status form share one abort state. Each engine Step puts
 * its text in the form's caption, and after the Abort button is clicked the next Step throws
 * EReportAborted.
 */
#include "audit/Audit.h"
#include "findings/FindingsMessages.h"
#include "findings/ReportAborted.h"
#include "findings/ReportEngine.h"
#include "reports/ReportStatusForm.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace lm {
namespace {

TEST(ReportStatusForm, AbortStopsTheGenerationAtItsNextStep)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    TAudit folder(root.path());
    TFindingsMessages messages;
    TReportStatusForm status;
    // The engine is given the status form and reports each step to it.
    TReportEngine engine(folder, messages, status);
    EXPECT_EQ(status.windowTitle(), "Report Status");

    // Start shows the form with its initial caption.
    status.Start();
    EXPECT_TRUE(status.isVisible());
    EXPECT_EQ(status.Caption(), "Initializing...");
    engine.Step("Reading Schedules");
    EXPECT_EQ(status.Caption(), "Reading Schedules");
    EXPECT_FALSE(status.Aborted());

    // Clicking Abort hides the form, and the abort takes effect at the following Step.
    QTest::mouseClick(status.AbortButton(), Qt::LeftButton);
    EXPECT_FALSE(status.isVisible());
    try {
        engine.Step("Calculating Interest");
        ADD_FAILURE() << "the step went on";
    } catch (const EReportAborted &aborted) {
        EXPECT_EQ(aborted.Message(), "Report aborted by user.");
    }

    // The next generation starts afresh.
    status.Start();
    EXPECT_FALSE(status.Aborted());
    // Once Start has run again, a Step no longer throws.
    EXPECT_NO_THROW(engine.Step("Reading Schedules"));
    status.Finish();
    EXPECT_FALSE(status.isVisible());
}

} // namespace
} // namespace lm
