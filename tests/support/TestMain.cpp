#include "support/TestFolders.h"

#include <gtest/gtest.h>

// The tests without windows, run in folders of their own.
int main(int argc, char **argv)
{
    const lm::test::TTestFolders folders;
    if (!folders.IsReady())
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
