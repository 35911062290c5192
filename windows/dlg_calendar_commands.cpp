// The main window's reaction to the user: toggles, size steps, opacity, navigation, hiding,
// dragging, the about box, the day click, the tray icon and its menu, and the settings window.

#include "calendar/dates.h"
#include "controls/day_button.h"
#include "gadget/layout_math.h"
#include "platform/cursor.h"
#include "platform/draw_context.h"
#include "platform/popup_menu.h"
#include "platform/work_area.h"
#include "windows/dlg_about.h"
#include "windows/dlg_calendar.h"
#include "windows/dlg_input.h"
#include "windows/dlg_status.h"

// ---- Toggles and steps --------------------------------------------------------------------

void CDlgCalendar::OnTopmost()
{
    m_settings.SetForeground(!m_settings.m_foreground);
    SetTopMost(m_settings.m_foreground);
    // Top-most takes the window off the desktop, after the top-most band is asked for: leaving
    // the desktop maps the window anew, with the states asked for by then.
    PlaceOnDesktop(m_settings.m_below);
    ShowControlStates();
    KeepWindowState(false);
}

void CDlgCalendar::OnBackTransparent()
{
    m_settings.m_backTransparent = !m_settings.m_backTransparent;
    ApplyTransparency();
    UpdateLayout();
    ShowControlStates();
    KeepWindowState(false);
}

void CDlgCalendar::OnZoomTop()
{
    m_settings.m_zoomTop = !m_settings.m_zoomTop;
    UpdateLayout();
    KeepWindowState(false);
}

void CDlgCalendar::OnZoomBottom()
{
    m_settings.m_zoomBottom = !m_settings.m_zoomBottom;
    UpdateLayout();
    KeepWindowState(false);
}

void CDlgCalendar::OnZoomRight()
{
    m_settings.m_zoomRight = !m_settings.m_zoomRight;
    UpdateLayout();
    KeepWindowState(false);
}

void CDlgCalendar::OnSizeUp()
{
    if (!CanGrow(m_settings.m_size))
        return;
    m_settings.m_size += kSizeStep;
    UpdateLayout();
    ShowControlStates();
    KeepWindowState(false);
}

void CDlgCalendar::OnSizeDown()
{
    if (!CanShrink(m_settings.m_size))
        return;
    m_settings.m_size -= kSizeStep;
    UpdateLayout();
    ShowControlStates();
    KeepWindowState(false);
}

void CDlgCalendar::OnToggleFixed()
{
    m_settings.m_fixed = !m_settings.m_fixed;
    ApplyFixed();
    KeepWindowState(false);
}

void CDlgCalendar::OnHScroll(unsigned code, int /*position*/, CWindow* source)
{
    if (source && source->GetDlgCtrlID() == kIdAlpha) {
        m_settings.m_alpha = m_alphaSlider.GetPos();
        ApplyTransparency();
        // While the thumb is dragged the opacity follows it; the file takes the place it is let go at.
        if (code != TB_THUMBTRACK)
            KeepWindowState(false);
    }
    Default();
}

// ---- Idle updates -------------------------------------------------------------------------

namespace {

// Only a change is drawn: an idle turn that repainted every time would keep the loop busy.
void ShowCheck(CBevelButton& check, bool on)
{
    if (check.m_isOn == on)
        return;
    check.m_isOn = on;
    check.Invalidate();
}

}  // namespace

// The controls whose state a toggle or a step decides (the check marks, ▲ ▽ at the limits, the
// opacity slider) are brought up to date as soon as the command is done, not at the next idle
// turn: on a busy machine that turn can come after the user's next click, which a ▽ still shown
// disabled would swallow.
void CDlgCalendar::ShowControlStates() { UpdateDialogControls(this, false); }

void CDlgCalendar::OnUpdateTopmost(CCommandState& /*state*/)
{
    ShowCheck(m_topmostCheck, m_settings.m_foreground);
}

void CDlgCalendar::OnUpdateBackTransparent(CCommandState& /*state*/)
{
    ShowCheck(m_backTransparentCheck, m_settings.m_backTransparent);
}

void CDlgCalendar::OnUpdateSizeUp(CCommandState& state)
{
    state.Enable(CanGrow(m_settings.m_size));
}

void CDlgCalendar::OnUpdateSizeDown(CCommandState& state)
{
    state.Enable(CanShrink(m_settings.m_size));
}

void CDlgCalendar::OnUpdateAlpha(CCommandState& state)
{
    state.Enable(!m_settings.m_backTransparent);
}

// ---- Navigation ---------------------------------------------------------------------------

void CDlgCalendar::OnToday()
{
    GetLocalNow(&m_shownYear, &m_shownMonth);
    RebuildMonths();
}

void CDlgCalendar::OnYearBack()
{
    --m_shownYear;
    RebuildMonths();
}

void CDlgCalendar::OnMonthBack()
{
    PreviousMonth(m_shownYear, m_shownMonth, &m_shownYear, &m_shownMonth);
    RebuildMonths();
}

void CDlgCalendar::OnMonthOn()
{
    NextMonth(m_shownYear, m_shownMonth, &m_shownYear, &m_shownMonth);
    RebuildMonths();
}

void CDlgCalendar::OnYearOn()
{
    ++m_shownYear;
    RebuildMonths();
}

// ---- Window behaviours --------------------------------------------------------------------

void CDlgCalendar::OnHide()
{
    // Only the notification-area icon brings a hidden window back; without one "×" would lose it.
    if (!HasNotificationArea())
        return;
    ShowWindow(SW_HIDE);
}

void CDlgCalendar::OnOK()
{
    if (!m_inputDlg)
        return;
    // Before any day was clicked the editor has no day to show: it opens at today, exactly as a
    // click on today's cell would.
    if (!m_inputDlg->HasDay()) {
        int year = 0, month = 0, day = 0;
        GetLocalNow(&year, &month, &day);
        OnDayClick(EncodeDayRef(year, month, day));
        return;
    }
    m_inputDlg->ShowWindow(SW_SHOW);
}

void CDlgCalendar::OnCancel()
{
}

LResult CDlgCalendar::OnNcHitTest(Point screen)
{
    return HitTestAsCaption(screen);
}

void CDlgCalendar::OnSysCommand(unsigned command, LParam /*lParam*/)
{
    switch (command & 0xFFF0) {
    case CMD_ABOUT_BOX: {
        CDlgAbout about(this);
        about.DoModal();
        return;
    }
    case kSysCmdFix:
        OnToggleFixed();
        return;
    case kSysCmdSettings:
        OnOpenSettings();
        return;
    case kSysCmdExit:
        if (!OtherModalRunOpen()) {
            OnClose();
            return;
        }
        break;
    default:
        break;
    }
    Default();
}

void CDlgCalendar::OnPaint()
{
    if (!IsIconic()) {
        Default();
        return;
    }
    CPaintContext dc(*this);
    Rect client;
    GetClientRect(client);
    dc.FillSolidRect(client, m_settings.m_colorBack);
    const int x = (client.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, m_appIcon);
}

IconHandle CDlgCalendar::OnQueryDragIcon()
{
    return m_appIcon;
}

// ---- The day click and the tooltips -------------------------------------------------------

bool CDlgCalendar::PreTranslateMessage(const Message& msg)
{
    if (msg.message == UM_DAYCLICK) {
        OnDayClick(msg.wParam);
        return true;
    }
    if ((msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONUP) &&
        m_toolTip.IsWindow())
        m_toolTip.RelayEvent(msg);
    return CDlgBase::PreTranslateMessage(msg);
}

void CDlgCalendar::OnDayClick(WParam dayRef)
{
    int year = 0, month = 0, day = 0;
    if (!m_inputDlg || !DecodeDayRef(dayRef, year, month, day))
        return;
    m_inputDlg->SetDayButton(year, month, day);
    if (m_inputDlg->IsWindowVisible())
        return;
    Rect mainRect, inputRect;
    GetWindowRect(mainRect);
    m_inputDlg->GetWindowRect(inputRect);
    m_inputDlg->MoveWindow(PlaceInputWindow(mainRect, inputRect, GetWorkArea()), true);
    m_inputDlg->ShowWindow(SW_SHOW);
}

// ---- The notification-area icon -----------------------------------------------------------

LResult CDlgCalendar::OnTrayIcon(WParam /*wParam*/, LParam lParam)
{
    switch (static_cast<std::uint32_t>(lParam)) {
    case WM_LBUTTONUP:
        ShowFromTray();
        break;
    case WM_RBUTTONUP:
        ShowTrayMenu();
        break;
    default:
        break;
    }
    return 0;
}

// A panel came, went or was restarted. While no icon can be shown the window keeps taking input
// when fixed (its own menu undoes that) and a hidden window comes back, as nothing else could
// bring it back; once an icon shows again, fixed and "×" mean what they mean with a tray.
void CDlgCalendar::OnNotificationAreaChanged()
{
    m_noTrayMenu = !HasNotificationArea();
    ApplyFixed();
    if (m_noTrayMenu && !IsWindowVisible())
        ShowFromTray();
}

void CDlgCalendar::ShowFromTray()
{
    ShowWindow(SW_SHOW);
    SetActiveWindow();
    SetForegroundWindow();
}

void CDlgCalendar::ShowTrayMenu()
{
    SetForegroundWindow();
    CPopupMenu menu;
    if (menu.LoadMenu(kTrayMenuId)) {
        SetTrayMenuStates(menu);
        menu.TrackPopupMenu(GetCursorPos(), this);
        menu.DestroyMenu();
    }
    PostMessage(WM_NULL);
}

// The tray menu's states, for the menu this window opens and for the one the icon exports.
void CDlgCalendar::SetTrayMenuStates(CPopupMenu& menu) const
{
    menu.CheckMenuItem(kCmdFix, m_settings.m_fixed);
    // Greyed while a message box, chooser or dialog runs: the program ends only from its main
    // window's own run.
    menu.EnableMenuItem(kCmdExit, !OtherModalRunOpen());
}

// The window's own menu shows the tray commands in the same states as the tray menu does.
LResult CDlgCalendar::OnInitMenu(WParam /*wParam*/, LParam /*lParam*/)
{
    CheckSystemMenuItem(kSysCmdFix, m_settings.m_fixed);
    EnableSystemMenuItem(kSysCmdExit, !OtherModalRunOpen());
    return 0;
}

// ---- The settings window ------------------------------------------------------------------

void CDlgCalendar::OnOpenSettings()
{
    if (!m_statusDlg || m_statusDlg->IsWindowVisible())
        return;
    m_statusDlg->m_workSettings.CopyFrom(m_settings);
    Rect mainRect, statusRect;
    GetWindowRect(mainRect);
    m_statusDlg->GetWindowRect(statusRect);
    m_statusDlg->MoveWindow(PlaceSettingsWindow(mainRect, statusRect, GetWorkArea()), true);
    // Opened from the tray menu while a chooser or a question is open, the settings window comes
    // up without taking the focus from it: the open chooser keeps the keyboard.
    m_statusDlg->ShowWindow(OtherModalRunOpen() ? SW_SHOWNA : SW_SHOW);
}
