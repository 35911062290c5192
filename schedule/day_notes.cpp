#include "schedule/day_notes.h"

#include "os/text_file.h"
#include "schedule/day_schedule.h"
#include "schedule/yearly_schedule.h"

// Reads the day's notes: the dated note of the day file first, then the yearly notes shown on
// that day (29 February's also on 28 February of a common year).
std::vector<std::string> ReadNotesOfDay(const std::string& dataDir, int year, int month, int day)
{
    std::vector<std::string> texts;
    DaySchedule note;
    note.SetDate(year, month, day);
    if (note.Exists(dataDir)) {
        note.Load(dataDir);
        texts.push_back(note.text);
    }
    if (!FileExists(YearlyDir(dataDir)))
        return texts;
    for (const MonthDay& md : YearlyDaysShownOn(year, month, day)) {
        YearlySchedule yearly(md.month, md.day);
        if (!yearly.Exists(dataDir))
            continue;
        yearly.Load(dataDir);
        texts.push_back(yearly.record.text);
    }
    return texts;
}
