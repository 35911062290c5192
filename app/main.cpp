#include <cstdio>
#include <string>

#include "app/calendar_app.h"
#include "app/command_line.h"
#include "app/ics_command.h"

int main(int argc, char** argv)
{
    // Asked for help or the version, the program prints it and opens nothing: no display, no
    // single-instance lock, no file. An iCalendar export or import runs without a display too.
    std::string file;
    switch (ReadCommandLine(argc, argv, &file)) {
    case CommandLineRequest::ShowUsage:
        std::fputs(UsageText(CCalendarApp::AppTitle()).c_str(), stdout);
        return 0;
    case CommandLineRequest::ShowVersion:
        std::fputs(VersionText(CCalendarApp::AppTitle()).c_str(), stdout);
        return 0;
    case CommandLineRequest::ExportIcs:
        return RunIcsExport(file);
    case CommandLineRequest::ImportIcs:
        return RunIcsImport(file);
    case CommandLineRequest::MissingFile:
        std::fputs(UsageText(CCalendarApp::AppTitle()).c_str(), stderr);
        return 1;
    case CommandLineRequest::RunGadget:
        break;
    }
    CCalendarApp app;
    return app.Run(argc, argv);
}
