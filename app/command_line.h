#pragma once
// What the command line asks for before the program opens anything: the usage line, the
// version, or the gadget itself. Other arguments are left to the toolkit, as they always were.

#include <string>

enum class CommandLineRequest { RunGadget, ShowUsage, ShowVersion };

// The first of --help and --version decides; without either, the gadget runs.
CommandLineRequest ReadCommandLine(int argc, const char* const* argv);

// The texts printed for them, each ending in a line break; program is the program's name.
std::string UsageText(const std::string& program);
std::string VersionText(const std::string& program);
