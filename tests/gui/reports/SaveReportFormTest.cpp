/*
 * Tests the save report dialog. Prepare takes a reason, a proposed name and whether posting is
 * offered, and it sets the name box, the message text and the posting box to match. Save accepts
 * the dialog and Don't Save rejects it, and the typed name is read back trimmed. One form is
 * prepared again for each use.
 */
#include "reports/SaveReportForm.h"
#include "support/QtPrinting.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace lm {
namespace {

TEST(SaveReportFormTest, ButtonsAnswerTheDialog)
{
    TSaveReportForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Save Report"));
    EXPECT_EQ(form.SaveButton()->text(), QStringLiteral("Save"));
    EXPECT_EQ(form.DontSaveButton()->text(), QStringLiteral("Don't Save"));

    // The third argument leaves the posting box hidden here.
    form.Prepare(TSaveReportForm::TReason::Save, QStringLiteral("Tax Detail DRAFT"), false);
    form.show();
    EXPECT_EQ(form.NameBox()->text(), QStringLiteral("Tax Detail DRAFT"));
    // The spaces around the name are dropped by NameText, which returns "Renamed".
    form.NameBox()->setText(QStringLiteral("  Renamed  "));
    QTest::mouseClick(form.SaveButton(), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.NameText(), QStringLiteral("Renamed"));

    // Preparing again resets the same form for another use with a different reason.
    form.Prepare(TSaveReportForm::TReason::AboutToDrop, QStringLiteral("Tax Detail DRAFT"), false);
    form.show();
    QTest::mouseClick(form.DontSaveButton(), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST(SaveReportFormTest, TextFollowsWhyItIsAsked)
{
    TSaveReportForm form;
    form.Prepare(TSaveReportForm::TReason::Save, QStringLiteral("A"), false);
    // The save prompt begins with a carriage return.
    EXPECT_EQ(form.MessageLabel()->text(), QStringLiteral("\rPlease enter a name for this report."));
    form.Prepare(TSaveReportForm::TReason::AboutToDrop, QStringLiteral("A"), false);
    // The AboutToDrop reason replaces the message with a warning that the unsaved report will be
    // lost.
    EXPECT_EQ(form.MessageLabel()->text(),
              QStringLiteral("The last report has not been saved and will be lost with this operation.  You may elect "
                             "to save the file now, otherwise you may have to generate the report again."));
}

// Posting is offered only where it applies; until the case-management link
// exists the box shows unticked and cannot be ticked.
TEST(SaveReportFormTest, PostingBoxShowsOnlyWhereOffered)
{
    TSaveReportForm form;
    form.Prepare(TSaveReportForm::TReason::Save, QStringLiteral("A"), false);
    EXPECT_TRUE(form.PostBox()->isHidden());
    EXPECT_FALSE(form.PostChecked());
    // When posting is offered, the box is shown with its caption but stays disabled, so
    // PostChecked stays false.
    form.Prepare(TSaveReportForm::TReason::Save, QStringLiteral("A"), true);
    EXPECT_FALSE(form.PostBox()->isHidden());
    EXPECT_EQ(form.PostBox()->text(), QStringLiteral("Post Audit Assessments To Server"));
    EXPECT_FALSE(form.PostBox()->isEnabled());
    EXPECT_FALSE(form.PostChecked());
}

} // namespace
} // namespace lm
