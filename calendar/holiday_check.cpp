/*
 * Explains what is wrong with a holiday line by running it through the same split and rule
 * functions the table loads with, then looking again at the raw fields. Check does the work for
 * both public functions: a line that made no rule is judged by its kind field, a line that made
 * one by its numbers and weekday code. The reasons come back in field order, and the file version
 * adds the line number and text to each. Nothing is kept between calls.
 */
#include "calendar/holiday_check.h"

#include <climits>
#include <variant>

#include "calendar/dates.h"
#include "calendar/holiday_table.h"
#include "calendar/program_paths.h"
#include "os/text_file.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string Trimmed(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return std::string(text.substr(begin, end - begin));
}

std::string Upper(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// Digits with an optional sign, blanks around them allowed: the texts the reader takes whole.
bool IsPlainNumber(std::string_view text)
{
    const std::string t = Trimmed(text);
    // Start after a sign if there is one. Text with no digits to follow, such as "", a run of
    // blanks or a lone "-", then has i at the end and is refused.
    std::size_t i = t.empty() || (t[0] != '+' && t[0] != '-') ? 0 : 1;
    if (i == t.size()) {
        return false;
    }
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') {
            return false;
        }
    }
    return true;
}

const char* FieldLayout(std::string_view kind)
{
    if (kind == "D") {
        return "name, D, month, day";
    }
    return kind == "W" ? "name, W, month, weekday, week" : "name, Y, year, month, day";
}

std::string Range(int low, int high)
{
    return std::to_string(low) + "-" + std::to_string(high);
}

// One number field: its reason when it is not written as a number, or when its value lies
// outside the range (lowest, highest) in which the rule can match.
void CheckNumber(const std::string& text, const char* what, int low, int high, const std::string& where,
                 std::vector<std::string>& reasons)
{
    // This is the value the rule will hold, so the range test counts even for text that is not a
    // plain number: the month "3x" reads as 3 and can still match, while "x" reads as 0 and
    // cannot.
    const int value = ParseLeadingInt(text);
    const bool inRange = value >= low && value <= high;
    if (!IsPlainNumber(text)) {
        reasons.push_back(std::string("the ") + what + " \"" + text + "\" is not a number: it reads as " +
                          std::to_string(value) + (inRange ? "" : ", so the rule never matches"));
    } else if (!inRange) {
        reasons.push_back(std::string("the ") + what + " " + std::to_string(value) + " is outside " +
                          Range(low, high) + where + ", so the rule never matches");
    }
}

// The month goes first because the upper limit of the day depends on it. With anyYear set, year is
// ignored.
void CheckMonthAndDay(const std::string& monthText, const std::string& dayText, int year, bool anyYear,
                      std::vector<std::string>& reasons)
{
    CheckNumber(monthText, "month", 1, 12, "", reasons);
    const int month = ParseLeadingInt(monthText);
    if (month < 1 || month > 12) {
        // DaysInMonth gives -1 for such a month, which would put every day out of range and blame
        // the day for the month's mistake. The widest range, 1-31, is used instead.
        CheckNumber(dayText, "day", 1, 31, "", reasons);
        return;
    }
    // A yearly date may fall on 29 February; a dated one only in a leap year.
    const int days = DaysInMonth(anyYear ? 2000 : year, month);
    // Tells the reader which month set the limit. A yearly 30 February is reported as outside 1-29
    // (month 2), a dated 2023,2,29 as outside 1-28 (2023-2).
    const std::string where = anyYear ? " (month " + std::to_string(month) + ")"
                                      : " (" + std::to_string(year) + "-" + std::to_string(month) + ")";
    CheckNumber(dayText, "day", 1, days, where, reasons);
}

// The reasons for the line, and whether the reader takes it as a rule.
std::vector<std::string> Check(std::string_view line, bool& isRule)
{
    std::vector<std::string> reasons;
    std::vector<std::string> fields;
    // The split stops at five fields, so count is at most 5 however long the line is.
    const int count = SplitHolidayLine(line, fields);
    const HolidayRule rule = RuleFromFields(fields);
    isRule = !std::holds_alternative<std::monostate>(rule);
    // Without a second field there is no kind to judge, and fields[1] below would be out of
    // bounds.
    if (count < 2) {
        return reasons;
    }
    const std::string& kind = fields[1];
    if (!isRule) {
        // The table compares the kind exactly. Blanks and case are removed here only to see
        // whether a kind was meant: " d " becomes "D" and gets two reasons, one for the spaces and
        // one for the case, while "type" becomes "TYPE", which needs 0 fields and is left alone.
        const std::string bare = Trimmed(kind);
        const std::string meant = Upper(bare);
        const int needed = FieldsOfKind(meant);
        if (needed == 0) {
            return reasons;  // a heading or a remark
        }
        if (bare != kind) {
            reasons.push_back("the kind \"" + kind + "\" has a space before or after it, so the line is skipped");
        }
        if (bare != meant) {
            reasons.push_back("the kind \"" + bare + "\" is lowercase: only \"" + meant +
                              "\" is a kind, so the line is skipped");
        }
        // No reason so far means the kind is spelled exactly, so only the field count can have
        // stopped the rule. A misspelt kind on a short line reports the spelling alone.
        if (reasons.empty()) {
            std::string reason = "a " + meant + " line needs " + std::to_string(needed) + " fields (" +
                                 FieldLayout(meant) + ") but this one has " + std::to_string(count) +
                                 ", so it is skipped";
            // "Foundation,D,1," splits into 3 fields, one short of the 4 that D needs, because the
            // empty text after the last comma is not counted.
            if (!line.empty() && line.back() == ',' && count + 1 == needed) {
                reason = "the line ends with a comma, and the empty field after it does not count: " + reason;
            }
            reasons.push_back(reason);
        }
        return reasons;
    }
    // From here a rule exists, so the line has all the fields its kind needs and the indexes below
    // are within bounds.
    if (kind == "D") {
        CheckMonthAndDay(fields[2], fields[3], 0, true, reasons);
    } else if (kind == "W") {
        CheckNumber(fields[2], "month", 1, 12, "", reasons);
        if (!IsWeekdayCode(fields[3])) {
            reasons.push_back("the weekday \"" + fields[3] +
                              "\" is not one of MO, TU, WE, TH, FR, SA, SU: it reads as Sunday");
        }
        // Week 5 is accepted although many months lack a fifth such weekday: the rule can still
        // match in some years.
        CheckNumber(fields[4], "week", 1, 5, "", reasons);
    } else {
        // Each int is a possible year, so the full range leaves only the "not a number" reason for
        // this field.
        CheckNumber(fields[2], "year", INT_MIN, INT_MAX, "", reasons);
        CheckMonthAndDay(fields[3], fields[4], ParseLeadingInt(fields[2]), false, reasons);
    }
    return reasons;
}

}  // namespace

std::vector<std::string> CheckHolidayLine(std::string_view line)
{
    bool isRule = false;
    return Check(line, isRule);
}

bool CheckHolidayFile(const std::string& path, std::vector<HolidayLineFault>& faults, int& rules)
{
    faults.clear();
    rules = 0;
    int number = 0;
    const bool read = ForEachTextLine(path, [&](std::string_view line) {
        ++number;
        bool isRule = false;
        // Check runs once, before the first pass, so isRule is set even when there are no reasons.
        // A line with several reasons gives several entries under the same number.
        for (std::string& reason : Check(line, isRule)) {
            faults.push_back({number, std::string(line), std::move(reason)});
        }
        // A line the table takes counts as a rule even when it also has faults.
        rules += isRule ? 1 : 0;
    });
    return read;
}
