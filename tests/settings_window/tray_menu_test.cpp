/*
 * Drives the tray icon's popup menu through the modal hook: each right click is given a lambda
 * that inspects the open menu and may pick a command by setting menuCommand. The parameterized
 * test nests two modal runs, opening the menu from inside a chooser's own answer, to check that
 * Exit is greyed for just that time. The other tests cover the item that toggles m_fixed and an
 * Exit that does go through.
 */
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/popup_menu.h"
#include "windows/dlg_input.h"
#include "settings_fixture.h"

namespace {

using TrayMenuTest = SettingsWindowTest;

TEST_F(TrayMenuTest, FixedCheckFollowsTheSettingAndTheItemTogglesIt)
{
    Open();
    std::vector<bool> checked;
    for (int i = 0; i < 3; ++i) {
        RightClickTray([&](modal_test::Request& r) {
            checked.push_back(r.menu->IsChecked(CDlgCalendar::kCmdFix));
            EXPECT_EQ(r.menuPoint, GetCursorPos());
            r.menuCommand = CDlgCalendar::kCmdFix;
            return 0;
        });
        // The menu is read before its command runs: round 0 sees it unchecked and leaves m_fixed
        // true, round 1 sees it checked and leaves false, round 2 sees it unchecked again.
        EXPECT_EQ(Main().Settings().m_fixed, i % 2 == 0);
    }
    EXPECT_EQ(checked, (std::vector<bool>{false, true, false}));
}

// The choosers of the settings and input windows, each with the way it is opened and the answer
// that cancels it.
struct ChooserCase {
    const char* name;
    modal_test::Kind kind;
    std::function<void(CDlgCalendar&)> open;
};

// Test names show the case's name, not its bytes.
void PrintTo(const ChooserCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExitWhileChooserTest : public SettingsWindowTest, public testing::WithParamInterface<ChooserCase> {};

TEST_P(ExitWhileChooserTest, ExitIsGreyedWhileTheChooserIsOpenAndEnabledAfter)
{
    const ChooserCase& c = GetParam();
    Open();
    OpenSettingsFromTray();
    std::vector<bool> exitEnabled;
    auto lookAtMenu = [&exitEnabled](modal_test::Request& r) {
        exitEnabled.push_back(r.menu->IsEnabled(CDlgCalendar::kCmdExit));
        r.menuCommand = CDlgCalendar::kCmdExit;  // greyed: chooses nothing
        return 0;
    };
    // This answer runs while the chooser is still open, so the tray menu inside it is a second,
    // nested modal run. The return value then cancels the chooser.
    modal_test::AnswerNext([&](modal_test::Request& r) {
        EXPECT_EQ(r.kind, c.kind);
        RightClickTray(lookAtMenu);
        return c.kind == modal_test::Kind::Dialog ? IDCANCEL : 0;
    });
    c.open(Main());
    // Also fails when the chooser never opened, since exitEnabled would then be empty.
    ASSERT_EQ(exitEnabled, std::vector<bool>{false});
    ASSERT_NE(Main().StatusDialog(), nullptr);  // still running
    EXPECT_EQ(OpenModalRuns(), 0);

    RightClickTray([&exitEnabled](modal_test::Request& r) {
        exitEnabled.push_back(r.menu->IsEnabled(CDlgCalendar::kCmdExit));
        return 0;
    });
    EXPECT_EQ(exitEnabled, (std::vector<bool>{false, true}));
}

// The ASSERT only leaves this helper, not the calling test; the test then stops at its own check
// of exitEnabled.
void SendCommand(CWindow* window, int id)
{
    ASSERT_NE(window, nullptr);
    window->SendMessage(WM_COMMAND, static_cast<WParam>(id), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Choosers, ExitWhileChooserTest,
    testing::Values(
        ChooserCase{"SettingsColour", modal_test::Kind::ColorChooser,
                    [](CDlgCalendar& w) { SendCommand(w.StatusDialog(), CDlgStatus::kIdBackSwatch); }},
        ChooserCase{"SettingsFont", modal_test::Kind::FontChooser,
                    [](CDlgCalendar& w) { SendCommand(w.StatusDialog(), CDlgStatus::kIdSampleMonth); }},
        ChooserCase{"InputColour", modal_test::Kind::ColorChooser,
                    [](CDlgCalendar& w) { SendCommand(w.InputDialog(), CDlgInput::kIdColor); }},
        ChooserCase{"InputIcon", modal_test::Kind::Dialog,
                    [](CDlgCalendar& w) { SendCommand(w.InputDialog(), CDlgInput::kIdIcon); }}),
    [](const testing::TestParamInfo<ChooserCase>& info) { return std::string(info.param.name); });

TEST_F(TrayMenuTest, ExitEndsTheMainWindowAndReleasesTheSettingsWindow)
{
    Open();
    OpenSettingsFromTray();
    RightClickTray([](modal_test::Request& r) {
        r.menuCommand = CDlgCalendar::kCmdExit;
        return 0;
    });
    // Exit by itself only has to hide the window here; destroying it is the separate step below.
    EXPECT_FALSE(Main().IsWindowVisible());
    Main().DestroyWindow();  // as the end of the main window's run does
    EXPECT_EQ(Main().StatusDialog(), nullptr);
    EXPECT_EQ(Main().InputDialog(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(Path("tessaly.ini")));  // nothing is saved at exit
}

}  // namespace
