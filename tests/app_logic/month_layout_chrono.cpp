// The month layout and the rows' week numbers against the standard library's calendar, for every
// month of 1970-2050 and both week starts.

#include <gtest/gtest.h>

#include <chrono>

#include "calendar/month_page_grid.h"

namespace {

namespace chr = std::chrono;

// Every month of 1970-2050 for both starts, walked day by day with the standard library's
// calendar: a day goes one column on, and a new row starts on each day that is the week's first.
TEST(MonthLayoutTable, EveryMonthFrom1970To2050MatchesTheStandardCalendar)
{
    for (int weekStart : {kWeekStartSunday, kWeekStartMonday}) {
        for (int year = 1970; year <= 2050; ++year) {
            for (unsigned month = 1; month <= 12; ++month) {
                const chr::year_month ym{chr::year{year}, chr::month{month}};
                const MonthLayout layout = LayOutMonth(year, static_cast<int>(month), weekStart);
                const unsigned days = static_cast<unsigned>(chr::year_month_day_last{ym / chr::last}.day());
                ASSERT_EQ(layout.days, static_cast<int>(days));
                int row = 1;
                for (unsigned d = 1; d <= days; ++d) {
                    const chr::weekday weekday{chr::sys_days{ym / chr::day{d}}};
                    if (d > 1 && weekday.c_encoding() == static_cast<unsigned>(weekStart))
                        ++row;
                    const int column = static_cast<int>((weekday.c_encoding() + 7 - weekStart) % 7);
                    ASSERT_EQ(layout.PlaceOf(static_cast<int>(d)), (DayCellPlace{column, row}))
                        << year << "-" << month << "-" << d << " start " << weekStart;
                    ASSERT_EQ(layout.WeekdayOfColumn(column), static_cast<int>(weekday.c_encoding()));
                    ASSERT_EQ(layout.DayAt(column, row), static_cast<int>(d));
                    if (d == 1) {
                        ASSERT_EQ(layout.firstCell, column);
                    }
                }
                ASSERT_EQ(layout.rows, row) << year << "-" << month << " start " << weekStart;
                ASSERT_GE(row, 4);
                ASSERT_LE(row, 6);
            }
        }
    }
}

// The week number of a row against the ISO rule written with the standard calendar: week 1 is the
// week (from Monday) that holds 4 January.
int IsoWeekByFourthOfJanuary(chr::sys_days day)
{
    const auto mondayOf = [](chr::sys_days d) { return d - (chr::weekday{d} - chr::Monday); };
    const chr::year year = chr::year_month_day{day}.year();
    for (chr::year y : {year + chr::years{1}, year, year - chr::years{1}}) {
        const chr::sys_days firstMonday = mondayOf(chr::sys_days{y / chr::January / 4});
        if (firstMonday <= day)
            return static_cast<int>((mondayOf(day) - firstMonday).count() / 7 + 1);
    }
    return 0;
}

TEST(WeekNumbers, EachRowOf1970To2050HasTheIsoWeekOfItsMonday)
{
    for (int weekStart : {kWeekStartSunday, kWeekStartMonday}) {
        for (int year = 1970; year <= 2050; ++year) {
            for (unsigned month = 1; month <= 12; ++month) {
                const chr::sys_days first{chr::year{year} / chr::month{month} / 1};
                const MonthLayout layout = LayOutMonth(year, static_cast<int>(month), weekStart);
                const chr::sys_days rowStart = first - chr::days{layout.firstCell};
                for (int row = 1; row <= layout.rows; ++row) {
                    const chr::sys_days start = rowStart + chr::days{7 * (row - 1)};
                    const chr::sys_days monday = start + (chr::Monday - chr::weekday{start});
                    const int expected = IsoWeekByFourthOfJanuary(monday);
                    ASSERT_EQ(WeekNumberOfRow(year, static_cast<int>(month), layout, row), expected)
                        << year << "-" << month << " row " << row << " start " << weekStart;
                    // The days of the row that share the number: all seven from Monday, six
                    // from Sunday.
                    for (int i = weekStart == kWeekStartMonday ? 0 : 1; i < 7; ++i)
                        ASSERT_EQ(IsoWeekByFourthOfJanuary(start + chr::days{i}), expected);
                }
            }
        }
    }
}

}  // namespace
