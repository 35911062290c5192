#include "window_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "calendar/user_message.h"
#include "os/module_file.h"
#include "schedule/day_schedule.h"

void MainWindowTest::SetUp()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tessaly-main-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    OverrideProgramPath(m_dir + "/tessaly");
    WriteFile("holiday.csv", kHolidays);
    SetUserMessageSink([this](std::string_view text) { m_messages.emplace_back(text); });
}

void MainWindowTest::TearDown()
{
    if (m_window) {
        m_window->SendMessage(WM_CLOSE);
        m_window->DestroyWindow();
        m_window.reset();
    }
    CDlgCalendar::SetNotificationAreaProbe(nullptr);
    SetUserMessageSink({});
    OverrideProgramPath("");
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

void MainWindowTest::WriteFile(const std::string& name, const std::string& bytes) const
{
    std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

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

CDlgCalendar& MainWindowTest::Open()
{
    m_window = std::make_unique<CDlgCalendar>();
    EXPECT_TRUE(m_window->Create(nullptr));
    return *m_window;
}

void MainWindowTest::Command(int id)
{
    m_window->SendMessage(WM_COMMAND, static_cast<WParam>(id & 0xFFFF), 0);
}

void MainWindowTest::Idle()
{
    m_window->SendMessage(WM_KICKIDLE);
}

void MainWindowTest::NavigateTo(int year, int month)
{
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
