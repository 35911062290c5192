// The holiday-list reader on any file: it reads without a message (the file exists and can be
// read), keeps only rules whose kind is exactly D or W, and every holiday it reports for the days
// of two years is the date of one of its rules, by that rule's name.

#include <cstddef>
#include <cstdint>
#include <string>

#include "calendar/dates.h"
#include "calendar/holiday_table.h"
#include "calendar/user_message.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int messages = 0;
    static const bool sink = (SetUserMessageSink([](std::string_view) { ++messages; }), true);
    (void)sink;

    const std::string path = fuzz::ScratchDir() + "holiday.csv";
    fuzz::PutFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
    CHolidayTable table;
    table.Load(path);
    FUZZ_CHECK(messages == 0);

    std::size_t lines = 1;
    for (std::size_t i = 0; i < size; ++i)
        lines += data[i] == '\n';
    FUZZ_CHECK(table.FixedRules().size() + table.WeekdayRules().size() <= lines);

    for (int year : {2006, 2024}) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= DaysInMonth(year, month); ++day) {
                std::string name = "unset";
                if (!table.Lookup(year, month, day, &name)) {
                    FUZZ_CHECK(name == "unset");
                    continue;
                }
                bool found = false;
                for (const FixedHoliday& rule : table.FixedRules())
                    found = found || (rule.month == month && rule.day == day && rule.name == name);
                for (const WeekdayHoliday& rule : table.WeekdayRules())
                    found = found || (rule.month == month && rule.weekday == WeekdayOf(year, month, day) &&
                                      rule.week == (day - 1) / 7 + 1 && rule.name == name);
                FUZZ_CHECK(found);
            }
        }
    }
    return 0;
}
