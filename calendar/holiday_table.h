#pragma once
// The user's holiday list: rules read from a text file, each a fixed date or the n-th weekday of
// a month, applying to every year. The table answers whether a date is a holiday and its name;
// it never writes the file.

#include <string>
#include <string_view>
#include <vector>

struct FixedHoliday {
    int month = 0;
    std::string name;
    int day = 0;
};

struct WeekdayHoliday {
    int month = 0;
    std::string name;
    int weekday = 0;  // 0 = Sunday ... 6 = Saturday
    int week = 0;     // 1 = first occurrence in the month
};

class CHolidayTable {
public:
    CHolidayTable() = default;
    virtual ~CHolidayTable() = default;

    // Replaces the rules with those of the file at path. A missing or unreadable file leaves the
    // table empty and tells the user, naming the path.
    void Load(const std::string& path);

    // True when the date is a holiday; the name is written only then, and only when asked for.
    bool Lookup(int year, int month, int day, std::string* name = nullptr) const;

    const std::vector<FixedHoliday>& FixedRules() const { return m_fixed; }
    const std::vector<WeekdayHoliday>& WeekdayRules() const { return m_weekly; }

private:
    void AddLine(std::string_view line);

    std::vector<FixedHoliday> m_fixed;
    std::vector<WeekdayHoliday> m_weekly;
};

// Weekday number of a code of the holiday list: MO, TU, WE, TH, FR, SA in any case; anything
// else is Sunday.
int WeekdayFromCode(std::string_view code);
