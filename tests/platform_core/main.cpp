// Windowing tests run on Qt's offscreen platform with the program's application object.

#include <gtest/gtest.h>

#include "platform/dialog.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    EnsureToolkit(argc, argv);
    return RUN_ALL_TESTS();
}
