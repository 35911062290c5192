#pragma once
// The kernel's processor time counters summed over all processors.

#include <cstdint>
#include <string>

struct CpuTimes {
    std::uint64_t busy = 0;   // every state except idle and I/O wait
    std::uint64_t total = 0;  // all states
    bool valid = false;       // false when the counters could not be read
};

CpuTimes ReadCpuTimes();
// Tests: read the counters from another file in the format of /proc/stat (empty: the kernel's).
void SetCpuTimesSource(const std::string& path);
