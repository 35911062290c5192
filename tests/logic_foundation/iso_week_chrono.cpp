/*
 * Walks two centuries day by day and compares IsoWeekOf, DaysFromCivil and CivilFromDays with
 * answers worked out from std::chrono; the first mismatch ends the test.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "calendar/iso_week.h"

namespace {

namespace chr = std::chrono;

// Every day from 1900 to 2100 against the rule written with the standard library's calendar:
// the week's Thursday decides the year, and week 1 is the week of 4 January.
TEST(IsoWeek, EveryDayFrom1900To2100MatchesTheStandardCalendar)
{
    const chr::sys_days from{chr::year{1900} / 1 / 1};
    const chr::sys_days to{chr::year{2100} / 12 / 31};
    for (chr::sys_days day = from; day <= to; day += chr::days{1}) {
        // Weekday subtraction wraps to 0..6, so this steps back to Monday and then on to Thursday:
        // Friday 1 January 2027 gives 31 December 2026, hence ISO year 2026.
        const chr::sys_days thursday = day - (chr::weekday{day} - chr::Monday) + chr::days{3};
        const chr::year isoYear = chr::year_month_day{thursday}.year();
        const chr::sys_days jan4{isoYear / chr::January / 4};
        const chr::sys_days week1 = jan4 - (chr::weekday{jan4} - chr::Monday);
        // The day is not before week 1's Monday, so the quotient counts whole weeks passed: 1
        // January 2027 is 368 days on, and 368 / 7 + 1 = 53.
        const int week = static_cast<int>((day - week1).count() / 7 + 1);
        const chr::year_month_day ymd{day};
        const int y = static_cast<int>(ymd.year());
        const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
        const int d = static_cast<int>(static_cast<unsigned>(ymd.day()));
        ASSERT_EQ(IsoWeekOf(y, m, d), (IsoWeek{static_cast<int>(isoYear), week})) << y << "-" << m << "-" << d;
        ASSERT_EQ(DaysFromCivil(y, m, d), day.time_since_epoch().count());
        int cy = 0, cm = 0, cd = 0;
        CivilFromDays(day.time_since_epoch().count(), &cy, &cm, &cd);
        ASSERT_EQ(cy, y);
        ASSERT_EQ(cm, m);
        ASSERT_EQ(cd, d);
    }
}

}  // namespace
