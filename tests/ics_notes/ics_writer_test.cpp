/*
 * Checks the calendar export both through the program's own reader and as raw text. Notes built by
 * two small helpers go through WriteIcsNotes; one test hands the result to ReadIcsNotes and
 * compares every note field by field, another looks for exact lines in the bytes, and the last
 * mixes in notes that cannot be encoded. A mistake shared by writer and reader would survive the
 * round trip, so the exact lines are needed as well.
 */
#include <gtest/gtest.h>

#include "ics_test_support.h"
#include "schedule/ics_reader.h"
#include "schedule/ics_writer.h"
#include "support/temp_dir.h"

namespace {

// The fixed modified time keeps the output independent of the clock, and the exact-line test
// expects it back as DTSTAMP.
IcsNote Note(bool yearly, int y, int m, int d, std::string text, Color color = kDefaultNoteColor, int icon = kDefaultNoteIconId)
{
    IcsNote n;
    n.yearly = yearly;
    n.record.SetDate(y, m, d);
    n.record.text = std::move(text);
    n.record.color = color;
    n.record.iconBitmapId = icon;
    n.modified = 1798761600;  // 2027-01-01 00:00:00 UTC
    return n;
}

// iconBitmapId keeps the default that Note gave it, and the round trip expects that default back
// beside the path.
IcsNote PathIconNote(std::string path)
{
    IcsNote n = Note(false, 2027, 3, 3, "with a file icon");
    n.record.iconBuiltIn = false;
    n.record.iconPath = std::move(path);
    return n;
}

// The breaks on both sides make this a whole-line match: SUMMARY:Dentist is not found in a line
// that goes on after it. A line at the very start of the text, or one that was folded, does not
// match either.
bool Holds(const std::string& ics, const std::string& line)
{
    return ics.find("\r\n" + line + "\r\n") != std::string::npos;
}

TEST(IcsWriter, EveryNoteComesBackFromTheFileAsItWas)
{
    // In code page 932 the second byte of 表 and of ソ is 0x5C, the backslash, so escaping byte by
    // byte would damage them. 0xFF123456 has bits above the 24 that #RRGGBB can hold and must
    // still come back whole. The dates are out of order, and the comparison by index needs the
    // order given here.
    const std::vector<IcsNote> notes = {
        Note(false, 2027, 1, 10, "a,b\r\nc", 0x0000FF, 134),
        Note(false, 1999, 12, 31, "日本語のメモ、表とソ\r\n二行目", 0x00FF00, 148),
        Note(false, 2027, 1, 11, "", kDefaultNoteColor, kDefaultNoteIconId),
        Note(false, 2027, 1, 12, "ends with a line break\r\n\r\n"),
        Note(false, 2027, 1, 15, "\r\nan empty first line"),
        Note(false, 2027, 1, 16, "blanks end the first line \t\r\nand the last  "),
        Note(false, 2027, 1, 13, "semi; back\\slash \"quoted\" and a very long line that libical folds somewhere past the "
                                 "seventy-fifth byte of the line, 長い行の途中で折り返しても文字は割れない"),
        Note(false, 2027, 1, 14, "odd colour", 0xFF123456u),
        Note(true, 0, 2, 29, "leap day", 0x808080, 140),
        Note(true, 0, 12, 31, "誕生日", 0xFF00FF, 135),
        PathIconNote("C:\\icons\\a,b.ico"),
        PathIconNote("/home/user/アイコン.png"),
    };
    const IcsWriting w = WriteIcsNotes(notes);
    EXPECT_EQ(w.dated, 10);
    EXPECT_EQ(w.yearly, 2);
    EXPECT_TRUE(w.skipped.empty());
    const IcsReading r = ReadIcsNotes(w.ics);
    ASSERT_TRUE(r.ok) << r.faultLine << ": " << r.fault;
    EXPECT_TRUE(r.skipped.empty());
    ASSERT_EQ(r.notes.size(), notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const DaySchedule& want = notes[i].record;
        const DaySchedule& got = r.notes[i].record;
        EXPECT_EQ(r.notes[i].yearly, notes[i].yearly) << i;
        EXPECT_EQ(got.year, want.year) << i;
        EXPECT_EQ(got.month, want.month) << i;
        EXPECT_EQ(got.day, want.day) << i;
        EXPECT_EQ(got.text, want.text) << i;
        EXPECT_EQ(got.color, want.color) << i;
        EXPECT_EQ(got.iconBuiltIn, want.iconBuiltIn) << i;
        EXPECT_EQ(got.iconBitmapId, want.iconBitmapId) << i;
        EXPECT_EQ(got.iconPath, want.iconPath) << i;
    }
}

TEST(IcsWriter, EventsAreAllDayWithStableIdsTitlesAndYearlyRules)
{
    const std::vector<IcsNote> notes = {Note(false, 2027, 1, 10, "Dentist\r\n10:30", 0x0000FF, 134),
                                        Note(true, 0, 2, 29, "leap day")};
    const IcsWriting w = WriteIcsNotes(notes);
    const std::string& ics = w.ics;
    struct Line {
        const char* line;
        bool present;
    };
    // Colours hold red in the low byte, so 0x0000FF is written as #FF0000. The yearly note has
    // year 0 and starts in 2000, a leap year in which 29 February exists.
    const Line lines[] = {
        {"UID:day-20270110@tessaly", true},
        {"DTSTART;VALUE=DATE:20270110", true},
        {"SUMMARY:Dentist", true},
        {"DESCRIPTION:Dentist\\n10:30", true},
        {"X-TESSALY-COLOR:#FF0000", true},
        {"X-TESSALY-ICON:134", true},
        {"DTSTAMP:20270101T000000Z", true},
        {"UID:yearly-0229@tessaly", true},
        {"DTSTART;VALUE=DATE:20000229", true},
        {"RRULE:FREQ=YEARLY", true},
    };
    for (const Line& l : lines)
        EXPECT_EQ(Holds(ics, l.line), l.present) << l.line << "\n" << ics;
    EXPECT_EQ(ics.find("RRULE"), ics.rfind("RRULE")) << "only the yearly note repeats";
    EXPECT_EQ(WriteIcsNotes(notes).ics, ics) << "the same notes give the same file";
    // Every line is at most 75 bytes and ends in CR LF, as other calendars expect.
    std::size_t start = 0;
    while (start < ics.size()) {
        const std::size_t end = ics.find("\r\n", start);
        // Going on without a break would add 2 to npos, wrap round to 1 and scan the text again
        // without end.
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - start, 75u) << ics.substr(start, end - start);
        start = end + 2;
    }
}

TEST(IcsWriter, ANoteThatIsNotCodePage932TextIsLeftOutAndNamed)
{
    std::vector<IcsNote> notes = {Note(false, 2027, 1, 10, "fine"), Note(false, 2027, 1, 11, "bad \x81"),
                                  PathIconNote("C:\\\xFF.ico"), Note(true, 0, 5, 5, "fine too")};
    const IcsWriting w = WriteIcsNotes(notes);
    EXPECT_EQ(w.dated, 1);
    EXPECT_EQ(w.yearly, 1);
    ASSERT_EQ(w.skipped.size(), 2u);
    // The skipped entries point into the caller's vector, so it must stay alive and unchanged
    // while they are used.
    EXPECT_EQ(w.skipped[0], &notes[1]);
    EXPECT_EQ(w.skipped[1], &notes[2]);
    EXPECT_TRUE(ReadIcsNotes(w.ics).ok);
}

}  // namespace
