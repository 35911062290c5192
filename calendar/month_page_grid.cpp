/*
 * Maps a date to its column and row on a month page, and a column and row to a rectangle in the
 * scaled grid.
 */
#include "calendar/month_page_grid.h"

#include "calendar/dates.h"
#include "calendar/truncate.h"

DayCellPlace PlaceOfDay(int year, int month, int day)
{
    // Also the number of empty cells before the 1st: with the 1st on a Wednesday (3), day 5 lands
    // in row (3 + 5 - 1) / 7 + 1 = 2.
    const int first = WeekdayOf(year, month, 1);
    return {WeekdayOf(year, month, day), (first + day - 1) / 7 + 1};
}

MonthGrid ScaleMonthGrid(int cellWidth, int cellHeight, Point origin, double zoom)
{
    return {TruncToInt(cellWidth * zoom), TruncToInt(cellHeight * zoom), TruncToInt(origin.x * zoom), TruncToInt(origin.y * zoom)};
}

Rect CellRect(const MonthGrid& grid, int column, int row)
{
    // Positions are multiples of the already truncated size, so neighbouring cells share an edge
    // without gaps.
    const int left = grid.x0 + column * grid.cellWidth;
    const int top = grid.y0 + row * grid.cellHeight;
    return {left, top, left + grid.cellWidth, top + grid.cellHeight};
}
