#pragma once
// A clock for the tests that compare what they read as today with what a window shows: it stands
// at noon of the day it is when pinned and runs on in real time, so that a midnight during the
// run never parts the test's day from the window's. The day itself stays the real one.

#include "calendar/dates.h"

// Makes GetLocalNow read the pinned clock from now on.
void PinClockToNoonOfToday();

// The pinned clock (null before PinClockToNoonOfToday): what a test that set a clock of its own
// goes back to.
ClockSource PinnedClock();
