#include "settings_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "calendar/user_message.h"
#include "controls/font_label.h"
#include "os/module_file.h"
#include "settings/profile.h"

namespace {

constexpr const char* kHolidays = "元日,D,1,1\r\n";

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

void SettingsWindowTest::SetUp()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tessaly-settings-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    OverrideProgramPath(m_dir + "/tessaly");
    WriteBytes(Path("holiday.csv"), kHolidays);
    SetUserMessageSink([](std::string_view) {});
    // "×" hides the main window only where a notification area can bring it back.
    CDlgCalendar::SetNotificationAreaProbe([] { return true; });
    modal_test::ClearAnswers();
}

void SettingsWindowTest::TearDown()
{
    EXPECT_EQ(modal_test::PendingAnswers(), 0) << "an expected chooser or menu never ran";
    modal_test::ClearAnswers();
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

void SettingsWindowTest::WriteSettings(const std::string& ini) const
{
    WriteBytes(Path("tessaly.ini"), ini);
}

CDlgCalendar& SettingsWindowTest::Open()
{
    m_window = std::make_unique<CDlgCalendar>();
    EXPECT_TRUE(m_window->Create(nullptr));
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
    RightClickTray([](modal_test::Request& r) {
        r.menuCommand = CDlgCalendar::kCmdSettings;
        return 0;
    });
}

void SettingsWindowTest::MainCommand(int id)
{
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
    ClickAnswered(id, [color](modal_test::Request& r) {
        EXPECT_EQ(r.kind, modal_test::Kind::ColorChooser);
        *r.color = color;
        return 1;
    });
}

CFontLabel* SettingsWindowTest::Label(int id)
{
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
