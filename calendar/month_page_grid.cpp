/*
 * Lays a month out in columns and rows and turns cells into pixel rectangles. LayOutMonth fixes
 * the column of day 1 and the row count; PlaceOf and DayAt then convert between day and cell by
 * arithmetic alone. ScaleMonthGrid yields the integer sizes from which both rectangle functions
 * work.
 */
#include "calendar/month_page_grid.h"

#include "calendar/dates.h"
#include "calendar/iso_week.h"
#include "calendar/truncate.h"

int UsableWeekStart(int stored)
{
    return stored == kWeekStartMonday ? kWeekStartMonday : kWeekStartSunday;
}

MonthLayout LayOutMonth(int year, int month, int weekStart)
{
    MonthLayout layout;
    layout.weekStart = weekStart >= 0 && weekStart <= 6 ? weekStart : kWeekStartSunday;
    // The added 7 keeps the remainder from going negative: day 1 on a Sunday in weeks from Monday
    // gives (0 - 1 + 7) % 7 = 6.
    layout.firstCell = (WeekdayOf(year, month, 1) - layout.weekStart + 7) % 7;
    const int days = DaysInMonth(year, month);
    layout.days = days > 0 ? days : 0;
    layout.rows = layout.days > 0 ? (layout.firstCell + layout.days + 6) / 7 : 0;
    return layout;
}

DayCellPlace MonthLayout::PlaceOf(int day) const
{
    // Floor division, so that the days before the first fall into row 0 and earlier.
    const int index = firstCell + day - 1;
    // Index -1 gives week -1 and so column 6 of row 0; plain division would give column -1.
    const int week = index >= 0 ? index / 7 : -((6 - index) / 7);
    return {index - week * 7, week + 1};
}

int MonthLayout::DayAt(int column, int row) const
{
    return (row - 1) * 7 + column - firstCell + 1;
}

int MonthLayout::WeekdayOfColumn(int column) const
{
    return (column + weekStart) % 7;
}

DayCellPlace PlaceOfDay(int year, int month, int day, int weekStart)
{
    return LayOutMonth(year, month, weekStart).PlaceOf(day);
}

int WeekNumberOfRow(int year, int month, const MonthLayout& layout, int row)
{
    const int mondayColumn = (1 - layout.weekStart + 7) % 7;
    return IsoWeekOf(year, month, layout.DayAt(mondayColumn, row)).week;
}

MonthGrid ScaleMonthGrid(int cellWidth, int cellHeight, Point origin, double zoom)
{
    return {TruncToInt(cellWidth * zoom), TruncToInt(cellHeight * zoom), TruncToInt(origin.x * zoom), TruncToInt(origin.y * zoom)};
}

Rect CellRect(const MonthGrid& grid, int column, int row)
{
    // Multiplying the already truncated size makes neighbouring cells share their edges without
    // gaps.
    const int left = grid.x0 + column * grid.cellWidth;
    const int top = grid.y0 + row * grid.cellHeight;
    return {left, top, left + grid.cellWidth, top + grid.cellHeight};
}

Rect WeekNumberRect(const MonthGrid& grid, int columnWidth, int row)
{
    const int top = grid.y0 + row * grid.cellHeight;
    return {grid.x0 - columnWidth, top, grid.x0, top + grid.cellHeight};
}
