/*
 * Checks where a day lands in the month page, with Sunday as column 0 and the first week as row 1,
 * and how the grid is scaled into pixels. Fixed months cover starts on Friday, Saturday and
 * Sunday, and a sweep over 2006 shows that no two days of a month share a cell.
 */
#include <gtest/gtest.h>

#include "calendar/dates.h"
#include "calendar/month_page_grid.h"

namespace {

struct PlaceCase {
    const char* name;
    int year, month, day;
    DayCellPlace expected;
};

const PlaceCase kPlaceCases[] = {
    {"February2008StartsOnFriday", 2008, 2, 1, {5, 1}},
    {"February2008LeapDay", 2008, 2, 29, {5, 5}},
    {"July2006StartsOnSaturday", 2006, 7, 1, {6, 1}},
    {"July2006LastDayInTheSixthRow", 2006, 7, 31, {1, 6}},
    {"February2009StartsOnSunday", 2009, 2, 1, {0, 1}},
    {"February2009EndsOnSaturdayOfRowFour", 2009, 2, 28, {6, 4}},
};

class DayPlace : public testing::TestWithParam<PlaceCase> {};

TEST_P(DayPlace, ColumnIsTheWeekdayAndRowTheWeek)
{
    const PlaceCase& c = GetParam();
    EXPECT_EQ(PlaceOfDay(c.year, c.month, c.day), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Months, DayPlace, testing::ValuesIn(kPlaceCases),
                         [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

TEST(DayPlace, February2009FillsRowsOneToFourExactly)
{
    for (int d = 1; d <= 28; ++d) {
        const DayCellPlace p = PlaceOfDay(2009, 2, d);
        EXPECT_EQ(p.row, (d - 1) / 7 + 1);
        EXPECT_EQ(p.column, (d - 1) % 7);
    }
}

TEST(DayPlace, EveryDayOfAMonthHasItsOwnCell)
{
    for (int month = 1; month <= 12; ++month) {
        // Row index 0 stays unused because week rows run from 1 to 6; the ASSERTs keep a bad row
        // from indexing outside the array.
        bool used[7][7] = {};
        for (int d = 1; d <= DaysInMonth(2006, month); ++d) {
            const DayCellPlace p = PlaceOfDay(2006, month, d);
            ASSERT_GE(p.row, 1);
            ASSERT_LE(p.row, 6);
            EXPECT_FALSE(used[p.row][p.column]) << month << "/" << d;
            used[p.row][p.column] = true;
        }
    }
}

TEST(MonthGridScale, TruncatesCellsAndOriginAtOnePointTwo)
{
    const MonthGrid grid = ScaleMonthGrid(24, 24, {3, 129}, 1.2);
    EXPECT_EQ(grid, (MonthGrid{28, 28, 3, 154}));
    EXPECT_EQ(CellRect(grid, 0, 0), (Rect{3, 154, 31, 182}));
    // Columns advance by the truncated 28, not 28.8, so column 5 starts at 3 + 140 = 143 and cells
    // stay adjacent without gaps.
    EXPECT_EQ(CellRect(grid, 5, 1), (Rect{3 + 5 * 28, 182, 3 + 6 * 28, 210}));
}

}  // namespace
