#include "os/tick_schedule.h"

#include <cassert>

namespace {

// The number of whole periods from the epoch to the tick moment at or before t (floored, also
// before the epoch).
std::int64_t TicksUpTo(std::int64_t periodMs, std::int64_t t)
{
    const std::int64_t shifted = t - kTickLagMs;
    std::int64_t q = shifted / periodMs;
    if (shifted % periodMs < 0)
        --q;
    return q;
}

}  // namespace

std::int64_t NextTickMoment(unsigned periodMs, std::int64_t nowMs)
{
    assert(periodMs > 0);
    const std::int64_t p = periodMs;
    return (TicksUpTo(p, nowMs) + 1) * p + kTickLagMs;
}

bool TickDueBetween(unsigned periodMs, std::int64_t lastMs, std::int64_t nowMs)
{
    assert(periodMs > 0);
    if (nowMs < lastMs)
        return true;
    return TicksUpTo(periodMs, nowMs) > TicksUpTo(periodMs, lastMs);
}
