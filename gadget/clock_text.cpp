/*
 * Builds the clock string from the parts whose flags are set, in fixed order from year to second.
 * Each part picks its separator by what is already there, so the text never starts with one.
 */
#include "gadget/clock_text.h"

#include <cstdio>

const char* WeekdayName(int weekday)
{
    static const char* const kNames[] = {"日", "月", "火", "水", "木", "金", "土"};
    if (weekday >= 0 && weekday <= 5)
        return kNames[weekday];
    // Saturday is both index 6 and the answer for any number out of range, so the array is never
    // read past its ends.
    return kNames[6];
}

namespace {

void AppendNumber(std::string& s, const char* format, int value)
{
    // Sixteen bytes hold any int: the longest, -2147483648, takes 11 characters and the
    // terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    s += buffer;
}

}  // namespace

std::string BuildClockText(const ClockFlags& flags, int year, int month, int day, int hour, int minute,
                           int second, const char* weekdayName)
{
    std::string s;
    if (flags.year)
        AppendNumber(s, "%04d", year);
    if (flags.month) {
        if (flags.year)
            s += '/';
        AppendNumber(s, "%02d", month);
    }
    if (flags.day) {
        // Testing both flags keeps the slash when the month is off: year 2006 and day 18 give
        // 2006/18.
        if (flags.year || flags.month)
            s += '/';
        AppendNumber(s, "%02d", day);
    }
    if (flags.weekday) {
        s += '(';
        // Appending a null pointer to a string is undefined, so a null name leaves empty brackets.
        s += weekdayName ? weekdayName : "";
        s += ')';
    }
    if (flags.hour) {
        if (!s.empty())
            s += ' ';
        AppendNumber(s, "%02d", hour);
    }
    if (flags.minute) {
        // Without the hour, a space parts the minute from a date or weekday, as in 02/18 05.
        if (flags.hour)
            s += ':';
        else if (!s.empty())
            s += ' ';
        AppendNumber(s, "%02d", minute);
    }
    if (flags.second) {
        if (flags.hour || flags.minute)
            s += ';';
        else if (!s.empty())
            s += ' ';
        AppendNumber(s, "%02d", second);
    }
    return s;
}
