// Random and cut-off bytes fed to every reader of outside data: nothing may crash, read out of
// bounds or break the helpers' own promises (the sanitizer build runs these as well).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "calendar/holiday_table.h"
#include "calendar/program_paths.h"
#include "calendar/split_fields.h"
#include "calendar/user_message.h"
#include "os/cp932.h"
#include "schedule/day_schedule.h"
#include "support/temp_dir.h"

namespace {

// Bytes biased towards what matters to the readers: separators, line ends, lead bytes and the
// second bytes '@' and '\\'.
std::string RandomBytes(std::mt19937& rng, std::size_t maxLength)
{
    static const char kInteresting[] = {',', '\r', '\n', '@', '\\', '\x81', '\x95', '\xFC', 'D', 'W', '1', '-', ' '};
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kInteresting - 1);
    std::string s(length(rng), '\0');
    for (char& c : s) {
        c = coin(rng) ? kInteresting[pick(rng)] : static_cast<char>(byte(rng));
    }
    return s;
}

TEST(Robustness, Cp932HelpersKeepTheirPromisesOnAnyBytes)
{
    std::mt19937 rng(932);
    for (int round = 0; round < 2000; ++round) {
        const std::string s = RandomBytes(rng, 64);
        const std::string needle = RandomBytes(rng, 3);

        std::string converted;
        if (Cp932ToUtf8(s, converted)) {
            std::string back;
            EXPECT_TRUE(Utf8ToCp932(converted, back));
        }
        Utf8ToCp932(s, converted);

        for (std::size_t i = 0; i <= s.size(); ++i) {
            if (IsLeadByteAt(s, i)) {
                ASSERT_TRUE(IsCharBoundary(s, i));
                ASSERT_FALSE(IsCharBoundary(s, i + 1));
            }
        }

        // Every match found starts on a boundary, and ReplaceAll replaces exactly those found
        // walking left to right without overlap.
        int found = 0;
        for (std::size_t at = FindCp932(s, needle); at != std::string::npos;
             at = FindCp932(s, needle, at + needle.size())) {
            ASSERT_TRUE(IsCharBoundary(s, at));
            ++found;
        }
        std::string replaced = s;
        EXPECT_EQ(ReplaceAllCp932(replaced, needle, "#"), found) << round;

        std::vector<std::string> fields;
        const int n = SplitFields(s, fields, ',');
        EXPECT_EQ(n, static_cast<int>(fields.size()));
        ParseLeadingInt(s);
    }
}

TEST(Robustness, DayFileReaderSurvivesAnyBytes)
{
    std::mt19937 rng(37);
    for (int round = 0; round < 2000; ++round) {
        DaySchedule note;
        note.SetDate(2006, 2, 18);
        note.Parse(RandomBytes(rng, 200));
        // What was read can be written and reads back the same, as long as it is proper code
        // page 932 text (a stray lead byte may pair with the first byte of an escape).
        std::string ignored;
        if (Cp932ToUtf8(note.text, ignored) && Cp932ToUtf8(note.iconPath, ignored)) {
            DaySchedule again;
            again.Parse(note.Serialize());
            EXPECT_EQ(again.text, note.text) << round;
            EXPECT_EQ(again.color, note.color) << round;
            EXPECT_EQ(again.iconBuiltIn, note.iconBuiltIn) << round;
            EXPECT_EQ(again.iconBitmapId, note.iconBitmapId) << round;
            EXPECT_EQ(again.iconPath, note.iconPath) << round;
        }
    }
    const std::string valid = "会議,資料@@@<<[COMMA CHAR]>>@@@持参\r\n二行目,255,0,C:\\表\\a.ico";
    for (std::size_t cut = 0; cut <= valid.size(); ++cut) {
        DaySchedule note;
        note.Parse(valid.substr(0, cut));
    }
}

TEST(Robustness, HolidayReaderSurvivesAnyBytes)
{
    TempDir tmp;
    int messages = 0;
    SetUserMessageSink([&messages](std::string_view) { ++messages; });
    std::mt19937 rng(1102);
    CHolidayTable table;
    const std::string valid = "元日,D,1,1\r\n成人の日,W,1,MO,2\r\n表\\,W,12,sa,-3\r\n";
    std::vector<std::string> inputs;
    for (std::size_t cut = 0; cut <= valid.size(); ++cut) {
        inputs.push_back(valid.substr(0, cut));
    }
    for (int round = 0; round < 300; ++round) {
        inputs.push_back(RandomBytes(rng, 300));
    }
    for (const auto& bytes : inputs) {
        WriteBytes(tmp / "holiday.csv", bytes);
        table.Load(tmp / "holiday.csv");
        for (int m = 0; m <= 13; ++m) {
            for (int d = 0; d <= 32; ++d) {
                table.Lookup(2006, m, d);
            }
        }
        table.Lookup(INT32_MIN, 1, 1);
        table.Lookup(INT32_MAX, 12, INT32_MAX);
    }
    SetUserMessageSink({});
    EXPECT_EQ(messages, 0);
}

}  // namespace
