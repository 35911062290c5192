#pragma once
// ISO 8601 week numbers: weeks run from Monday to Sunday, and week 1 of a year is the week that
// holds its first Thursday, so the last days of December can lie in week 1 of the next year and
// the first days of January in week 52 or 53 of the year before. Plain arithmetic on the
// Gregorian calendar, for any year the int range holds.

// Days since 1970-01-01 (negative before it) and back.
long long DaysFromCivil(int year, int month, int day);
void CivilFromDays(long long days, int* year, int* month, int* day);

struct IsoWeek {
    int year = 0;  // the year the week belongs to, which may differ from the date's own year
    int week = 0;  // 1 to 53
    friend bool operator==(const IsoWeek&, const IsoWeek&) = default;
};

// The ISO week of a date. A day outside its month counts on from the month's first day (day 0
// of March is the last day of February), so a caller may pass a day of a page's row that lies
// in the month before or after.
IsoWeek IsoWeekOf(int year, int month, int day);
