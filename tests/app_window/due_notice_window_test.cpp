// The desktop notice of due notes on the real main window, with the notices caught before they
// reach the bus and the clock played through: one at the first tick and one at the first tick of
// each new day, with DISP/NOTIFY on; none otherwise, also after the settings window turns it on,
// until the next day.

#include <ctime>
#include <string>
#include <vector>

#include "calendar/dates.h"
#include "platform/desktop_notice.h"
#include "support/pinned_clock.h"
#include "window_fixture.h"
#include "windows/dlg_status.h"

namespace {

long long g_now = 0;
std::vector<std::string> g_notices;  // "title|body"

long long LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&tm));
}

class DueNoticeTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        g_notices.clear();
        SetDesktopNoticeHook([](const std::string& title, const std::string& body) {
            g_notices.push_back(title + "|" + body);
        });
        SetClockSource([] { return g_now; });
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        SetDesktopNoticeHook(nullptr);
        SetClockSource(PinnedClock());
    }
    void Tick() { Window().SendMessage(WM_TIMER, 1); }
    void SetNotify(bool on)
    {
        CDlgCalendar& w = Window();
        w.StatusDialog()->m_workSettings.CopyFrom(w.Settings());
        w.StatusDialog()->m_workSettings.m_notify = on;
        w.ApplyFromStatusDialog();
    }
};

TEST_F(DueNoticeTest, OneNoticeAtTheFirstTickAndOneAtTheFirstTickOfTheNewYear)
{
    g_now = LocalTime(2026, 12, 31, 23, 59, 58);
    WriteSettings("[DISP]\r\nNOTIFY=1\r\n");
    WriteNote(2026, 12, 31, "大掃除", 0x00FFFFFF);
    WriteNote(2027, 1, 1, "初詣\r\n神社", 0x00FFFFFF);
    WriteNote(2027, 1, 2, "書き初め", 0x00FFFFFF);
    Open();
    EXPECT_TRUE(g_notices.empty()) << "before the first tick";
    Tick();
    Tick();
    ASSERT_EQ(g_notices, (std::vector<std::string>{"2026年12月31日(木)|今日: 大掃除\n明日 01月01日(金): 初詣…"}));
    g_now += 2;
    Tick();
    Tick();
    ASSERT_EQ(g_notices.size(), 2u);
    EXPECT_EQ(g_notices[1], "2027年01月01日(金)|今日: 初詣…\n明日 01月02日(土): 書き初め");
}

// A day with nothing today or tomorrow sends nothing; the next day, whose tomorrow has a note, does.
TEST_F(DueNoticeTest, EmptyDaysSendNothing)
{
    g_now = LocalTime(2026, 4, 29, 23, 59, 58);
    WriteSettings("[DISP]\r\nNOTIFY=1\r\n");
    WriteNote(2026, 5, 1, "メーデー", 0x00FFFFFF);
    Open();
    Tick();
    EXPECT_TRUE(g_notices.empty());
    g_now += 2;
    Tick();
    EXPECT_EQ(g_notices, (std::vector<std::string>{"2026年04月30日(木)|明日 05月01日(金): メーデー"}));
}

// Without the key, or with 0, nothing is sent; the box turned on with "適用" sends nothing until
// the next day begins, and turned off again nothing from then on.
TEST_F(DueNoticeTest, OffSendsNothingAndTurningItOnWaitsForTheNextDay)
{
    for (const char* ini : {"", "[DISP]\r\nNOTIFY=0\r\n"}) {
        SCOPED_TRACE(ini);
        g_notices.clear();
        g_now = LocalTime(2026, 6, 10, 23, 59, 50);
        WriteSettings(ini);
        WriteNote(2026, 6, 10, "歯医者", 0x00FFFFFF);
        WriteNote(2026, 6, 11, "会議", 0x00FFFFFF);
        WriteNote(2026, 6, 12, "出張", 0x00FFFFFF);
        Open();
        Tick();
        EXPECT_TRUE(g_notices.empty());
        SetNotify(true);
        Tick();
        EXPECT_TRUE(g_notices.empty()) << "sent when turned on";
        g_now += 10;
        Tick();
        EXPECT_EQ(g_notices, (std::vector<std::string>{"2026年06月11日(木)|今日: 会議\n明日 06月12日(金): 出張"}));
        SetNotify(false);
        g_now += 24 * 60 * 60;
        Tick();
        EXPECT_EQ(g_notices.size(), 1u) << "sent when turned off";
        CloseWindow();
    }
}

}  // namespace
