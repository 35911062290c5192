#pragma once
// One note on its way into or out of an iCalendar file: a dated note (a day of one year) or a
// yearly note (a month and day of every year), its text, colour and icon as the day store holds
// them (code page 932), and where it came from. It holds no file and knows no format.

#include <cstdint>
#include <string>

#include "schedule/day_schedule.h"

struct IcsNote {
    bool yearly = false;
    // The date, text, colour and icon; a yearly note's year is 0.
    DaySchedule record;
    // Export: the note file's last change (seconds since 1970, UTC). Import: unused.
    std::int64_t modified = 0;
    // Import: the line of the file where the note's event begins. Export: unused.
    int line = 0;
    // Import: the event's title as the file gave it (UTF-8), for messages. Export: the note
    // file's name inside the data directory, for messages.
    std::string origin;
};

// The names of the properties that carry what iCalendar has no field for, so that a note read
// back from an exported file has its colour and icon again.
inline constexpr const char* kIcsColorProperty = "X-TESSALY-COLOR";
inline constexpr const char* kIcsIconProperty = "X-TESSALY-ICON";
inline constexpr const char* kIcsIconFileProperty = "X-TESSALY-ICON-FILE";
