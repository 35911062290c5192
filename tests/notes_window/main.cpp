// The input-window tests create windows, so the toolkit's application object must exist before
// the first test runs (offscreen unless the environment names a platform).
#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "support/pinned_clock.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    EnsureToolkit(argc, argv);
    // These tests compare the day they read with the day the windows show.
    PinClockToNoonOfToday();
    return RUN_ALL_TESTS();
}
