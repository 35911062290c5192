#pragma once
// Finds the lines of a holiday list that the reader skips, or takes but can never match as meant,
// although they look like rules (a lowercase kind, a field too few, a month 13, a weekday code
// that is not one), and says why. Lines are split and read by the holiday table's own functions,
// so the checker and the reader cannot disagree. The file is only read.

#include <string>
#include <string_view>
#include <vector>

struct HolidayLineFault {
    int line = 0;        // 1 for the first line
    std::string text;    // the line as the file holds it (code page 932)
    std::string reason;  // code page 932: it may quote a field of the line
};

// What is wrong with one line: nothing for a rule that can match as written and for a line that
// is plainly a heading or a remark (its second field is no kind in any spelling).
std::vector<std::string> CheckHolidayLine(std::string_view line);

// The faults of every line of the file in line order, and the number of rules the reader takes
// from it. False when the file cannot be read.
bool CheckHolidayFile(const std::string& path, std::vector<HolidayLineFault>& faults, int& rules);
