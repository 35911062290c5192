#include "schedule/day_notes.h"

#include "schedule/day_schedule.h"

// Reads the day's notes: the dated note of the day file.
std::vector<std::string> ReadNotesOfDay(const std::string& dataDir, int year, int month, int day)
{
    std::vector<std::string> texts;
    DaySchedule note;
    note.SetDate(year, month, day);
    if (note.Exists(dataDir)) {
        note.Load(dataDir);
        texts.push_back(note.text);
    }
    return texts;
}
