#pragma once
// Shared pieces of the whole-program tests: the main-window fixture with the names of day files,
// and counts of the objects the program creates, which must all be gone once the main window is.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/main_window_fixture.h"
#include "support/native_input.h"

// What the program has alive at a moment: fonts, brushes, top-level windows.
struct LiveObjects {
    int fonts = 0;
    int brushes = 0;
    int topLevels = 0;
    static LiveObjects Now();
    bool operator==(const LiveObjects&) const = default;
};
std::ostream& operator<<(std::ostream& out, const LiveObjects& live);

// A fresh program directory with a holiday list (see support/main_window_fixture.h); the tests
// create their windows themselves.
class ProgramDirTest : public MainWindowFixture {
protected:
    // The day file's name relative to the program directory.
    std::string DayFile(int year, int month, int day) const;
};
