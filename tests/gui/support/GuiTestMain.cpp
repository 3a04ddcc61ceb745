#include "support/TestFolders.h"

#include <QApplication>
#include <gtest/gtest.h>

// The window tests share one application object, as the program does. They run
// in folders of their own, and without a display unless one is asked for (test
// discovery sets no environment).
int main(int argc, char **argv)
{
    const lm::test::TTestFolders folders;
    if (!folders.IsReady())
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
