#include "support/main_window_fixture.h"

#include "calendar/user_message.h"
#include "platform/desktop_notice.h"

void MainWindowFixture::SetUp()
{
    modal_answers::Reset();
    m_program = std::make_unique<ProgramDir>();
    WriteFile("holiday.csv", kHolidays);
    SetUserMessageSink([this](std::string_view text) { m_messages.emplace_back(text); });
    // A window opened with DISP/NOTIFY on (the shipped settings) must not reach the desktop of
    // whoever runs the tests; a test about the notice sets a hook of its own.
    SetDesktopNoticeHook([](const std::string&, const std::string&) {});
}

void MainWindowFixture::TearDown()
{
    // Must come before Reset, which empties the queue and would hide unused answers.
    if (m_expectAnswersUsed)
        modal_answers::ExpectAllUsed("an expected modal run never came");
    modal_answers::Reset();
    // Closed while the temporary directory still exists.
    CloseWindow();
    CDlgCalendar::SetNotificationAreaProbe(nullptr);
    SetUserMessageSink({});
    m_program.reset();
}

CDlgCalendar& MainWindowFixture::Open()
{
    m_window = std::make_unique<CDlgCalendar>();
    EXPECT_TRUE(m_window->Create(nullptr));
    return *m_window;
}

void MainWindowFixture::CloseWindow()
{
    if (!m_window)
        return;
    if (m_window->IsWindow()) {
        m_window->SendMessage(WM_CLOSE);
        m_window->DestroyWindow();
    }
    m_window.reset();
}
