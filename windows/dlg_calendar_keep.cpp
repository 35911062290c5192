// Writing the settings: "設定を保存" writes the whole record; with DISP/KEEPLAYOUT the main window
// also writes its own state (position, the six window flags, SIZE and ALPHA) whenever a drag ends,
// one of them changes, and at the end of the run, leaving every other line of the file as it is.

#include <cerrno>

#include "settings/profile.h"
#include "windows/dlg_calendar.h"
#include "windows/dlg_status.h"
#include "windows/save_failure.h"

// The record stays as it is in memory, so the next save writes all of it again; the box goes over
// the settings window the user pressed the button in.
void CDlgCalendar::SaveSettingsWithPosition()
{
    StorePosition();
    CProfile profile;
    if (m_settings.Save(profile)) {
        m_stateWriteFailed = false;
        NoteStoredState();
        return;
    }
    const int error = errno;
    CWindow* owner = this;
    if (m_statusDlg && m_statusDlg->IsWindowVisible())
        owner = m_statusDlg.get();
    TellSaveFailed(owner, kSettingsSave, profile.GetPath(), error);
}

void CDlgCalendar::StorePosition()
{
    Rect r;
    GetWindowRect(r);
    m_settings.m_x = r.left;
    m_settings.m_y = r.top;
}

void CDlgCalendar::NoteStoredState()
{
    m_storedState = m_settings.GetWindowState();
    Rect r;
    GetWindowRect(r);
    m_storedCorner = r.TopLeft();
}

// Only what changed since the file last took the state is written: a window the user did not
// move keeps the corner the file gives (a large X stays "the right edge" for the next screen),
// and a SIZE the window could not use stays as stored. A failure is told once, not after every
// drag: the next write that succeeds makes a later failure worth telling again. At the end of the
// run no box holds the exit up.
void CDlgCalendar::KeepWindowState(bool atExit)
{
    if (!m_settings.m_keepLayout || !IsWindow())
        return;
    AppSettings::WindowState state = m_settings.GetWindowState();
    Rect r;
    GetWindowRect(r);
    const bool moved = r.TopLeft() != m_storedCorner;
    state.x = moved ? r.left : m_storedState.x;
    state.y = moved ? r.top : m_storedState.y;
    CProfile profile;
    if (AppSettings::SaveWindowState(profile, state, &m_storedState)) {
        m_storedState = state;
        m_storedCorner = r.TopLeft();
        m_stateWriteFailed = false;
        return;
    }
    const int error = errno;
    if (atExit) {
        LogSaveFailed(kWindowStateSave, profile.GetPath(), error);
        return;
    }
    if (!m_stateWriteFailed) {
        m_stateWriteFailed = true;
        TellSaveFailed(this, kWindowStateSave, profile.GetPath(), error);
    }
}

void CDlgCalendar::OnExitSizeMove()
{
    KeepWindowState(false);
}
