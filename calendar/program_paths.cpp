/*
 * Finds a module's file, cuts paths into drive, directory, name and extension, and reads leading
 * integers from text. The module functions get the path from GetModulePath, and the directory and
 * name functions then take their parts from SplitPath. Results go to an out string, with a bool
 * for success.
 */
#include "calendar/program_paths.h"

#include <climits>
#include <cstdint>

#include "os/cp932.h"

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

ModuleHandle ResolveModule(ModuleHandle module)
{
    return module != nullptr ? module : ProgramModule();
}

bool GetModulePath(std::string& out, ModuleHandle module)
{
    // Filled through a local string, so out keeps its old value when the query fails.
    std::string name;
    if (!QueryModuleFileName(ResolveModule(module), name) || name.empty()) {
        return false;
    }
    out = std::move(name);
    return true;
}

void SplitPath(std::string_view path, std::string& drive, std::string& dir, std::string& name, std::string& ext)
{
    std::size_t pos = 0;
    if (path.size() >= 2 && path[1] == ':' && IsAsciiLetter(path[0])) {
        pos = 2;
    }
    drive.assign(path.substr(0, pos));

    std::size_t lastSeparator = std::string_view::npos;
    for (std::size_t i = pos; i < path.size();) {
        // Stepping by whole characters keeps i off the second byte of a double-byte character,
        // which may have the value of '\\'.
        const std::size_t length = CharLengthAt(path, i);
        if (length == 1 && IsSeparator(path[i])) {
            lastSeparator = i;
        }
        i += length;
    }
    // For "C:\\a\\b.txt" the last separator is at 4, so the directory is "\\a\\" and the name
    // starts at 5. Without a separator the directory is empty and the name starts right after the
    // drive.
    const std::size_t nameStart = lastSeparator == std::string_view::npos ? pos : lastSeparator + 1;
    dir.assign(path.substr(pos, nameStart - pos));

    // '.' is never the second byte of a double-byte character, so a plain search is exact.
    const std::string_view file = path.substr(nameStart);
    // The last point decides: "a.tar.gz" gives "a.tar" and ".gz", while ".profile" gives an empty
    // name and the extension ".profile".
    const std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos) {
        name.assign(file);
        ext.clear();
    } else {
        name.assign(file.substr(0, dot));
        ext.assign(file.substr(dot));
    }
}

bool GetModuleDir(std::string& out, ModuleHandle module)
{
    out.clear();
    std::string path;
    if (!GetModulePath(path, module)) {
        return false;
    }
    std::string drive, dir, name, ext;
    SplitPath(path, drive, dir, name, ext);
    out = drive + dir;
    return !out.empty();
}

bool GetModuleNameExt(std::string& out, ModuleHandle module)
{
    out.clear();
    std::string path;
    if (!GetModulePath(path, module)) {
        return false;
    }
    return GetPathNameExt(path, out);
}

bool GetPathNameExt(std::string_view path, std::string& out)
{
    // path must not be a view into out, which is emptied before path is read.
    out.clear();
    std::string drive, dir, name, ext;
    SplitPath(path, drive, dir, name, ext);
    out = name + ext;
    return !out.empty();
}

bool GetPathTitle(std::string_view path, std::string& out)
{
    std::string drive, dir, ext;
    SplitPath(path, drive, dir, out, ext);
    return !out.empty();
}

int ParseLeadingInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Once value exceeds INT_MAX + 1, further digits are passed over, so a long run of them
        // cannot overflow 64 bits. The value stays beyond the int range and is clamped below. The
        // + 1 lets 2147483648 be treated like smaller values, as it is INT_MIN once negated.
        if (value <= static_cast<std::int64_t>(INT_MAX) + 1) {
            value = value * 10 + (text[i] - '0');
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}
