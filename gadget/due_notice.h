#pragma once
// What the desktop notification of due notes says: a title with today's date and one line per
// note of today and of tomorrow. Plain text building in code page 932; sending it is the
// platform's business, reading the notes the caller's.

#include <string>
#include <vector>

struct DueNotice {
    std::string title;  // "2026年12月31日(木)"
    std::string body;   // lines joined by LF: "今日: ..." then "明日 01月01日(金): ..."
};

// The day after (year, month, day), across the ends of months and years.
void DayAfter(int year, int month, int day, int* outYear, int* outMonth, int* outDay);

// The notice for today with the texts of today's and tomorrow's notes (CR LF line breaks, as the
// notes hold them). Each note gives its first line, cut to a readable length, with an ellipsis
// when more follows; a note without any text gives nothing. False, and out untouched, when
// neither day has anything to say.
bool BuildDueNotice(int year, int month, int day, const std::vector<std::string>& todayNotes,
                    const std::vector<std::string>& tomorrowNotes, DueNotice& out);
