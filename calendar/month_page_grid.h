#pragma once
// Where the cells of a month page go: seven columns from Sunday, a header row and up to six
// week rows, each cell a scaled copy of the page's unscaled cell size. Plain arithmetic, so
// the grid can be checked without creating a window.

#include "os/win_types.h"

// Column (the weekday, 0 = Sunday) and row (1 for the first week; 0 is the header row) of a day.
struct DayCellPlace {
    int column = 0;
    int row = 0;
    friend bool operator==(const DayCellPlace&, const DayCellPlace&) = default;
};
DayCellPlace PlaceOfDay(int year, int month, int day);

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
