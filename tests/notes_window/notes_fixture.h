#pragma once
// Shared pieces of the input-window tests: a program directory of its own, a small stand-in for
// the main window (two month pages of day cells that it rebuilds like the real pages do, and a
// record of what the input window asked of it), and helpers that reach the Qt widgets behind
// windows for the few checks that need real input events.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/day_button.h"
#include "windows/main_window_link.h"
#include "platform/dialog.h"
#include "schedule/day_schedule.h"
#include "windows/dlg_input.h"
#include "settings/app_settings.h"
#include "support/modal_answers.h"
#include "support/native_input.h"
#include "support/program_dir.h"

class QWidget;

// Stands in for the main window: owns two month pages of day cells (the month shown and the one
// after it) and deletes and recreates all of them on every ShowMonths, as navigation does.
class FakeMainWindow : public CDialog, public CMainWindowLink {
public:
    FakeMainWindow();
    ~FakeMainWindow() override;

    void ShowMonths(int year, int month);
    int CellCount() const { return static_cast<int>(m_cells.size()); }

    void RefreshTodayInfo() override;
    CDayButton* FindDayCell(int year, int month, int day) override;
    AppSettings& Settings() override { return m_settings; }
    void ApplyFromStatusDialog() override {}
    void SaveSettingsWithPosition() override {}

    int refreshCount = 0;
    bool todayHasNote = false;  // what the today line showed at the last refresh

private:
    void AddCell(int year, int month, int day, const Rect& r);

    std::vector<std::unique_ptr<CDayButton>> m_cells;
    AppSettings m_settings;
};

// One program directory, one main window and its input window, created hidden as the main
// window creates it, for each test.
class NotesWindowTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The click on a day cell as the main window handles it: the input window takes the day and
    // is shown.
    void OpenDay(int year, int month, int day);
    void Command(int id, int code = BN_CLICKED);
    void Register() { Command(CDlgInput::kIdRegister); }
    void Delete() { Command(CDlgInput::kIdDelete); }

    std::string Caption() const;
    std::string EditText() const;
    void SetEditText(const std::string& cp932);
    Color SwatchColor() const;
    int ShownIconId() const;

    std::unique_ptr<ProgramDir> m_dir;
    std::unique_ptr<FakeMainWindow> m_main;
    std::unique_ptr<CDlgInput> m_input;  // goes before the main window that owns its window
};

// The Qt widget that receives a window's input (its client widget) and the window's outer one.
QWidget* ClientWidgetOf(const CWindow* window);
QWidget* OuterWidgetOf(const CWindow* window);
// A key press and release delivered to the widget that holds the window's focus (or to the
// window itself when no child has it).
enum class Key { Escape, Return, Delete };
void PressKey(const CWindow* window, Key key);
// The text the edit widget shows, converted to code page 932; false when it holds a character
// that code page 932 cannot hold.
bool ShownEditText(const CWindow* edit, std::string& cp932);
// True when the edit's widget tells the input method that it takes composed text.
bool AcceptsInputMethod(const CWindow* edit);
// Sends the input method's commit of utf16 (UTF-16 code units) to the edit's widget.
void CommitInputMethodText(const CWindow* edit, const std::u16string& utf16);
