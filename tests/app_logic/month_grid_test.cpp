/*
 * Checks in which cell of the month grid a day falls, which week number a row carries and which
 * pixels a cell covers. LayOutMonth turns year, month and week start into a layout, and PlaceOf,
 * DayAt, WeekdayOfColumn and WeekNumberOfRow work from that; PlaceOfDay answers directly for weeks
 * that start on Sunday. ScaleMonthGrid gives the cell size and origin that CellRect and
 * WeekNumberRect use. Places are written column first, with columns from 0 and the month's first
 * row as 1.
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

// 31 July 2006: the 1st is a Saturday in column 6, so the 31st is 30 cells on at cell 36; 36 % 7
// gives column 1, and 36 / 7 + 1 gives row 6.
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
    // 1 February 2009 is a Sunday, so no empty cells come first and the place follows from the day
    // alone: day 28 gives row 27 / 7 + 1 = 4 and column 6.
    for (int d = 1; d <= 28; ++d) {
        const DayCellPlace p = PlaceOfDay(2009, 2, d);
        EXPECT_EQ(p.row, (d - 1) / 7 + 1);
        EXPECT_EQ(p.column, (d - 1) % 7);
    }
}

TEST(DayPlace, EveryDayOfAMonthHasItsOwnCell)
{
    for (int month = 1; month <= 12; ++month) {
        // Indexed directly by row and column; rows start at 1, so the first line stays unused.
        bool used[7][7] = {};
        for (int d = 1; d <= DaysInMonth(2006, month); ++d) {
            const DayCellPlace p = PlaceOfDay(2006, month, d);
            // The row indexes the array below, so a value out of range has to end the test here.
            ASSERT_GE(p.row, 1);
            ASSERT_LE(p.row, 6);
            EXPECT_FALSE(used[p.row][p.column]) << month << "/" << d;
            used[p.row][p.column] = true;
        }
    }
}

// For each start, months whose first cell and row count are worth seeing: a month that fills
// four rows exactly, months that need six rows, and a month on each side of its start day.
struct LayoutCase {
    const char* name;
    int year, month, weekStart;
    // firstCell is the number of empty cells before day 1, which is also its column. The row count
    // is firstCell plus the days of the month, divided by 7 and rounded up.
    int firstCell, rows;
};

// July 2006 from Monday has 5 + 31 = 36 cells and needs a sixth row, while January 2027 from
// Monday has 4 + 31 = 35 and fills five exactly.
const LayoutCase kLayoutCases[] = {
    {"SundayFebruary2009FillsFourRows", 2009, 2, 0, 0, 4},
    {"SundayJuly2006NeedsSixRows", 2006, 7, 0, 6, 6},
    {"SundayJanuary2027NeedsSixRows", 2027, 1, 0, 5, 6},
    {"SundayFebruary2027", 2027, 2, 0, 1, 5},
    {"SundayDecember2026", 2026, 12, 0, 2, 5},
    {"SundayFebruary2008LeapMonth", 2008, 2, 0, 5, 5},
    {"MondayFebruary2027FillsFourRows", 2027, 2, 1, 0, 4},
    {"MondayJanuary2027", 2027, 1, 1, 4, 5},
    {"MondayDecember2026", 2026, 12, 1, 1, 5},
    {"MondayFebruary2009", 2009, 2, 1, 6, 5},
    {"MondayMarch2026NeedsSixRows", 2026, 3, 1, 6, 6},
    {"MondayAugust2027NeedsSixRows", 2027, 8, 1, 6, 6},
    {"MondayJuly2006", 2006, 7, 1, 5, 6},
    {"MondayFebruary2010FillsFourRows", 2010, 2, 1, 0, 4},
};

class MonthLayoutTable : public testing::TestWithParam<LayoutCase> {};

TEST_P(MonthLayoutTable, FirstCellAndRowCount)
{
    const LayoutCase& c = GetParam();
    const MonthLayout layout = LayOutMonth(c.year, c.month, c.weekStart);
    EXPECT_EQ(layout.firstCell, c.firstCell);
    EXPECT_EQ(layout.rows, c.rows);
}

INSTANTIATE_TEST_SUITE_P(Months, MonthLayoutTable, testing::ValuesIn(kLayoutCases),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(MonthLayoutTable, MondayStartPutsMondayFirstAndTheWeekendLast)
{
    const MonthLayout layout = LayOutMonth(2027, 2, kWeekStartMonday);
    // Weekdays keep their numbers, 0 for Sunday to 6 for Saturday, whatever the week start; only
    // their columns move.
    const int weekdays[7] = {1, 2, 3, 4, 5, 6, 0};
    for (int column = 0; column < 7; ++column)
        EXPECT_EQ(layout.WeekdayOfColumn(column), weekdays[column]) << column;
    EXPECT_EQ(layout.PlaceOf(1), (DayCellPlace{0, 1}));   // 2027-02-01, a Monday, in the first cell
    EXPECT_EQ(layout.PlaceOf(28), (DayCellPlace{6, 4}));  // a Sunday, in the last column
}

// Days beside the month fall into the row before the first or after the last, in their own
// columns: the week-number rows ask for the Monday of a row that starts in the month before.
TEST(MonthLayoutTable, DaysOutsideTheMonthCountOnFromDayOne)
{
    const MonthLayout layout = LayOutMonth(2027, 1, kWeekStartSunday);  // 1 January: a Friday
    EXPECT_EQ(layout.PlaceOf(0), (DayCellPlace{4, 1}));
    EXPECT_EQ(layout.PlaceOf(-4), (DayCellPlace{0, 1}));
    // Day 1 is in cell 5, so day -5 is in cell -1. This must round down to row 0, column 6; plain
    // integer division in C++ would give row 1 and column -1.
    EXPECT_EQ(layout.PlaceOf(-5), (DayCellPlace{6, 0}));
    EXPECT_EQ(layout.PlaceOf(32), (DayCellPlace{1, 6}));
    // The reverse of PlaceOf: cell 1 lies four before cell 5, and 1 - 4 = -3.
    EXPECT_EQ(layout.DayAt(1, 1), -3);  // Monday 28 December 2026
}

TEST(MonthLayoutTable, AMonthOutsideTheYearHasNoRows)
{
    // With no rows, a loop from row 1 to rows does nothing for such a month.
    EXPECT_EQ(LayOutMonth(2027, 13, kWeekStartMonday).rows, 0);
    EXPECT_EQ(LayOutMonth(2027, 0, kWeekStartSunday).rows, 0);
}

TEST(MonthLayoutTable, OnlyOneMeansMondayInTheStoredValue)
{
    EXPECT_EQ(UsableWeekStart(1), kWeekStartMonday);
    for (int stored : {0, 2, 6, 7, -1, 1000})
        EXPECT_EQ(UsableWeekStart(stored), kWeekStartSunday) << stored;
    // LayOutMonth corrects an unusable start by itself, so the caller need not pass it through
    // UsableWeekStart first.
    EXPECT_EQ(LayOutMonth(2027, 2, 9).weekStart, kWeekStartSunday);
}

struct RowWeekCase {
    const char* name;
    int year, month, weekStart;
    int weeks[6];  // row 1 on; 0 past the last row
};

// A row takes the ISO week of its Monday. January 2027 starts on a Friday, so its first row has
// Monday 28 December 2026, and that week belongs to 2026 as number 53. January 2026 starts on a
// Thursday, which already makes its first row week 1.
const RowWeekCase kRowWeekCases[] = {
    {"SundayDecember2026", 2026, 12, 0, {49, 50, 51, 52, 53, 0}},
    {"SundayJanuary2027", 2027, 1, 0, {53, 1, 2, 3, 4, 5}},
    {"MondayDecember2026", 2026, 12, 1, {49, 50, 51, 52, 53, 0}},
    {"MondayJanuary2027", 2027, 1, 1, {53, 1, 2, 3, 4, 0}},
    {"SundayJanuary2021", 2021, 1, 0, {53, 1, 2, 3, 4, 5}},
    {"MondayJanuary2021", 2021, 1, 1, {53, 1, 2, 3, 4, 0}},
    {"SundayJanuary2026StartsOnThursdayInWeekOne", 2026, 1, 0, {1, 2, 3, 4, 5, 0}},
    {"MondayDecember2025EndsInWeekOne", 2025, 12, 1, {49, 50, 51, 52, 1, 0}},
    // A Sunday-first row whose Sunday lies in week 52 and whose Monday opens week 1.
    {"SundayDecember2024EndsInWeekOne", 2024, 12, 0, {49, 50, 51, 52, 1, 0}},
};

class RowWeeks : public testing::TestWithParam<RowWeekCase> {};

TEST_P(RowWeeks, NumberOfEachRow)
{
    const RowWeekCase& c = GetParam();
    const MonthLayout layout = LayOutMonth(c.year, c.month, c.weekStart);
    for (int row = 1; row <= 6; ++row) {
        const int expected = c.weeks[row - 1];
        // Zero can mark a row that does not exist because ISO weeks count from 1.
        if (expected == 0) {
            EXPECT_LT(layout.rows, row);
        } else {
            EXPECT_EQ(WeekNumberOfRow(c.year, c.month, layout, row), expected) << "row " << row;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Months, RowWeeks, testing::ValuesIn(kRowWeekCases),
                         [](const testing::TestParamInfo<RowWeekCase>& info) { return info.param.name; });

TEST(MonthGridScale, WeekNumberCellLiesJustLeftOfTheFirstColumn)
{
    const MonthGrid grid = ScaleMonthGrid(24, 24, {3, 129}, 1.2);
    // The cell is 14 wide and ends at the grid's left edge 3, so it starts at -11; row 2 lies two
    // cell heights of 28 below the origin.
    EXPECT_EQ(WeekNumberRect(grid, 14, 2), (Rect{3 - 14, 154 + 2 * 28, 3, 154 + 3 * 28}));
}

TEST(MonthGridScale, TruncatesCellsAndOriginAtOnePointTwo)
{
    const MonthGrid grid = ScaleMonthGrid(24, 24, {3, 129}, 1.2);
    // 1.2 * 24 = 28.8 is cut to 28, and the origin 3.6 and 154.8 to 3 and 154.
    EXPECT_EQ(grid, (MonthGrid{28, 28, 3, 154}));
    EXPECT_EQ(CellRect(grid, 0, 0), (Rect{3, 154, 31, 182}));
    // Cells are laid out in steps of the cut size, so column 5 starts at 3 + 140 = 143; scaling
    // the whole distance instead would give 147 and leave gaps between cells.
    EXPECT_EQ(CellRect(grid, 5, 1), (Rect{3 + 5 * 28, 182, 3 + 6 * 28, 210}));
}

}  // namespace
