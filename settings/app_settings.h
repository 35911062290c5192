#pragma once
// Every persisted setting of the program: the clock fields, the window behaviours, fifteen
// colours and six font records, each bound to one key of the settings file. The main window owns
// one record and the settings window a working copy; nothing here touches a window.

#include "os/win_types.h"
#include "settings/font_spec.h"

class CProfile;

class AppSettings {
public:
    static constexpr double kDefaultSize = 1.0;
    // Stored scales the window cannot be shown at: below a font of one pixel (or not a number)
    // the default is used, above kMaxSize kMaxSize.
    static constexpr double kMinUsableSize = 1.0 / 12.0;
    static constexpr double kMaxSize = 10.0;
    static constexpr int kDefaultAlpha = 128;
    static constexpr Color kDefaultColorBack = 0x00400A14;
    static constexpr Color kDefaultColorCpu = 0x00C8FFC8;
    static constexpr Color kDefaultColorCpuBack = 0x00324032;
    static constexpr Color kDefaultColorOn = 0x00FFC864;     // zoom and navigation buttons, mouse over
    static constexpr Color kDefaultColorLeave = 0x00804020;  // mouse away
    static constexpr Color kDefaultColorClick = 0x00C8C8FF;  // pressed
    static constexpr Color kDefaultColorAround = 0x00FFC864; // frame
    static constexpr Color kDefaultColorWeekday = 0x00FF8040;
    static constexpr Color kDefaultColorSaturday = 0x00FFC8C8;
    static constexpr Color kDefaultColorSunday = 0x006464FF;
    static constexpr Color kDefaultColorHoliday = 0x00C8C8FF;

    AppSettings();  // six default font records; every other field holds its default
    virtual ~AppSettings();
    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;

    // The program's own settings file. Load reads it once; Save reads it once and replaces it
    // once, atomically, and returns true when the file then holds the record (false: the file
    // could not be written and keeps its old content).
    void Load();
    bool Save();
    // The same with a profile the caller made. When the caller has a batch open, the writes join
    // it and the caller's CommitBatch decides; otherwise Save opens and commits its own.
    void Load(CProfile& profile);
    bool Save(CProfile& profile);

    // The main window's own state: its corner, the six DISP flags FOREGROUND to FIX, SIZE,
    // ALPHA and BELOW, as this record holds them.
    struct WindowState {
        int x = 0;
        int y = 0;
        bool foreground = false;
        bool backTransparent = false;
        bool zoomTop = true;
        bool zoomBottom = true;
        bool zoomRight = true;
        bool fixed = false;
        double size = kDefaultSize;
        int alpha = kDefaultAlpha;
        bool below = false;
    };
    WindowState GetWindowState() const;
    // Writes the keys of state whose values differ from stored (every key when stored is null)
    // into the settings file in one atomic replacement; every other line of the file stays as it
    // is, and with nothing to change the file is not written at all. True when the file then
    // holds the state.
    static bool SaveWindowState(const WindowState& state, const WindowState* stored = nullptr);
    static bool SaveWindowState(CProfile& profile, const WindowState& state, const WindowState* stored);

    // The display scale a stored SIZE is used at (see kMinUsableSize and kMaxSize).
    static double UsableSize(double stored);

    // Copies every field, the six font records by value (description and colour). The records
    // hold no font objects: the windows that draw with them build their own (controls/record_font.h).
    void CopyFrom(const AppSettings& other);

    FontSpec m_fontTodayTime;
    FontSpec m_fontCpu;
    FontSpec m_fontTodayInfo;
    FontSpec m_fontTodayInfoDisp;
    FontSpec m_fontMonthOperator;
    FontSpec m_fontMonth;

    // DISP_TIME: fields of the clock line.
    bool m_showYear = true;
    bool m_showMonth = true;
    bool m_showDay = true;
    bool m_showWeekday = false;
    bool m_showHour = true;
    bool m_showMinute = true;
    bool m_showSecond = true;

    // DISP: window behaviours.
    bool m_foreground = false;
    bool m_backTransparent = false;
    bool m_zoomTop = true;
    bool m_zoomBottom = true;
    bool m_zoomRight = true;
    bool m_fixed = false;
    double m_size = kDefaultSize;
    int m_alpha = kDefaultAlpha;
    bool m_todayMark = false;  // today's cell is framed; written after the other DISP keys
    bool m_keepLayout = false;  // the window's own state is written as it changes; after TODAYMARK
    // The window is kept below all others, on the desktop; after KEEPLAYOUT. It and m_foreground
    // exclude each other: a record loaded with both keeps the top-most band (SetBelow, SetForeground).
    bool m_below = false;
    void SetForeground(bool on);  // on clears m_below
    void SetBelow(bool on);       // on clears m_foreground
    // The month pages' weeks: WEEKSTART (1 Monday; 0 and anything else Sunday, kept as stored)
    // and WEEKNUMBERS (a column of ISO week numbers), written after KEEPLAYOUT.
    int m_weekStart = 0;
    bool m_weekNumbers = false;
    // NOTIFY: a desktop notification of today's and tomorrow's notes at the start and at each new
    // day; written after WEEKNUMBERS.
    bool m_notify = false;

    // COLOR.
    Color m_colorBack = kDefaultColorBack;
    Color m_colorCpu = kDefaultColorCpu;
    Color m_colorCpuBack = kDefaultColorCpuBack;
    Color m_colorZoomOn = kDefaultColorOn;
    Color m_colorZoomLeave = kDefaultColorLeave;
    Color m_colorZoomClick = kDefaultColorClick;
    Color m_colorZoomAround = kDefaultColorAround;
    Color m_colorCtrlOn = kDefaultColorOn;
    Color m_colorCtrlLeave = kDefaultColorLeave;
    Color m_colorCtrlClick = kDefaultColorClick;
    Color m_colorCtrlAround = kDefaultColorAround;
    Color m_colorHoliday = kDefaultColorHoliday;
    Color m_colorSaturday = kDefaultColorSaturday;
    Color m_colorSunday = kDefaultColorSunday;
    Color m_colorWeekday = kDefaultColorWeekday;

    // DISP: position of the main window in screen pixels.
    int m_x = 0;
    int m_y = 0;
};
