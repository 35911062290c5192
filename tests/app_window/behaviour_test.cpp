#include <array>
#include <filesystem>
#include <string>

#include "calendar/dates.h"
#include "controls/day_button.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/popup_menu.h"
#include "platform/std_dialogs.h"
#include "platform/work_area.h"
#include "window_fixture.h"
#include "windows/dlg_input.h"
#include "windows/dlg_status.h"

namespace {

using TodayLineTest = MainWindowTest;

// Notes are looked up by the real current date, so the tests ask the clock instead of fixing a
// day.
void Today(int& year, int& month, int& day)
{
    GetLocalNow(&year, &month, &day);
}

TEST_F(TodayLineTest, NoteOfThreeDoubleByteCharactersRunsOneCharacterPerTick)
{
    int y = 0, m = 0, d = 0;
    Today(y, m, d);
    WriteNote(y, m, d, "予定表", 0x00FFFFFF, 140);
    CDlgCalendar& w = Open();
    CWindow& marquee = Item(CDlgCalendar::kIdTodayMarquee);
    std::vector<std::string> shown;
    for (int tick = 0; tick < 5; ++tick) {
        w.SendMessage(WM_TIMER, 1);  // the first tick prepares the line for today
        shown.push_back(marquee.GetWindowText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"", "予", "予定", "予定表", "予定表 "}));
    EXPECT_TRUE(w.HasTodayNote());
    EXPECT_EQ(BitmapResourceId(w.NoteBitmap()), 140);
    EXPECT_EQ(ItemAs<CStatic>(CDlgCalendar::kIdNoteIcon).GetBitmap(), w.NoteBitmap());
    // About one label width of spaces follows the note.
    const std::string& text = w.MarqueeText();
    // More than six bytes means padding was added; without it the next check would pass on an
    // empty tail.
    ASSERT_GT(text.size(), 6u);
    EXPECT_EQ(text.find_first_not_of(' ', 6), std::string::npos);
}

TEST_F(TodayLineTest, TwoLineNoteIsJoinedAndRemovingItShowsTheEmptyPicture)
{
    int y = 0, m = 0, d = 0;
    Today(y, m, d);
    WriteNote(y, m, d, "会議\r\n10時", 0x00FFFFFF);
    CDlgCalendar& w = Open();
    w.RefreshTodayInfo();
    // rfind with position 0 matches only at the start, so this is a prefix test that ignores the
    // padding spaces.
    EXPECT_EQ(w.MarqueeText().rfind("会議 10時", 0), 0u);

    DaySchedule note;
    note.SetDate(y, m, d);
    // The note is deleted behind the window's back, so the refresh must find it gone and swap the
    // text and the picture together.
    ASSERT_TRUE(note.Remove(GetDataDir()));
    w.RefreshTodayInfo();
    EXPECT_FALSE(w.HasTodayNote());
    EXPECT_EQ(BitmapResourceId(w.NoteBitmap()), CDlgCalendar::kNoNoteBitmapId);
    EXPECT_EQ(ItemAs<CStatic>(CDlgCalendar::kIdNoteIcon).GetBitmap(), w.NoteBitmap());
    EXPECT_EQ(Item(CDlgCalendar::kIdTodayMarquee).GetWindowText(), "");
    w.SendMessage(WM_TIMER, 1);
    EXPECT_EQ(Item(CDlgCalendar::kIdTodayMarquee).GetWindowText(), "");
}

TEST_F(TodayLineTest, PlaceholdersStayUntilTheFirstTicks)
{
    Open();
    EXPECT_EQ(Item(CDlgCalendar::kIdCpu).GetWindowText(), "CPU 100%");
    // The clock's template text is read at run time and only compared for change, because the time
    // shown after the tick cannot be known.
    const std::string placeholder = Item(CDlgCalendar::kIdClock).GetWindowText();
    Window().SendMessage(WM_TIMER, 1);
    EXPECT_NE(Item(CDlgCalendar::kIdClock).GetWindowText(), placeholder);
}

using DayClickTest = MainWindowTest;

Message DayClick(int year, int month, int day)
{
    // The whole date travels in one message parameter, packed by EncodeDayRef, so a single message
    // carries the click.
    return {UM_DAYCLICK, EncodeDayRef(year, month, day), 0};
}

TEST_F(DayClickTest, OpensTheInputWindowLeftOfTheMainWindowPulledOntoTheScreen)
{
    CDlgCalendar& w = Open();
    CDlgInput* input = w.InputDialog();
    ASSERT_NE(input, nullptr);
    ASSERT_FALSE(input->IsWindowVisible());
    Rect inputRect;
    input->GetWindowRect(inputRect);

    // The main window sits at (0, 0): the input window overlaps it there.
    EXPECT_TRUE(w.PreTranslateMessage(DayClick(2006, 1, 15)));
    EXPECT_TRUE(input->IsWindowVisible());
    int y = 0, m = 0, d = 0;
    input->GetDay(y, m, d);
    EXPECT_EQ((std::array<int, 3>{y, m, d}), (std::array<int, 3>{2006, 1, 15}));
    Rect placed;
    input->GetWindowRect(placed);
    EXPECT_EQ(placed, Rect::FromXywh(0, 0, inputRect.Width(), inputRect.Height()));

    // A second click while it is shown changes its day, not its place.
    w.MoveWindow(400, 100, WindowRect().Width(), WindowRect().Height());
    EXPECT_TRUE(w.PreTranslateMessage(DayClick(2006, 1, 20)));
    input->GetDay(y, m, d);
    EXPECT_EQ(d, 20);
    Rect stayed;
    input->GetWindowRect(stayed);
    EXPECT_EQ(stayed, placed);

    // Shown again from hidden, it goes against the main window's left edge.
    input->ShowWindow(SW_HIDE);
    const Rect main = WindowRect();
    EXPECT_TRUE(w.PreTranslateMessage(DayClick(2006, 2, 1)));
    Rect beside;
    input->GetWindowRect(beside);
    // The right edge of the input window meets the main window's left edge and both tops align;
    // with the main window near x = 400 there is room, so no pulling onto the screen interferes.
    EXPECT_EQ(beside, Rect::FromXywh(main.left - inputRect.Width(), main.top, inputRect.Width(), inputRect.Height()));
}

TEST_F(DayClickTest, AReferenceThatIsNoDateIsIgnored)
{
    CDlgCalendar& w = Open();
    // The message still counts as handled, so the call returns true, but no day is set and nothing
    // opens.
    EXPECT_TRUE(w.PreTranslateMessage({UM_DAYCLICK, 20061340, 0}));
    EXPECT_FALSE(w.InputDialog()->IsWindowVisible());
    EXPECT_FALSE(w.InputDialog()->HasDay());
}

TEST_F(DayClickTest, EnterShowsTheInputWindowWhereItIsAndEscDoesNothing)
{
    CDlgCalendar& w = Open();
    // Windows dialogs turn Esc into IDCANCEL and Enter into IDOK, so sending the commands does the
    // work of the keys.
    Command(IDCANCEL);
    EXPECT_TRUE(w.IsWindowVisible());
    EXPECT_FALSE(w.InputDialog()->IsWindowVisible());
    Rect before;
    w.InputDialog()->GetWindowRect(before);
    Command(IDOK);
    EXPECT_TRUE(w.InputDialog()->IsWindowVisible());
    Rect after;
    w.InputDialog()->GetWindowRect(after);
    EXPECT_EQ(after, before);
}

using TrayTest = MainWindowTest;

TEST_F(TrayTest, RightClickMenuShowsTheFixedCheckAndGreysExitWhileAChooserIsOpen)
{
    CDlgCalendar& w = Open();
    struct Seen {
        bool fixChecked;
        bool exitEnabled;
    };
    std::vector<Seen> seen;
    // Builds an answer that records the menu's state at the moment it opens and then picks the
    // given command. The list is captured by reference because the answers run later, inside
    // SendMessage.
    auto answer = [&seen](int command) {
        return [&seen, command](modal_test::Request& r) {
            seen.push_back({r.menu->IsChecked(CDlgCalendar::kCmdFix), r.menu->IsEnabled(CDlgCalendar::kCmdExit)});
            r.menuCommand = command;
            return 0;
        };
    };
    // The answer must be queued first: SendMessage does not return until the menu has been
    // answered.
    modal_test::AnswerNext(answer(CDlgCalendar::kCmdFix));
    w.SendMessage(UM_TRAYICON, CTrayIcon::kIconId, WM_RBUTTONUP);
    EXPECT_TRUE(w.Settings().m_fixed);

    // While a chooser runs, the menu opened from the icon greys the exit.
    modal_test::AnswerNext([&](modal_test::Request& r) {
        // Queued inside the chooser's own answer, so the second menu opens while ChooseColor has
        // not returned yet.
        modal_test::AnswerNext(answer(CDlgCalendar::kCmdExit));  // greyed: chooses nothing
        w.SendMessage(UM_TRAYICON, CTrayIcon::kIconId, WM_RBUTTONUP);
        *r.color = 0;
        return 0;
    });
    Color color = 0;
    ChooseColor(&w, color);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].fixChecked);
    EXPECT_TRUE(seen[0].exitEnabled);
    EXPECT_TRUE(seen[1].fixChecked);
    EXPECT_FALSE(seen[1].exitEnabled);
    EXPECT_TRUE(w.IsWindowVisible());
    EXPECT_NE(w.InputDialog(), nullptr);
}

TEST_F(TrayTest, LeftClickBringsBackAWindowHiddenWithTheCross)
{
    // The probe is replaced so the outcome does not depend on the desktop running the test; with a
    // notification area the cross may hide the window.
    CDlgCalendar::SetNotificationAreaProbe([] { return true; });
    CDlgCalendar& w = Open();
    Command(CDlgCalendar::kIdHide);
    EXPECT_FALSE(w.IsWindowVisible());
    w.SendMessage(UM_TRAYICON, CTrayIcon::kIconId, WM_LBUTTONDBLCLK);  // nothing of its own
    EXPECT_FALSE(w.IsWindowVisible());
    w.SendMessage(UM_TRAYICON, CTrayIcon::kIconId, WM_LBUTTONUP);
    EXPECT_TRUE(w.IsWindowVisible());
}

TEST_F(TrayTest, WithoutNotificationAreaTheCrossKeepsTheWindowAndTheSystemMenuCarriesTheCommands)
{
    CDlgCalendar::SetNotificationAreaProbe([] { return false; });
    CDlgCalendar& w = Open();
    Command(CDlgCalendar::kIdHide);
    EXPECT_TRUE(w.IsWindowVisible());
    w.SendMessage(WM_SYSCOMMAND, CDlgCalendar::kSysCmdFix);
    EXPECT_TRUE(w.Settings().m_fixed);
    w.SendMessage(WM_SYSCOMMAND, CDlgCalendar::kSysCmdFix);
    EXPECT_FALSE(w.Settings().m_fixed);
    w.SendMessage(WM_SYSCOMMAND, CDlgCalendar::kSysCmdExit);
    EXPECT_FALSE(w.IsWindowVisible());  // closed; the owned windows go with the window
    w.DestroyWindow();
    EXPECT_EQ(w.InputDialog(), nullptr);
}

TEST_F(TrayTest, TipIsTheProgramTitleCutWithoutSplittingACharacter)
{
    Open();
    EXPECT_TRUE(Window().TrayIcon().IsAdded());
    EXPECT_STREQ(Window().TrayIcon().Data().tip, "tessaly");
    EXPECT_EQ(Window().TrayIcon().Data().callbackMessage, UM_TRAYICON);
    const std::string longTitle = std::string(62, 'a') + "予定";
    EXPECT_EQ(CTrayIcon::TipText(longTitle), std::string(62, 'a'));
    // The limit is 63 bytes: 61 letters plus a two-byte character just fit, while 62 letters plus
    // one would need 64 and the character is dropped whole.
    EXPECT_EQ(CTrayIcon::TipText(std::string(61, 'a') + "予定"), std::string(61, 'a') + "予");
}

using SettingsWindowTest = MainWindowTest;

TEST_F(SettingsWindowTest, OpensWithACopyOfTheLiveRecordInsideTheWorkArea)
{
    CDlgCalendar& w = Open();
    CDlgStatus* status = w.StatusDialog();
    ASSERT_NE(status, nullptr);
    ASSERT_FALSE(status->IsWindowVisible());
    const Rect work = GetWorkArea();
    const struct {
        int x, y;
    } places[] = {{0, 0}, {work.Width() - WindowRect().Width(), work.Height() - WindowRect().Height()}};
    for (const auto& place : places) {
        status->ShowWindow(SW_HIDE);
        w.MoveWindow(place.x, place.y, WindowRect().Width(), WindowRect().Height());
        Command(CDlgCalendar::kIdZoomRight);  // a live change the copy must carry
        Command(CDlgCalendar::kCmdSettings);
        EXPECT_TRUE(status->IsWindowVisible());
        // The flag flips on every pass, off then on, so a copy left over from an earlier opening
        // would not match.
        EXPECT_EQ(status->m_workSettings.m_zoomRight, w.Settings().m_zoomRight);
        Rect r;
        status->GetWindowRect(r);
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, work.Width());
        EXPECT_LE(r.bottom, work.Height());
    }
    // While it is shown the command leaves it alone, also its working copy.
    Rect shown;
    status->GetWindowRect(shown);
    // A value set only in the working copy shows whether the second command copies the live record
    // over it again.
    status->m_workSettings.m_alpha = 77;
    Command(CDlgCalendar::kCmdSettings);
    EXPECT_EQ(status->m_workSettings.m_alpha, 77);
    Rect still;
    status->GetWindowRect(still);
    EXPECT_EQ(still, shown);
    // Applying copies the working record back and lays the window out with it.
    status->m_workSettings.m_zoomTop = false;
    w.ApplyFromStatusDialog();
    EXPECT_EQ(w.Settings().m_alpha, 77);
    EXPECT_EQ(WindowRect().bottom, ScreenRect(CDlgCalendar::kIdCutTop).top);
}

// A work area the test chooses, as if the screens or panels had changed; the desktop's again at
// the end.
class ChangedWorkArea {
public:
    ChangedWorkArea() = default;
    // Runs on any way out of a test, so a chosen area cannot leak into the next one.
    ~ChangedWorkArea() { SetWorkAreaForTesting(nullptr); }
    // A copy's destructor would restore the desktop's area while the original still needs its own,
    // so copying is off.
    ChangedWorkArea(const ChangedWorkArea&) = delete;
    ChangedWorkArea& operator=(const ChangedWorkArea&) = delete;
    void Set(const Rect& area) { SetWorkAreaForTesting(&area); }
};

bool Inside(const Rect& r, const Rect& area)
{
    return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

TEST_F(SettingsWindowTest, AChangedWorkAreaMovesTheWindowsInsideAndSnapsToIt)
{
    WriteSettings("[DISP]\nX=400\nY=150\n");
    CDlgCalendar& w = Open();
    Command(CDlgCalendar::kCmdSettings);
    CDlgStatus* status = w.StatusDialog();
    ASSERT_TRUE(status->IsWindowVisible());
    ChangedWorkArea change;
    const Rect areas[] = {
        {0, 0, 600, 480},    // the screen shrank below both windows
        {0, 0, 1600, 1200},  // a larger screen: nothing needs to move
        {40, 30, 640, 510},  // panels on the left and at the top
    };
    for (const Rect& area : areas) {
        Rect before, settingsBefore;
        w.GetWindowRect(before);
        status->GetWindowRect(settingsBefore);
        change.Set(area);
        const std::string name = std::to_string(area.right) + " x " + std::to_string(area.bottom);
        EXPECT_EQ(w.SnapArea(), area) << name;
        EXPECT_TRUE(Inside(WindowRect(), area)) << name;
        Rect settings;
        status->GetWindowRect(settings);
        // A settings window taller than the area keeps its top edge in it, so that its first
        // controls can be reached; otherwise it lies wholly inside.
        if (settings.Height() > area.Height()) {
            EXPECT_EQ(settings.top, area.top) << name;
            EXPECT_TRUE(settings.left >= area.left && settings.right <= area.right) << name;
        } else {
            EXPECT_TRUE(Inside(settings, area)) << name;
        }
        if (Inside(before, area) && Inside(settingsBefore, area)) {
            EXPECT_EQ(WindowRect(), before) << name;
            EXPECT_EQ(settings, settingsBefore) << name;
        }
    }
    // A move snaps onto the new area's edges: 3 pixels from its left edge is on it.
    w.MoveWindow(43, 200, WindowRect().Width(), WindowRect().Height());
    EXPECT_EQ(WindowRect().left, 40);
}

using SystemMenuTest = MainWindowTest;

// With a notification area too, the window's own menu carries the tray commands after the about
// item, checked and greyed as the tray menu's are, and they work from there.
TEST_F(SystemMenuTest, CarriesTheTrayCommandsInTheTrayMenusStatesBesideANotificationArea)
{
    CDlgCalendar::SetNotificationAreaProbe([] { return true; });
    CDlgCalendar& w = Open();
    ASSERT_TRUE(w.IsSystemMenuItemEnabled(CMD_ABOUT_BOX));
    for (unsigned command : {CDlgCalendar::kSysCmdFix, CDlgCalendar::kSysCmdSettings, CDlgCalendar::kSysCmdExit})
        EXPECT_TRUE(w.IsSystemMenuItemEnabled(command)) << command;

    w.SendMessage(WM_SYSCOMMAND, CDlgCalendar::kSysCmdFix);
    EXPECT_TRUE(w.Settings().m_fixed);
    w.SendMessage(WM_INITMENU);
    EXPECT_TRUE(w.IsSystemMenuItemChecked(CDlgCalendar::kSysCmdFix));
    w.SendMessage(WM_SYSCOMMAND, CDlgCalendar::kSysCmdFix);
    EXPECT_FALSE(w.Settings().m_fixed);
    w.SendMessage(WM_INITMENU);
    EXPECT_FALSE(w.IsSystemMenuItemChecked(CDlgCalendar::kSysCmdFix));

    w.SendMessage(WM_SYSCOMMAND, CDlgCalendar::kSysCmdSettings);
    ASSERT_NE(w.StatusDialog(), nullptr);
    EXPECT_TRUE(w.StatusDialog()->IsWindowVisible());

    // While a chooser runs, the exit is greyed, and the command itself does nothing.
    bool exitEnabled = true, openAfterExit = false;
    modal_test::AnswerNext([&](modal_test::Request& r) {
        w.SendMessage(WM_INITMENU);
        exitEnabled = w.IsSystemMenuItemEnabled(CDlgCalendar::kSysCmdExit);
        w.SendMessage(WM_SYSCOMMAND, CDlgCalendar::kSysCmdExit);
        openAfterExit = w.IsWindowVisible();
        *r.color = 0;
        return 0;
    });
    Color color = 0;
    ChooseColor(&w, color);
    EXPECT_FALSE(exitEnabled);
    EXPECT_TRUE(openAfterExit);
    w.SendMessage(WM_INITMENU);
    EXPECT_TRUE(w.IsSystemMenuItemEnabled(CDlgCalendar::kSysCmdExit));

    w.SendMessage(WM_SYSCOMMAND, CDlgCalendar::kSysCmdExit);
    EXPECT_FALSE(w.IsWindowVisible());
}

TEST_F(SystemMenuTest, AboutItemRunsTheAboutBoxModallyAndOtherCommandsGoOn)
{
    CDlgCalendar& w = Open();
    int templateSeen = 0;
    modal_test::AnswerNext([&templateSeen](modal_test::Request& r) {
        // -1 marks a request that was not a dialog, which then fails the check on the template id
        // instead of dereferencing null.
        templateSeen = r.dialog ? r.dialog->TemplateId() : -1;
        return IDOK;
    });
    // The low four bits of a system command are the system's own.
    w.SendMessage(WM_SYSCOMMAND, CMD_ABOUT_BOX | 0x3);
    EXPECT_EQ(templateSeen, 100);
    EXPECT_EQ(modal_test::PendingAnswers(), 0);
    EXPECT_TRUE(w.IsWindowVisible());
}

using LifecycleTest = MainWindowTest;

// Closing ends the window's run and hides it; the owned windows and the note picture go when
// the window is destroyed, after its run has returned, so that no handler of theirs can still
// be running.
TEST_F(LifecycleTest, ClosingHidesTheWindowAndDestroyingReleasesTheOwnedWindowsAndNothingIsWritten)
{
    CDlgCalendar& w = Open();
    w.SendMessage(WM_TIMER, 1);
    w.SendMessage(WM_CLOSE);
    EXPECT_FALSE(w.IsWindowVisible());
    EXPECT_NE(w.InputDialog(), nullptr);
    w.DestroyWindow();
    EXPECT_EQ(w.InputDialog(), nullptr);
    EXPECT_EQ(w.StatusDialog(), nullptr);
    EXPECT_EQ(w.NoteBitmap(), nullptr);
    // Closing and destroying do not save by themselves; saving takes the explicit call that the
    // next test makes.
    EXPECT_FALSE(std::filesystem::exists(Path("tessaly.ini")));
    w.SendMessage(WM_DESTROY);  // destroying again is harmless
}

TEST_F(LifecycleTest, SavingStoresThePositionAndTheLiveRecord)
{
    CDlgCalendar& w = Open();
    w.MoveWindow(120, 80, WindowRect().Width(), WindowRect().Height());
    Command(CDlgCalendar::kIdZoomRight);
    w.SaveSettingsWithPosition();
    // A fresh record loaded from the stored file, so the values compared have been through writing
    // and reading.
    AppSettings stored;
    stored.Load();
    EXPECT_EQ(stored.m_x, WindowRect().left);
    EXPECT_EQ(stored.m_y, WindowRect().top);
    EXPECT_FALSE(stored.m_zoomRight);
}

// Counts the idle turns of the real modal loop while the two timers run, and ends the run after a
// number of their ticks.
class IdleCountingCalendar : public CDlgCalendar {
public:
    static constexpr std::uintptr_t kStopTimer = 99;
    static constexpr int kTicks = 12;
    int m_idleTurns = 0;
    int m_ticks = 0;
    int m_turnsAtFirstTick = -1;

    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }

    LResult OnIdle(WParam wParam, LParam lParam)
    {
        ++m_idleTurns;
        return OnKickIdle(wParam, lParam);
    }
    void OnTimerSeen(std::uintptr_t id)
    {
        if (id != kStopTimer) {
            OnTimer(id);
            if (++m_ticks == 1)
                m_turnsAtFirstTick = m_idleTurns;
            if (m_ticks < kTicks)
                return;
        }
        KillTimer(kStopTimer);
        SendMessage(WM_CLOSE);
    }
};
const MessageEntry IdleCountingCalendar::kEntries[] = {
    msg::Raw<&IdleCountingCalendar::OnIdle>(WM_KICKIDLE),
    msg::Timer<&IdleCountingCalendar::OnTimerSeen>(),
};
// Linked to the base table, so messages without an entry here still reach CDlgCalendar. It has to
// come after the entries, since std::size needs the array's length.
const MessageTable IdleCountingCalendar::kMessageTable = {&CDlgCalendar::kMessageTable, kEntries, std::size(kEntries)};

TEST_F(LifecycleTest, TheClockAndProcessorTicksBringNoIdleTurns)
{
    IdleCountingCalendar w;
    modal_test::AnswerNext([](modal_test::Request& r) {
        r.dialog->SetTimer(IdleCountingCalendar::kStopTimer, 60000);  // should the ticks never come
        return -1;
    });
    EXPECT_EQ(w.DoModal(), 0);
    ASSERT_EQ(w.m_ticks, IdleCountingCalendar::kTicks);
    // The run starts with a turn; what the window's start posted may bring one more after the
    // first tick. Ticks that brought turns would bring one for each moment they fall on.
    EXPECT_GT(w.m_turnsAtFirstTick, 0);
    EXPECT_LE(w.m_idleTurns - w.m_turnsAtFirstTick, 2);
    EXPECT_EQ(w.InputDialog(), nullptr);
}

}  // namespace
