/*
 * Builds a notice's title and body from a date and the note texts of two days. DayAfter finds the
 * second date for its label, then AppendDay runs once per day on one shared body, today first,
 * taking at most one line from each note through NoteLine. A body still empty after both runs ends
 * the work before the result is touched.
 */
#include "gadget/due_notice.h"

#include <cstdio>
#include <utility>

#include "calendar/dates.h"
#include "gadget/clock_text.h"
#include "os/cp932.h"

namespace {

// A notification shows a few short lines: a long first line is cut, on a character boundary.
constexpr std::size_t kLineBytes = 120;
constexpr const char* kEllipsis = "…";

// The first line of a note with anything on it, or empty when the note has no text at all.
std::string NoteLine(const std::string& text)
{
    // Plain byte searches are enough: blanks, CR and LF lie below 0x40, so none of them can be the
    // second byte of a double-byte character.
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return {};
    const std::size_t end = text.find_first_of("\r\n", start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const bool more = end != std::string::npos && text.find_first_not_of(" \t\r\n", end) != std::string::npos;
    // EllipsizeCp932 closes the cut with its own ellipsis, so returning here avoids a second one.
    // A line of exactly 120 bytes stays whole and can still get the mark below, ending up longer
    // than 120.
    if (line.size() > kLineBytes)
        return EllipsizeCp932(line, kLineBytes);
    if (more)
        line += kEllipsis;
    return line;
}

void AppendDay(std::string& body, const std::string& label, const std::vector<std::string>& notes)
{
    for (const std::string& note : notes) {
        const std::string line = NoteLine(note);
        if (line.empty())
            continue;
        // This also joins the two days, and leaves no line break at the end.
        if (!body.empty())
            body += '\n';
        body += label + ": " + line;
    }
}

}  // namespace

void DayAfter(int year, int month, int day, int* outYear, int* outMonth, int* outDay)
{
    if (day < DaysInMonth(year, month)) {
        *outYear = year;
        *outMonth = month;
        *outDay = day + 1;
        return;
    }
    NextMonth(year, month, outYear, outMonth);
    *outDay = 1;
}

bool BuildDueNotice(int year, int month, int day, const std::vector<std::string>& todayNotes,
                    const std::vector<std::string>& tomorrowNotes, DueNotice& out)
{
    int nextYear = 0, nextMonth = 0, nextDay = 0;
    DayAfter(year, month, day, &nextYear, &nextMonth, &nextDay);
    char tomorrowLabel[64];
    std::snprintf(tomorrowLabel, sizeof tomorrowLabel, "明日 %02d月%02d日(%s)", nextMonth, nextDay,
                  WeekdayName(WeekdayOf(nextYear, nextMonth, nextDay)));

    std::string body;
    AppendDay(body, "今日", todayNotes);
    AppendDay(body, tomorrowLabel, tomorrowNotes);
    if (body.empty())
        return false;

    char title[64];
    std::snprintf(title, sizeof title, "%04d年%02d月%02d日(%s)", year, month, day,
                  WeekdayName(WeekdayOf(year, month, day)));
    out.title = title;
    out.body = std::move(body);
    return true;
}
