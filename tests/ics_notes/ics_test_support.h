#pragma once
// What the iCalendar tests share: a calendar around some lines, and the process's time zone set
// for one test.

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

// The lines joined with CR LF.
inline std::string IcsLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// A calendar holding one event of the given lines, and the extra lines before it (a VTIMEZONE).
inline std::string OneEventCalendar(const std::vector<std::string>& event, const std::vector<std::string>& before = {})
{
    std::vector<std::string> lines = {"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Test//Test//EN"};
    lines.insert(lines.end(), before.begin(), before.end());
    lines.push_back("BEGIN:VEVENT");
    lines.push_back("UID:test-1");
    lines.push_back("DTSTAMP:20261201T000000Z");
    lines.insert(lines.end(), event.begin(), event.end());
    lines.push_back("END:VEVENT");
    lines.push_back("END:VCALENDAR");
    return IcsLines(lines);
}

// The process's time zone for as long as it lives; the previous one comes back after.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& zone)
    {
        if (const char* old = std::getenv("TZ")) {
            m_had = true;
            m_old = old;
        }
        setenv("TZ", zone.c_str(), 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool m_had = false;
    std::string m_old;
};

// A VTIMEZONE as Outlook writes one: a Windows zone name that no zone database knows, so only
// the file's own definition can place the time.
inline std::vector<std::string> TokyoStandardTimeZone()
{
    return {"BEGIN:VTIMEZONE",          "TZID:Tokyo Standard Time", "BEGIN:STANDARD",
            "DTSTART:16010101T000000", "TZOFFSETFROM:+0900",       "TZOFFSETTO:+0900",
            "END:STANDARD",            "END:VTIMEZONE"};
}

// New York with its daylight-saving rules, as Google Calendar and Thunderbird write it.
inline std::vector<std::string> NewYorkZone()
{
    return {"BEGIN:VTIMEZONE",
            "TZID:America/New_York",
            "BEGIN:DAYLIGHT",
            "TZOFFSETFROM:-0500",
            "TZOFFSETTO:-0400",
            "TZNAME:EDT",
            "DTSTART:19700308T020000",
            "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU",
            "END:DAYLIGHT",
            "BEGIN:STANDARD",
            "TZOFFSETFROM:-0400",
            "TZOFFSETTO:-0500",
            "TZNAME:EST",
            "DTSTART:19701101T020000",
            "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU",
            "END:STANDARD",
            "END:VTIMEZONE"};
}
