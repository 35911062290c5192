#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "calendar/dates.h"
#include "calendar/holiday_table.h"
#include "calendar/user_message.h"
#include "os/cp932.h"
#include "os/text_file.h"
#include "support/temp_dir.h"

#ifndef TESSALY_SOURCE_DIR
#error "the tests need the source directory for the default holiday list"
#endif

namespace {

class HolidayTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetUserMessageSink([this](std::string_view text) { messages.emplace_back(text); });
    }
    void TearDown() override { SetUserMessageSink({}); }

    // Writes the lines with CR LF ends and loads them.
    void LoadLines(const std::vector<std::string>& lines)
    {
        std::string bytes;
        for (const auto& line : lines) {
            bytes += line + "\r\n";
        }
        WriteBytes(tmp / "holiday.csv", bytes);
        table.Load(tmp / "holiday.csv");
    }

    // The days of a month that are holidays.
    std::set<int> HolidaysIn(int year, int month) const
    {
        std::set<int> days;
        for (int d = 1; d <= DaysInMonth(year, month); ++d) {
            if (table.Lookup(year, month, d)) {
                days.insert(d);
            }
        }
        return days;
    }

    TempDir tmp;
    CHolidayTable table;
    std::vector<std::string> messages;
};

TEST_F(HolidayTableTest, FixedAndWeekdayRulesMatchEveryYear)
{
    LoadLines({"元日,D,1,1", "成人の日,W,1,MO,2"});
    std::string name;
    EXPECT_TRUE(table.Lookup(2006, 1, 1, &name));
    EXPECT_EQ(name, "元日");
    EXPECT_TRUE(table.Lookup(1999, 1, 1));
    EXPECT_TRUE(table.Lookup(2006, 1, 9, &name));
    EXPECT_EQ(name, "成人の日");
    EXPECT_FALSE(table.Lookup(2006, 1, 2));  // the first Monday
    EXPECT_EQ(HolidaysIn(2024, 1), (std::set<int>{1, 8}));

    name = "unchanged";
    EXPECT_FALSE(table.Lookup(2006, 1, 3, &name));
    EXPECT_EQ(name, "unchanged");
    EXPECT_TRUE(messages.empty());
}

TEST_F(HolidayTableTest, NthWeekdayFromEveryStartingWeekday)
{
    // February 2006 starts on a Wednesday, March 2006 too and has five Wednesdays.
    LoadLines({
        "mon,W,2,MO,1",     // the 6th
        "wed,W,2,WE,1",     // the 1st
        "fri,W,2,FR,1",     // the 3rd
        "fifth,W,3,WE,5",   // the 29th
        "none,W,2,MO,5",    // February 2006 has four Mondays
        "zero,W,4,MO,0",
        "neg,W,4,MO,-1",
        "huge,W,4,MO,2147483647",
        "lower,W,5,mo,1",   // Monday, whatever the case
        "sun,W,6,SU,1",
        "sun2,W,7,Sun,1",   // not a code: Sunday
        "xx,W,8,XX,1",
        "sat,W,9,sa,2",
    });
    EXPECT_EQ(HolidaysIn(2006, 2), (std::set<int>{1, 3, 6}));
    EXPECT_EQ(HolidaysIn(2006, 3), (std::set<int>{29}));
    EXPECT_TRUE(HolidaysIn(2006, 4).empty());
    EXPECT_EQ(HolidaysIn(2006, 5), (std::set<int>{1}));   // 2006-05-01 is a Monday
    EXPECT_EQ(HolidaysIn(2006, 6), (std::set<int>{4}));
    EXPECT_EQ(HolidaysIn(2006, 7), (std::set<int>{2}));
    EXPECT_EQ(HolidaysIn(2006, 8), (std::set<int>{6}));
    EXPECT_EQ(HolidaysIn(2006, 9), (std::set<int>{9}));
    EXPECT_EQ(table.WeekdayRules().size(), 13u);
}

TEST_F(HolidayTableTest, LinesThatAreNotRulesAreSkipped)
{
    LoadLines({
        "名前,種別,月,日/曜日,週",   // heading
        "",
        "remark only",
        "lower,d,1,2",
        "spaced, D,1,3",
        "spaced2,W ,1,MO,1",
        "short,D,1",
        "shortW,W,1,TU",
        "commaend,D,1,4,",      // kept: four fields
        "threecommas,D,1,",    // the empty fourth field is dropped: three fields
        "commaendW,W,1,WE,",   // four fields
        "lead, 1 月,D, 1,5",     // kind is not field 2
        "month,D, 2, 14",        // leading blanks before numbers are fine
        "extra,D,3,3,x,y",
        "name with spaces ,D,4,4",
        ",D,5,5",
        "bad,D,x,1",             // month 0: kept, never matches
        "feb30,D,2,30",
    });
    std::string name;
    EXPECT_EQ(HolidaysIn(2006, 1), (std::set<int>{4}));
    EXPECT_TRUE(table.Lookup(2006, 2, 14, &name));
    EXPECT_EQ(name, "month");
    EXPECT_TRUE(table.Lookup(2006, 3, 3, &name));
    EXPECT_EQ(name, "extra");
    EXPECT_TRUE(table.Lookup(2006, 4, 4, &name));
    EXPECT_EQ(name, "name with spaces ");
    EXPECT_TRUE(table.Lookup(2006, 5, 5, &name));
    EXPECT_EQ(name, "");
    EXPECT_EQ(table.FixedRules().size(), 7u);
    EXPECT_TRUE(table.WeekdayRules().empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(HolidayTableTest, EarlierAndFixedRulesWin)
{
    LoadLines({"weekly,W,1,MO,2", "first,D,1,9", "second,D,1,9"});
    std::string name;
    ASSERT_TRUE(table.Lookup(2006, 1, 9, &name));
    EXPECT_EQ(name, "first");
}

struct DatedCase {
    const char* line;
    int year, month, day;
    const char* name;  // null: no holiday on that date
};

TEST_F(HolidayTableTest, DatedRulesMarkOneDayOfOneYear)
{
    const DatedCase cases[] = {
        {"振替休日,Y,2026,5,6", 2026, 5, 6, "振替休日"},
        {"振替休日,Y,2026,5,6", 2027, 5, 6, nullptr},         // that year only
        {"振替休日,Y,2026,5,6", 2026, 5, 7, nullptr},
        {"extra,Y,2027,3,22,x,y", 2027, 3, 22, "extra"},       // further fields are ignored
        {"blanks,Y, 2027, 3, 21", 2027, 3, 21, "blanks"},      // leading blanks, as in D lines
        {"trail,Y,2027 ,3 ,20 ", 2027, 3, 20, "trail"},        // numbers stop at the blank
        {"year0,Y,0,1,1", 0, 1, 1, "year0"},
        {"neg,Y,-44,3,15", -44, 3, 15, "neg"},
        {"leap,Y,2024,2,29", 2024, 2, 29, "leap"},
        {"noleap,Y,2025,2,29", 2025, 3, 1, nullptr},         // 29 February 2025 does not exist
        {"noleap,Y,2025,2,29", 2025, 2, 28, nullptr},
        {"bad,Y,x,1,1", 0, 1, 1, "bad"},                     // text without digits reads as 0
        {"short,Y,2026,5", 2026, 5, 6, nullptr},             // four fields: skipped
        {"commaend,Y,2026,5,", 2026, 5, 6, nullptr},         // the empty day field is dropped
        {"lower,y,2026,5,6", 2026, 5, 6, nullptr},
        {"spaced, Y,2026,5,6", 2026, 5, 6, nullptr},
        {"spaced2,Y ,2026,5,6", 2026, 5, 6, nullptr},
    };
    for (const DatedCase& c : cases) {
        LoadLines({c.line});
        std::string name = "unchanged";
        EXPECT_EQ(table.Lookup(c.year, c.month, c.day, &name), c.name != nullptr) << c.line;
        EXPECT_EQ(name, c.name ? c.name : "unchanged") << c.line;
        EXPECT_TRUE(table.FixedRules().empty() && table.WeekdayRules().empty()) << c.line;
    }
    LoadLines({"a,Y,2024,2,29", "b,Y,2024,2,29", "c,Y,2025,2,29"});
    EXPECT_EQ(table.DatedRules().size(), 3u);
    std::string name;
    ASSERT_TRUE(table.Lookup(2024, 2, 29, &name));
    EXPECT_EQ(name, "a");  // the earlier line wins
    EXPECT_TRUE(messages.empty());
}

TEST_F(HolidayTableTest, YearlyRulesAreAskedBeforeDatedOnesWhereverTheyStand)
{
    // 2026-01-12 is the second Monday of January.
    LoadLines({"dated,Y,2026,1,1", "dated2,Y,2026,1,12", "dated3,Y,2026,1,13", "fixed,D,1,1",
               "weekly,W,1,MO,2"});
    std::string name;
    ASSERT_TRUE(table.Lookup(2026, 1, 1, &name));
    EXPECT_EQ(name, "fixed");
    ASSERT_TRUE(table.Lookup(2026, 1, 12, &name));
    EXPECT_EQ(name, "weekly");
    ASSERT_TRUE(table.Lookup(2026, 1, 13, &name));
    EXPECT_EQ(name, "dated3");
    EXPECT_EQ(HolidaysIn(2026, 1), (std::set<int>{1, 12, 13}));
    EXPECT_EQ(HolidaysIn(2027, 1), (std::set<int>{1, 11}));
}

TEST_F(HolidayTableTest, EmptyFileGivesAnEmptyTableWithoutMessage)
{
    LoadLines({"元日,D,1,1"});
    LoadLines({});  // loading again replaces what the table held
    EXPECT_TRUE(table.FixedRules().empty());
    EXPECT_FALSE(table.Lookup(2006, 1, 1));
    EXPECT_TRUE(messages.empty());
}

TEST_F(HolidayTableTest, MissingFileIsReportedWithItsPath)
{
    LoadLines({"元日,D,1,1"});
    const std::string path = tmp / "none/holiday.csv";
    table.Load(path);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "休日定義ファイル[" + path + "]が存在しません。");
    EXPECT_FALSE(table.Lookup(2006, 1, 1));
    EXPECT_TRUE(HolidaysIn(2006, 1).empty());
}

TEST_F(HolidayTableTest, MessagesShowDirectoriesOfAnyNameAsTheyAreNamed)
{
    // On disk names are UTF-8; the message is code page 932 text and shows the same name, or '?'
    // for a character code page 932 cannot hold. The file itself is found and read through the
    // name's own bytes either way.
    struct Case { std::string native; std::string shown; };
    const Case cases[] = {
        {Utf8(u8"予定"), "予定"},
        {Utf8(u8"달력"), "??"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const std::string dir = tmp.Dir() + c.native;
        std::filesystem::create_directories(dir);
        messages.clear();
        table.Load(dir + "/holiday.csv");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "休日定義ファイル[" + tmp.Dir() + c.shown + "/holiday.csv]が存在しません。");

        WriteBytes(dir + "/holiday.csv", "元日,D,1,1\r\n");
        messages.clear();
        table.Load(dir + "/holiday.csv");
        EXPECT_TRUE(messages.empty());
        EXPECT_TRUE(table.Lookup(2006, 1, 1));
    }
}

TEST_F(HolidayTableTest, FileThatCannotBeOpenedIsReportedWithItsPath)
{
    LoadLines({"元日,D,1,1"});
    // A directory under the name exists but cannot be read as a file, even by root.
    const std::string path = tmp / "dir/holiday.csv";
    std::filesystem::create_directories(path);
    table.Load(path);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "休日定義ファイル[" + path + "]が開けません。");
    EXPECT_FALSE(table.Lookup(2006, 1, 1));
}

TEST_F(HolidayTableTest, HugeFileIsReadInLinearTime)
{
    // One line of millions of commas, then many short rule lines.
    std::string bytes = "x,D" + std::string(4'000'000, ',') + "\r\n";
    for (int i = 0; i < 100'000; ++i) {
        bytes += "r,D,6,1\r\n";
    }
    bytes += "last,W,7,MO,3\r\n";
    WriteBytes(tmp / "holiday.csv", bytes);
    table.Load(tmp / "holiday.csv");
    std::string name;
    EXPECT_TRUE(table.Lookup(2006, 7, 17, &name));
    EXPECT_EQ(name, "last");
    EXPECT_EQ(table.FixedRules().size(), 100'001u);  // the comma line counts as D with empty fields
}

TEST(DefaultHolidayList, IsTheCodePageFormOfItsUtf8Source)
{
    const std::string res = std::string(TESSALY_SOURCE_DIR) + "/res/";
    std::string utf8 = ReadBytes(res + "holiday.utf8.csv");
    ASSERT_FALSE(utf8.empty());
    ASSERT_NE(utf8.back(), '\r');
    std::string withCrLf;
    for (char c : utf8) {
        if (c == '\n') {
            withCrLf += '\r';
        }
        withCrLf += c;
    }
    std::string expected;
    ASSERT_TRUE(Utf8ToCp932(withCrLf, expected));
    EXPECT_EQ(ReadBytes(res + "holiday.csv"), expected)
        << "regenerate both with: bash tools/holidays/make_holiday_list.sh";
}

TEST_F(HolidayTableTest, DefaultListHoldsTheNationalHolidays)
{
    table.Load(std::string(TESSALY_SOURCE_DIR) + "/res/holiday.csv");
    EXPECT_TRUE(messages.empty());
    // Only the heading and the remark under it are not rules.
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(std::string(TESSALY_SOURCE_DIR) + "/res/holiday.csv", lines));
    EXPECT_EQ(table.FixedRules().size() + table.WeekdayRules().size() + table.DatedRules().size(),
              lines.size() - 2);

    struct Case { int month, day; const char* name; };
    const Case holidays2024[] = {
        {1, 1, "元日"},          {1, 8, "成人の日"},       {2, 11, "建国記念の日"},
        {2, 12, "建国記念の日 振替休日"},                  {2, 23, "天皇誕生日"},
        {3, 20, "春分の日"},     {4, 29, "昭和の日"},       {5, 3, "憲法記念日"},
        {5, 4, "みどりの日"},    {5, 5, "こどもの日"},      {5, 6, "こどもの日 振替休日"},
        {7, 15, "海の日"},       {8, 11, "山の日"},         {8, 12, "山の日 振替休日"},
        {9, 16, "敬老の日"},     {9, 22, "秋分の日"},       {9, 23, "秋分の日 振替休日"},
        {10, 14, "スポーツの日"}, {11, 3, "文化の日"},       {11, 4, "文化の日 振替休日"},
        {11, 23, "勤労感謝の日"},
    };
    std::set<std::pair<int, int>> expected;
    for (const auto& h : holidays2024) {
        std::string name;
        EXPECT_TRUE(table.Lookup(2024, h.month, h.day, &name)) << h.month << "/" << h.day;
        EXPECT_EQ(name, h.name) << h.month << "/" << h.day;
        expected.insert({h.month, h.day});
    }
    std::set<std::pair<int, int>> found;
    for (int m = 1; m <= 12; ++m) {
        for (int d : HolidaysIn(2024, m)) {
            found.insert({m, d});
        }
    }
    EXPECT_EQ(found, expected);
}

}  // namespace
