#include "app/calendar_app.h"

#include <cstdio>
#include <memory>
#include <string>

#include "gadget/program_dir_warning.h"
#include "os/instance_lock.h"
#include "platform/std_dialogs.h"
#include "windows/dlg_calendar.h"
#include "windows/user_message_box.h"

bool CCalendarApp::InitInstance()
{
    std::string why;
    switch (AcquireInstanceLock(kInstanceLockName, &why)) {
    case InstanceLock::Failed:
        // Not another copy: something is wrong with the lock's place, which the user must hear of.
        std::fprintf(stderr, "%s: the single-instance lock cannot be taken: %s\n", AppTitle().c_str(), why.c_str());
        SetExitCode(1);
        return false;
    case InstanceLock::AlreadyRunning:
        MessageBox(nullptr, "既にスケジューラは起動しています。", MB_OK);
        return false;
    case InstanceLock::Acquired:
        break;
    }
    // The lock stays held until the process ends.
    ShowUserMessagesInBoxes();
    WarnIfProgramDirReadOnly();
    auto window = std::make_unique<CDlgCalendar>();
    SetMainWindow(window.get());
    window->DoModal();
    SetMainWindow(nullptr);
    return false;
}
