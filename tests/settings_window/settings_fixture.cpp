/*
 * Drives the settings window through the messages its controls and the tray icon send, and reads
 * back what it shows and what the file holds. SetUp puts the holiday file and the notification
 * area in place before a test calls Open, and the other window helpers work on the window Open
 * leaves in m_window. Where a message runs a menu or a chooser, the answer is queued before the
 * message is sent, since it is needed while the message is being handled.
 */
#include "settings_fixture.h"

#include "controls/font_label.h"
#include "os/module_file.h"
#include "settings/profile.h"

void SettingsWindowTest::SetUp()
{
    MainWindowFixture::SetUp();
    WriteFile("holiday.csv", "元日,D,1,1\r\n");
    // "×" hides the main window only where a notification area can bring it back.
    CDlgCalendar::SetNotificationAreaProbe([] { return true; });
}

CDlgCalendar& SettingsWindowTest::Open()
{
    MainWindowFixture::Open();
    EXPECT_NE(m_window->StatusDialog(), nullptr);
    return *m_window;
}

void SettingsWindowTest::RightClickTray(modal_test::Answer answer)
{
    modal_test::AnswerNext(std::move(answer));
    m_window->SendMessage(UM_TRAYICON, CTrayIcon::kIconId, WM_RBUTTONUP);
}

void SettingsWindowTest::OpenSettingsFromTray()
{
    modal_answers::ChooseMenuCommand(CDlgCalendar::kCmdSettings);
    m_window->SendMessage(UM_TRAYICON, CTrayIcon::kIconId, WM_RBUTTONUP);
}

void SettingsWindowTest::MainCommand(int id)
{
    // The high word of WPARAM is the notification code; the mask keeps it 0 even for a negative
    // id, where -1 becomes 0xFFFF.
    m_window->SendMessage(WM_COMMAND, static_cast<WParam>(id & 0xFFFF), 0);
}

void SettingsWindowTest::StatusCommand(int id)
{
    Status().SendMessage(WM_COMMAND, static_cast<WParam>(id & 0xFFFF), 0);
}

void SettingsWindowTest::ClickAnswered(int id, modal_test::Answer answer)
{
    modal_test::AnswerNext(std::move(answer));
    StatusCommand(id);  // a notifying static reports its click with code 0
}

void SettingsWindowTest::ChooseSwatchColor(int id, Color color)
{
    modal_answers::ConfirmColor(color);
    StatusCommand(id);
}

CFontLabel* SettingsWindowTest::Label(int id)
{
    // The cast passes a null on, so a missing control fails here like one of another class.
    auto* label = dynamic_cast<CFontLabel*>(Status().GetDlgItem(id));
    if (!label)
        ADD_FAILURE() << "control " << id << " is no font label";
    return label;
}

Rect SettingsWindowTest::WindowRect(CWindow& window) const
{
    Rect r;
    window.GetWindowRect(r);
    return r;
}

int SettingsWindowTest::StoredInt(const char* section, const char* key) const
{
    CProfile profile;
    int value = 0;
    profile.GetInt(section, key, value, -12345);
    return value;
}

std::string SettingsWindowTest::StoredString(const char* section, const char* key) const
{
    CProfile profile;
    std::string value;
    profile.ReadString(section, key, value, "(missing)");
    return value;
}
