// Processor time counters from the first line of /proc/stat ("cpu  user nice system idle iowait
// irq softirq steal guest guest_nice", in clock ticks, summed over all processors). Guest time
// is already counted in user and nice, so it is not added again.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "os/cpu_times.h"

namespace {

std::string& Source()
{
    static std::string path;
    return path;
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

bool ReadFirstLine(const std::string& path, std::string& line)
{
    std::FILE* file = std::fopen(path.c_str(), "re");
    if (!file)
        return false;
    line.clear();
    int c;
    while ((c = std::fgetc(file)) != EOF && c != '\n' && line.size() < 4096)
        line.push_back(static_cast<char>(c));
    const bool ok = !std::ferror(file) && line.size() < 4096;
    std::fclose(file);
    return ok;
}

}  // namespace

void SetCpuTimesSource(const std::string& path)
{
    Source() = path;
}

CpuTimes ReadCpuTimes()
{
    CpuTimes times;
    std::string text;
    if (!ReadFirstLine(Source().empty() ? std::string("/proc/stat") : Source(), text))
        return times;
    std::string_view line(text);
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
