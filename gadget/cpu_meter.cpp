#include "gadget/cpu_meter.h"

CCpuMeter::CCpuMeter() : m_lastRaw(ReadCpuTimes()) {}

double CCpuMeter::Sample()
{
    const CpuTimes current = ReadCpuTimes();
    const double usage = m_sampled ? UsageBetween(m_lastRaw, current) : 0.0;
    m_sampled = true;
    // An unreadable reading is not kept, so that the next good one is compared with the last
    // good one.
    if (current.valid || !m_lastRaw.valid)
        m_lastRaw = current;
    return usage;
}

double CCpuMeter::UsageBetween(const CpuTimes& previous, const CpuTimes& current)
{
    if (!previous.valid || !current.valid)
        return 0.0;
    if (current.total <= previous.total || current.busy < previous.busy)
        return 0.0;
    const double total = static_cast<double>(current.total - previous.total);
    const double busy = static_cast<double>(current.busy - previous.busy);
    const double percent = busy * 100.0 / total;
    return percent > 100.0 ? 100.0 : percent;
}
