#pragma once
// Gregorian date arithmetic on plain year, month and day numbers, and the local clock. No
// validation: callers keep months in 1-12. Weekdays run from 0 (Sunday) to 6 (Saturday).

// The following and the preceding month. Input and output may be the same variables.
void NextMonth(int year, int month, int* outYear, int* outMonth);
void PreviousMonth(int year, int month, int* outYear, int* outMonth);

// Weekday of a date, 0 = Sunday.
int WeekdayOf(int year, int month, int day);

// 28 to 31; -1 for a month outside 1-12.
int DaysInMonth(int year, int month);

bool IsLeapYear(int year);

// The local date and time from one clock reading. Each out value that is null is skipped.
void GetLocalNow(int* year, int* month = nullptr, int* day = nullptr, int* hour = nullptr,
                 int* minute = nullptr, int* second = nullptr);

// Tests: the clock GetLocalNow reads, in seconds since 1970 (null: the system clock), so that a
// clock set forward or back can be played through.
using ClockSource = long long (*)();
void SetClockSource(ClockSource source);
