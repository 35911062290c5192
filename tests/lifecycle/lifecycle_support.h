#pragma once
// Shared pieces of the whole-program tests: a program directory of its own for the real main
// window, the toolkit-side helpers (events, top-level windows, clicks), and counts of the objects
// the program creates, which must all be gone once the main window is.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/win_types.h"

class CWindow;

// Runs the toolkit's queue until it is empty.
void ProcessEvents();
// Top-level windows of the toolkit that exist now (hidden ones included).
int TopLevelWindowCount();
// A left click at a point of the window's client area, delivered to the widget under it.
bool ClickAt(const CWindow* window, Point client);

// What the program has alive at a moment: fonts, brushes, top-level windows.
struct LiveObjects {
    int fonts = 0;
    int brushes = 0;
    int topLevels = 0;
    static LiveObjects Now();
    bool operator==(const LiveObjects&) const = default;
};
std::ostream& operator<<(std::ostream& out, const LiveObjects& live);

// A fresh program directory (the program file seems to lie in it) with a holiday list, removed
// with everything in it at the end; messages the program would show are collected instead.
class ProgramDirTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Path(const std::string& name) const { return m_dir + "/" + name; }
    void WriteFile(const std::string& name, const std::string& bytes) const;
    std::string ReadFile(const std::string& name) const;
    std::string DayFile(int year, int month, int day) const;

    std::string m_dir;
    std::vector<std::string> m_messages;
};
