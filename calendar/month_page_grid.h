#pragma once
// Where the cells of a month page go: seven columns from the week's first day (Sunday or
// Monday), a header row and up to six week rows, each cell a scaled copy of the page's unscaled
// cell size, and the ISO week number of each row. Plain arithmetic, so the grid can be checked
// without creating a window.

#include "os/win_types.h"

// The first day of the page's weeks: its leftmost column.
constexpr int kWeekStartSunday = 0;
constexpr int kWeekStartMonday = 1;

// Column (0 = the leftmost) and row (1 for the first week; 0 is the header row) of a day.
struct DayCellPlace {
    int column = 0;
    int row = 0;
    friend bool operator==(const DayCellPlace&, const DayCellPlace&) = default;
};

// A month laid out in weeks that start on weekStart (a weekday number, 0 = Sunday; anything
// outside 0-6 counts as Sunday): firstCell is the column of day 1, rows the number of week rows
// the month fills (4 to 6; 0 for a month outside 1-12).
struct MonthLayout {
    int weekStart = kWeekStartSunday;
    int firstCell = 0;
    int days = 0;
    int rows = 0;
    friend bool operator==(const MonthLayout&, const MonthLayout&) = default;

    // Where a day of the month goes; a day before 1 or after the last counts on from day 1, into
    // the row before the first or after the last.
    DayCellPlace PlaceOf(int day) const;
    // The day that stands in column and row (row 1 the first week), counted from day 1 of the
    // month: 0 or less in the month before, above days in the month after.
    int DayAt(int column, int row) const;
    // The weekday number (0 = Sunday) of a column.
    int WeekdayOfColumn(int column) const;
};
MonthLayout LayOutMonth(int year, int month, int weekStart);

// The weeks start on Sunday unless the stored value says Monday.
int UsableWeekStart(int stored);

DayCellPlace PlaceOfDay(int year, int month, int day, int weekStart = kWeekStartSunday);

// The ISO 8601 week number shown beside a week row: the week of the row's Monday. In a row that
// starts on Monday every day shares that week; in a row that starts on Sunday the six days from
// Monday to Saturday do, and the Sunday belongs to the week before.
int WeekNumberOfRow(int year, int month, const MonthLayout& layout, int row);

// The cell size and the grid's top-left corner at a scale, each truncated toward zero.
struct MonthGrid {
    int cellWidth = 0;
    int cellHeight = 0;
    int x0 = 0;
    int y0 = 0;
    friend bool operator==(const MonthGrid&, const MonthGrid&) = default;
};
MonthGrid ScaleMonthGrid(int cellWidth, int cellHeight, Point origin, double zoom);

// The rectangle of the cell in column and row (row 0: the header).
Rect CellRect(const MonthGrid& grid, int column, int row);

// The week-number cell of a row: columnWidth wide, just left of the grid's first column.
Rect WeekNumberRect(const MonthGrid& grid, int columnWidth, int row);
