#pragma once
// The real main window over a program directory of its own (see support/main_window_fixture.h),
// with its settings window as the main window creates it and a notification area present.
// Choosers and the tray menu are answered through the modal hook.

#include <gtest/gtest.h>

#include <string>

#include "platform/std_dialogs.h"
#include "support/main_window_fixture.h"
#include "windows/dlg_calendar.h"
#include "windows/dlg_status.h"

class CFontLabel;

class SettingsWindowTest : public MainWindowFixture {
protected:
    void SetUp() override;

    // Creates the main window (modeless, so the test drives it) with the files written so far.
    CDlgCalendar& Open();
    CDlgCalendar& Main() { return *m_window; }
    CDlgStatus& Status() { return *m_window->StatusDialog(); }

    // A right click on the tray icon; answer sees the loaded menu and picks a command.
    void RightClickTray(modal_test::Answer answer);
    // "設定...(&S)" chosen from the tray menu.
    void OpenSettingsFromTray();

    void MainCommand(int id);
    void StatusCommand(int id);
    // A click on a swatch or sample of the settings window whose chooser is answered by answer.
    void ClickAnswered(int id, modal_test::Answer answer);
    // A click on a swatch whose colour chooser confirms color.
    void ChooseSwatchColor(int id, Color color);

    CFontLabel* Label(int id);  // null (and a failure) when id is no font label
    Rect WindowRect(CWindow& window) const;

    // Values of the settings file as stored: -12345 when the key is missing.
    int StoredInt(const char* section, const char* key) const;
    std::string StoredString(const char* section, const char* key) const;
};

// A left click at the centre of a shown control, delivered to its window as the window system
// delivers one (Qt picks the widget at the point), so that an automatic check box toggles its
// mark before it reports the click, and a control covered by another never sees it.
void ClickControl(CWindow& control);
// Whether Qt's hit test at the control's centre finds the control (or a part of it).
bool HitAtCentre(CWindow& control);
