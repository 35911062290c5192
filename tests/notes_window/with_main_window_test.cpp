// The input window inside the real main window: day clicks on real cells of the month pages,
// placement and switching days, the today line after registering and deleting, and registering
// after the pages were rebuilt underneath the window.

#include <cstdio>
#include <memory>
#include <string>

#include "platform/dialog.h"
#include "windows/dlg_calendar.h"
#include "calendar/dates.h"
#include "notes_fixture.h"
#include "support/main_window_fixture.h"
#include "platform/std_dialogs.h"
#include "os/text_file.h"

class WithMainWindowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        WriteFile("holiday.csv", "");  // no holidays, no question
        GetLocalNow(&m_year, &m_month, &m_today);
        ASSERT_TRUE(Open().IsWindow());
        m_input = m_window->InputDialog();
        ASSERT_NE(m_input, nullptr);
        ASSERT_FALSE(m_input->IsWindowVisible());
    }

    // A real click on the day's cell of the pages shown now.
    void ClickDay(int year, int month, int day)
    {
        CDayButton* cell = m_window->FindDayCell(year, month, day);
        ASSERT_NE(cell, nullptr) << year << "-" << month << "-" << day << " is not shown";
        Rect r;
        cell->GetClientRect(r);
        ASSERT_TRUE(ClickAt(cell, {r.Width() / 2, r.Height() / 2}));
        ProcessEvents();  // the click is posted to the main window
    }
    void MainCommand(int id)
    {
        m_window->SendMessage(WM_COMMAND, static_cast<WParam>(id), reinterpret_cast<LParam>(m_window->GetDlgItem(id)));
    }
    void InputCommand(int id, int code = BN_CLICKED)
    {
        const WParam wParam = static_cast<WParam>((id & 0xFFFF) | ((code & 0xFFFF) << 16));
        m_input->SendMessage(WM_COMMAND, wParam, reinterpret_cast<LParam>(m_input->GetDlgItem(id)));
    }
    std::string Caption(int year, int month, int day) const
    {
        char text[32];
        std::snprintf(text, sizeof text, "%04d年%02d月%02d日", year, month, day);
        return text;
    }
    std::string InputText(int id) const
    {
        CWindow* control = m_input->GetDlgItem(id);
        return control ? control->GetWindowText() : std::string("(none)");
    }
    bool CellHasNote(int year, int month, int day)
    {
        CDayButton* cell = m_window->FindDayCell(year, month, day);
        EXPECT_NE(cell, nullptr);
        return cell && cell->HasNote();
    }

    CDlgInput* m_input = nullptr;  // owned by the main window
    int m_year = 0, m_month = 0, m_today = 0;
};

TEST_F(WithMainWindowTest, ADayClickOpensTheWindowBesideTheMainWindowAndASecondOneOnlySwitchesTheDay)
{
    Rect mainRect;
    m_window->GetWindowRect(mainRect);
    m_window->MoveWindow(400, 100, mainRect.Width(), mainRect.Height());
    m_window->GetWindowRect(mainRect);
    m_program->WriteDayFile(m_year, m_month, 2, "second,255,1,139");

    ClickDay(m_year, m_month, 1);
    ASSERT_TRUE(m_input->IsWindowVisible());
    EXPECT_EQ(InputText(CDlgInput::kIdCaption), Caption(m_year, m_month, 1));
    Rect inputRect;
    m_input->GetWindowRect(inputRect);
    EXPECT_EQ(inputRect.right, mainRect.left);
    EXPECT_EQ(inputRect.top, mainRect.top);

    // The user moves the window and starts a note, then clicks another day.
    m_input->MoveWindow(50, 300, inputRect.Width(), inputRect.Height());
    m_input->GetDlgItem(CDlgInput::kIdEdit)->SetWindowText("never registered");
    ClickDay(m_year, m_month, 2);
    Rect after;
    m_input->GetWindowRect(after);
    EXPECT_EQ(after, Rect::FromXywh(50, 300, inputRect.Width(), inputRect.Height()));
    EXPECT_EQ(InputText(CDlgInput::kIdCaption), Caption(m_year, m_month, 2));
    EXPECT_EQ(InputText(CDlgInput::kIdEdit), "second");
    EXPECT_FALSE(FileExists(m_program->DayFile(m_year, m_month, 1)));
}

// Enter in the main window before any day was clicked opens today's day, placed as a click on
// today's cell would place it; once a day was chosen Enter shows the window at that day again.
TEST_F(WithMainWindowTest, EnterBeforeAnyDayClickOpensTodayAsAClickOnItsCellWould)
{
    Rect mainRect;
    m_window->GetWindowRect(mainRect);
    m_window->MoveWindow(400, 100, mainRect.Width(), mainRect.Height());
    m_window->GetWindowRect(mainRect);
    m_program->WriteDayFile(m_year, m_month, m_today, "today's note,255,1,139");

    PressKey(m_window.get(), Key::Return);
    ProcessEvents();
    ASSERT_TRUE(m_input->IsWindowVisible());
    EXPECT_EQ(InputText(CDlgInput::kIdCaption), Caption(m_year, m_month, m_today));
    EXPECT_EQ(InputText(CDlgInput::kIdEdit), "today's note");
    Rect inputRect;
    m_input->GetWindowRect(inputRect);
    EXPECT_EQ(inputRect.right, mainRect.left);
    EXPECT_EQ(inputRect.top, mainRect.top);
    // Registering works on that day like on a clicked one.
    m_input->GetDlgItem(CDlgInput::kIdEdit)->SetWindowText("changed");
    InputCommand(CDlgInput::kIdRegister);
    std::string stored;
    ASSERT_TRUE(m_program->ReadDayFile(m_year, m_month, m_today, stored));
    EXPECT_EQ(stored.rfind("changed,", 0), 0u) << stored;

    const int other = m_today == 1 ? 2 : 1;
    ClickDay(m_year, m_month, other);
    m_input->ShowWindow(SW_HIDE);
    PressKey(m_window.get(), Key::Return);
    ProcessEvents();
    ASSERT_TRUE(m_input->IsWindowVisible());
    EXPECT_EQ(InputText(CDlgInput::kIdCaption), Caption(m_year, m_month, other));
}

TEST_F(WithMainWindowTest, TheTodayLineFollowsRegisteringAndDeletingAtOnce)
{
    ClickDay(m_year, m_month, m_today);
    ASSERT_TRUE(m_input->IsWindowVisible());
    EXPECT_FALSE(m_window->HasTodayNote());

    modal_test::AnswerNext([this](modal_test::Request& r) {
        EXPECT_EQ(OpenModalRuns(), 1) << "the tray menu must not end the program meanwhile";
        *r.color = 0x00FF00;
        return 1;
    });
    InputCommand(CDlgInput::kIdColor, STN_CLICKED);
    EXPECT_EQ(OpenModalRuns(), 0);
    m_input->GetDlgItem(CDlgInput::kIdEdit)->SetWindowText("meeting\r\nat ten");
    InputCommand(CDlgInput::kIdRegister);
    EXPECT_TRUE(m_window->HasTodayNote());
    EXPECT_EQ(m_window->MarqueeText().rfind("meeting at ten", 0), 0u) << m_window->MarqueeText();
    EXPECT_TRUE(CellHasNote(m_year, m_month, m_today));
    EXPECT_EQ(m_window->FindDayCell(m_year, m_month, m_today)->NoteColor(), 0x00FF00u);

    modal_answers::Answer(IDYES);
    InputCommand(CDlgInput::kIdDelete);
    EXPECT_FALSE(m_window->HasTodayNote());
    EXPECT_FALSE(CellHasNote(m_year, m_month, m_today));
    EXPECT_FALSE(FileExists(m_program->DayFile(m_year, m_month, m_today)));
}

// Navigation rebuilds both pages and deletes every cell the window was opened from.
TEST_F(WithMainWindowTest, RegisteringAfterNavigationMarksTheCellOfThePagesShownThen)
{
    int nextYear = 0, nextMonth = 0;
    NextMonth(m_year, m_month, &nextYear, &nextMonth);
    ClickDay(nextYear, nextMonth, 5);  // on the right-hand page
    MainCommand(CDlgCalendar::kIdMonthOn);  // that month moves to the left-hand page
    ASSERT_EQ(m_window->ShownYear() * 100 + m_window->ShownMonth(), nextYear * 100 + nextMonth);
    InputCommand(CDlgInput::kIdRegister);
    EXPECT_TRUE(CellHasNote(nextYear, nextMonth, 5));

    ClickDay(nextYear, nextMonth, 6);
    MainCommand(CDlgCalendar::kIdYearOn);  // the day is no longer shown
    ASSERT_EQ(m_window->FindDayCell(nextYear, nextMonth, 6), nullptr);
    InputCommand(CDlgInput::kIdRegister);
    std::string bytes;
    EXPECT_TRUE(m_program->ReadDayFile(nextYear, nextMonth, 6, bytes));
    EXPECT_EQ(bytes, ",16777215,1,129");

    MainCommand(CDlgCalendar::kIdYearBack);
    EXPECT_TRUE(CellHasNote(nextYear, nextMonth, 6));

    MainCommand(CDlgCalendar::kIdYearOn);
    modal_answers::Answer(IDYES);
    InputCommand(CDlgInput::kIdDelete);
    EXPECT_FALSE(FileExists(m_program->DayFile(nextYear, nextMonth, 6)));
    MainCommand(CDlgCalendar::kIdYearBack);
    EXPECT_FALSE(CellHasNote(nextYear, nextMonth, 6));
}

// The icon picker opened from the input window is owned by it, whichever of the program's windows
// the window manager has left active (under some, the main window keeps the focus when the input
// window's picture is clicked); the input window and the main window are both disabled while it
// runs, and enabled again after it.
TEST_F(WithMainWindowTest, TheIconPickerIsOwnedByTheInputWindowWhicheverWindowIsActive)
{
    struct Program : CApplication {
        bool InitInstance() override { return true; }
    } program;
    program.SetMainWindow(m_window.get());
    ClickDay(m_year, m_month, 15);
    ASSERT_TRUE(m_input->IsWindowVisible());
    for (CWindow* active : {static_cast<CWindow*>(m_input), static_cast<CWindow*>(m_window.get())}) {
        SCOPED_TRACE(active == m_input ? "the input window active" : "the main window active");
        active->SetActiveWindow();
        ProcessEvents();
        CWindow* owner = nullptr;
        bool inputEnabled = true;
        bool mainEnabled = true;
        modal_answers::AnswerKind(modal_answers::Kind::Dialog, [&](modal_test::Request& r) {
            owner = r.dialog->GetParent();
            inputEnabled = m_input->IsWindowEnabled();
            mainEnabled = m_window->IsWindowEnabled();
            return IDCANCEL;
        });
        InputCommand(CDlgInput::kIdIcon, STN_CLICKED);
        EXPECT_EQ(owner, m_input);
        EXPECT_FALSE(inputEnabled);
        EXPECT_FALSE(mainEnabled);
        EXPECT_TRUE(m_input->IsWindowEnabled());
        EXPECT_TRUE(m_window->IsWindowEnabled());
    }
}
