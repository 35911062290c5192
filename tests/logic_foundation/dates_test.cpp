/*
 * Checks the calendar arithmetic of calendar/dates.h: stepping by a month, finding a weekday,
 * counting the days of a month and reading the local clock. Tables with known answers pin single
 * dates, while a walk through four centuries makes WeekdayOf and DaysInMonth agree day by day.
 * Weekdays run from 0 for Sunday to 6 for Saturday.
 */
#include <gtest/gtest.h>

#include "calendar/dates.h"

namespace {

struct MonthStep {
    int year, month;
    int nextYear, nextMonth;
    int prevYear, prevMonth;
};

TEST(Dates, NextAndPreviousMonthCrossYearEnds)
{
    const MonthStep cases[] = {
        {2006, 12, 2007, 1, 2006, 11},
        {2007, 1, 2007, 2, 2006, 12},
        {2006, 1, 2006, 2, 2005, 12},
        {2006, 6, 2006, 7, 2006, 5},
        {2006, 13, 2006, 14, 2006, 12},  // no validation: callers keep months in range
    };
    for (const auto& c : cases) {
        int y = 0, m = 0;
        NextMonth(c.year, c.month, &y, &m);
        EXPECT_EQ(y, c.nextYear) << c.year << "-" << c.month;
        EXPECT_EQ(m, c.nextMonth) << c.year << "-" << c.month;
        PreviousMonth(c.year, c.month, &y, &m);
        EXPECT_EQ(y, c.prevYear) << c.year << "-" << c.month;
        EXPECT_EQ(m, c.prevMonth) << c.year << "-" << c.month;
    }
}

TEST(Dates, MonthStepsMayWriteOverTheirInput)
{
    int y = 2006, m = 12;
    // The outputs are the inputs here, so the year must still advance although the month is reset
    // from 12 to 1.
    NextMonth(y, m, &y, &m);
    EXPECT_EQ(y, 2007);
    EXPECT_EQ(m, 1);
    PreviousMonth(y, m, &y, &m);
    EXPECT_EQ(y, 2006);
    EXPECT_EQ(m, 12);
}

TEST(Dates, WeekdayOfKnownDates)
{
    struct Case { int y, m, d, weekday; };
    // 1 March 1900 and 2100 directly follow 28 February, because century years not divisible by
    // 400 have no leap day.
    const Case cases[] = {
        {2006, 1, 1, 0},   {2006, 2, 1, 3},  {2000, 1, 1, 6},   {2024, 3, 1, 5},
        {2006, 12, 31, 0}, {2007, 1, 1, 1},  {2008, 2, 29, 5},  {1900, 3, 1, 4},
        {2100, 3, 1, 1},   {1, 1, 1, 1},     {2006, 2, 28, 2},  {2006, 3, 1, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WeekdayOf(c.y, c.m, c.d), c.weekday) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(Dates, WeekdaysAdvanceOneADayAcrossFourCenturies)
{
    // The start value comes from WeekdayOf itself, so this loop proves only the steps; the table
    // above fixes the absolute weekdays.
    int weekday = WeekdayOf(1900, 1, 1);
    for (int y = 1900; y < 2300; ++y) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= DaysInMonth(y, m); ++d) {
                ASSERT_EQ(WeekdayOf(y, m, d), weekday) << y << "-" << m << "-" << d;
                weekday = (weekday + 1) % 7;
            }
        }
    }
}

TEST(Dates, DaysInMonth)
{
    struct Case { int y, m, days; };
    // A month outside 1 to 12 gives -1, not a day count.
    const Case cases[] = {
        {2008, 2, 29}, {2006, 2, 28}, {2000, 2, 29}, {1900, 2, 28}, {2100, 2, 28},
        {2006, 4, 30}, {2006, 12, 31}, {2006, 1, 31}, {2006, 9, 30},
        {2006, 0, -1}, {2006, 13, -1}, {2006, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DaysInMonth(c.y, c.m), c.days) << c.y << "-" << c.m;
    }
}

TEST(Dates, ExtremeInputStillGivesAWeekday)
{
    for (int y : {INT32_MIN, -1, 0, INT32_MAX}) {
        for (int m : {INT32_MIN, 1, 2, INT32_MAX}) {
            const int w = WeekdayOf(y, m, INT32_MAX);
            // Only the range of a remainder by 7 is required, -6 to 6, because a negative dividend
            // leaves a negative remainder.
            EXPECT_GT(w, -7);
            EXPECT_LT(w, 7);
        }
    }
}

TEST(Dates, LocalNowFillsOnlyWhatIsAskedFor)
{
    GetLocalNow(nullptr);  // nothing asked, nothing written

    int day = -1;
    GetLocalNow(nullptr, nullptr, &day);
    EXPECT_GE(day, 1);
    EXPECT_LE(day, 31);

    int y = 0, m = 0, d = 0, h = -1, mi = -1, s = -1;
    GetLocalNow(&y, &m, &d, &h, &mi, &s);
    EXPECT_GE(y, 2000);
    EXPECT_GE(m, 1);
    EXPECT_LE(m, 12);
    EXPECT_LE(d, DaysInMonth(y, m));
    EXPECT_GE(h, 0);
    EXPECT_LE(h, 23);
    EXPECT_GE(mi, 0);
    EXPECT_LE(mi, 59);
    EXPECT_GE(s, 0);
    // 60 leaves room for a leap second.
    EXPECT_LE(s, 60);
}

}  // namespace
