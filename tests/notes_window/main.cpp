// The input-window tests create windows, so the toolkit's application object must exist before
// the first test runs (offscreen unless the environment names a platform).
#include <gtest/gtest.h>

#include "platform/dialog.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    EnsureToolkit(argc, argv);
    return RUN_ALL_TESTS();
}
