// Every nested run of the program (the delete question, the choosers, the icon picker, the about
// box, the tray menu) meets every way the program can be ended while it runs (the tray menu's
// exit, the close message, SIGTERM) and the closing of the window that started it. The run ends
// as cancelled, nothing it would have done happens, the program ends with status 0 and nothing
// outlives it; under the sanitizer build no window object is used after it was freed.

#include "lifecycle_support.h"

#include <csignal>
#include <cstdio>
#include <functional>

#include "windows/dlg_calendar.h"
#include "windows/tray_icon.h"
#include "calendar/dates.h"
#include "controls/day_button.h"
#include "platform/dialog.h"
#include "platform/popup_menu.h"
#include "platform/std_dialogs.h"
#include "schedule/day_schedule.h"
#include "windows/dlg_input.h"
#include "windows/dlg_status.h"
#include "windows/user_message_box.h"
#include "calendar/user_message.h"

namespace {

using modal_test::Kind;
using modal_test::Request;

enum class Owner { Main, Input, Status };

struct NestedRun {
    const char* name;
    Kind kind;
    Owner owner;       // the window whose handler starts the run
    int cancel;        // what an answer returns to cancel it
    void (*open)(CDlgCalendar& w);
};

void Command(CWindow& window, int id) { window.SendMessage(WM_COMMAND, static_cast<WParam>(id & 0xFFFF), 0); }

const NestedRun kRuns[] = {
    {"the delete question", Kind::MessageBox, Owner::Input, IDNO,
     [](CDlgCalendar& w) { Command(*w.InputDialog(), CDlgInput::kIdDelete); }},
    {"the note's colour chooser", Kind::ColorChooser, Owner::Input, 0,
     [](CDlgCalendar& w) { Command(*w.InputDialog(), CDlgInput::kIdColor); }},
    {"the icon picker", Kind::Dialog, Owner::Input, IDCANCEL,
     [](CDlgCalendar& w) { Command(*w.InputDialog(), CDlgInput::kIdIcon); }},
    {"the about box", Kind::Dialog, Owner::Main, IDCANCEL,
     [](CDlgCalendar& w) { w.SendMessage(WM_SYSCOMMAND, CMD_ABOUT_BOX); }},
    {"a font chooser of the settings", Kind::FontChooser, Owner::Status, 0,
     [](CDlgCalendar& w) { Command(*w.StatusDialog(), CDlgStatus::kIdSampleMonth); }},
    {"a colour chooser of the settings", Kind::ColorChooser, Owner::Status, 0,
     [](CDlgCalendar& w) { Command(*w.StatusDialog(), CDlgStatus::kIdBackSwatch); }},
    {"the tray menu", Kind::Menu, Owner::Main, 0,
     [](CDlgCalendar& w) { w.SendMessage(UM_TRAYICON, CTrayIcon::kIconId, WM_RBUTTONUP); }},
};

enum class Way { TrayExit, CloseMessage, Terminate, CloseOwner };
const Way kWays[] = {Way::TrayExit, Way::CloseMessage, Way::Terminate, Way::CloseOwner};
const char* NameOf(Way way)
{
    switch (way) {
    case Way::TrayExit: return "the tray menu's exit";
    case Way::CloseMessage: return "the close message";
    case Way::Terminate: return "SIGTERM";
    case Way::CloseOwner: return "closing the window that started it";
    }
    return "";
}

class NestedRunEnd : public ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        InstallTerminationSignals();
        CDlgCalendar::SetNotificationAreaProbe([] { return true; });
        GetLocalNow(&m_year, &m_month, &m_day);
    }
    void TearDown() override
    {
        CDlgCalendar::SetNotificationAreaProbe(nullptr);
        ProgramDirTest::TearDown();
    }

    // One program run: the owner windows opened, the nested run started and met by way.
    int RunOnce(const NestedRun& run, Way way);

    int m_year = 0, m_month = 0, m_day = 0;
};

CWindow* OwnerOf(CDlgCalendar& w, Owner owner)
{
    switch (owner) {
    case Owner::Main: return &w;
    case Owner::Input: return w.InputDialog();
    case Owner::Status: return w.StatusDialog();
    }
    return nullptr;
}

// The application object as the program has one: a signal ends the program through its main window.
class Program : public CApplication {
public:
    bool InitInstance() override { return false; }
};

int NestedRunEnd::RunOnce(const NestedRun& run, Way way)
{
    Program program;
    CDlgCalendar window;
    program.SetMainWindow(&window);
    bool openedAll = false;
    modal_test::AnswerNext([&](Request&) {
        ProcessEvents();
        window.PostMessage(UM_DAYCLICK, EncodeDayRef(m_year, m_month, m_day), 0);
        ProcessEvents();
        Command(window, CDlgCalendar::kCmdSettings);
        openedAll = window.InputDialog() && window.InputDialog()->IsWindowVisible() && window.StatusDialog() &&
                    window.StatusDialog()->IsWindowVisible();
        if (!openedAll) {
            window.PostMessage(WM_CLOSE);
            return -1;
        }

        modal_test::AnswerNext([&window, &run, way](Request& r) {
            EXPECT_EQ(r.kind, run.kind);
            switch (way) {
            case Way::TrayExit:
                if (run.kind == Kind::Menu) {
                    EXPECT_TRUE(r.menu && r.menu->IsEnabled(CDlgCalendar::kCmdExit)) << "nothing else runs";
                    r.menuCommand = CDlgCalendar::kCmdExit;
                    return 0;
                }
                // The menu offers no exit meanwhile; the command itself, however it comes, is safe.
                modal_test::AnswerNext([](Request& menu) {
                    EXPECT_EQ(menu.kind, Kind::Menu);
                    EXPECT_FALSE(menu.menu && menu.menu->IsEnabled(CDlgCalendar::kCmdExit)) << "exit greyed";
                    menu.menuCommand = CDlgCalendar::kCmdExit;
                    return 0;
                });
                window.SendMessage(UM_TRAYICON, CTrayIcon::kIconId, WM_RBUTTONUP);
                EXPECT_TRUE(window.IsWindow()) << "a greyed exit does nothing";
                window.SendMessage(WM_COMMAND, CDlgCalendar::kCmdExit);
                return -1;
            case Way::CloseMessage:
                window.SendMessage(WM_CLOSE);
                return -1;
            case Way::Terminate:
                std::raise(SIGTERM);
                return -1;
            case Way::CloseOwner:
                OwnerOf(window, run.owner)->SendMessage(WM_CLOSE);
                return run.owner == Owner::Main ? -1 : run.cancel;
            }
            return -1;
        });
        run.open(window);
        if (way == Way::CloseOwner && run.owner != Owner::Main) {
            // Only the owner was closed: the program goes on until it is closed.
            EXPECT_FALSE(OwnerOf(window, run.owner)->IsWindowVisible());
            window.PostMessage(WM_CLOSE);
        }
        return -1;
    });
    const int result = window.DoModal();
    program.SetMainWindow(nullptr);
    EXPECT_TRUE(openedAll) << "the input and settings windows did not open";
    EXPECT_EQ(window.InputDialog(), nullptr);
    EXPECT_EQ(window.StatusDialog(), nullptr);
    return result;
}

TEST_F(NestedRunEnd, EveryNestedRunEndsWithTheProgramOrItsOwnerAndNothingOutlivesIt)
{
    DaySchedule note;
    note.SetDate(m_year, m_month, m_day);
    note.text = "消えない予定";
    ASSERT_TRUE(note.Save(EnsureDataDir()));
    const std::string noteFile = DayFile(m_year, m_month, m_day);
    const std::string noteBytes = ReadFile(noteFile);

    // A first run makes what the toolkit keeps for the whole process (fonts, caches).
    RunOnce(kRuns[0], Way::CloseMessage);
    ProcessEvents();
    const LiveObjects baseline = LiveObjects::Now();

    for (const NestedRun& run : kRuns) {
        for (const Way way : kWays) {
            SCOPED_TRACE(std::string(run.name) + ", " + NameOf(way));
            EXPECT_EQ(RunOnce(run, way), 0);
            ProcessEvents();
            EXPECT_EQ(OpenModalRuns(), 0);
            EXPECT_EQ(LiveObjects::Now(), baseline);
            EXPECT_EQ(ReadFile(noteFile), noteBytes) << "the note stays: nothing was confirmed";
            EXPECT_EQ(ReadFile("tessaly.ini"), "") << "nothing saves the settings";
        }
    }
    EXPECT_TRUE(m_messages.empty());
}

// A run that starts while the program ends (a handler that asks again once its question was
// ended) ends at once, as cancelled.
TEST_F(NestedRunEnd, ARunStartedWhileTheProgramEndsEndsAtOnce)
{
    CDlgCalendar window;
    int second = -1;
    modal_test::AnswerNext([&](Request&) {
        modal_test::AnswerNext([&](Request&) {
            window.SendMessage(WM_CLOSE);
            return -1;
        });
        MessageBox(&window, "first", MB_YESNO);
        modal_test::ResetRunsSeen();
        second = MessageBox(&window, "second", MB_YESNO);
        EXPECT_EQ(modal_test::RunsSeen(Kind::MessageBox), 1) << "counted, never shown";
        return -1;
    });
    EXPECT_EQ(window.DoModal(), 0);
    EXPECT_EQ(second, IDNO);
    EXPECT_EQ(OpenModalRuns(), 0);
    // Once every run has returned, runs start again.
    modal_test::AnswerNext([](Request&) { return IDYES; });
    EXPECT_EQ(MessageBox(nullptr, "after the end", MB_YESNO), IDYES);
}

}  // namespace

// A signal while a message of the start waits for its answer (the missing holiday list, reported
// while the main window opens, or a message shown before the main window) ends the start there:
// no later message shows and the main window's run never starts.
TEST_F(NestedRunEnd, ASignalDuringAMessageOfTheStartEndsTheStartThere)
{
    struct Case {
        const char* name;
        bool beforeMainWindow;
    };
    const Case cases[] = {{"the missing holiday list, while the main window opens", false},
                          {"a message before the main window", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.beforeMainWindow)
            WriteFile("holiday.csv", kHolidays);
        else
            std::remove(Path("holiday.csv").c_str());
        SetUserMessageSink({});  // boxes, as the program shows them
        ShowUserMessagesInBoxes();
        modal_test::ClearAnswers();
        Program program;
        modal_test::AnswerNext([](Request& r) {
            EXPECT_EQ(r.kind, Kind::MessageBox);
            std::raise(SIGTERM);
            return -1;  // the signal, not an answer, ends the box
        });
        // Whatever shows after it is counted and answered, so that a start that goes on cannot
        // hang the test.
        int shownAfter = 0;
        for (int i = 0; i < 4; ++i)
            modal_test::AnswerNext([&shownAfter](Request& r) {
                ++shownAfter;
                return r.kind == Kind::MessageBox ? IDOK : IDCANCEL;
            });
        if (c.beforeMainWindow)
            ShowUserMessage("a message of the start");
        {
            CDlgCalendar window;
            program.SetMainWindow(&window);
            window.DoModal();
            program.SetMainWindow(nullptr);
            EXPECT_FALSE(window.IsWindow());
        }
        modal_test::ClearAnswers();
        EXPECT_EQ(shownAfter, 0) << "the start went on after the signal";
        EXPECT_EQ(OpenModalRuns(), 0);
    }
    SetUserMessageSink([this](std::string_view text) { m_messages.emplace_back(text); });
}
