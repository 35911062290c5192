#include "os/module_file.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

namespace {

const char g_programTag = 0;  // its address stands for the program's own module

std::string& OverridePath()
{
    static std::string path;
    return path;
}

bool ReadProgramLink(std::string& out)
{
    std::string buf(256, '\0');
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n <= 0) {
            return false;
        }
        if (static_cast<std::size_t>(n) < buf.size()) {
            buf.resize(static_cast<std::size_t>(n));
            break;
        }
        if (buf.size() >= 1 << 20) {
            return false;
        }
        buf.resize(buf.size() * 2);
    }
    // The kernel marks a program file that was replaced or removed while running. The name
    // without the mark is still the program's directory and base name.
    constexpr std::string_view kDeleted = " (deleted)";
    if (buf.size() > kDeleted.size() && std::string_view(buf).ends_with(kDeleted)) {
        struct stat st;
        if (lstat(buf.c_str(), &st) != 0) {
            buf.resize(buf.size() - kDeleted.size());
        }
    }
    out = std::move(buf);
    return true;
}

bool ProgramFileName(std::string& out)
{
    if (!OverridePath().empty()) {
        out = OverridePath();
        return true;
    }
    return ReadProgramLink(out);
}

}  // namespace

ModuleHandle ProgramModule()
{
    return &g_programTag;
}

bool QueryModuleFileName(ModuleHandle module, std::string& out)
{
    if (module == nullptr || module == ProgramModule()) {
        return ProgramFileName(out);
    }
    Dl_info info{};
    if (dladdr(module, &info) == 0 || info.dli_fname == nullptr || *info.dli_fname == '\0') {
        return false;
    }
    // An address inside the program itself names the program, whose own entry in the loader's
    // list carries no usable file name.
    Dl_info self{};
    if (dladdr(&g_programTag, &self) != 0 && self.dli_fbase == info.dli_fbase) {
        return ProgramFileName(out);
    }
    out = info.dli_fname;
    return true;
}

void OverrideProgramPath(const std::string& path)
{
    OverridePath() = path;
}
