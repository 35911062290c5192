#include "app/command_line.h"

#include <cstring>

CommandLineRequest ReadCommandLine(int argc, const char* const* argv)
{
    for (int i = 1; i < argc && argv[i]; ++i) {
        if (std::strcmp(argv[i], "--help") == 0)
            return CommandLineRequest::ShowUsage;
        if (std::strcmp(argv[i], "--version") == 0)
            return CommandLineRequest::ShowVersion;
    }
    return CommandLineRequest::RunGadget;
}

std::string UsageText(const std::string& program)
{
    return "Usage: " + program + " [--help | --version]\n"
           "Shows the Tessaly desktop calendar on the current X display. Its settings, holidays and\n"
           "notes are kept beside the program.\n";
}

std::string VersionText(const std::string& program)
{
    return program + " " TESSALY_VERSION "\n";
}
