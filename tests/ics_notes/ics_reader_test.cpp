/*
 * Feeds calendar text to ReadIcsNotes and checks the three ways it can end: an event becomes a
 * note, it is skipped with a reason while the reading still succeeds, or the whole file is refused
 * with a line and a message. Most tests wrap a few property lines with OneEventCalendar, whose
 * fixed opening lines decide the expected line numbers; the tests of faults and of several
 * calendars spell out their own bytes. Placing a timed event depends on the process's time zone,
 * so the test of days sets that zone for each case. The others use date-only starts where the day
 * matters.
 */
#include <gtest/gtest.h>

#include "ics_test_support.h"
#include "schedule/ics_reader.h"
#include "support/temp_dir.h"

namespace {

// A yearly note belongs to no single year, so its year is expected to be 0 and only month and day
// count.
struct Placed {
    bool yearly;
    int year, month, day;
};

// Where one event lands, in the given time zone of the machine.
struct DayCase {
    // The event lines follow the UID and DTSTAMP that OneEventCalendar writes. Zone definitions go
    // in before, ahead of BEGIN:VEVENT, and machineZone becomes TZ, so the system's zone database
    // must know these names.
    const char* name;
    std::vector<std::string> event;
    std::vector<std::string> before;  // the calendar's lines before the event
    const char* machineZone;
    Placed expected;
};

// A start with a zone is turned into an instant and then into the machine's local day. 22:00 in
// New York on 10 January is 03:00 UTC on the 11th, which is noon on the 11th in Tokyo but 19:00 on
// the 10th in Los Angeles. Date-only and floating starts are not shifted at all.
TEST(IcsReader, EachEventLandsOnTheLocalDayOfItsStart)
{
    // The zone is looked for both in the file and in the system: Tokyo Standard Time comes from
    // its VTIMEZONE, Europe/Berlin from the system, and a name found in neither leaves the time
    // floating. A yearly event is shifted before its year is dropped, so 20:00 UTC on 31 December
    // becomes 05:00 on 1 January in Tokyo and is kept as month 1, day 1.
    const DayCase cases[] = {
        {"an all-day event on its day", {"DTSTART;VALUE=DATE:20270110", "SUMMARY:x"}, {}, "Pacific/Honolulu", {false, 2027, 1, 10}},
        {"an all-day event with an end on its first day",
         {"DTSTART;VALUE=DATE:20270110", "DTEND;VALUE=DATE:20270113", "SUMMARY:x"}, {}, "Asia/Tokyo", {false, 2027, 1, 10}},
        {"New York evening is the next day in Tokyo",
         {"DTSTART;TZID=America/New_York:20270110T220000", "SUMMARY:x"}, NewYorkZone(), "Asia/Tokyo", {false, 2027, 1, 11}},
        {"New York evening is the same day in Los Angeles",
         {"DTSTART;TZID=America/New_York:20270110T220000", "SUMMARY:x"}, NewYorkZone(), "America/Los_Angeles", {false, 2027, 1, 10}},
        {"New York in summer time, 20:30 EDT is past midnight UTC",
         {"DTSTART;TZID=America/New_York:20270710T203000", "SUMMARY:x"}, NewYorkZone(), "UTC", {false, 2027, 7, 11}},
        {"a zone only the file defines: 08:00 Tokyo is the day before in UTC",
         {"DTSTART;TZID=Tokyo Standard Time:20270111T080000", "SUMMARY:x"}, TokyoStandardTimeZone(), "UTC", {false, 2027, 1, 10}},
        {"a zone the system knows, without a VTIMEZONE: 23:00 Berlin is the next morning in Tokyo",
         {"DTSTART;TZID=Europe/Berlin:20270110T230000", "SUMMARY:x"}, {}, "Asia/Tokyo", {false, 2027, 1, 11}},
        {"a zone nobody defines is taken as floating",
         {"DTSTART;TZID=Nowhere/Special:20270110T230000", "SUMMARY:x"}, {}, "Asia/Tokyo", {false, 2027, 1, 10}},
        {"UTC 20:00 is the next morning in Tokyo", {"DTSTART:20270110T200000Z", "SUMMARY:x"}, {}, "Asia/Tokyo", {false, 2027, 1, 11}},
        {"UTC 20:00 is that afternoon in Los Angeles", {"DTSTART:20270110T200000Z", "SUMMARY:x"}, {}, "America/Los_Angeles", {false, 2027, 1, 10}},
        {"a floating time is the day it names anywhere", {"DTSTART:20270110T233000", "SUMMARY:x"}, {}, "Asia/Tokyo", {false, 2027, 1, 10}},
        {"every year: a yearly note", {"DTSTART;VALUE=DATE:19851231", "RRULE:FREQ=YEARLY", "SUMMARY:x"}, {}, "Asia/Tokyo", {true, 0, 12, 31}},
        {"every year on its own month and day spelled out",
         {"DTSTART;VALUE=DATE:20000229", "RRULE:FREQ=YEARLY;INTERVAL=1;BYMONTH=2;BYMONTHDAY=29", "SUMMARY:x"}, {}, "UTC", {true, 0, 2, 29}},
        {"a timed yearly event on its local day",
         {"DTSTART:20261231T200000Z", "RRULE:FREQ=YEARLY", "SUMMARY:x"}, {}, "Asia/Tokyo", {true, 0, 1, 1}},
    };
    for (const DayCase& c : cases) {
        // Must be set before the reading, which uses the local zone. It lives for one pass of the
        // loop, and its destructor restores the old zone even when an ASSERT leaves the test
        // early.
        ScopedTimeZone zone(c.machineZone);
        const IcsReading r = ReadIcsNotes(OneEventCalendar(c.event, c.before));
        ASSERT_TRUE(r.ok) << c.name << ": " << r.faultLine << " " << r.fault;
        // An ASSERT rather than an EXPECT, because notes[0] is read below and must exist.
        ASSERT_EQ(r.notes.size(), 1u) << c.name;
        EXPECT_TRUE(r.skipped.empty()) << c.name;
        const DaySchedule& n = r.notes[0].record;
        EXPECT_EQ(r.notes[0].yearly, c.expected.yearly) << c.name;
        EXPECT_EQ(n.year, c.expected.year) << c.name;
        EXPECT_EQ(n.month, c.expected.month) << c.name;
        EXPECT_EQ(n.day, c.expected.day) << c.name;
    }
}

// One unsuitable event does not spoil the file: the reading stays ok, gives no note for it and
// lists it once.
TEST(IcsReader, WhatANoteCannotHoldIsSkippedWithItsReason)
{
    struct Case {
        const char* name;
        std::vector<std::string> event;
        IcsSkipReason reason;
    };
    // A yearly rule is kept only if it repeats forever on the start's own date. An interval of 2,
    // a COUNT, an UNTIL, a weekday or a month other than the start's each make it OtherRule, and
    // so does an RDATE with no RRULE. Text is all or nothing: a single character that code page
    // 932 lacks, in title, description or icon path, skips the event instead of being replaced.
    const Case cases[] = {
        {"weekly", {"DTSTART;VALUE=DATE:20270104", "RRULE:FREQ=WEEKLY;BYDAY=MO", "SUMMARY:x"}, IcsSkipReason::OtherRule},
        {"daily", {"DTSTART:20270104T090000Z", "RRULE:FREQ=DAILY;COUNT=3", "SUMMARY:x"}, IcsSkipReason::OtherRule},
        {"every second year", {"DTSTART;VALUE=DATE:20270104", "RRULE:FREQ=YEARLY;INTERVAL=2", "SUMMARY:x"}, IcsSkipReason::OtherRule},
        {"yearly five times", {"DTSTART;VALUE=DATE:20270104", "RRULE:FREQ=YEARLY;COUNT=5", "SUMMARY:x"}, IcsSkipReason::OtherRule},
        {"yearly until a day", {"DTSTART;VALUE=DATE:20270104", "RRULE:FREQ=YEARLY;UNTIL=20300101", "SUMMARY:x"}, IcsSkipReason::OtherRule},
        {"the second Sunday of May",
         {"DTSTART;VALUE=DATE:20270509", "RRULE:FREQ=YEARLY;BYMONTH=5;BYDAY=2SU", "SUMMARY:x"}, IcsSkipReason::OtherRule},
        {"yearly in another month", {"DTSTART;VALUE=DATE:20270104", "RRULE:FREQ=YEARLY;BYMONTH=6", "SUMMARY:x"}, IcsSkipReason::OtherRule},
        {"extra dates", {"DTSTART;VALUE=DATE:20270104", "RDATE;VALUE=DATE:20270105", "SUMMARY:x"}, IcsSkipReason::OtherRule},
        {"a changed occurrence",
         {"DTSTART;VALUE=DATE:20270111", "RECURRENCE-ID;VALUE=DATE:20270111", "SUMMARY:x"}, IcsSkipReason::ChangedOccurrence},
        {"no start", {"SUMMARY:x"}, IcsSkipReason::NoStart},
        {"a start after the years libical takes", {"DTSTART:30010101T000000Z", "SUMMARY:x"}, IcsSkipReason::NoStart},
        {"an emoji", {"DTSTART;VALUE=DATE:20270104", "SUMMARY:" + Utf8(u8"誕生日 🎂")}, IcsSkipReason::NotCp932},
        {"an accented letter in the description",
         {"DTSTART;VALUE=DATE:20270104", "SUMMARY:x", "DESCRIPTION:" + Utf8(u8"café")}, IcsSkipReason::NotCp932},
        {"an icon file that code page 932 cannot name",
         {"DTSTART;VALUE=DATE:20270104", "SUMMARY:x", "X-TESSALY-ICON-FILE:" + Utf8(u8"/icons/é.ico")}, IcsSkipReason::NotCp932},
    };
    for (const Case& c : cases) {
        const IcsReading r = ReadIcsNotes(OneEventCalendar(c.event));
        ASSERT_TRUE(r.ok) << c.name << ": " << r.fault;
        EXPECT_TRUE(r.notes.empty()) << c.name;
        ASSERT_EQ(r.skipped.size(), 1u) << c.name;
        EXPECT_EQ(r.skipped[0].reason, c.reason) << c.name;
        EXPECT_EQ(r.skipped[0].line, 4) << c.name;  // BEGIN:VEVENT
    }
}

// The input is spelled with u8 literals and the expected text with plain ones, and the bytes are
// compared. The plain literals must therefore be compiled into code page 932, or the Japanese
// cases fail.
TEST(IcsReader, TextComesFromTheTitleAndTheDescriptionInCodePage932)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string text;
    };
    // Escapes have to be resolved before the conversion: in code page 932 the second byte of 表 is
    // 0x5C, a backslash, and unescaping afterwards would damage the character. The title is
    // dropped only if it equals the description's whole first line, so Trip is not repeated but Tr
    // is kept above Trip. The literal with control characters is split after \x01 because the b
    // would otherwise be read as another hex digit.
    const Case cases[] = {
        {"the title alone", {"SUMMARY:Dentist"}, "Dentist"},
        {"escaped comma, semicolon and backslash", {"SUMMARY:a\\, b\\; c\\\\d"}, "a, b; c\\d"},
        {"Japanese", {"SUMMARY:" + Utf8(u8"会議・表彰式")}, "会議・表彰式"},
        {"a description that begins with the title is the whole note",
         {"SUMMARY:Trip", "DESCRIPTION:Trip\\nbring the tickets\\n"}, "Trip\r\nbring the tickets\r\n"},
        {"another description follows the title on its own line",
         {"SUMMARY:Trip", "DESCRIPTION:bring the tickets"}, "Trip\r\nbring the tickets"},
        {"a title that is only the start of the first line", {"SUMMARY:Tr", "DESCRIPTION:Trip"}, "Tr\r\nTrip"},
        {"a description alone", {"DESCRIPTION:only\\nthis"}, "only\r\nthis"},
        {"a CR inside a line is a line break", {"SUMMARY:one\rtwo"}, "one\r\ntwo"},
        {"other control characters are left out, a tab stays", {"SUMMARY:a\x0C\x01" "b\tc\x7F"}, "ab\tc"},
        {"neither: an empty note", {}, ""},
        {"empty fields as some calendars write them", {"SUMMARY:Lunch", "DESCRIPTION:", "LOCATION:"}, "Lunch"},
        {"a folded long line",
         {"SUMMARY:" + Utf8(u8"とても長い予定の題名はほかの予定表が七十五バイトで折り返し"), " " + Utf8(u8"ます")},
         "とても長い予定の題名はほかの予定表が七十五バイトで折り返します"},
    };
    for (const Case& c : cases) {
        // A date-only start makes the event valid in any machine zone, so only the text can decide
        // the result.
        std::vector<std::string> event = {"DTSTART;VALUE=DATE:20270104"};
        event.insert(event.end(), c.lines.begin(), c.lines.end());
        const IcsReading r = ReadIcsNotes(OneEventCalendar(event));
        ASSERT_TRUE(r.ok) << c.name << ": " << r.fault;
        // Even the case with neither title nor description must give a note, with empty text, and
        // not a skip.
        ASSERT_EQ(r.notes.size(), 1u) << c.name;
        EXPECT_EQ(r.notes[0].record.text, c.text) << c.name;
    }
}

// Colours change byte order on the way in: #00ff80 has red 00, green FF and blue 80, and is stored
// as 0x80FF00 with red lowest.
TEST(IcsReader, ColourAndIconComeBackFromTheProgramsOwnProperties)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        Color color;
        bool builtIn;
        int bitmap;
        std::string path;
    };
    // The decimal form is taken as the 32-bit pattern, so -16777216 becomes 0xFF000000 with its
    // top byte kept. An icon file clears builtIn but leaves the bitmap id at its default. Values
    // that cannot be parsed neither skip the event nor fault the file; the defaults simply stay.
    const Case cases[] = {
        {"none: the defaults", {}, kDefaultNoteColor, true, kDefaultNoteIconId, ""},
        {"red as #RRGGBB and icon 134", {"X-TESSALY-COLOR:#FF0000", "X-TESSALY-ICON:134"}, 0x0000FF, true, 134, ""},
        {"lower-case hex", {"X-TESSALY-COLOR:#00ff80"}, 0x80FF00, true, kDefaultNoteIconId, ""},
        {"a colour number as the file held it", {"X-TESSALY-COLOR:-16777216"}, 0xFF000000u, true, kDefaultNoteIconId, ""},
        {"an icon file with a comma and backslashes",
         {"X-TESSALY-ICON-FILE:C:\\\\icons\\\\a\\,b.ico"}, kDefaultNoteColor, false, kDefaultNoteIconId, "C:\\icons\\a,b.ico"},
        {"nonsense is left at the defaults", {"X-TESSALY-COLOR:red", "X-TESSALY-ICON:big"}, kDefaultNoteColor, true, kDefaultNoteIconId, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> event = {"DTSTART;VALUE=DATE:20270104", "SUMMARY:x"};
        event.insert(event.end(), c.lines.begin(), c.lines.end());
        const IcsReading r = ReadIcsNotes(OneEventCalendar(event));
        ASSERT_TRUE(r.ok) << c.name << ": " << r.fault;
        ASSERT_EQ(r.notes.size(), 1u) << c.name;
        const DaySchedule& n = r.notes[0].record;
        EXPECT_EQ(n.color, c.color) << c.name;
        EXPECT_EQ(n.iconBuiltIn, c.builtIn) << c.name;
        EXPECT_EQ(n.iconBitmapId, c.bitmap) << c.name;
        EXPECT_EQ(n.iconPath, c.path) << c.name;
    }
}

// Unlike a skip, a fault refuses the whole file, so ok is false and the caller gets no notes.
TEST(IcsReader, ABrokenFileGivesTheLineOfItsFaultAndNoNotes)
{
    struct Case {
        const char* name;
        std::string bytes;
        int line;
        // Only a fragment is compared, so the rest of the wording is free to change. Some
        // fragments name the line where the open component began, which differs from the fault's
        // own line.
        const char* says;  // a part of the message
    };
    const std::string head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20270104\r\n";
    const Case cases[] = {
        {"a line without a property name", head + "SUMMARY:fine\r\nthis is no property\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n", 6, "property name"},
        {"an end that is no time", head + "DTEND:20270101T25\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n", 5, "DTEND"},
        {"after a folded line, the physical line",
         head + "SUMMARY:one\r\n two\r\n three\r\nnonsense\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n", 8, "nonsense"},
        {"an END that closes the wrong component", head + "END:VTODO\r\nEND:VCALENDAR\r\n", 5, "BEGIN:VEVENT of line 3"},
        {"an END without BEGIN", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\nEND:VEVENT\r\n", 3, "without"},
        {"the file ends inside an event", head + "SUMMARY:x\r\n", 5, "ends inside BEGIN:VEVENT of line 3"},
        {"no calendar at all", "hello\r\n", 1, "outside a calendar"},
        {"an empty file", "", 1, "no calendar"},
        {"code page 932 instead of UTF-8", head + "SUMMARY:\x93\xfa\x96\x7b\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n", 5, "UTF-8"},
        {"LF line ends count the same", "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nbad line\nEND:VEVENT\nEND:VCALENDAR\n", 4, "bad line"},
    };
    for (const Case& c : cases) {
        const IcsReading r = ReadIcsNotes(c.bytes);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.faultLine, c.line) << c.name << ": " << r.fault;
        EXPECT_NE(r.fault.find(c.says), std::string::npos) << c.name << ": " << r.fault;
        EXPECT_TRUE(r.notes.empty()) << c.name;
    }
}

TEST(IcsReader, EventsOfSeveralCalendarsKeepTheirLinesAndOtherComponentsAreCounted)
{
    // IcsLines ends each entry with CR LF, so entry n is line n. Adding or removing an entry moves
    // the numbers expected below.
    const std::string bytes = IcsLines({
        "BEGIN:VCALENDAR",              // 1
        "VERSION:2.0",                  // 2
        "BEGIN:VTODO",                  // 3
        "SUMMARY:task",                 // 4
        "END:VTODO",                    // 5
        "BEGIN:VEVENT",                 // 6
        "DTSTART;VALUE=DATE:20270104",  // 7
        "SUMMARY:first",                // 8
        "BEGIN:VALARM",                 // 9
        "ACTION:DISPLAY",               // 10
        "TRIGGER:-PT15M",               // 11
        "END:VALARM",                   // 12
        "END:VEVENT",                   // 13
        "END:VCALENDAR",                // 14
        "",                             // 15
        "BEGIN:VCALENDAR",              // 16
        "VERSION:2.0",                  // 17
        "BEGIN:VEVENT",                 // 18
        "DTSTART;VALUE=DATE:20270105",  // 19
        "SUMMARY:second",               // 20
        "END:VEVENT",                   // 21
        "END:VCALENDAR",                // 22
    });
    const IcsReading r = ReadIcsNotes(bytes);
    ASSERT_TRUE(r.ok) << r.faultLine << " " << r.fault;
    ASSERT_EQ(r.notes.size(), 2u);
    EXPECT_EQ(r.notes[0].line, 6);
    EXPECT_EQ(r.notes[0].record.text, "first");
    EXPECT_EQ(r.notes[1].line, 18);
    EXPECT_EQ(r.notes[1].record.day, 5);
    // The VTODO is reported once, at its BEGIN line. The VALARM is part of the first event, so it
    // neither adds an entry here nor keeps that event from becoming a note.
    ASSERT_EQ(r.skipped.size(), 1u);
    EXPECT_EQ(r.skipped[0].reason, IcsSkipReason::NotAnEvent);
    EXPECT_EQ(r.skipped[0].line, 3);
}

}  // namespace
