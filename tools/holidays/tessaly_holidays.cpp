// tessaly-holidays: tools for the program's holiday list.
//
//   tessaly-holidays check [FILE]
//
// Prints every line of FILE (by default the holiday.csv of the program this command was installed
// with) that the program skips, or takes but can never match as written, although it looks like a
// rule, with its line number and why; exits with 1 when there is any, 0 when there is none, and 2
// when the file cannot be read. The file is only read.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/holiday_check.h"
#include "calendar/program_paths.h"
#include "os/cp932.h"
#include "os/text_file.h"

#ifndef TESSALY_CHECKER_PROGRAM_DIR
#error "the build names the program directory relative to the installed checker"
#endif

namespace {

constexpr const char* kUsage =
    "usage: tessaly-holidays check [FILE]\n"
    "  Lists the lines of a holiday list that the program skips or can never match although\n"
    "  they look like rules, with their line numbers and why. FILE defaults to the holiday\n"
    "  list of the installed program. Exit status: 0 none found, 1 some found, 2 no file.\n";

// The list's text for the terminal, which expects UTF-8; a byte that code page 932 cannot read
// is shown as \xNN.
std::string ForTerminal(std::string_view cp932)
{
    std::string utf8;
    if (Cp932ToUtf8(cp932, utf8)) {
        return utf8;
    }
    utf8.clear();
    for (std::size_t i = 0; i < cp932.size();) {
        const std::size_t length = CharLengthAt(cp932, i);
        std::string one;
        if (Cp932ToUtf8(cp932.substr(i, length), one)) {
            utf8 += one;
        } else {
            for (std::size_t k = i; k < i + length; ++k) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(cp932[k]));
                utf8 += escaped;
            }
        }
        i += length;
    }
    return utf8;
}

// The installed program's holiday list: the checker lies in <prefix>/bin beside the launcher,
// the program and its list in the program directory.
std::string DefaultList()
{
    std::string dir;
    if (!GetModuleDir(dir)) {
        return {};
    }
    return (std::filesystem::path(dir) / TESSALY_CHECKER_PROGRAM_DIR / "holiday.csv").lexically_normal().string();
}

int Check(const std::string& path)
{
    if (!FileExists(path)) {
        std::fprintf(stderr, "tessaly-holidays: %s: no such file\n", path.c_str());
        return 2;
    }
    std::vector<HolidayLineFault> faults;
    int rules = 0;
    if (!CheckHolidayFile(path, faults, rules)) {
        std::fprintf(stderr, "tessaly-holidays: %s: cannot be read\n", path.c_str());
        return 2;
    }
    int lines = 0;
    for (std::size_t i = 0; i < faults.size(); ++i) {
        const HolidayLineFault& f = faults[i];
        std::printf("%s:%d: %s\n", path.c_str(), f.line, ForTerminal(f.reason).c_str());
        if (i + 1 == faults.size() || faults[i + 1].line != f.line) {
            std::printf("    %s\n", ForTerminal(f.text).c_str());
            ++lines;
        }
    }
    if (lines == 0) {
        std::printf("%s: %d rules, no faults\n", path.c_str(), rules);
        return 0;
    }
    std::printf("%s: %d faulty %s\n", path.c_str(), lines, lines == 1 ? "line" : "lines");
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.empty() || args[0] != "check" || args.size() > 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string path = args.size() == 2 ? std::string(args[1]) : DefaultList();
    if (path.empty()) {
        std::fputs("tessaly-holidays: the program's directory cannot be found: name the file\n", stderr);
        return 2;
    }
    return Check(path);
}
