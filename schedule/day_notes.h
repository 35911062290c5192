#pragma once
// The notes a day carries, gathered in one place for whatever lists them together (the desktop
// notification of due notes). Reads only; nothing is cached.

#include <string>
#include <vector>

// The texts of the notes of one day (CR LF line breaks): the day file's note, when the day has
// one, then the yearly notes shown on that day. Empty when the day has no note.
std::vector<std::string> ReadNotesOfDay(const std::string& dataDir, int year, int month, int day);
