#pragma once
// The clock line of the main window: which date and time fields it shows and how they are
// joined. Plain text building in code page 932; no window is touched here.

#include <string>

// The seven fields the user can switch on (DISP_TIME of the settings).
struct ClockFlags {
    bool year = true;
    bool month = true;
    bool day = true;
    bool weekday = false;
    bool hour = true;
    bool minute = true;
    bool second = true;
};

// "日" for 0 (Sunday) to "金" for 5; every other number gives "土".
const char* WeekdayName(int weekday);

// "2006/02/18(土) 16:04;53" with every field on; fields switched off are left out together
// with the separator that would have joined them.
std::string BuildClockText(const ClockFlags& flags, int year, int month, int day, int hour, int minute,
                           int second, const char* weekdayName);
