/*
 * Shifts the system time by an offset fixed at pinning, so the clock source keeps ticking.
 */
#include "support/pinned_clock.h"

#include <ctime>

namespace {

long long g_offset = 0;
bool g_pinned = false;

long long NoonOfPinnedDay()
{
    return static_cast<long long>(std::time(nullptr)) + g_offset;
}

}  // namespace

void PinClockToNoonOfToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    tm.tm_hour = 12;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    // mktime must work out daylight saving for noon itself, since it can differ from now's on a
    // changeover day.
    tm.tm_isdst = -1;
    // Pinned at 09:30 this gives 9000 seconds, at 15:00 -10800.
    g_offset = static_cast<long long>(std::mktime(&tm)) - static_cast<long long>(now);
    g_pinned = true;
    SetClockSource(&NoonOfPinnedDay);
}

ClockSource PinnedClock()
{
    return g_pinned ? &NoonOfPinnedDay : nullptr;
}
