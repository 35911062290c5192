#include <gtest/gtest.h>

#include "calendar/iso_week.h"

namespace {

struct IsoCase {
    int year, month, day;
    IsoWeek expected;
};

// The year boundaries: years with 53 weeks (2020, 2026), a 1 January that still belongs to the
// year before, and a 29 December that already belongs to the next.
TEST(IsoWeek, YearBoundaries)
{
    const IsoCase cases[] = {
        {2020, 12, 31, {2020, 53}}, {2021, 1, 1, {2020, 53}},  {2021, 1, 3, {2020, 53}},
        {2021, 1, 4, {2021, 1}},    {2026, 12, 31, {2026, 53}}, {2027, 1, 1, {2026, 53}},
        {2027, 1, 3, {2026, 53}},   {2027, 1, 4, {2027, 1}},    {2026, 1, 1, {2026, 1}},
        {2025, 12, 29, {2026, 1}},  {2025, 12, 28, {2025, 52}}, {2024, 12, 30, {2025, 1}},
        {2016, 1, 3, {2015, 53}},   {2008, 12, 29, {2009, 1}},  {1970, 1, 1, {1970, 1}},
        {2000, 1, 2, {1999, 52}},   {2000, 2, 29, {2000, 9}},   {1969, 12, 29, {1970, 1}},
    };
    for (const IsoCase& c : cases)
        EXPECT_EQ(IsoWeekOf(c.year, c.month, c.day), c.expected) << c.year << "-" << c.month << "-" << c.day;
}

TEST(IsoWeek, DaysBesideTheMonthCountOnFromItsFirstDay)
{
    EXPECT_EQ(IsoWeekOf(2027, 1, -3), (IsoWeek{2026, 53}));  // 28 December 2026
    EXPECT_EQ(IsoWeekOf(2021, 3, 0), (IsoWeek{2021, 8}));    // 28 February 2021
    EXPECT_EQ(IsoWeekOf(2026, 12, 32), (IsoWeek{2026, 53})); // 1 January 2027
}

}  // namespace
