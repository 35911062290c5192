#pragma once
// The main window over a program directory of its own (see support/main_window_fixture.h), with
// the steps the layout and behaviour tests take on it.

#include <gtest/gtest.h>

#include <string>

#include "support/main_window_fixture.h"
#include "windows/dlg_calendar.h"

class MainWindowTest : public MainWindowFixture {
protected:
    MainWindowTest() { m_expectAnswersUsed = false; }

    void RemoveHolidays() const;
    // A day file in the data directory.
    void WriteNote(int year, int month, int day, const std::string& text, Color color, int icon = 134) const;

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
};
