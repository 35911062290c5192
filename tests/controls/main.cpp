// The control tests draw into images and drive native widgets, so they need the toolkit's
// application object before the first window exists.
#include <gtest/gtest.h>

#include "platform/dialog.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    EnsureToolkit(argc, argv);
    return RUN_ALL_TESTS();
}
