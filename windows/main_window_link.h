#pragma once
// What the input and settings windows ask of the main window, their parent. They find it as
// their parent window (dynamic_cast of GetParent()) and never keep a day cell: a cell is looked
// up by its date each time it is needed, because a rebuild of the month pages deletes cells.

class CDayButton;
class AppSettings;

class CMainWindowLink {
public:
    virtual ~CMainWindowLink() = default;
    // Re-reads today's note and restarts the today-information line.
    virtual void RefreshTodayInfo() = 0;
    // The day cell of that date in the pages shown now, or null when that day is not shown.
    virtual CDayButton* FindDayCell(int year, int month, int day) = 0;
    // The main window's live settings record.
    virtual AppSettings& Settings() = 0;
    // "適用": copy the settings window's record into the main window's and apply it.
    virtual void ApplyFromStatusDialog() = 0;
    // "設定を保存": store the main window's position into DISP/X, DISP/Y and save its record.
    virtual void SaveSettingsWithPosition() = 0;
};
