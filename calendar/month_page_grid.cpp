#include "calendar/month_page_grid.h"

#include <cmath>
#include <limits>

#include "calendar/dates.h"

namespace {

int Trunc(double value)
{
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    if (t >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

}  // namespace

DayCellPlace PlaceOfDay(int year, int month, int day)
{
    const int first = WeekdayOf(year, month, 1);
    return {WeekdayOf(year, month, day), (first + day - 1) / 7 + 1};
}

MonthGrid ScaleMonthGrid(int cellWidth, int cellHeight, Point origin, double zoom)
{
    return {Trunc(cellWidth * zoom), Trunc(cellHeight * zoom), Trunc(origin.x * zoom), Trunc(origin.y * zoom)};
}

Rect CellRect(const MonthGrid& grid, int column, int row)
{
    const int left = grid.x0 + column * grid.cellWidth;
    const int top = grid.y0 + row * grid.cellHeight;
    return {left, top, left + grid.cellWidth, top + grid.cellHeight};
}
