/*
 * Carries out the steps that the window tests share: preparing files in the program directory,
 * sending commands, moving to a month and measuring controls. The file helpers work without a
 * window, while the others use m_window and need it open.
 */
#include "window_fixture.h"

#include <filesystem>

#include "calendar/user_message.h"
#include "os/module_file.h"
#include "schedule/day_schedule.h"

void MainWindowTest::RemoveHolidays() const
{
    std::filesystem::remove(Path("holiday.csv"));
}

void MainWindowTest::WriteNote(int year, int month, int day, const std::string& text, Color color, int icon) const
{
    DaySchedule note;
    note.SetDate(year, month, day);
    note.text = text;
    note.color = color;
    note.iconBuiltIn = true;
    note.iconBitmapId = icon;
    ASSERT_TRUE(note.Save(EnsureDataDir()));
}

void MainWindowTest::Command(int id)
{
    // WM_COMMAND carries the control id in the low 16 bits of wParam; the high word stays 0.
    m_window->SendMessage(WM_COMMAND, static_cast<WParam>(id & 0xFFFF), 0);
}

void MainWindowTest::Idle()
{
    m_window->SendMessage(WM_KICKIDLE);
}

void MainWindowTest::NavigateTo(int year, int month)
{
    // Years are settled first, then months within that year: December 2006 to January 2007 takes
    // one year on and eleven months back.
    while (m_window->ShownYear() > year)
        Command(CDlgCalendar::kIdYearBack);
    while (m_window->ShownYear() < year)
        Command(CDlgCalendar::kIdYearOn);
    while (m_window->ShownMonth() > month)
        Command(CDlgCalendar::kIdMonthBack);
    while (m_window->ShownMonth() < month)
        Command(CDlgCalendar::kIdMonthOn);
    ASSERT_EQ(m_window->ShownYear(), year);
    ASSERT_EQ(m_window->ShownMonth(), month);
}

CWindow& MainWindowTest::Item(int id)
{
    CWindow* item = m_window->GetDlgItem(id);
    if (!item)
        ADD_FAILURE() << "no control " << id;
    // Falls back to the window itself, because a reference must be returned even after the failure
    // is recorded.
    return item ? *item : *m_window;
}

Rect MainWindowTest::ScreenRect(int id)
{
    Rect r;
    Item(id).GetWindowRect(r);
    return r;
}

Rect MainWindowTest::WindowRect()
{
    Rect r;
    m_window->GetWindowRect(r);
    return r;
}
