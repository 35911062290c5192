#pragma once
// Reads an iCalendar file (RFC 5545) into notes, with libical: every event becomes a note on its
// start day, a yearly one a yearly note, and what a note cannot hold is skipped with its reason.
// A file libical cannot read gives its line and nothing else. Nothing here touches a note file.

#include <string>
#include <string_view>
#include <vector>

#include "schedule/ics_note.h"

enum class IcsSkipReason {
    OtherRule,          // repeats by a rule other than every year on its start day
    ChangedOccurrence,  // a changed occurrence of a repeating event (RECURRENCE-ID)
    NoStart,            // an event without a start
    NotCp932,           // text (or an icon file name) that code page 932 cannot hold
    NotAnEvent,         // a to-do or journal entry
    OutOfRange,         // a start outside the years 1 to 9999, which no note file can be named for
};

struct IcsSkipped {
    int line = 0;  // where the component begins
    IcsSkipReason reason = IcsSkipReason::OtherRule;
    std::string title;  // its SUMMARY (UTF-8), or the component's name
};

struct IcsReading {
    bool ok = false;
    int faultLine = 0;    // when !ok: the line of the fault (1 for the first line)
    std::string fault;    // when !ok: what is wrong there
    std::vector<IcsNote> notes;  // in file order
    std::vector<IcsSkipped> skipped;
};

// The file's bytes in, its notes out. A timed event's start is taken in its own zone (TZID with
// a VTIMEZONE of the file or a zone libical knows, UTC) and falls on the local day of the
// process's time zone; a floating time is the day it names.
IcsReading ReadIcsNotes(std::string_view bytes);

// A few words on a skip reason, for the report ("repeats other than every year").
std::string DescribeSkip(IcsSkipReason reason);
