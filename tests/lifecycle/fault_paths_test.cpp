// The program on a desktop that lacks what it would like and with files it cannot use: no
// processor counter, a clock set back, no notification area, a settings file full of another
// program's bytes. It starts, stays usable, and loses nothing.

#include "lifecycle_support.h"

#include <ctime>
#include <memory>
#include <random>

#include "windows/dlg_calendar.h"
#include "calendar/dates.h"
#include "controls/day_button.h"
#include "os/cpu_times.h"
#include "platform/std_dialogs.h"
#include "schedule/day_schedule.h"
#include "windows/dlg_input.h"
#include "windows/dlg_status.h"
#include "support/pinned_clock.h"

namespace {

// Timer ids as the main window knows them. The tests send WM_TIMER with them directly and so need
// not wait for real time to pass.
constexpr std::uintptr_t kClockTimer = 1;
constexpr std::uintptr_t kCpuTimer = 2;

class FaultPaths : public ProgramDirTest {
protected:
    // The window closes first, while the sources it reads are still the test's own. The clock then
    // returns to the pinned one that main installed, which later tests in this process rely on,
    // and the empty name brings back the real processor counter.
    void TearDown() override
    {
        CloseWindow();
        SetClockSource(PinnedClock());
        SetCpuTimesSource("");
        ProgramDirTest::TearDown();
    }
    // Day files go by local date, hence localtime_r. It counts years from 1900 and months from 0,
    // so 127, 0 and 10 become 10 January 2027.
    void Note(long long when, const std::string& text)
    {
        const std::time_t t = static_cast<std::time_t>(when);
        std::tm tm{};
        localtime_r(&t, &tm);
        DaySchedule note;
        note.SetDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
        note.text = text;
        ASSERT_TRUE(note.Save(EnsureDataDir()));
    }
    std::string ControlText(int id) { return m_window->GetDlgItem(id)->GetWindowText(); }
};

// At namespace scope so that the clock source can read it without a capture; assigning to it moves
// the program's clock.
long long g_now = 0;

TEST_F(FaultPaths, AClockSetBackByADayShowsThatDaysNoteAtTheNextTickAndForwardAgain)
{
    g_now = static_cast<long long>(std::time(nullptr));
    const long long day = 24 * 60 * 60;
    Note(g_now, "今日の予定");
    Note(g_now - day, "昨日の予定");
    SetClockSource([] { return g_now; });
    CDlgCalendar& w = Open();

    struct Step {
        long long offset;
        bool hasNote;
        const char* text;
    };
    // Two days back has no note, which shows that the old text is cleared and not merely replaced.
    // The last step returns to the start.
    const Step steps[] = {{0, true, "今日の予定"}, {-day, true, "昨日の予定"}, {-2 * day, false, nullptr},
                          {0, true, "今日の予定"}};
    const long long start = g_now;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.offset / day);
        g_now = start + s.offset;
        w.SendMessage(WM_TIMER, kClockTimer);
        EXPECT_EQ(w.HasTodayNote(), s.hasNote);
        // Only the beginning is compared, so whatever the marquee adds after the note does not
        // matter.
        if (s.text)
            EXPECT_EQ(w.MarqueeText().substr(0, std::string(s.text).size()), s.text);
        else
            EXPECT_EQ(ControlText(CDlgCalendar::kIdTodayMarquee), "");
    }
}

TEST_F(FaultPaths, AMissingOrGarbledProcessorCounterShowsZeroAndTheWindowGoesOn)
{
    // The literal is split because a hex escape takes every hex digit that follows, and the E of
    // ELF would be read as part of it.
    WriteFile("garbage", "\x7f" "ELF\x01\x02 not a counter\n");
    for (const std::string& source : {Path("missing"), Path("garbage")}) {
        SCOPED_TRACE(source);
        SetCpuTimesSource(source);
        CDlgCalendar& w = Open();
        for (int i = 0; i < 3; ++i)
            w.SendMessage(WM_TIMER, kCpuTimer);
        EXPECT_EQ(ControlText(CDlgCalendar::kIdCpu), "CPU 0％");
        // The counter comes back: the next samples count from it.
        SetCpuTimesSource("");
        w.SendMessage(WM_TIMER, kCpuTimer);
        w.SendMessage(WM_TIMER, kCpuTimer);
        // The real load varies, so only the label in front of the number can be checked.
        EXPECT_EQ(ControlText(CDlgCalendar::kIdCpu).substr(0, 4), "CPU ");
        w.SendMessage(WM_CLOSE);
        m_window.reset();
    }
}

TEST_F(FaultPaths, WithoutANotificationAreaTheSettingsAndTheEndAreReachedThroughTheSystemMenu)
{
    CDlgCalendar::SetNotificationAreaProbe([] { return false; });
    CDlgCalendar window;
    bool settingsShown = false;
    // The answer is queued before DoModal and runs inside it. Visibility is recorded there, while
    // the settings window is still open, and checked after the run has ended.
    modal_test::AnswerNext([&](modal_test::Request&) {
        window.SendMessage(WM_SYSCOMMAND, CDlgCalendar::kSysCmdSettings);
        settingsShown = window.StatusDialog() && window.StatusDialog()->IsWindowVisible();
        window.SendMessage(WM_SYSCOMMAND, CDlgCalendar::kSysCmdExit);
        return -1;  // the exit command ends the run
    });
    EXPECT_EQ(window.DoModal(), 0);
    EXPECT_TRUE(settingsShown);
}

TEST_F(FaultPaths, ASettingsFileOfAnotherProgramsBytesStartsTheProgramAndLosesNoByte)
{
    // The seed is fixed and the standard defines this generator's output, so each run gets the
    // same bytes and a failure can be repeated.
    std::mt19937 rng(1234);
    std::string junk(8192, '\0');
    for (char& c : junk)
        c = static_cast<char>(rng());
    WriteFile("tessaly.ini", junk);
    int year = 0, month = 0, day = 0;
    GetLocalNow(&year, &month, &day);

    CDlgCalendar& w = Open();
    // Usable: navigation, a note registered through the input window.
    w.SendMessage(WM_COMMAND, CDlgCalendar::kIdMonthOn);
    w.SendMessage(WM_COMMAND, CDlgCalendar::kIdToday);
    // A posted message waits in the queue, so the input window exists only after ProcessEvents has
    // delivered it.
    w.PostMessage(UM_DAYCLICK, EncodeDayRef(year, month, day), 0);
    ProcessEvents();
    ASSERT_NE(w.InputDialog(), nullptr);
    ASSERT_TRUE(w.InputDialog()->IsWindowVisible());
    w.InputDialog()->GetDlgItem(CDlgInput::kIdEdit)->SetWindowText("予定");
    w.InputDialog()->SendMessage(WM_COMMAND, CDlgInput::kIdRegister);
    EXPECT_TRUE(w.HasTodayNote());
    EXPECT_EQ(ReadFile("tessaly.ini"), junk) << "nothing writes the settings but a save";

    // A save keeps every byte that was there and adds the settings after them.
    w.SaveSettingsWithPosition();
    const std::string saved = ReadFile("tessaly.ini");
    // The old bytes must come first and unchanged; the section looked for next is what the save
    // added.
    EXPECT_EQ(saved.substr(0, junk.size()), junk);
    EXPECT_NE(saved.find("[DISP]\r\n"), std::string::npos);
    EXPECT_TRUE(m_messages.empty());
}

}  // namespace
