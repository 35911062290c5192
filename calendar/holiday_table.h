#pragma once
// The user's holiday list: rules read from a text file, each a fixed date or the n-th weekday of
// a month, applying to every year, or one dated day of one year. The table answers whether a date
// is a holiday and its name; it never writes the file.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct FixedHoliday {
    int month = 0;
    std::string name;
    int day = 0;
};

struct WeekdayHoliday {
    int month = 0;
    std::string name;
    int weekday = 0;  // 0 = Sunday ... 6 = Saturday
    int week = 0;     // 1 = first occurrence in the month
};

// One day of one year: substitute and bridge holidays, equinoxes, one-off holidays.
struct DatedHoliday {
    int year = 0;
    int month = 0;
    int day = 0;
    std::string name;
};

// What one line of the list holds as the table reads it: a rule, or nothing for a line that is
// skipped (a heading, a remark, a line that is not written as a rule).
using HolidayRule = std::variant<std::monostate, FixedHoliday, WeekdayHoliday, DatedHoliday>;

class CHolidayTable {
public:
    CHolidayTable() = default;
    virtual ~CHolidayTable() = default;

    // Replaces the rules with those of the file at path. A missing or unreadable file leaves the
    // table empty and tells the user, naming the path.
    void Load(const std::string& path);
    // The same for one page: keeps only the rules that can mark a day of that month of that
    // year, so that a long list costs little more than reading it. Lookup answers every day of
    // that month as after Load; the file, the messages and the lines skipped are the same.
    void Load(const std::string& path, int year, int month);

    // True when the date is a holiday; the name is written only then, and only when asked for.
    // Fixed dates are asked first, then weekday rules, then dated days, each in file order.
    bool Lookup(int year, int month, int day, std::string* name = nullptr) const;

    const std::vector<FixedHoliday>& FixedRules() const { return m_fixed; }
    const std::vector<WeekdayHoliday>& WeekdayRules() const { return m_weekly; }
    const std::vector<DatedHoliday>& DatedRules() const { return m_dated; }

private:
    struct MonthFilter {
        bool all = true;
        int year = 0;
        int month = 0;
    };
    void LoadRules(const std::string& path, const MonthFilter& filter);
    void AddLine(std::string_view line, const MonthFilter& filter);

    std::vector<FixedHoliday> m_fixed;
    std::vector<WeekdayHoliday> m_weekly;
    std::vector<DatedHoliday> m_dated;
};

// The fields of one line that a rule can use (the first five), split as the table splits them.
// Returns their count; one empty field after a comma at the end of the line does not count.
int SplitHolidayLine(std::string_view line, std::vector<std::string>& fields);

// The fields a line of this kind needs to be a rule: 4 for "D", 5 for "W" and "Y", 0 for any
// other text (which is no kind: exact capitals, no spaces).
int FieldsOfKind(std::string_view kind);

// The rule that the fields of one line make, exactly as Load takes it.
HolidayRule RuleFromFields(const std::vector<std::string>& fields);

// Weekday number of a code of the holiday list: MO, TU, WE, TH, FR, SA in any case; anything
// else is Sunday.
int WeekdayFromCode(std::string_view code);
// True for the codes above and SU, in any case: the texts that name a weekday on purpose.
bool IsWeekdayCode(std::string_view code);
