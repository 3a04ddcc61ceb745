#include "shell/StateChooserDialog.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>

using namespace lm;

// The chooser lists kNoState entries, Alabama first and Wyoming at index 51, with index 0
// selected. Two Down presses in the focused list move the selection to index 2.
TEST(StateChooserDialogTest, ListsTheFiftyTwoStatesWithTheFirstSelected)
{
    TStateChooserDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select State"));
    auto *list = dialog.findChild<QListWidget *>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), kNoState);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Alabama"));
    EXPECT_EQ(list->item(51)->text(), QStringLiteral("Wyoming"));
    EXPECT_EQ(dialog.SelectedState(), 0);

    dialog.show();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(dialog.SelectedState(), 2);
}
