#pragma once
// The main window: clock line, processor usage, today's note as a running line, two month pages
// and the bottom strip, scaled and cut by the settings; its commands, the notification-area icon
// and the input and settings windows it owns. Its modal run is the program's one event loop.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/bevel_button.h"
#include "controls/dlg_base.h"
#include "controls/font_label.h"
#include "controls/hover_button.h"
#include "controls/navi_button.h"
#include "controls/panel_static.h"
#include "controls/record_font.h"
#include "controls/zoom_button.h"
#include "controls/zoom_side_button.h"
#include "gadget/cpu_meter.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "schedule/day_schedule.h"
#include "settings/app_settings.h"
#include "windows/main_window_link.h"
#include "windows/month_page.h"
#include "windows/tray_icon.h"

class CDlgInput;
class CDlgStatus;
class CCommandState;

constexpr std::uint32_t UM_TRAYICON = 0x8000;
constexpr unsigned CMD_ABOUT_BOX = 0x0010;

// One control of the main window with its rectangle at scale 1.0, relative to the window.
struct LayoutItem {
    CWindow* control = nullptr;
    Rect rect{};
    int weekColumns = 0;  // week-number columns left of it, when they are shown
};

class CDlgCalendar : public CDlgBase, public CMainWindowLink {
public:
    static constexpr int kTemplateId = 102;

    // Control numbers of template 102 and the commands of the tray menu.
    enum : int {
        kIdClock = 1000, kIdCpu = 1001, kIdTodayCaption = 1002, kIdTodayMarquee = 1003,
        kIdZoomTop = 1004, kIdCutTop = 1005, kIdLeftTitle = 1006,
        kIdToday = 1007, kIdYearBack = 1008, kIdMonthBack = 1009, kIdMonthOn = 1010, kIdYearOn = 1011,
        kIdHide = 1012, kIdSheetsGlyph = 1013, kIdZoomBottom = 1014, kIdCutBottom = 1015,
        kIdTopmost = 1016, kIdStripesGlyph = 1017, kIdBackTransparent = 1018,
        kIdSizeUp = 1021, kIdNoteIcon = 1022, kIdSizeDown = 1023, kIdCpuBar = 1024,
        kIdLeftArea = 1025, kIdRightArea = 1026, kIdZoomRight = 1027, kIdCutRight = 1028,
        kIdRightTitle = 1029, kIdAlpha = 1030, kIdCheckerGlyph = 1031,
        kCmdExit = 132, kCmdFix = 32772, kCmdSettings = 32773,
    };
    static constexpr int kTrayMenuId = 131;
    static constexpr int kIconId = 128;
    static constexpr int kNoNoteBitmapId = 129;
    static constexpr int kAboutStringId = 101;
    // System-menu twins of the tray commands, checked and greyed as the tray menu's items are.
    static constexpr unsigned kSysCmdFix = 0x0020;
    static constexpr unsigned kSysCmdSettings = 0x0030;
    static constexpr unsigned kSysCmdExit = 0x0040;

    explicit CDlgCalendar(CWindow* parent = nullptr);
    ~CDlgCalendar() override;

    bool OnInitDialog() override;
    bool PreTranslateMessage(const Message& msg) override;
    void OnOK() override;
    void OnCancel() override;

    // CMainWindowLink
    void RefreshTodayInfo() override;
    CDayButton* FindDayCell(int year, int month, int day) override;
    AppSettings& Settings() override { return m_settings; }
    void ApplyFromStatusDialog() override;
    void SaveSettingsWithPosition() override;

    // Layout and settings.
    void ApplySettings();
    // Scales, cuts and restyles the window; the month pages are built anew at the new scale
    // unless the caller builds them itself right after (buildPages false).
    void UpdateLayout(bool buildPages = true);
    void RebuildMonths();
    void ApplyTransparency();
    // The ▲ ▽ captions at the scale, from their font at scale 1.0.
    void ScaleSizeButtonFont(double scale);
    void ApplyFixed();
    void ApplyBand();  // DISP/FOREGROUND or DISP/BELOW
    void ApplyZoomButtonColors();
    void ApplyNavButtonColors();
    void ApplyLabelStyles();
    void SetupTooltips();
    void StepMarquee();
    // With DISP/NOTIFY, one desktop notification of the notes of the given day and the next.
    void NotifyDueNotes(int year, int month, int day);

    // What tests and the owned windows may look at.
    const CMonthPage& LeftPage() const { return m_leftPage; }
    const CMonthPage& RightPage() const { return m_rightPage; }
    int ShownYear() const { return m_shownYear; }
    int ShownMonth() const { return m_shownMonth; }
    const Rect& BaseRect() const { return m_baseRect; }
    const std::vector<LayoutItem>& LayoutItems() const { return m_layoutItems; }
    const CToolTip& ToolTip() const { return m_toolTip; }
    const CTrayIcon& TrayIcon() const { return m_trayIcon; }
    CDlgInput* InputDialog() const { return m_inputDlg.get(); }
    CDlgStatus* StatusDialog() const { return m_statusDlg.get(); }
    const std::string& MarqueeText() const { return m_marqueeText; }
    bool HasTodayNote() const { return m_hasTodayNote; }
    BitmapHandle NoteBitmap() const { return m_noteBitmap.GetSafeHandle(); }

    // Whether the desktop shows a notification area; tests replace the question (null restores it).
    using NotificationProbe = bool (*)();
    static void SetNotificationAreaProbe(NotificationProbe probe);
    static bool HasNotificationArea();

    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }

protected:
    void DoDataExchange() override;

    void AddLayoutItem(int id);
    void AddStyledLabel(CFontLabel& label, FontSpec& fontRecord);
    void InitMonthPage(CMonthPage& page, CWindow& area, int year, int month);
    // How many week-number columns lie left of each control and of each page (DISP/WEEKNUMBERS).
    void CountWeekColumns();

    // Messages.
    void OnSysCommand(unsigned command, LParam lParam);
    void OnPaint();
    IconHandle OnQueryDragIcon();
    LResult OnNcHitTest(Point screen);
    void OnTimer(std::uintptr_t id);
    LResult OnTrayIcon(WParam wParam, LParam lParam);
    LResult OnInitMenu(WParam wParam, LParam lParam);
    void OnClose();
    void OnDestroy();
    void OnHScroll(unsigned code, int position, CWindow* source);
    LResult OnSettingChange(WParam what, LParam lParam);

    // Commands.
    void OnExit();
    void OnTopmost();
    void OnBackTransparent();
    void OnZoomTop();
    void OnZoomBottom();
    void OnZoomRight();
    void OnSizeUp();
    void OnSizeDown();
    void OnHide();
    void OnToday();
    void OnYearBack();
    void OnMonthBack();
    void OnMonthOn();
    void OnYearOn();
    void OnToggleFixed();
    void OnOpenSettings();

    // Idle updates of the controls' states.
    void OnUpdateTopmost(CCommandState& state);
    void OnUpdateBackTransparent(CCommandState& state);
    void OnUpdateSizeUp(CCommandState& state);
    void OnUpdateSizeDown(CCommandState& state);
    void OnUpdateAlpha(CCommandState& state);

private:
    void OnClockTick();
    void OnCpuTick();
    // DISP/X and DISP/Y from where the window is now.
    void StorePosition();
    // With DISP/KEEPLAYOUT: the window's own state into the settings file (see dlg_calendar_keep.cpp).
    void KeepWindowState(bool atExit);
    void ShowControlStates();
    // The file now holds the record's window state with the window where it is.
    void NoteStoredState();
    void OnExitSizeMove();
    void ShowTrayMenu();
    void SetTrayMenuStates(CPopupMenu& menu) const;
    void ShowFromTray();
    void OnNotificationAreaChanged();
    void ReleaseChildren();
    // A message box, chooser, menu or dialog runs above the main window's own run.
    bool OtherModalRunOpen() const;
    void OnDayClick(WParam dayRef);
    // Tells both pages which day is today and whether DISP/TODAYMARK marks it.
    void MarkToday(int year, int month, int day);
    void MarkToday();  // with the current local date

    IconHandle m_appIcon = nullptr;
    CFontLabel m_clockLabel;
    CFontLabel m_cpuLabel;
    CFontLabel m_todayCaption;
    CFontLabel m_todayMarquee;
    CStatic m_cutTop;
    CStatic m_cutBottom;
    CStatic m_cutRight;
    CPanelStatic m_cpuBar;
    CZoomButton m_zoomTopButton;
    CZoomButton m_zoomBottomButton;
    CZoomSideButton m_zoomRightButton;
    CRecordFont m_operatorFont;  // the navigation buttons' font, built from the settings' record
    CNaviButton m_navButtons[6];  // today, <<, <, >, >>, ×
    CStatic m_leftArea;
    CStatic m_rightArea;
    CFontLabel m_leftTitle;
    CFontLabel m_rightTitle;
    CFontLabel m_noteIcon;
    CTrackbar m_alphaSlider;
    CBevelButton m_topmostCheck;
    CBevelButton m_backTransparentCheck;
    CHoverButton m_sizeUpButton;
    CHoverButton m_sizeDownButton;
    CStatic m_sheetsGlyph;   // beside the stay-on-top box
    CStatic m_stripesGlyph;  // beside the background-transparency box
    CStatic m_checkerGlyph;  // beside the opacity slider
    LOGFONTA m_sizeButtonBaseFont{};  // the ▲ ▽ captions' font at scale 1.0
    FontSpec m_sizeButtonFontRecord;  // that font at the current scale
    CRecordFont m_sizeButtonFont;
    AppSettings m_settings;
    Rect m_baseRect{};
    std::vector<LayoutItem> m_layoutItems;
    CTrayIcon m_trayIcon;
    CCpuMeter m_cpuMeter;
    std::vector<CFontLabel*> m_styledLabels;
    CMonthPage m_leftPage;
    CMonthPage m_rightPage;
    int m_leftPageColumns = 0;   // week-number columns up to and with each page's own
    int m_rightPageColumns = 0;
    FontSpec m_weekNumberFont;   // the navigation font at the week numbers' size
    int m_shownYear = 0;
    int m_shownMonth = 0;
    std::unique_ptr<CDlgInput> m_inputDlg;
    std::unique_ptr<CDlgStatus> m_statusDlg;
    int m_todayYear = -1;
    int m_todayMonth = -1;
    int m_todayDay = -1;
    DaySchedule m_todayNote;
    bool m_hasTodayNote = false;
    CBitmap m_noteBitmap;
    std::string m_marqueeText;
    int m_marqueeLength = 0;
    int m_marqueePos = 0;
    CToolTip m_toolTip;
    bool m_noTrayMenu = false;  // no notification area: a fixed window still takes input
    bool m_stateWriteFailed = false;  // the last write of the window's state failed and was told
    AppSettings::WindowState m_storedState;  // the window state the settings file holds
    Point m_storedCorner{};                  // where the window stood when the file took it
};
