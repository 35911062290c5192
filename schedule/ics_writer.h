#pragma once
// Writes notes as an iCalendar file (RFC 5545) with libical: each note an all-day event on its
// day, a yearly note with a yearly rule, its first line the title and its whole text the
// description, its colour and icon in properties of the program's own, and a UID that stays the
// same from one export to the next. Nothing here reads or writes a file.

#include <string>
#include <vector>

#include "schedule/ics_note.h"

struct IcsWriting {
    std::string ics;  // the calendar, CR LF line ends, long lines folded
    int dated = 0;    // events written for dated notes
    int yearly = 0;   // and for yearly notes
    // The notes left out because their text or icon file name is not code page 932 text.
    std::vector<const IcsNote*> skipped;
};

// The first year of a yearly note's event: a leap year, so that a note of 29 February has a
// start that exists.
constexpr int kYearlyStartYear = 2000;

IcsWriting WriteIcsNotes(const std::vector<IcsNote>& notes);

// The stable UID of a note's event.
std::string IcsUid(const IcsNote& note);
