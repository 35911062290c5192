// Writing the settings: "設定を保存" writes the whole record; with DISP/KEEPLAYOUT the main window
// also writes its own state (position, the six window flags, SIZE and ALPHA) whenever a drag ends,
// one of them changes, and at the end of the run, leaving every other line of the file as it is.

#include <cstdio>
#include <string>

#include "calendar/user_message.h"
#include "os/file_name_text.h"
#include "settings/profile.h"
#include "windows/dlg_calendar.h"

namespace {

void TellNotWritten(const CProfile& profile)
{
    const std::string path = profile.GetPath().empty() ? std::string("tessaly.ini") : profile.GetPath();
    std::fprintf(stderr, "tessaly: the settings could not be written to %s\n", path.c_str());
    ShowUserMessage("設定を保存できませんでした。設定ファイル[" + FileNameForDisplay(path) + "]に書き込めません。");
}

}  // namespace

void CDlgCalendar::SaveSettingsWithPosition()
{
    StorePosition();
    CProfile profile;
    if (m_settings.Save(profile)) {
        m_stateWriteFailed = false;
        NoteStoredState();
        return;
    }
    TellNotWritten(profile);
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
    if (atExit) {
        std::fprintf(stderr, "tessaly: the window's position and state could not be written to %s\n",
                     profile.GetPath().c_str());
        return;
    }
    if (!m_stateWriteFailed) {
        m_stateWriteFailed = true;
        TellNotWritten(profile);
    }
}

void CDlgCalendar::OnExitSizeMove()
{
    KeepWindowState(false);
}
