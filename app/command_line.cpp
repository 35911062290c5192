/*
 * Scans the arguments from the left and stops at the first option it knows, so later ones are not
 * looked at; the text builders only return strings and leave printing to the caller.
 */
#include "app/command_line.h"

#include <cstring>

CommandLineRequest ReadCommandLine(int argc, const char* const* argv, std::string* file)
{
    for (int i = 1; i < argc && argv[i]; ++i) {
        if (std::strcmp(argv[i], "--help") == 0)
            return CommandLineRequest::ShowUsage;
        if (std::strcmp(argv[i], "--version") == 0)
            return CommandLineRequest::ShowVersion;
        const bool exportIcs = std::strcmp(argv[i], "--export-ics") == 0;
        // The next argument is taken as the file whatever it looks like: "--export-ics --help"
        // exports to a file named --help. When it is absent or empty, *file is left untouched.
        if (exportIcs || std::strcmp(argv[i], "--import-ics") == 0) {
            if (i + 1 >= argc || !argv[i + 1] || !*argv[i + 1])
                return CommandLineRequest::MissingFile;
            if (file)
                *file = argv[i + 1];
            return exportIcs ? CommandLineRequest::ExportIcs : CommandLineRequest::ImportIcs;
        }
    }
    return CommandLineRequest::RunGadget;
}

std::string UsageText(const std::string& program)
{
    return "Usage: " + program + " [--help | --version]\n"
           "       " + program + " --export-ics FILE | --import-ics FILE\n"
           "Shows the Tessaly desktop calendar on the current X display. Its settings, holidays and\n"
           "notes are kept beside the program.\n"
           "--export-ics writes every note to an iCalendar file; --import-ics adds the events of one\n"
           "to the notes. Neither needs a display.\n";
}

std::string VersionText(const std::string& program)
{
    // The compiler joins TESSALY_VERSION to the literals beside it, so the macro must expand to a
    // string literal.
    return program + " " TESSALY_VERSION "\n";
}
