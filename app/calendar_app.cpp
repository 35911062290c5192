#include "app/calendar_app.h"

#include <memory>

#include "app/dlg_calendar.h"
#include "app/program_dir_warning.h"
#include "platform/desktop.h"
#include "platform/std_dialogs.h"

bool CCalendarApp::InitInstance()
{
    switch (AcquireInstanceLock(kInstanceLockName)) {
    case InstanceLock::Failed:
        return false;
    case InstanceLock::AlreadyRunning:
        MessageBox(nullptr, "既にスケジューラは起動しています。", MB_OK);
        return false;
    case InstanceLock::Acquired:
        break;
    }
    // The lock stays held until the process ends.
    WarnIfProgramDirReadOnly();
    auto window = std::make_unique<CDlgCalendar>();
    SetMainWindow(window.get());
    window->DoModal();
    SetMainWindow(nullptr);
    return false;
}
