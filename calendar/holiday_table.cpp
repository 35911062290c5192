#include "calendar/holiday_table.h"

#include <cstdint>

#include "calendar/dates.h"
#include "calendar/program_paths.h"
#include "calendar/user_message.h"
#include "platform/file_name_text.h"
#include "platform/text_file.h"

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) {
            return false;
        }
    }
    return true;
}

// Only the first five fields of a line carry a rule.
constexpr std::size_t kRuleFields = 5;

}  // namespace

int WeekdayFromCode(std::string_view code)
{
    static constexpr std::string_view kCodes[] = {"MO", "TU", "WE", "TH", "FR", "SA"};
    for (int i = 0; i < 6; ++i) {
        if (EqualsNoCase(code, kCodes[i])) {
            return i + 1;
        }
    }
    return 0;
}

void CHolidayTable::Load(const std::string& path)
{
    m_fixed.clear();
    m_weekly.clear();
    if (!FileExists(path)) {
        ShowUserMessage("休日定義ファイル[" + FileNameForDisplay(path) + "]が存在しません。");
        return;
    }
    const bool read = ForEachTextLine(path, [this](std::string_view line) { AddLine(line); });
    if (!read) {
        // Nothing half-read stays behind.
        m_fixed.clear();
        m_weekly.clear();
        ShowUserMessage("休日定義ファイル[" + FileNameForDisplay(path) + "]が開けません。");
    }
}

void CHolidayTable::AddLine(std::string_view line)
{
    std::vector<std::string> fields;
    const int count = SplitFields(line, fields, ',', kRuleFields);
    if (count < 2) {
        return;
    }
    if (fields[1] == "D") {
        if (count < 4) {
            return;
        }
        m_fixed.push_back({ParseLeadingInt(fields[2]), std::move(fields[0]), ParseLeadingInt(fields[3])});
    } else if (fields[1] == "W") {
        if (count < 5) {
            return;
        }
        m_weekly.push_back({ParseLeadingInt(fields[2]), std::move(fields[0]), WeekdayFromCode(fields[3]),
                            ParseLeadingInt(fields[4])});
    }
}

bool CHolidayTable::Lookup(int year, int month, int day, std::string* name) const
{
    for (const FixedHoliday& rule : m_fixed) {
        if (rule.month == month && rule.day == day) {
            if (name) {
                *name = rule.name;
            }
            return true;
        }
    }
    bool haveFirst = false;
    int a = 0;  // weekday of the 1st of the month
    for (const WeekdayHoliday& rule : m_weekly) {
        if (rule.month != month) {
            continue;
        }
        if (!haveFirst) {
            a = WeekdayOf(year, month, 1);
            haveFirst = true;
        }
        const int b = rule.weekday;
        const int first = a < b ? b - a + 1 : a > b ? b - a + 8 : 1;
        // Wide arithmetic: a week number from the file may be any int.
        if (first + (static_cast<std::int64_t>(rule.week) - 1) * 7 == day) {
            if (name) {
                *name = rule.name;
            }
            return true;
        }
    }
    return false;
}
