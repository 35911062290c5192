// The holiday-list reader on any file: it reads without a message (the file exists and can be
// read), keeps at most one rule per line, and every holiday it reports for the days of two years
// is the date of one of its rules, by that rule's name; a read for one month answers that month
// as the whole read does. The checker reads the same file: it counts
// the same rules and names only lines the file has.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "calendar/dates.h"
#include "calendar/holiday_check.h"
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
    const std::size_t rules = table.FixedRules().size() + table.WeekdayRules().size() + table.DatedRules().size();
    FUZZ_CHECK(rules <= lines);
    std::vector<HolidayLineFault> faults;
    int checkedRules = -1;
    FUZZ_CHECK(CheckHolidayFile(path, faults, checkedRules));
    FUZZ_CHECK(static_cast<std::size_t>(checkedRules) == rules);
    for (const HolidayLineFault& fault : faults)
        FUZZ_CHECK(fault.line >= 1 && static_cast<std::size_t>(fault.line) <= lines && !fault.reason.empty());

    for (int year : {2006, 2024}) {
        for (int month = 1; month <= 12; ++month) {
            CHolidayTable page;
            page.Load(path, year, month);
            FUZZ_CHECK(messages == 0);
            for (int day = 1; day <= DaysInMonth(year, month); ++day) {
                std::string whole = "unset";
                std::string part = "unset";
                FUZZ_CHECK(table.Lookup(year, month, day, &whole) == page.Lookup(year, month, day, &part));
                FUZZ_CHECK(whole == part);
            }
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
                for (const DatedHoliday& rule : table.DatedRules())
                    found = found || (rule.year == year && rule.month == month && rule.day == day && rule.name == name);
                FUZZ_CHECK(found);
            }
        }
    }
    return 0;
}
