#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "support/pinned_clock.h"

int main(int argc, char** argv)
{
    EnsureToolkit(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    // These tests compare the day they read with the day the windows show.
    PinClockToNoonOfToday();
    return RUN_ALL_TESTS();
}
