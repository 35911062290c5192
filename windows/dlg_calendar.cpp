// The main window's life: construction, binding of the template controls, opening, the two
// timers, closing and the message table.

#include "windows/dlg_calendar.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>

#include "calendar/dates.h"
#include "controls/day_button.h"
#include "gadget/clock_text.h"
#include "gadget/layout_math.h"
#include "platform/notify_icon.h"
#include "platform/resources.h"
#include "platform/work_area.h"
#include "settings/profile.h"
#include "windows/dlg_input.h"
#include "windows/dlg_status.h"
#include "windows/user_message_box.h"

namespace {

constexpr std::uintptr_t kClockTimer = 1;
constexpr std::uintptr_t kCpuTimer = 2;
constexpr unsigned kClockPeriodMs = 500;
constexpr unsigned kCpuPeriodMs = 200;
constexpr int kSnapDistance = 5;

CDlgCalendar::NotificationProbe g_notificationProbe = nullptr;

// A label is repainted (and under the colour key its window's shape recomputed) whenever its
// text is set, so a tick sets only what changed.
void SetTextIfChanged(CWindow& window, const std::string& text)
{
    if (window.GetWindowText() != text)
        window.SetWindowText(text);
}

}  // namespace

void CDlgCalendar::SetNotificationAreaProbe(NotificationProbe probe)
{
    g_notificationProbe = probe;
}

bool CDlgCalendar::HasNotificationArea()
{
    return g_notificationProbe ? g_notificationProbe() : NotificationAreaAvailable();
}

const MessageEntry CDlgCalendar::kEntries[] = {
    msg::SysCommand<&CDlgCalendar::OnSysCommand>(),
    msg::Raw<&CDlgCalendar::OnInitMenu>(WM_INITMENU),
    msg::Paint<&CDlgCalendar::OnPaint>(),
    msg::QueryDragIcon<&CDlgCalendar::OnQueryDragIcon>(),
    msg::Command<&CDlgCalendar::OnOK>(IDOK),
    msg::Command<&CDlgCalendar::OnCancel>(IDCANCEL),
    msg::HitTest<&CDlgCalendar::OnNcHitTest>(),
    msg::Update<&CDlgCalendar::OnUpdateTopmost>(kIdTopmost),
    msg::Update<&CDlgCalendar::OnUpdateBackTransparent>(kIdBackTransparent),
    msg::Update<&CDlgCalendar::OnUpdateSizeUp>(kIdSizeUp),
    msg::Update<&CDlgCalendar::OnUpdateSizeDown>(kIdSizeDown),
    msg::Update<&CDlgCalendar::OnUpdateAlpha>(kIdAlpha),
    msg::Update<&CDlgCalendar::OnUpdateAlpha>(kIdCheckerGlyph),
    msg::Command<&CDlgCalendar::OnTopmost>(kIdTopmost),
    msg::Command<&CDlgCalendar::OnBackTransparent>(kIdBackTransparent),
    msg::Command<&CDlgCalendar::OnZoomTop>(kIdZoomTop),
    msg::Command<&CDlgCalendar::OnZoomBottom>(kIdZoomBottom),
    msg::Command<&CDlgCalendar::OnZoomRight>(kIdZoomRight),
    msg::Command<&CDlgCalendar::OnSizeUp>(kIdSizeUp),
    msg::Command<&CDlgCalendar::OnSizeDown>(kIdSizeDown),
    msg::Raw<&CDlgCalendar::OnTrayIcon>(UM_TRAYICON),
    msg::Simple<&CDlgCalendar::OnDestroy>(WM_DESTROY),
    msg::Simple<&CDlgCalendar::OnClose>(WM_CLOSE),
    msg::Command<&CDlgCalendar::OnExit>(kCmdExit),
    msg::Timer<&CDlgCalendar::OnTimer>(),
    msg::Command<&CDlgCalendar::OnHide>(kIdHide),
    msg::Command<&CDlgCalendar::OnToday>(kIdToday),
    msg::Command<&CDlgCalendar::OnYearBack>(kIdYearBack),
    msg::Command<&CDlgCalendar::OnMonthBack>(kIdMonthBack),
    msg::Command<&CDlgCalendar::OnMonthOn>(kIdMonthOn),
    msg::Command<&CDlgCalendar::OnYearOn>(kIdYearOn),
    msg::Command<&CDlgCalendar::OnToggleFixed>(kCmdFix),
    msg::HScroll<&CDlgCalendar::OnHScroll>(),
    msg::Command<&CDlgCalendar::OnOpenSettings>(kCmdSettings),
    msg::Raw<&CDlgCalendar::OnSettingChange>(WM_SETTINGCHANGE),
    msg::Simple<&CDlgCalendar::OnExitSizeMove>(WM_EXITSIZEMOVE),
};
const MessageTable CDlgCalendar::kMessageTable = {&CDlgBase::kMessageTable, kEntries, std::size(kEntries)};

CDlgCalendar::CDlgCalendar(CWindow* parent) : CDlgBase(kTemplateId, parent)
{
    ShowUserMessagesInBoxes();
    m_appIcon = LoadIconResource(kIconId);
    // The settings file is read once per run, here.
    m_settings.Load();
}

CDlgCalendar::~CDlgCalendar()
{
    ReleaseChildren();
    if (m_appIcon)
        DestroyIconHandle(m_appIcon);
}

void CDlgCalendar::DoDataExchange()
{
    CDlgBase::DoDataExchange();
    BindControl(kIdCutTop, m_cutTop);
    BindControl(kIdCutBottom, m_cutBottom);
    BindControl(kIdCutRight, m_cutRight);
    BindControl(kIdClock, m_clockLabel);
    BindControl(kIdCpu, m_cpuLabel);
    BindControl(kIdCpuBar, m_cpuBar);
    BindControl(kIdZoomTop, m_zoomTopButton);
    BindControl(kIdZoomBottom, m_zoomBottomButton);
    BindControl(kIdZoomRight, m_zoomRightButton);
    BindControl(kIdTodayCaption, m_todayCaption);
    BindControl(kIdTodayMarquee, m_todayMarquee);
    for (int i = 0; i < 6; ++i)
        BindControl(kIdToday + i, m_navButtons[i]);
    BindControl(kIdLeftArea, m_leftArea);
    BindControl(kIdRightArea, m_rightArea);
    BindControl(kIdLeftTitle, m_leftTitle);
    BindControl(kIdRightTitle, m_rightTitle);
    BindControl(kIdAlpha, m_alphaSlider);
    BindControl(kIdNoteIcon, m_noteIcon);
    BindControl(kIdTopmost, m_topmostCheck);
    BindControl(kIdBackTransparent, m_backTransparentCheck);
    BindControl(kIdSizeUp, m_sizeUpButton);
    BindControl(kIdSizeDown, m_sizeDownButton);
    BindControl(kIdSheetsGlyph, m_sheetsGlyph);
    BindControl(kIdStripesGlyph, m_stripesGlyph);
    BindControl(kIdCheckerGlyph, m_checkerGlyph);
}

bool CDlgCalendar::OnInitDialog()
{
    CDlgBase::OnInitDialog();

    std::string aboutText;
    if (LoadStringResource(kAboutStringId, aboutText) && !aboutText.empty()) {
        AppendSystemMenuSeparator();
        AppendSystemMenuItem(CMD_ABOUT_BOX, aboutText);
    }
    // The window's own menu carries the tray menu's commands too: it is what a user reaches
    // first, and the only way to them on a desktop without a notification area.
    m_noTrayMenu = !HasNotificationArea();
    AppendSystemMenuSeparator();
    AppendSystemMenuItem(kSysCmdFix, "固定(&F)");
    AppendSystemMenuItem(kSysCmdSettings, "設定...(&S)");
    AppendSystemMenuItem(kSysCmdExit, "終了(&C)");

    SetIcon(m_appIcon, true);
    SetIcon(m_appIcon, false);

    // The window still has its template size here: the size at scale 1.0.
    GetWindowRect(m_baseRect);
    if (const LOGFONTA* font = FontLogFont(m_sizeUpButton.GetFont()))
        m_sizeButtonBaseFont = *font;

    static constexpr int kLayoutIds[] = {
        kIdClock, kIdNoteIcon, kIdTodayCaption, kIdCpu, kIdTodayMarquee, kIdZoomTop, kIdCutTop,
        kIdCutBottom, kIdCutRight, kIdLeftTitle, kIdRightTitle, kIdHide, kIdToday, kIdYearBack,
        kIdMonthBack, kIdMonthOn, kIdYearOn, kIdLeftArea, kIdRightArea, kIdZoomBottom, kIdZoomRight,
        kIdSheetsGlyph, kIdTopmost, kIdCheckerGlyph, kIdStripesGlyph, kIdBackTransparent, 1019, 1020,
        kIdSizeUp, kIdSizeDown, kIdAlpha,
    };
    for (int id : kLayoutIds)
        AddLayoutItem(id);
    CountWeekColumns();

    AddStyledLabel(m_clockLabel, m_settings.m_fontTodayTime);
    AddStyledLabel(m_cpuLabel, m_settings.m_fontCpu);
    AddStyledLabel(m_todayCaption, m_settings.m_fontTodayInfo);
    AddStyledLabel(m_todayMarquee, m_settings.m_fontTodayInfoDisp);

    // Both keep to the wall clock: the clock line changes on the second, and the two periods
    // meet, so an idle gadget wakes at six moments a second.
    SetWallClockTimer(kClockTimer, kClockPeriodMs);
    SetWallClockTimer(kCpuTimer, kCpuPeriodMs);

    m_trayIcon.Add(this, kIconId, UM_TRAYICON, kTrayMenuId, [this](CPopupMenu& menu) { SetTrayMenuStates(menu); });
    WatchNotificationArea(this, [this] { OnNotificationAreaChanged(); });
    HideFromTaskbar();

    GetLocalNow(&m_shownYear, &m_shownMonth);
    SetupTooltips();
    int nextYear = 0, nextMonth = 0;
    NextMonth(m_shownYear, m_shownMonth, &nextYear, &nextMonth);
    InitMonthPage(m_leftPage, m_leftArea, m_shownYear, m_shownMonth);
    InitMonthPage(m_rightPage, m_rightArea, nextYear, nextMonth);

    m_leftTitle.BindFont(m_settings.m_fontMonth);
    m_rightTitle.BindFont(m_settings.m_fontMonth);

    SetLayered(true);

    m_alphaSlider.SetRange(40, 255, false);
    m_alphaSlider.SetPos(m_settings.m_alpha);
    m_alphaSlider.SetPageSize(40);
    m_alphaSlider.SetLineSize(40);

    if (!m_inputDlg) {
        m_inputDlg = std::make_unique<CDlgInput>(this);
        m_inputDlg->Create(this);
        m_inputDlg->ShowWindow(SW_HIDE);
        m_statusDlg = std::make_unique<CDlgStatus>(this);
        m_statusDlg->Create(this);
        m_statusDlg->ShowWindow(SW_HIDE);
    }

    // The two check boxes become owner-drawn indicators.
    for (CBevelButton* check : {&m_topmostCheck, &m_backTransparentCheck})
        check->SetButtonStyle((check->GetStyle() & 0xF4) | BS_OWNERDRAW, true);

    // The stored corner, kept so that the window lies inside the work area whatever the file
    // says (a corner near the integer limits would overflow the window's rectangle); snapping
    // then pulls it onto nearby edges as after every move.
    const Rect work = GetWorkArea();
    const Point start = PositionInside(m_settings.m_x, m_settings.m_y, {m_baseRect.Width(), m_baseRect.Height()}, work);
    m_baseRect.MoveTo(start.x, start.y);
    MoveWindow(m_baseRect, true);

    EnableEdgeSnap(true, kSnapDistance, work);

    ApplySettings();
    // What the file holds, with the window where it put it: only changes from here are kept.
    NoteStoredState();
    return true;
}

// Kills the timers and lets go of the note bitmap and the two owned windows. Destroying the
// window and the destructor run it, both after the main window's run has returned, when no
// handler of the owned windows can be on the stack; a second run finds nothing left to do.
void CDlgCalendar::ReleaseChildren()
{
    if (IsWindow()) {
        KillTimer(kClockTimer);
        KillTimer(kCpuTimer);
        m_noteIcon.SetBitmap(nullptr);
    }
    m_noteBitmap.DeleteObject();
    if (m_inputDlg)
        m_inputDlg->DestroyWindow();
    m_inputDlg.reset();
    m_statusDlg.reset();
}

// The program's end, whichever way it is asked for (the exit command, the close message, a
// signal), also while a message box, a chooser or a menu runs: every modal run ends first, as
// cancelled, and the windows go once the main window's run has returned.
void CDlgCalendar::OnClose()
{
    if (IsWindow()) {
        KillTimer(kClockTimer);
        KillTimer(kCpuTimer);
    }
    KeepWindowState(true);
    EndModalRuns();
    Default();
    EndDialog(0);
}

bool CDlgCalendar::OtherModalRunOpen() const
{
    return OpenModalRuns() > (InModalRun() ? 1 : 0);
}

void CDlgCalendar::OnExit()
{
    OnClose();
}

void CDlgCalendar::OnDestroy()
{
    Default();
    ReleaseChildren();
}

// The screens or the panels changed: the window snaps to the new work area and comes back inside
// it, as it does with a stored position at the start.
LResult CDlgCalendar::OnSettingChange(WParam what, LParam /*lParam*/)
{
    if (what == SPI_SETWORKAREA) {
        EnableEdgeSnap(true, kSnapDistance, GetWorkArea());
        SnapToEdges();
    }
    return Default();
}

void CDlgCalendar::OnTimer(std::uintptr_t id)
{
    if (id == kClockTimer)
        OnClockTick();
    else if (id == kCpuTimer)
        OnCpuTick();
    Default();
}

void CDlgCalendar::OnClockTick()
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    GetLocalNow(&year, &month, &day, &hour, &minute, &second);
    const ClockFlags flags{m_settings.m_showYear, m_settings.m_showMonth,  m_settings.m_showDay,
                           m_settings.m_showWeekday, m_settings.m_showHour, m_settings.m_showMinute,
                           m_settings.m_showSecond};
    SetTextIfChanged(m_clockLabel, BuildClockText(flags, year, month, day, hour, minute, second,
                                                  WeekdayName(WeekdayOf(year, month, day))));
    // Any change of date counts, also a clock set back.
    if (year != m_todayYear || month != m_todayMonth || day != m_todayDay) {
        RefreshTodayInfo();
        MarkToday(year, month, day);  // the pages themselves stay as they are
        // The first tick is the start; every later change of date a new day.
        NotifyDueNotes(year, month, day);
    }
    StepMarquee();
    // A window hidden while a notification area existed must not stay lost once it is gone.
    if (!IsWindowVisible() && !HasNotificationArea())
        ShowFromTray();
}

void CDlgCalendar::OnCpuTick()
{
    const int usage = TruncToInt(m_cpuMeter.Sample());
    char text[32];
    std::snprintf(text, sizeof text, "CPU %d％", usage);
    SetTextIfChanged(m_cpuLabel, text);
    if (std::clamp(usage, 0, 100) != m_cpuBar.Value())
        m_cpuBar.SetValue(usage);
}

CDayButton* CDlgCalendar::FindDayCell(int year, int month, int day)
{
    if (CDayButton* cell = m_leftPage.FindCell(year, month, day))
        return cell;
    return m_rightPage.FindCell(year, month, day);
}

void CDlgCalendar::ApplyFromStatusDialog()
{
    if (!m_statusDlg)
        return;
    m_settings.CopyFrom(m_statusDlg->m_workSettings);
    ApplySettings();
    // With DISP/KEEPLAYOUT the window's own state that "適用" changed (going to the desktop and
    // back) is kept at once, as it is when changed on the window itself.
    KeepWindowState(false);
}
