// The default holiday list against the holiday data it was made from: on every day of every year
// the data covers, the program's own reader finds exactly the data's holidays, by the data's names.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "calendar/dates.h"
#include "calendar/holiday_table.h"
#include "calendar/user_message.h"
#include "os/cp932.h"
#include "os/text_file.h"

#ifndef TESSALY_SOURCE_DIR
#error "the tests need the source directory for the default holiday list"
#endif
#ifndef TESSALY_HOLIDAY_SOURCE_LIST
#error "the tests need the holiday data's list (written by the holiday_source fixture)"
#endif

namespace {

using Date = std::tuple<int, int, int>;

// Loads the shipped list with the program's reader and the source data with a small parser of its
// own, so that the tests can compare two independent readings.
class ShippedHolidayListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink is set before loading, so that any complaint about the list is caught and fails
        // the setup. It holds a pointer to this fixture, which is why TearDown has to remove it.
        SetUserMessageSink([this](std::string_view text) { messages.emplace_back(text); });
        table.Load(std::string(TESSALY_SOURCE_DIR) + "/res/holiday.csv");
        ASSERT_TRUE(messages.empty());
        std::vector<std::string> lines;
        ASSERT_TRUE(ReadTextLines(TESSALY_HOLIDAY_SOURCE_LIST, lines)) << TESSALY_HOLIDAY_SOURCE_LIST;
        for (const std::string& line : lines) {
            int y = 0, m = 0, d = 0, used = 0;
            // %n stores how many characters were read and does not add to the result, so three
            // numbers give 3. For "1970-01-01," it stores 11, where the name begins.
            ASSERT_EQ(std::sscanf(line.c_str(), "%4d-%2d-%2d,%n", &y, &m, &d, &used), 3) << line;
            std::string name;
            // The data is UTF-8 while the table's names are in code page 932; after the
            // conversion, names can be compared byte for byte.
            ASSERT_TRUE(Utf8ToCp932(line.substr(static_cast<std::size_t>(used)), name)) << line;
            source[{y, m, d}] = name;
        }
        ASSERT_FALSE(source.empty());
        // The map is sorted by year, month and day, so its first and last keys give the covered
        // years. It must not be empty here, which the line above ensures.
        firstYear = std::get<0>(source.begin()->first);
        lastYear = std::get<0>(source.rbegin()->first);
    }
    void TearDown() override { SetUserMessageSink({}); }

    CHolidayTable table;
    std::map<Date, std::string> source;  // names in code page 932
    int firstYear = 0;
    int lastYear = 0;
    std::vector<std::string> messages;
};

// Walks the calendar day by day, so a holiday missing from the list and one too many both fail, at
// the first day that differs.
TEST_F(ShippedHolidayListTest, EveryDayOfEveryCoveredYearIsAHolidayExactlyWhenTheDataSaysSo)
{
    EXPECT_LE(firstYear, 1970);
    EXPECT_GE(lastYear, 2050);
    int holidays = 0;
    for (int y = firstYear; y <= lastYear; ++y) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= DaysInMonth(y, m); ++d) {
                std::string name;
                const bool found = table.Lookup(y, m, d, &name);
                const auto it = source.find({y, m, d});
                ASSERT_EQ(found, it != source.end()) << y << "-" << m << "-" << d;
                if (found) {
                    ASSERT_EQ(name, it->second) << y << "-" << m << "-" << d;
                    ++holidays;
                }
            }
        }
    }
    // The walk visits real calendar days only. A data entry with an impossible date would never be
    // looked up, and the smaller count reveals it.
    EXPECT_EQ(holidays, static_cast<int>(source.size()));
}

// Checks the list and the source data each against names written out here, so a mistake shared by
// both would still be noticed.
TEST_F(ShippedHolidayListTest, SubstituteBridgeAndEquinoxDaysOf2026And2027)
{
    struct Row {
        int year, month, day;
        const char* name;  // null: a working day
    };
    const Row rows[] = {
        {2026, 5, 6, "こどもの日 振替休日"},  // 3 May is a Sunday; 4 and 5 May are holidays too
        {2026, 5, 7, nullptr},
        {2026, 9, 21, "敬老の日"},
        {2026, 9, 22, "休日"},  // between two holidays
        {2026, 9, 23, "秋分の日"},
        {2026, 9, 24, nullptr},
        {2027, 3, 20, nullptr},
        {2027, 3, 21, "春分の日"},  // a Sunday
        {2027, 3, 22, "春分の日 振替休日"},
    };
    for (const Row& r : rows) {
        std::string name;
        const auto it = source.find({r.year, r.month, r.day});
        // A working day must be absent from both sides. The loop then moves on, because there is
        // no name to compare and no map entry to read.
        if (!r.name) {
            EXPECT_FALSE(table.Lookup(r.year, r.month, r.day)) << r.year << "-" << r.month << "-" << r.day;
            EXPECT_EQ(it, source.end()) << r.year << "-" << r.month << "-" << r.day;
            continue;
        }
        EXPECT_TRUE(table.Lookup(r.year, r.month, r.day, &name)) << r.year << "-" << r.month << "-" << r.day;
        EXPECT_EQ(name, r.name) << r.year << "-" << r.month << "-" << r.day;
        // This has to stop the test when the date is missing, as the next line reads the entry.
        ASSERT_NE(it, source.end()) << r.year << "-" << r.month << "-" << r.day;
        EXPECT_EQ(it->second, r.name) << r.year << "-" << r.month << "-" << r.day;
    }
}

TEST_F(ShippedHolidayListTest, KeepsOnlyYearlyRulesThatHoldInEveryCoveredYearAndAHeading)
{
    // A reader that knows only D and W lines still finds these.
    ASSERT_FALSE(table.FixedRules().empty());
    // A yearly rule must match in date and name from the first covered year to the last. A holiday
    // that began later, moved or was renamed within that time would fail here, so it cannot be
    // kept as such a rule.
    for (const FixedHoliday& rule : table.FixedRules()) {
        for (int y = firstYear; y <= lastYear; ++y) {
            const auto it = source.find({y, rule.month, rule.day});
            ASSERT_NE(it, source.end()) << rule.name << " " << y;
            EXPECT_EQ(it->second, rule.name) << y;
        }
    }
    std::vector<std::string> lines, fields;
    ASSERT_TRUE(ReadTextLines(std::string(TESSALY_SOURCE_DIR) + "/res/holiday.csv", lines));
    ASSERT_FALSE(lines.empty());
    // The heading is split like any other line. It has at least two fields, yet must come out as
    // no rule, or it would be taken for a holiday.
    SplitHolidayLine(lines[0], fields);
    EXPECT_GE(fields.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(RuleFromFields(fields))) << "the heading reads as a rule";
}

}  // namespace
