// The real main window run as the program runs it: its modal loop, with every window opened
// through the ways a user opens them (a day click, the icon picker, the colour chooser, the tray
// menu, the settings window with its choosers), navigation and the main window's own controls,
// then closed. Nothing it made may outlive it: the same objects are alive after a second run as
// after the first, and the sanitizer build finds no leak at exit.

#include "lifecycle_support.h"

#include "windows/dlg_calendar.h"
#include "windows/tray_icon.h"
#include "calendar/dates.h"
#include "controls/day_button.h"
#include "platform/std_dialogs.h"
#include "windows/dlg_input.h"
#include "windows/dlg_status.h"

namespace {

using modal_test::Kind;
using modal_test::Request;

void Command(CWindow& window, int id)
{
    window.SendMessage(WM_COMMAND, static_cast<WParam>(id & 0xFFFF), 0);
}

class Lifecycle : public ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        GetLocalNow(&m_year, &m_month, &m_day);
        // The tray menu is the way to the settings window where a notification area exists.
        CDlgCalendar::SetNotificationAreaProbe([] { return true; });
    }
    void TearDown() override
    {
        CDlgCalendar::SetNotificationAreaProbe(nullptr);
        ProgramDirTest::TearDown();
    }

    // Everything a user does in one session, inside the main window's modal run.
    void Session(CDlgCalendar& window);
    void NoteSession(CDlgCalendar& window);
    void SettingsSession(CDlgCalendar& window);

    int m_year = 0, m_month = 0, m_day = 0;
};

void Lifecycle::NoteSession(CDlgCalendar& window)
{
    window.PostMessage(UM_DAYCLICK, EncodeDayRef(m_year, m_month, m_day), 0);
    ProcessEvents();
    CDlgInput* input = window.InputDialog();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->IsWindowVisible());
    int y = 0, m = 0, d = 0;
    input->GetDay(y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, m_year * 10000 + m_month * 100 + m_day);

    CWindow* edit = input->GetDlgItem(CDlgInput::kIdEdit);
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText("会議,午後\r\n資料を持参");
    // The picker: the third icon of the second row.
    modal_answers::AnswerKind(Kind::Dialog, [](Request& r) {
        EXPECT_TRUE(ClickAt(r.dialog, {5 + 2 * 32 + 16, 5 + 1 * 32 + 16}));
        return 99;  // ends the run only if the click did not
    });
    Command(*input, CDlgInput::kIdIcon);
    EXPECT_EQ(input->CurrentIcon().bitmapId, 141);
    modal_answers::AnswerKind(Kind::ColorChooser, [](Request& r) {
        *r.color = 0x0000FF;
        return 1;
    });
    Command(*input, CDlgInput::kIdColor);
    Command(*input, CDlgInput::kIdRegister);
    EXPECT_EQ(ReadFile(DayFile(m_year, m_month, m_day)), "会議@@@<<[COMMA CHAR]>>@@@午後\r\n資料を持参,255,1,141");
    EXPECT_TRUE(window.HasTodayNote());
    ProcessEvents();
}

void Lifecycle::SettingsSession(CDlgCalendar& window)
{
    modal_answers::AnswerKind(Kind::Menu, [](Request& r) {
        r.menuCommand = CDlgCalendar::kCmdSettings;
        return 0;
    });
    window.SendMessage(UM_TRAYICON, CTrayIcon::kIconId, WM_RBUTTONUP);
    CDlgStatus* status = window.StatusDialog();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->IsWindowVisible());
    modal_answers::AnswerKind(Kind::ColorChooser, [](Request& r) {
        *r.color = 0x00112233;
        return 1;
    });
    Command(*status, CDlgStatus::kIdBackSwatch);
    modal_answers::AnswerKind(Kind::FontChooser, [](Request& r) {
        r.logFont->lfWeight = 700;
        return 1;
    });
    Command(*status, CDlgStatus::kIdSampleMonth);
    const bool weekday = window.Settings().m_showWeekday;
    Command(*status, CDlgStatus::kIdFirstTimeCheck + 3);  // the weekday
    Command(*status, CDlgStatus::kIdApply);
    EXPECT_EQ(window.Settings().m_colorBack, 0x00112233u);
    EXPECT_EQ(window.Settings().m_fontMonth.m_logFont.lfWeight, 700);
    EXPECT_NE(window.Settings().m_showWeekday, weekday);
    Command(*status, CDlgStatus::kIdSave);
    EXPECT_NE(ReadFile("tessaly.ini").find("BACK=1122867\r\n"), std::string::npos);
    Command(*status, CDlgStatus::kIdClose);
    EXPECT_FALSE(status->IsWindowVisible());
    ProcessEvents();
}

void Lifecycle::Session(CDlgCalendar& window)
{
    ProcessEvents();
    for (int id : {CDlgCalendar::kIdMonthOn, CDlgCalendar::kIdYearOn, CDlgCalendar::kIdMonthBack,
                   CDlgCalendar::kIdYearBack, CDlgCalendar::kIdToday})
        Command(window, id);
    EXPECT_EQ(window.ShownYear() * 100 + window.ShownMonth(), m_year * 100 + m_month);

    NoteSession(window);
    SettingsSession(window);

    // The main window's own controls, each twice so that the session ends as it began.
    for (int id : {CDlgCalendar::kIdSizeUp, CDlgCalendar::kIdSizeDown, CDlgCalendar::kIdZoomTop,
                   CDlgCalendar::kIdZoomTop, CDlgCalendar::kIdZoomRight, CDlgCalendar::kIdZoomRight,
                   CDlgCalendar::kIdZoomBottom, CDlgCalendar::kIdZoomBottom, CDlgCalendar::kIdBackTransparent,
                   CDlgCalendar::kIdBackTransparent, CDlgCalendar::kIdTopmost, CDlgCalendar::kIdTopmost}) {
        Command(window, id);
        window.SendMessage(WM_KICKIDLE);
    }
    for (int round = 0; round < 2; ++round) {
        modal_answers::AnswerKind(Kind::Menu, [](Request& r) {
            r.menuCommand = CDlgCalendar::kCmdFix;
            return 0;
        });
        window.SendMessage(UM_TRAYICON, CTrayIcon::kIconId, WM_RBUTTONUP);
    }
    EXPECT_FALSE(window.Settings().m_fixed);
    ProcessEvents();

    // The note goes again, after the confirmation.
    CDlgInput* input = window.InputDialog();
    ASSERT_NE(input, nullptr);
    modal_answers::AnswerKind(Kind::MessageBox, [](Request& r) {
        EXPECT_EQ(r.textCp932, "予定を削除します。よろしいですか？");
        return IDYES;
    });
    Command(*input, CDlgInput::kIdDelete);
    EXPECT_FALSE(window.HasTodayNote());
    Command(*input, IDCANCEL);
    EXPECT_FALSE(input->IsWindowVisible());
    ProcessEvents();
}

TEST_F(Lifecycle, ARunThroughEveryWindowEndsTheLoopAndLeavesNothingBehind)
{
    LiveObjects afterRun[2];
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        int result = -2;
        {
            CDlgCalendar window;
            modal_answers::AnswerKind(Kind::Dialog, [&](Request& r) {
                EXPECT_EQ(r.dialog, &window);
                Session(window);
                window.PostMessage(WM_CLOSE);
                return -1;  // the close ends the run
            });
            result = window.DoModal();
            EXPECT_EQ(window.InputDialog(), nullptr);
            EXPECT_EQ(window.StatusDialog(), nullptr);
        }
        EXPECT_EQ(result, 0);
        ProcessEvents();
        afterRun[run] = LiveObjects::Now();
        EXPECT_TRUE(ReadFile(DayFile(m_year, m_month, m_day)).empty()) << "the note was deleted";
    }
    EXPECT_EQ(afterRun[1], afterRun[0]) << "objects made by the first run and never released";
    EXPECT_TRUE(m_messages.empty());
}

}  // namespace
