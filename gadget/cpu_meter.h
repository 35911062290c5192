#pragma once
// The processor usage over all processors: the share of non-idle time between two readings of
// the kernel's counters, in percent and never above 100. It keeps only the previous reading.

#include "os/cpu_times.h"

class CCpuMeter {
public:
    CCpuMeter();  // takes the first reading
    ~CCpuMeter() = default;
    CCpuMeter(const CCpuMeter&) = delete;
    CCpuMeter& operator=(const CCpuMeter&) = delete;

    // Percent of the time since the previous reading in which the processors were busy. The
    // first sample covers the program's own start-up and reports 0, as does any interval whose
    // readings cannot be used (unreadable counters, no time passed, counters that went back).
    double Sample();

    // The arithmetic of one interval, 0 for an unusable pair.
    static double UsageBetween(const CpuTimes& previous, const CpuTimes& current);

private:
    CpuTimes m_lastRaw;
    bool m_sampled = false;
};
