#include "calendar/holiday_table.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "calendar/dates.h"
#include "calendar/program_paths.h"
#include "calendar/split_fields.h"
#include "calendar/user_message.h"
#include "os/file_name_text.h"
#include "os/text_file.h"

namespace {

// Folds only the ASCII letters, so the result does not depend on the locale.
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
    // The weekday number is the index plus one: "TU" at index 1 gives 2. SU is not listed because
    // the fallback 0 already means Sunday.
    static constexpr std::string_view kCodes[] = {"MO", "TU", "WE", "TH", "FR", "SA"};
    for (int i = 0; i < 6; ++i) {
        if (EqualsNoCase(code, kCodes[i])) {
            return i + 1;
        }
    }
    return 0;
}

bool IsWeekdayCode(std::string_view code)
{
    // A 0 from WeekdayFromCode can mean SU or an unknown text, so SU needs its own comparison.
    return WeekdayFromCode(code) != 0 || EqualsNoCase(code, "SU");
}

int SplitHolidayLine(std::string_view line, std::vector<std::string>& fields)
{
    // SplitFields appends, and its limit counts fields already present. Leftovers from an earlier
    // line would shift the indexes and use up the five places.
    fields.clear();
    return SplitFields(line, fields, ',', kRuleFields);
}

int FieldsOfKind(std::string_view kind)
{
    if (kind == "D") {
        return 4;
    }
    if (kind == "W" || kind == "Y") {
        return 5;
    }
    return 0;
}

namespace {

// The rule that the first count fields of a line make (at most kRuleFields of them).
HolidayRule RuleFromFieldViews(const std::string_view* fields, std::size_t count)
{
    if (count < 2) {
        return {};
    }
    const std::string_view kind = fields[1];
    const int needed = FieldsOfKind(kind);
    if (needed == 0 || count < static_cast<std::size_t>(needed)) {
        return {};
    }
    if (kind == "D") {
        return FixedHoliday{ParseLeadingInt(fields[2]), std::string(fields[0]), ParseLeadingInt(fields[3])};
    }
    if (kind == "W") {
        return WeekdayHoliday{ParseLeadingInt(fields[2]), std::string(fields[0]), WeekdayFromCode(fields[3]),
                              ParseLeadingInt(fields[4])};
    }
    return DatedHoliday{ParseLeadingInt(fields[2]), ParseLeadingInt(fields[3]), ParseLeadingInt(fields[4]),
                        std::string(fields[0])};
}

}  // namespace

HolidayRule RuleFromFields(const std::vector<std::string>& fields)
{
    std::string_view views[kRuleFields];
    const std::size_t count = std::min(fields.size(), kRuleFields);
    for (std::size_t i = 0; i < count; ++i) {
        views[i] = fields[i];
    }
    return RuleFromFieldViews(views, count);
}

void CHolidayTable::Load(const std::string& path)
{
    LoadRules(path, MonthFilter{});
}

void CHolidayTable::Load(const std::string& path, int year, int month)
{
    LoadRules(path, MonthFilter{false, year, month});
}

void CHolidayTable::LoadRules(const std::string& path, const MonthFilter& filter)
{
    m_fixed.clear();
    m_weekly.clear();
    m_dated.clear();
    if (!FileExists(path)) {
        ShowUserMessage("休日定義ファイル[" + FileNameForDisplay(path) + "]が存在しません。");
        return;
    }
    const bool read = ForEachTextLine(path, [this, &filter](std::string_view line) { AddLine(line, filter); });
    if (!read) {
        // Nothing half-read stays behind.
        m_fixed.clear();
        m_weekly.clear();
        m_dated.clear();
        ShowUserMessage("休日定義ファイル[" + FileNameForDisplay(path) + "]が開けません。");
    }
}

// Called for every line of a list that may hold a million: the fields are views into the line,
// and a line is made into a rule (its name copied) only when the rule is kept.
void CHolidayTable::AddLine(std::string_view line, const MonthFilter& filter)
{
    std::string_view fields[kRuleFields];
    const std::size_t count = SplitFieldViews(line, ',', fields, kRuleFields);
    if (count < 2) {
        return;
    }
    const int needed = FieldsOfKind(fields[1]);
    if (needed == 0 || count < static_cast<std::size_t>(needed)) {
        return;
    }
    if (!filter.all) {
        const bool dated = fields[1] == "Y";
        const int month = ParseLeadingInt(fields[dated ? 3 : 2]);
        if (month != filter.month || (dated && ParseLeadingInt(fields[2]) != filter.year)) {
            return;
        }
    }
    HolidayRule rule = RuleFromFieldViews(fields, count);
    if (auto* fixed = std::get_if<FixedHoliday>(&rule)) {
        m_fixed.push_back(std::move(*fixed));
    } else if (auto* weekly = std::get_if<WeekdayHoliday>(&rule)) {
        m_weekly.push_back(std::move(*weekly));
    } else if (auto* dated = std::get_if<DatedHoliday>(&rule)) {
        m_dated.push_back(std::move(*dated));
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
        // The weekday of the 1st is worked out at most once per lookup, and only when some weekday
        // rule names this month.
        if (!haveFirst) {
            a = WeekdayOf(year, month, 1);
            haveFirst = true;
        }
        const int b = rule.weekday;
        // Day of the month on which weekday b first falls. If the 1st is a Wednesday (a = 3),
        // Friday (5) gives 5 - 3 + 1 = 3 and Monday (1) gives 1 - 3 + 8 = 6. Each further week
        // adds 7, so the second Monday is the 13th; a fifth would be day 34, which no date of the
        // month equals, so the rule is passed over.
        const int first = a < b ? b - a + 1 : a > b ? b - a + 8 : 1;
        // Wide arithmetic: a week number from the file may be any int.
        if (first + (static_cast<std::int64_t>(rule.week) - 1) * 7 == day) {
            if (name) {
                *name = rule.name;
            }
            return true;
        }
    }
    for (const DatedHoliday& rule : m_dated) {
        if (rule.year == year && rule.month == month && rule.day == day) {
            if (name) {
                *name = rule.name;
            }
            return true;
        }
    }
    return false;
}
