/*
 * Exercises the way imported notes enter the data directory and the way stored notes are listed
 * from it. Each test gets its own temporary directory, writes day files there as raw bytes, calls
 * AddImportedNote or ListStoredNotes, and then compares the outcome together with the bytes or
 * records. A record is the text, the colour, a flag for a built-in icon and the icon itself,
 * separated by commas. Comparing whole files shows that a refused import changes nothing, which
 * the returned outcome alone could not prove.
 */
#include <gtest/gtest.h>

#include "os/text_file.h"
#include "schedule/note_exchange.h"
#include "schedule/yearly_schedule.h"
#include "support/temp_dir.h"

namespace {

// Stands in a day file for a comma of the text, since a plain comma ends the field. A text that
// already contains this sequence could not be told from an escaped comma when read back.
const std::string kEscape = "@@@<<[COMMA CHAR]>>@@@";

class NoteExchangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dataDir = tmp.Dir() + "data/";
        ASSERT_TRUE(MakeDirectory(dataDir));
    }
    // The date is fixed at 14 March, in 2027 or with year 0 for a yearly note, and FileOf names
    // the file for exactly that date. Change the two together.
    IcsNote Incoming(bool yearly, std::string text, Color color = kDefaultNoteColor, int icon = kDefaultNoteIconId)
    {
        IcsNote n;
        n.yearly = yearly;
        n.record.SetDate(yearly ? 0 : 2027, 3, 14);
        n.record.text = std::move(text);
        n.record.color = color;
        n.record.iconBitmapId = icon;
        return n;
    }
    std::string FileOf(bool yearly) const { return dataDir + (yearly ? "yearly/0314.dat" : "20270314.dat"); }

    TempDir tmp;
    std::string dataDir;
};

TEST_F(NoteExchangeTest, AnImportedNoteJoinsItsDayWithoutLosingWhatTheDayHolds)
{
    struct Case {
        const char* name;
        bool yearly;
        const char* existing;  // nullptr: the day has no note
        std::string text;
        NoteAdded outcome;
        std::string after;  // the file's bytes afterwards (nullptr existing and nothing written: none)
    };
    // Every import carries colour 255 and icon 134. Where an existing record has 65280 and 140,
    // finding those afterwards shows that the day's own values won. The second case runs before
    // anything has made the yearly folder, so AddImportedNote has to create it.
    const Case cases[] = {
        {"a new note, comma escaped", false, nullptr, "a,b\r\nc", NoteAdded::New, "a" + kEscape + "b\r\nc,255,1,134"},
        {"a new yearly note", true, nullptr, "birthday", NoteAdded::New, "birthday,255,1,134"},
        {"added after a line break, colour and icon kept", false, "old,65280,1,140", "new", NoteAdded::Appended,
         "old\r\nnew,65280,1,140"},
        {"added to a yearly note", true, "old,65280,1,140", "new", NoteAdded::Appended, "old\r\nnew,65280,1,140"},
        {"added to a note with a file icon", false, "old,0,0,C:\\i.ico", "x,y", NoteAdded::Appended,
         "old\r\nx" + kEscape + "y,0,0,C:\\i.ico"},
        {"the same text again", false, "same\r\ntext,65280,1,140", "same\r\ntext", NoteAdded::AlreadyThere,
         "same\r\ntext,65280,1,140"},
        {"a text an earlier import added", false, "old\r\nnew,65280,1,140", "new", NoteAdded::AlreadyThere,
         "old\r\nnew,65280,1,140"},
        {"an empty text adds nothing", false, "old,65280,1,140", "", NoteAdded::AlreadyThere, "old,65280,1,140"},
        {"a file with a line break after its record is left alone", false, "old,65280,1,140\r\n", "new",
         NoteAdded::LeftAlone, "old,65280,1,140\r\n"},
        {"a file that is no record is left alone", false, "scribble", "new", NoteAdded::LeftAlone, "scribble"},
        {"a text holding the escape itself would read back as a comma", false, nullptr, "a" + kEscape + "b",
         NoteAdded::WouldChange, ""},
        {"nor is it added to a note", false, "old,65280,1,140", kEscape, NoteAdded::WouldChange, "old,65280,1,140"},
    };
    for (const Case& c : cases) {
        const std::string file = FileOf(c.yearly);
        // The cases share one directory and mostly the same file name, so what the previous case
        // left must go first. Removing a file that is not there does no harm.
        std::remove(file.c_str());
        if (c.existing) {
            // The result is not checked because the folder may already exist from an earlier case.
            MakeDirectory(dataDir + "yearly/");
            WriteBytes(file, c.existing);
        }
        EXPECT_EQ(AddImportedNote(dataDir, Incoming(c.yearly, c.text, 0x0000FF, 134)), c.outcome) << c.name;
        EXPECT_EQ(ReadBytes(file), c.after) << c.name;
        // Reading gives an empty string for a missing file too, so the bytes alone cannot show
        // that a refused new note created no file.
        EXPECT_EQ(FileExists(file), c.existing || !c.after.empty()) << c.name;
    }
}

TEST_F(NoteExchangeTest, AFailedWriteIsToldAndLeavesWhatWasThere)
{
    // A file where the yearly folder belongs, and a data directory that is not there: no write
    // can succeed, whoever runs the test.
    WriteBytes(dataDir + "yearly", "in the way");
    EXPECT_EQ(AddImportedNote(dataDir, Incoming(true, "new")), NoteAdded::NotWritten);
    EXPECT_EQ(ReadBytes(dataDir + "yearly"), "in the way");
    EXPECT_EQ(AddImportedNote(tmp.Dir() + "missing/", Incoming(false, "new")), NoteAdded::NotWritten);
    // A missing data directory is reported and not created, unlike the yearly folder inside an
    // existing one.
    EXPECT_FALSE(FileExists(tmp.Dir() + "missing"));
}

TEST_F(NoteExchangeTest, TheListHoldsEveryNoteOfARealDayAsTheGadgetLoadsIt)
{
    ASSERT_TRUE(MakeDirectory(dataDir + "yearly/"));
    // 2027 is not a leap year, so 20270229 is no real day, while a yearly 0229 is accepted because
    // it is tied to no year. The files are written out of date order; the list must come back with
    // dated notes first, then yearly ones, each group by date.
    const std::pair<const char*, const char*> files[] = {
        {"20270314.dat", "pi,255,1,134"},      {"19991231.dat", "old,0,1,129"},
        {"20270229.dat", "no such day,0,1,129"}, {"2027031.dat", "short name,0,1,129"},
        {"20270314.dat.tmp", "not a note,0,1,129"}, {"notes.txt", "other"},
        {"yearly/0229.dat", "leap,0,1,140"},   {"yearly/1301.dat", "no such month,0,1,129"},
        {"yearly/0101.dat", "new year,0,1,129"},
    };
    for (const auto& [name, bytes] : files)
        WriteBytes(dataDir + name, bytes);
    ASSERT_TRUE(MakeDirectory(dataDir + "20270315.dat"));  // a directory is no note
    const StoredNotes stored = ListStoredNotes(dataDir);
    ASSERT_EQ(stored.notes.size(), 4u);
    const struct {
        bool yearly;
        int y, m, d;
        const char* text;
    } want[] = {{false, 1999, 12, 31, "old"}, {false, 2027, 3, 14, "pi"}, {true, 0, 1, 1, "new year"}, {true, 0, 2, 29, "leap"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(stored.notes[i].yearly, want[i].yearly) << i;
        EXPECT_EQ(stored.notes[i].record.year, want[i].y) << i;
        EXPECT_EQ(stored.notes[i].record.month, want[i].m) << i;
        EXPECT_EQ(stored.notes[i].record.day, want[i].d) << i;
        EXPECT_EQ(stored.notes[i].record.text, want[i].text) << i;
    }
    EXPECT_EQ(stored.notes[1].record.color, 255u);
    EXPECT_EQ(stored.notes[1].record.iconBitmapId, 134);
    // Only the entry with a valid day name that cannot be read is reported. Files whose names are
    // no real day are passed over silently.
    EXPECT_EQ(stored.unreadable, std::vector<std::string>{"20270315.dat"});
}

}  // namespace
