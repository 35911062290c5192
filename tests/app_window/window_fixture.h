#pragma once
// A main window over a program directory of its own: a fresh temporary directory that holds the
// settings file, holiday.csv and data/ of the test, with the program's path pointed into it.
// Messages the holiday list would show are collected instead of shown.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "windows/dlg_calendar.h"

class MainWindowTest : public testing::Test {
protected:
    // A holiday list with New Year's Day (a Sunday in 2006) and the second Monday of January.
    static constexpr const char* kHolidays = "元日,D,1,1\r\n成人の日,W,1,MO,2\r\n";

    void SetUp() override;
    void TearDown() override;

    void WriteFile(const std::string& name, const std::string& bytes) const;
    std::string Path(const std::string& name) const { return m_dir + "/" + name; }
    void WriteSettings(const std::string& ini) const { WriteFile("tessaly.ini", ini); }
    void RemoveHolidays() const;
    // A day file in the data directory.
    void WriteNote(int year, int month, int day, const std::string& text, Color color, int icon = 134) const;

    // Creates the main window (modeless, so the test drives it) with the files written so far.
    CDlgCalendar& Open();
    CDlgCalendar& Window() { return *m_window; }

    void Command(int id);
    void Idle();  // one idle turn: the update handlers run
    void NavigateTo(int year, int month);

    CWindow& Item(int id);
    template <typename T>
    T& ItemAs(int id)
    {
        T* item = dynamic_cast<T*>(&Item(id));
        EXPECT_NE(item, nullptr) << "control " << id;
        return *item;
    }
    Rect ScreenRect(int id);
    Rect WindowRect();

    std::string m_dir;
    std::vector<std::string> m_messages;
    std::unique_ptr<CDlgCalendar> m_window;
};
