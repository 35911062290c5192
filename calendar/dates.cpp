#include "calendar/dates.h"

#include <cstdint>
#include <ctime>

void NextMonth(int year, int month, int* outYear, int* outMonth)
{
    if (month == 12) {
        *outYear = year + 1;
        *outMonth = 1;
    } else {
        *outYear = year;
        *outMonth = month + 1;
    }
}

void PreviousMonth(int year, int month, int* outYear, int* outMonth)
{
    if (month == 1) {
        *outYear = year - 1;
        *outMonth = 12;
    } else {
        *outYear = year;
        *outMonth = month - 1;
    }
}

int WeekdayOf(int year, int month, int day)
{
    // Zeller's congruence with Sunday = 0; January and February count as months 13 and 14 of
    // the year before. Wide arithmetic keeps any int input free of overflow; for real dates the
    // result is that of plain int arithmetic.
    std::int64_t y = year;
    std::int64_t m = month;
    if (m == 1 || m == 2) {
        y -= 1;
        m += 12;
    }
    const std::int64_t t = (13 * m + 8) / 5;
    const std::int64_t s = y + y / 4 - y / 100 + y / 400 + t + day;
    return static_cast<int>(s % 7);
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        return IsLeapYear(year) ? 29 : 28;
    default:
        return -1;
    }
}

namespace {

ClockSource g_clockSource = nullptr;

}  // namespace

void SetClockSource(ClockSource source)
{
    g_clockSource = source;
}

void GetLocalNow(int* year, int* month, int* day, int* hour, int* minute, int* second)
{
    // The exact clock, not the coarse one std::time may read: a tick just after a whole second
    // must see that second.
    std::timespec exact{};
    if (!g_clockSource)
        std::timespec_get(&exact, TIME_UTC);
    const std::time_t now = g_clockSource ? static_cast<std::time_t>(g_clockSource()) : exact.tv_sec;
    std::tm tm{};
    if (localtime_r(&now, &tm) == nullptr && gmtime_r(&now, &tm) == nullptr) {
        return;  // no conversion possible: the out values stay as they were
    }
    if (year) *year = tm.tm_year + 1900;
    if (month) *month = tm.tm_mon + 1;
    if (day) *day = tm.tm_mday;
    if (hour) *hour = tm.tm_hour;
    if (minute) *minute = tm.tm_min;
    if (second) *second = tm.tm_sec;
}
