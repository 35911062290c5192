#include <cstdio>

#include "app/calendar_app.h"
#include "app/command_line.h"

int main(int argc, char** argv)
{
    // Asked for help or the version, the program prints it and opens nothing: no display, no
    // single-instance lock, no file.
    switch (ReadCommandLine(argc, argv)) {
    case CommandLineRequest::ShowUsage:
        std::fputs(UsageText(CCalendarApp::AppTitle()).c_str(), stdout);
        return 0;
    case CommandLineRequest::ShowVersion:
        std::fputs(VersionText(CCalendarApp::AppTitle()).c_str(), stdout);
        return 0;
    case CommandLineRequest::RunGadget:
        break;
    }
    CCalendarApp app;
    return app.Run(argc, argv);
}
