// What the holiday-list reader takes from tricky lines, byte for byte, and that a list read for
// the months a page shows answers those months exactly as the whole list does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/dates.h"
#include "calendar/holiday_table.h"
#include "calendar/user_message.h"
#include "support/temp_dir.h"

namespace {

// The rules of a table as text, fixed rules first, then weekday rules, then dated ones, each in
// file order: "D month/day name", "W month weekday week name", "Y year-month-day name".
std::vector<std::string> Describe(const CHolidayTable& table)
{
    std::vector<std::string> out;
    for (const FixedHoliday& r : table.FixedRules())
        out.push_back("D " + std::to_string(r.month) + "/" + std::to_string(r.day) + " " + r.name);
    for (const WeekdayHoliday& r : table.WeekdayRules())
        out.push_back("W " + std::to_string(r.month) + " " + std::to_string(r.weekday) + " " +
                      std::to_string(r.week) + " " + r.name);
    for (const DatedHoliday& r : table.DatedRules())
        out.push_back("Y " + std::to_string(r.year) + "-" + std::to_string(r.month) + "-" + std::to_string(r.day) +
                      " " + r.name);
    return out;
}

class HolidayReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetUserMessageSink([this](std::string_view text) { messages.emplace_back(text); });
    }
    void TearDown() override { SetUserMessageSink({}); }

    std::vector<std::string> Read(std::string_view bytes)
    {
        WriteBytes(path, bytes);
        CHolidayTable table;
        table.Load(path);
        return Describe(table);
    }

    TempDir tmp;
    const std::string path = tmp / "holiday.csv";
    std::vector<std::string> messages;
};

struct LineCase {
    std::string line;      // written with CR LF after it
    std::string expected;  // the one rule it makes; empty for a line that is skipped
};

TEST_F(HolidayReader, TakesEachTrickyLineAsItAlwaysHas)
{
    const std::string longName(100'000, 'n');  // longer than one read of the file
    const LineCase cases[] = {
        {"元日,D,1,1", "D 1/1 元日"},
        {"成人の日,W,1,MO,2", "W 1 1 2 成人の日"},
        {"振替休日,Y,2026,5,6", "Y 2026-5-6 振替休日"},
        // Second bytes that are ASCII ('\\', '@', '|') belong to their character.
        {"\x95\x5C,D,3,3", "D 3/3 \x95\x5C"},
        {"\x83\x5C\x83\x74\x83\x67,W,4,TU,1", "W 4 2 1 \x83\x5C\x83\x74\x83\x67"},
        {"\x81\x40sp,D,6,6", "D 6/6 \x81\x40sp"},
        {"\x81\x7C,D,6,7", "D 6/7 \x81\x7C"},
        // A first byte before a comma stands alone: the comma still separates.
        {"\x81,D,5,5", "D 5/5 \x81"},
        {"x,D,1,5\x81", "D 1/5 x"},
        {"x,\x81""D,1,5", ""},
        // Line ends: one CR before the LF goes, any other CR stays.
        {"cr,D,1,2\r", "D 1/2 cr"},
        {"a\rb,D,1,3", "D 1/3 a\rb"},
        {"d\r,D\r,1,3", ""},
        {std::string("n\0m,D,1,4", 9), std::string("D 1/4 n\0m", 9)},
        // Kinds are exact capitals without blanks.
        {"lower,d,1,1", ""},
        {"spaced, D,1,1", ""},
        {"spaced,W ,1,MO,1", ""},
        {"y,y,2026,1,1", ""},
        {"DD,DD,1,1", ""},
        // Field counts; one empty field at the end does not count.
        {"short,D,1", ""},
        {"short,D,1,", ""},
        {"end,D,1,2,", "D 1/2 end"},
        {"shortW,W,1,MO", ""},
        {"shortW,W,1,MO,", ""},
        {"endW,W,1,MO,1,", "W 1 1 1 endW"},
        {"shortY,Y,2026,1,", ""},
        {"more,D,1,2,x,y,z", "D 1/2 more"},
        {"more,Y,2026,1,2,x", "Y 2026-1-2 more"},
        {",D,7,7", "D 7/7 "},
        {",,,,", ""},
        {",", ""},
        {"", ""},
        {"just text", ""},
        // Numbers: blanks and a sign before the digits, nothing after them counts.
        {"num,D, +3,\t-1", "D 3/-1 num"},
        {"num,D,12abc,0x1f", "D 12/0 num"},
        {"num,D,,", ""},
        {"num,D,x,", ""},
        {"num,D,99999999999,-99999999999", "D 2147483647/-2147483648 num"},
        {"num,Y, 2027 ,3 ,20 ", "Y 2027-3-20 num"},
        // Weekday codes in any case; anything else is Sunday.
        {"wd,W,1,mo,1", "W 1 1 1 wd"},
        {"wd,W,1,sA,5", "W 1 6 5 wd"},
        {"wd,W,1,Su,1", "W 1 0 1 wd"},
        {"wd,W,1,MON,1", "W 1 0 1 wd"},
        {"wd,W,1, MO,1", "W 1 0 1 wd"},
        {"wd,W,1,,1", "W 1 0 1 wd"},
        {longName + ",D,8,8", "D 8/8 " + longName},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line.substr(0, 40)));
        const std::vector<std::string> rules = Read(c.line + "\r\n");
        if (c.expected.empty()) {
            EXPECT_TRUE(rules.empty());
        } else {
            EXPECT_EQ(rules, std::vector<std::string>{c.expected});
        }
        // The same line as the last of a file without a line end, and with a bare LF.
        EXPECT_EQ(Read(c.line), rules);
        EXPECT_EQ(Read(c.line + "\n"), rules);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(HolidayReader, ReadsLinesOfAnyEndInFileOrder)
{
    const std::string bytes =
        "名前,種別,月,日/曜日,週\r\n"
        "a,D,1,1\n"
        "\r\n"
        "\n"
        "b,W,2,FR,3\r\r\n"
        "c,D,2,2\r"   // a CR alone ends no line: the next line is part of this one
        "d,D,3,3\r\n"
        "e,Y,2030,12,31";
    EXPECT_EQ(Read(bytes), (std::vector<std::string>{"D 1/1 a", "D 2/2 c", "W 2 5 3 b", "Y 2030-12-31 e"}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(HolidayReader, ABigListGivesEveryMonthItsOwnHolidays)
{
    // Rules for every month in a list of 200,000 lines, with remarks and broken lines between
    // them: each month's page reads only what it needs and must mark the same days, by the same
    // names, as the whole list does. Fixed rules take the 1st to the 3rd, dated ones the 12th to
    // the 28th of the years 2020 to 2029, so that no kind hides another everywhere.
    std::string bytes = "名前,種別,月,日/曜日,週\r\n";
    static const char* const kCodes[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    for (int i = 0; i < 50'000; ++i) {
        const int month = i % 12 + 1;
        bytes += "固定" + std::to_string(i) + ",D," + std::to_string(month) + "," + std::to_string(i % 3 + 1) + "\r\n";
        bytes += "曜日" + std::to_string(i) + ",W," + std::to_string((i * 7) % 12 + 1) + "," + kCodes[i % 7] + "," +
                 std::to_string(i % 6) + "\r\n";
        bytes += "日付" + std::to_string(i) + ",Y," + std::to_string(2020 + i % 10) + "," +
                 std::to_string((i / 10) % 12 + 1) + "," + std::to_string(i % 17 + 12) + "\r\n";
        bytes += i % 2 ? "# remark,not a rule\r\n" : "broken,D," + std::to_string(month) + "\r\n";
    }
    // Months written oddly still belong to their month.
    bytes += "blank,D, 2,30\r\nsigned,W,+3,MO,5\r\nzero,D,0,1\r\nbig,D,13,1\r\nnegative,Y,2024,-1,1\r\n";
    WriteBytes(path, bytes);

    CHolidayTable whole;
    whole.Load(path);
    ASSERT_EQ(whole.FixedRules().size(), 50'003u);
    for (int year : {2019, 2020, 2024, 2029}) {
        for (int month = 1; month <= 12; ++month) {
            SCOPED_TRACE(std::to_string(year) + "-" + std::to_string(month));
            CHolidayTable page;
            page.Load(path, year, month);
            int holidays = 0;
            for (int day = 1; day <= DaysInMonth(year, month); ++day) {
                std::string expected = "none";
                std::string got = "none";
                const bool isHoliday = whole.Lookup(year, month, day, &expected);
                EXPECT_EQ(page.Lookup(year, month, day, &got), isHoliday) << day;
                EXPECT_EQ(got, expected) << day;
                holidays += isHoliday ? 1 : 0;
            }
            EXPECT_GT(holidays, 0);
            EXPECT_EQ(page.DatedRules().empty(), year == 2019);
            // Nothing of another month is kept.
            int foreign = 0;
            for (const FixedHoliday& r : page.FixedRules())
                foreign += r.month != month;
            for (const WeekdayHoliday& r : page.WeekdayRules())
                foreign += r.month != month;
            for (const DatedHoliday& r : page.DatedRules())
                foreign += r.year != year || r.month != month;
            EXPECT_EQ(foreign, 0);
        }
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(HolidayReader, AMonthsReadTellsOfAMissingOrUnreadableFileAsTheWholeReadDoes)
{
    CHolidayTable table;
    WriteBytes(path, "元日,D,1,1\r\n");
    table.Load(path, 2006, 1);
    ASSERT_TRUE(table.Lookup(2006, 1, 1));
    const std::string missing = tmp / "none/holiday.csv";
    table.Load(missing, 2006, 1);
    EXPECT_FALSE(table.Lookup(2006, 1, 1));
    const std::string dir = tmp / "dir";
    std::filesystem::create_directories(dir);
    table.Load(dir, 2006, 1);
    EXPECT_EQ(messages, (std::vector<std::string>{"休日定義ファイル[" + missing + "]が存在しません。",
                                                  "休日定義ファイル[" + dir + "]が開けません。"}));
}

}  // namespace
