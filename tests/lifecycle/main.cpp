/*
 * Starts the toolkit, then runs the registered tests under GoogleTest.
 */
#include <gtest/gtest.h>

#include "platform/dialog.h"

int main(int argc, char** argv)
{
    EnsureToolkit(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
