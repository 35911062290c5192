#pragma once
// A note that comes back every year on its month and day, and its file: data/yearly/MMDD.dat,
// one record in exactly the day file's form (text, colour, icon kind, icon; code page 932, CR LF,
// the same escapes, replaced atomically). The day files and their reader know nothing of it, so
// a program that reads only the day files ignores these. Nothing is cached.

#include <string>
#include <string_view>
#include <vector>

#include "schedule/day_schedule.h"

struct YearlySchedule {
    YearlySchedule() = default;
    YearlySchedule(int m, int d) { SetDay(m, d); }

    void SetDay(int m, int d)
    {
        month = m;
        day = d;
    }
    // Defaults for everything but the month and day.
    void Clear() { record.Clear(); }

    // dataDir + "yearly/MMDD.dat".
    std::string FilePath(const std::string& dataDir) const;
    // True when anything exists under the file's name.
    bool Exists(const std::string& dataDir) const;
    // Fills the record from the file; a missing, unreadable or short file gives the defaults.
    void Load(const std::string& dataDir);
    // Replaces the file with the record, creating the yearly folder (private to the user) first
    // when nothing exists under its name. True when written; on failure the file keeps what it
    // held before.
    bool Save(const std::string& dataDir) const;
    // Deletes the file if there is one and clears the record. True when no file remains.
    bool Remove(const std::string& dataDir);

    // The record as it is written to disk, byte for byte as a day file would hold it.
    std::string Serialize() const { return record.Serialize(); }
    // Fills the record from the file's bytes, as Load does.
    void Parse(std::string_view bytes) { record.Parse(bytes); }

    int month = 0;
    int day = 0;
    // Text, colour and icon. Its own date is not used.
    DaySchedule record;
};

// dataDir + "yearly/"; creates nothing.
std::string YearlyDir(const std::string& dataDir);

struct MonthDay {
    int month = 0;
    int day = 0;
    bool operator==(const MonthDay&) const = default;
};

// The days whose yearly notes show on the date y-m-d, in the order shown: its own month and day,
// and on 28 February of a year without a 29 February also 29 February, so that a note kept on
// 29 February is not missing three years out of four.
std::vector<MonthDay> YearlyDaysShownOn(int y, int m, int d);

// Loads the first yearly note that exists among those shown on y-m-d into note. False, with note
// cleared and set to the date's own month and day, when there is none.
bool LoadYearlyShownOn(const std::string& dataDir, int y, int m, int d, YearlySchedule& note);
