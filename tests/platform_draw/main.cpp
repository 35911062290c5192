// The drawing, dialog and desktop tests of the platform layer draw into images and run Qt's
// dialogs, so they need the toolkit's application object before the first test.
#include <gtest/gtest.h>

#include "platform/dialog.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    EnsureToolkit(argc, argv);
    return RUN_ALL_TESTS();
}
