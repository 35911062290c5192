#pragma once
// The application object: lets only one copy of the program run and runs the main window as
// the program's one modal loop.

#include "platform/dialog.h"

class CCalendarApp : public CApplication {
public:
    static constexpr const char* kInstanceLockName = "MurvoTessaly_App_Mutex";

    // False always: the main window's modal loop has run and ended, or never started. A lock
    // that cannot be taken for another reason than a running copy is told on standard error
    // and makes the exit code 1.
    bool InitInstance() override;
};
