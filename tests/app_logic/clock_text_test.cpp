/*
 * Pins down how BuildClockText joins the fields chosen by seven flags and what WeekdayName gives
 * for an index. One table of flag sets runs against a single fixed moment, so a row's text differs
 * only through its flags; two plain tests add zero padding and indexes outside the week.
 */
#include <gtest/gtest.h>

#include "gadget/clock_text.h"

namespace {

struct ClockCase {
    const char* name;
    // The order is year, month, day, weekday, hour, minute, second: with only the fourth and fifth
    // set the text is the weekday, a space and the hour.
    ClockFlags flags;
    const char* expected;
};

// 18 February 2006, 16:04:53, a Saturday.
const ClockCase kClockCases[] = {
    {"DateAndTime", {true, true, true, false, true, true, true}, "2006/02/18 16:04;53"},
    {"AllSeven", {true, true, true, true, true, true, true}, "2006/02/18(土) 16:04;53"},
    {"YearAndDay", {true, false, true, false, false, false, false}, "2006/18"},
    {"MonthDayWeekday", {false, true, true, true, false, false, false}, "02/18(土)"},
    {"WeekdayThenHourAfterSpace", {false, false, false, true, true, false, false}, "(土) 16"},
    {"HourAndSecondWithoutLeadingSpace", {false, false, false, false, true, false, true}, "16;53"},
    {"DayAndMinute", {false, false, true, false, false, true, false}, "18 04"},
    {"MinuteAndSecond", {false, false, false, false, false, true, true}, "04;53"},
    {"NoneIsEmpty", {false, false, false, false, false, false, false}, ""},
    {"YearAndSecondOnly", {true, false, false, false, false, false, true}, "2006 53"},
};

class ClockLine : public testing::TestWithParam<ClockCase> {};

TEST_P(ClockLine, JoinsTheChosenFieldsWithTheirSeparators)
{
    const ClockCase& c = GetParam();
    EXPECT_EQ(BuildClockText(c.flags, 2006, 2, 18, 16, 4, 53, WeekdayName(6)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Examples, ClockLine, testing::ValuesIn(kClockCases),
                         [](const testing::TestParamInfo<ClockCase>& info) { return info.param.name; });

TEST(ClockLine, PadsSmallNumbersAndYears)
{
    const ClockFlags all{true, true, true, true, true, true, true};
    EXPECT_EQ(BuildClockText(all, 987, 1, 2, 3, 4, 5, WeekdayName(0)), "0987/01/02(日) 03:04;05");
}

TEST(WeekdayNames, RunFromSundayAndFallBackToSaturday)
{
    const char* expected[] = {"日", "月", "火", "水", "木", "金", "土"};
    for (int i = 0; i < 7; ++i)
        EXPECT_STREQ(WeekdayName(i), expected[i]) << i;
    // One step past either end gives Saturday's text, so a bad index still yields a printable
    // name.
    EXPECT_STREQ(WeekdayName(7), "土");
    EXPECT_STREQ(WeekdayName(-1), "土");
}

}  // namespace
