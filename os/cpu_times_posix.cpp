// Processor time counters from the first line of /proc/stat ("cpu  user nice system idle iowait
// irq softirq steal guest guest_nice", in clock ticks, summed over all processors). Guest time
// is already counted in user and nice, so it is not added again. The file stays open from the
// first reading on and each reading is one positioned read from its start: the kernel writes the
// counters afresh for every read at offset 0, and an idle gadget reads them five times a second.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

#include "os/cpu_times.h"

namespace {

std::string& Source()
{
    static std::string path;
    return path;
}

// The counter file, open from the first reading of a source until the source changes.
int g_file = -1;

void CloseCounterFile()
{
    if (g_file >= 0)
        ::close(g_file);
    g_file = -1;
}

// One unsigned decimal field; false for anything else (signs, letters, overflow).
bool ParseCounter(std::string_view& line, std::uint64_t& value)
{
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    if (i == line.size() || line[i] < '0' || line[i] > '9')
        return false;
    std::uint64_t v = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        const std::uint64_t digit = static_cast<std::uint64_t>(line[i] - '0');
        if (v > (UINT64_MAX - digit) / 10)
            return false;
        v = v * 10 + digit;
    }
    if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\n')
        return false;
    line.remove_prefix(i);
    value = v;
    return true;
}

bool AtLineEnd(std::string_view line)
{
    for (char c : line) {
        if (c != ' ' && c != '\t' && c != '\n')
            return false;
    }
    return true;
}

// Reads the first line, up to its line break; false when the file cannot be read or the line is
// longer than any counter line can be.
bool ReadFirstLine(const char* path, std::string_view& line, char (&buffer)[4096])
{
    if (g_file < 0)
        g_file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (g_file < 0)
        return false;
    std::size_t size = 0;
    while (size < sizeof buffer) {
        const ssize_t n = ::pread(g_file, buffer + size, sizeof buffer - size, static_cast<off_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            CloseCounterFile();  // opened afresh at the next reading
            return false;
        }
        if (n == 0)
            break;
        const std::string_view got(buffer + size, static_cast<std::size_t>(n));
        size += static_cast<std::size_t>(n);
        if (got.find('\n') != std::string_view::npos)
            break;
    }
    line = std::string_view(buffer, size);
    const std::size_t end = line.find('\n');
    if (end == std::string_view::npos && size == sizeof buffer)
        return false;
    line = line.substr(0, end);
    return true;
}

}  // namespace

void SetCpuTimesSource(const std::string& path)
{
    CloseCounterFile();
    Source() = path;
}

CpuTimes ReadCpuTimes()
{
    CpuTimes times;
    char buffer[4096];
    std::string_view line;
    if (!ReadFirstLine(Source().empty() ? "/proc/stat" : Source().c_str(), line, buffer))
        return times;
    if (line.substr(0, 4) != "cpu " && line.substr(0, 4) != "cpu\t")
        return times;
    line.remove_prefix(3);

    // user nice system idle are always there; kernels since 2.6 add iowait irq softirq, later
    // ones steal and the guest fields. Missing trailing fields count as zero.
    std::uint64_t fields[8] = {};
    int count = 0;
    while (count < 8 && !AtLineEnd(line)) {
        if (!ParseCounter(line, fields[count]))
            return times;
        ++count;
    }
    if (count < 4)
        return times;
    while (!AtLineEnd(line)) {  // guest fields: checked for form only
        std::uint64_t ignored = 0;
        if (!ParseCounter(line, ignored))
            return times;
    }
    const std::uint64_t user = fields[0], nice = fields[1], system = fields[2], idle = fields[3];
    const std::uint64_t iowait = fields[4], irq = fields[5], softirq = fields[6], steal = fields[7];
    std::uint64_t busy = 0, total = 0;
    for (std::uint64_t part : {user, nice, system, irq, softirq, steal}) {
        if (__builtin_add_overflow(busy, part, &busy))
            return times;
    }
    if (__builtin_add_overflow(busy, idle, &total) || __builtin_add_overflow(total, iowait, &total))
        return times;
    times.busy = busy;
    times.total = total;
    times.valid = true;
    return times;
}
