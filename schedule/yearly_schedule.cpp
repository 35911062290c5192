/*
 * Keeps one note for each month and day in a file of its own, and finds the one to show on a given
 * date. Month and day choose the file and the record reads, writes or deletes it, so the day must
 * be set before any call that touches the disk.
 */
#include "schedule/yearly_schedule.h"

#include <cstdio>

#include "calendar/dates.h"
#include "os/text_file.h"

std::string YearlyDir(const std::string& dataDir)
{
    return dataDir + "yearly/";
}

std::string YearlySchedule::FilePath(const std::string& dataDir) const
{
    char name[32];
    std::snprintf(name, sizeof name, "%02d%02d.dat", month, day);
    return YearlyDir(dataDir) + name;
}

bool YearlySchedule::Exists(const std::string& dataDir) const
{
    return FileExists(FilePath(dataDir));
}

void YearlySchedule::Load(const std::string& dataDir)
{
    record.LoadFrom(FilePath(dataDir));
}

bool YearlySchedule::Save(const std::string& dataDir) const
{
    const std::string dir = YearlyDir(dataDir);
    if (!FileExists(dir)) {
        // Notes are the user's own, like the data folder they lie in.
        MakePrivateDirectory(dir);
    }
    return record.SaveTo(FilePath(dataDir));
}

bool YearlySchedule::Remove(const std::string& dataDir)
{
    return record.RemoveAt(FilePath(dataDir));
}

std::vector<MonthDay> YearlyDaysShownOn(int y, int m, int d)
{
    std::vector<MonthDay> days{{m, d}};
    // On 28 February 2023 the list is 28, then 29 February, so a note of the 28th wins in
    // LoadYearlyShownOn.
    if (m == 2 && d == 28 && !IsLeapYear(y)) {
        days.push_back({2, 29});
    }
    return days;
}

bool LoadYearlyShownOn(const std::string& dataDir, int y, int m, int d, YearlySchedule& note)
{
    for (const MonthDay& md : YearlyDaysShownOn(y, m, d)) {
        note.SetDay(md.month, md.day);
        if (note.Exists(dataDir)) {
            note.Load(dataDir);
            return true;
        }
    }
    // The loop may have left note on 29 February.
    note.SetDay(m, d);
    note.Clear();
    return false;
}
