#pragma once
// What the command line asks for before the program opens anything: the usage line, the
// version, an iCalendar export or import, or the gadget itself. Other arguments are left to the
// toolkit, as they always were.

#include <string>

enum class CommandLineRequest { RunGadget, ShowUsage, ShowVersion, ExportIcs, ImportIcs, MissingFile };

// The first of --help, --version, --export-ics FILE and --import-ics FILE decides; without any,
// the gadget runs. *file (when given) gets the FILE of an export or import; an export or import
// without one is MissingFile.
CommandLineRequest ReadCommandLine(int argc, const char* const* argv, std::string* file = nullptr);

// The texts printed for them, each ending in a line break; program is the program's name.
std::string UsageText(const std::string& program);
std::string VersionText(const std::string& program);
