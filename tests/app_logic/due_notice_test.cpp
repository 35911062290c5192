/*
 * Checks the wording of the notice about the notes of today and tomorrow, and the date steps of
 * DayAfter. A table of dates and note lists goes through BuildDueNotice, which either returns true
 * with title and body filled, or returns false and leaves the caller's notice as it was. Two plain
 * tests add the cut of a very long line and the ends of months and years. The byte counts need
 * string literals in a double-byte encoding, with two bytes for each Japanese character.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "gadget/due_notice.h"

namespace {

using Notes = std::vector<std::string>;

struct NoticeCase {
    const char* name;
    int year, month, day;
    Notes today;
    Notes tomorrow;
    const char* title;  // nullptr: nothing is sent
    const char* body;
};

const NoticeCase kNoticeCases[] = {
    {"TodayOnly", 2026, 6, 10, {"歯医者 15時"}, {}, "2026年06月10日(水)", "今日: 歯医者 15時"},
    {"TomorrowOnly", 2026, 6, 10, {}, {"会議"}, "2026年06月10日(水)", "明日 06月11日(木): 会議"},
    {"BothDays", 2026, 6, 10, {"歯医者"}, {"会議"}, "2026年06月10日(水)", "今日: 歯医者\n明日 06月11日(木): 会議"},
    {"NeitherDay", 2026, 6, 10, {}, {}, nullptr, nullptr},
    {"NotesWithoutTextSayNothing", 2026, 6, 10, {""}, {"\r\n  \r\n"}, nullptr, nullptr},
    {"EndOfAMonth", 2026, 4, 30, {"月末"}, {"月初め"}, "2026年04月30日(木)", "今日: 月末\n明日 05月01日(金): 月初め"},
    {"EndOfFebruaryInALeapYear", 2028, 2, 28, {}, {"閏日"}, "2028年02月28日(月)", "明日 02月29日(火): 閏日"},
    {"EndOfFebruaryInAPlainYear", 2027, 2, 28, {}, {"三月"}, "2027年02月28日(日)", "明日 03月01日(月): 三月"},
    {"EndOfAYear", 2026, 12, 31, {"大掃除"}, {"初詣"}, "2026年12月31日(木)", "今日: 大掃除\n明日 01月01日(金): 初詣"},
    // The first line stands for the note; an ellipsis says that more follows.
    {"FirstLineOfALongerNote", 2026, 6, 10, {"買い物\r\n牛乳\r\n卵"}, {}, "2026年06月10日(水)", "今日: 買い物…"},
    {"LeadingEmptyLinesAreSkipped", 2026, 6, 10, {"\r\n\r\n旅行"}, {}, "2026年06月10日(水)", "今日: 旅行"},
    {"SeveralNotesOfADayEachOnALine", 2026, 6, 10, {"朝会", "誕生日"}, {}, "2026年06月10日(水)",
     "今日: 朝会\n今日: 誕生日"},
    // Markup characters stay as written: escaping them is the sender's business.
    {"TextIsKeptAsWritten", 2026, 6, 10, {"A&B <c>, d"}, {}, "2026年06月10日(水)", "今日: A&B <c>, d"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NoticeCase; without it a failure would dump the bytes of the struct.
void PrintTo(const NoticeCase& c, std::ostream* os)
{
    *os << c.name;
}

class DueNoticeText : public testing::TestWithParam<NoticeCase> {};

TEST_P(DueNoticeText, SaysTheDateAndTheNotesOfTodayAndTomorrow)
{
    const NoticeCase& c = GetParam();
    // Both fields start with a marker, so that a call which returns false but has written to them
    // is noticed.
    DueNotice notice{"untouched", "untouched"};
    const bool sent = BuildDueNotice(c.year, c.month, c.day, c.today, c.tomorrow, notice);
    if (!c.title) {
        EXPECT_FALSE(sent);
        EXPECT_EQ(notice.title, "untouched");
        EXPECT_EQ(notice.body, "untouched");
        // The comparisons below would build a std::string from a null pointer.
        return;
    }
    ASSERT_TRUE(sent);
    EXPECT_EQ(notice.title, c.title);
    EXPECT_EQ(notice.body, c.body);
}

// The names become test names, so each must be unique and made of letters and digits. The prefix
// makes the suite Cases/DueNoticeText, which lets the plain tests below use DueNoticeText without
// sharing its fixture class.
INSTANTIATE_TEST_SUITE_P(Cases, DueNoticeText, testing::ValuesIn(kNoticeCases),
                         [](const testing::TestParamInfo<NoticeCase>& info) { return info.param.name; });

// A first line of a megabyte is cut on a character boundary: the line keeps whole double-byte
// characters and ends in the ellipsis.
TEST(DueNoticeText, CutsAVeryLongLineOnACharacterBoundary)
{
    std::string longLine;
    for (int i = 0; i < 200000; ++i)
        longLine += "あ";
    DueNotice notice;
    ASSERT_TRUE(BuildDueNotice(2026, 6, 10, {longLine + "\r\n次の行"}, {}, notice));
    const std::string prefix = "今日: ";
    // Must stop the test on failure: substr throws when the body is shorter than the prefix.
    ASSERT_EQ(notice.body.compare(0, prefix.size(), prefix), 0);
    const std::string line = notice.body.substr(prefix.size());
    // The limit of 120 bytes includes the two of the ellipsis, which leaves at most 59 whole
    // characters; the lower bound catches a cut made far too early.
    EXPECT_LE(line.size(), 120u);
    EXPECT_GT(line.size(), 100u);
    EXPECT_EQ(line.substr(line.size() - 2), "…");
    const std::string kept = line.substr(0, line.size() - 2);
    ASSERT_EQ(kept.size() % 2, 0u);
    for (std::size_t i = 0; i < kept.size(); i += 2)
        EXPECT_EQ(kept.substr(i, 2), "あ") << i;
}

struct DayAfterCase {
    int year, month, day;
    int nextYear, nextMonth, nextDay;
};

TEST(DueNoticeText, TheDayAfterCrossesMonthsAndYears)
{
    // 2100 and 2000 cover the century rule: a year divisible by 100 is a leap year only if 400
    // divides it too.
    const DayAfterCase cases[] = {
        {2026, 6, 10, 2026, 6, 11}, {2026, 6, 30, 2026, 7, 1},  {2026, 12, 31, 2027, 1, 1},
        {2028, 2, 28, 2028, 2, 29}, {2028, 2, 29, 2028, 3, 1},  {2027, 2, 28, 2027, 3, 1},
        {2100, 2, 28, 2100, 3, 1},  {2000, 2, 28, 2000, 2, 29}, {2026, 1, 31, 2026, 2, 1},
    };
    for (const DayAfterCase& c : cases) {
        int y = 0, m = 0, d = 0;
        DayAfter(c.year, c.month, c.day, &y, &m, &d);
        // Folds each date into one number, such as 20270101 for the day after 31 December 2026, so
        // one comparison covers all three parts.
        EXPECT_EQ(y * 10000 + m * 100 + d, c.nextYear * 10000 + c.nextMonth * 100 + c.nextDay)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

}  // namespace
