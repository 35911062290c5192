/*
 * Checks how notes that return every year on a month and day are stored, found and listed beside
 * dated notes. The fixture points the program path into a temporary directory, where the tests
 * either save through YearlySchedule and compare raw bytes, or plant bytes by hand and load them.
 * Saving makes the yearly folder itself, so a test that plants a file must make that folder first.
 * The later tests set the rule for 29 February and follow it through LoadYearlyShownOn and
 * ReadNotesOfDay.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "os/module_file.h"
#include "os/text_file.h"
#include "schedule/day_notes.h"
#include "schedule/yearly_schedule.h"
#include "support/temp_dir.h"

namespace {

// Stands in the file for a comma within the text, because plain commas separate the fields of a
// record.
const std::string kEscape = "@@@<<[COMMA CHAR]>>@@@";

// A program directory of its own for every test, with its data folder but no yearly folder.
class YearlyScheduleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before EnsureDataDir, so that the data folder belongs to this test's program path.
        OverrideProgramPath(tmp / "tessaly");
        dataDir = EnsureDataDir();
        note.SetDay(12, 31);
    }
    // The override is not part of the fixture object, so it would otherwise carry over into the
    // next test.
    void TearDown() override { OverrideProgramPath(""); }

    // dataDir is joined without a separator, so it must end in a slash; mmdd needs its leading
    // zeros, as in "0101".
    std::string YearlyFile(const char* mmdd) const { return dataDir + "yearly/" + mmdd + ".dat"; }

    TempDir tmp;
    std::string dataDir;
    YearlySchedule note;
};

TEST_F(YearlyScheduleTest, FileNamesAreTheMonthAndDayInTheYearlyFolder)
{
    struct Case { int m, d; const char* name; };
    const Case cases[] = {
        {12, 31, "dir/yearly/1231.dat"},
        {1, 1, "dir/yearly/0101.dat"},
        {2, 29, "dir/yearly/0229.dat"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(YearlySchedule(c.m, c.d).FilePath("dir/"), c.name);
    }
    EXPECT_EQ(YearlyDir("dir/"), "dir/yearly/");
}

TEST_F(YearlyScheduleTest, RecordIsStoredByteForByteAsADayFileHoldsIt)
{
    note.record.text = "誕生日,花\r\n予約";
    note.record.color = 255;
    note.record.iconBitmapId = 134;
    ASSERT_TRUE(note.Save(dataDir));
    // The fields are text, colour, built-in flag and icon id. Only the comma in the text is
    // replaced; its CR LF is stored raw, so one record may span several lines.
    const std::string expected = "誕生日" + kEscape + "花\r\n予約,255,1,134";
    EXPECT_EQ(ReadBytes(YearlyFile("1231")), expected);

    DaySchedule dated;  // the same record as a day file: the very same bytes
    dated.text = note.record.text;
    dated.color = 255;
    dated.iconBitmapId = 134;
    EXPECT_EQ(dated.Serialize(), expected);

    YearlySchedule back(12, 31);
    back.record.text = "stale";
    back.Load(dataDir);
    EXPECT_EQ(back.record.text, note.record.text);
    EXPECT_EQ(back.record.color, 255u);
    EXPECT_TRUE(back.record.iconBuiltIn);
    EXPECT_EQ(back.record.iconBitmapId, 134);

    note.record.iconBuiltIn = false;  // a path icon, with the day file's guard field
    note.record.iconPath = "";
    ASSERT_TRUE(note.Save(dataDir));
    // With the flag at 0 the icon path takes the place of the id. An empty path followed by the
    // empty guard field gives the ending "0,,".
    EXPECT_EQ(ReadBytes(YearlyFile("1231")), "誕生日" + kEscape + "花\r\n予約,255,0,,");
}

TEST_F(YearlyScheduleTest, SavingMakesAPrivateYearlyFolderAndNoDayFile)
{
    ASSERT_TRUE(note.Save(dataDir));
    struct stat st{};
    ASSERT_EQ(stat((dataDir + "yearly").c_str(), &st), 0);
    // st_mode also holds the file type, so it is masked down to the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(Entries(dataDir), std::set<std::string>{"yearly"});
    EXPECT_EQ(Entries(dataDir + "yearly"), std::set<std::string>{"1231.dat"});
    // An untouched record: empty text, colour 0xFFFFFF in decimal, and built-in icon 129.
    EXPECT_EQ(ReadBytes(YearlyFile("1231")), ",16777215,1,129");
    EXPECT_TRUE(note.Exists(dataDir));
}

TEST_F(YearlyScheduleTest, BrokenFilesReadAsDefaultsAndStillMarkTheDay)
{
    struct Case { const char* name; std::string bytes; std::string text; Color color; };
    // A record with too few fields is dropped whole: "abc,255,1" loses even its text and colour.
    // In a full record a bare LF in the text becomes CR LF, and bytes that are not valid text come
    // through unchanged.
    const Case cases[] = {
        {"empty file", "", "", 0xFFFFFF},
        {"three fields", "abc,255,1", "", 0xFFFFFF},
        {"no commas", "just text", "", 0xFFFFFF},
        {"LF line ends and a trailing one", "a\nb,7,1,134\n", "a\r\nb", 7},
        {"bytes outside the code page", std::string("\xff\xfe,1,1,130"), "\xff\xfe", 1},
    };
    std::filesystem::create_directory(dataDir + "yearly");
    for (const auto& c : cases) {
        WriteBytes(YearlyFile("1231"), c.bytes);
        YearlySchedule s(12, 31);
        // Load must overwrite what the object held, even when the file gives nothing usable.
        s.record.text = "stale";
        s.Load(dataDir);
        EXPECT_TRUE(s.Exists(dataDir)) << c.name;
        EXPECT_EQ(s.record.text, c.text) << c.name;
        EXPECT_EQ(s.record.color, c.color) << c.name;
    }

    std::filesystem::remove(YearlyFile("1231"));
    std::filesystem::create_directory(YearlyFile("1231"));  // something under the name, not a file
    note.record.text = "stale";
    note.Load(dataDir);
    // Exists is true for a directory too, so it does not prove that a record can be read.
    EXPECT_TRUE(note.Exists(dataDir));
    EXPECT_EQ(note.record.text, "");
}

TEST_F(YearlyScheduleTest, SaveFailsAndKeepsWhatWasThereWhenTheFolderIsUnusable)
{
    note.record.text = "new";
    WriteBytes(dataDir + "yearly", "a file, not a folder");
    EXPECT_FALSE(note.Save(dataDir));
    EXPECT_EQ(ReadBytes(dataDir + "yearly"), "a file, not a folder");

    std::filesystem::remove(dataDir + "yearly");
    std::filesystem::create_directory(dataDir + "yearly");
    WriteBytes(YearlyFile("1231"), "old,1,1,129");
    // Read and execute still let the old file be opened and listed, while no entry can be added or
    // replaced.
    std::filesystem::permissions(dataDir + "yearly", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (!DirectoryWritable(dataDir + "yearly")) {  // root writes everywhere
        EXPECT_FALSE(note.Save(dataDir));
        EXPECT_EQ(ReadBytes(YearlyFile("1231")), "old,1,1,129");
        // A count of one shows that the failed save left no temporary file beside the old record.
        EXPECT_EQ(CountEntries(dataDir + "yearly"), 1);
    }
    // Write permission is needed again before the folder's contents can be deleted.
    std::filesystem::permissions(dataDir + "yearly", std::filesystem::perms::owner_all);

    EXPECT_FALSE(note.Save(tmp / "nothing-here/"));  // no data folder: none is made
    EXPECT_FALSE(FileExists(tmp / "nothing-here"));
}

TEST_F(YearlyScheduleTest, RemoveDeletesOnlyThatDaysFile)
{
    ASSERT_TRUE(note.Save(dataDir));
    YearlySchedule other(1, 1);
    other.record.text = "other";
    ASSERT_TRUE(other.Save(dataDir));
    DaySchedule dated;
    // Same month and day as the note, but a dated file, which Remove must leave alone.
    dated.SetDate(2026, 12, 31);
    ASSERT_TRUE(dated.Save(dataDir));

    note.record.text = "gone";
    EXPECT_TRUE(note.Remove(dataDir));
    // Remove clears the record but keeps the month and day, so the object still stands for 31
    // December.
    EXPECT_EQ(note.record.text, "");
    EXPECT_EQ(note.month, 12);
    EXPECT_FALSE(note.Exists(dataDir));
    EXPECT_TRUE(other.Exists(dataDir));
    EXPECT_TRUE(dated.Exists(dataDir));
    EXPECT_TRUE(note.Remove(dataDir));  // nothing left to remove
}

TEST(YearlyDaysShownOn, TwentyNinthOfFebruaryShowsOnTheTwentyEighthInOtherYears)
{
    struct Case { const char* name; int y, m, d; std::vector<MonthDay> days; };
    // 2100 divides by 100 but not by 400, so it has no 29 February and its 28th shows both days;
    // 2000 divides by 400, so its 28th shows only itself.
    const Case cases[] = {
        {"an ordinary day", 2026, 12, 31, {{12, 31}}},
        {"28 February of a common year", 2027, 2, 28, {{2, 28}, {2, 29}}},
        {"28 February of a leap year", 2028, 2, 28, {{2, 28}}},
        {"29 February of a leap year", 2028, 2, 29, {{2, 29}}},
        {"a century that is no leap year", 2100, 2, 28, {{2, 28}, {2, 29}}},
        {"a century that is a leap year", 2000, 2, 28, {{2, 28}}},
        {"1 March of a common year", 2027, 3, 1, {{3, 1}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(YearlyDaysShownOn(c.y, c.m, c.d), c.days) << c.name;
    }
}

TEST_F(YearlyScheduleTest, TheNoteShownOnADateIsItsOwnDaysFirst)
{
    struct Case { const char* name; std::vector<const char*> files; int y, m, d; bool found; MonthDay from; };
    // With a note found, the object takes the day whose file was read: on 2027-02-28 with only
    // "0229" stored it becomes 2/29. With none found it takes the date asked for.
    const Case cases[] = {
        {"none", {}, 2027, 2, 28, false, {2, 28}},
        {"29 February in a common year", {"0229"}, 2027, 2, 28, true, {2, 29}},
        {"29 February in a leap year, on the 28th", {"0229"}, 2028, 2, 28, false, {2, 28}},
        {"29 February in a leap year", {"0229"}, 2028, 2, 29, true, {2, 29}},
        {"both: the 28th's own first", {"0228", "0229"}, 2027, 2, 28, true, {2, 28}},
        {"another day's note", {"0301"}, 2027, 3, 2, false, {3, 2}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(dataDir + "yearly");
        std::filesystem::create_directory(dataDir + "yearly");
        for (const char* f : c.files) {
            // Each file's text is its own name, so the loaded text tells which file was read.
            WriteBytes(YearlyFile(f), std::string(f) + ",1,1,130");
        }
        YearlySchedule s;
        s.record.text = "stale";
        EXPECT_EQ(LoadYearlyShownOn(dataDir, c.y, c.m, c.d, s), c.found) << c.name;
        EXPECT_EQ((MonthDay{s.month, s.day}), c.from) << c.name;
        char mmdd[8];
        std::snprintf(mmdd, sizeof mmdd, "%02d%02d", c.from.month, c.from.day);
        EXPECT_EQ(s.record.text, c.found ? std::string(mmdd) : "") << c.name;
    }
}

TEST_F(YearlyScheduleTest, TheNotesOfADayAreItsDatedNoteThenItsYearlyOnes)
{
    struct Case { const char* name; const char* dated; std::vector<const char*> yearly; int y, m, d; std::vector<std::string> texts; };
    // Where LoadYearlyShownOn settles on one note, this list holds them all: 2027-02-28 gives
    // "0228" and then "0229".
    const Case cases[] = {
        {"nothing", nullptr, {}, 2027, 3, 1, {}},
        {"a dated note alone", "20270301", {}, 2027, 3, 1, {"20270301"}},
        {"a yearly note alone", nullptr, {"0301"}, 2027, 3, 1, {"0301"}},
        {"both, the dated one first", "20270301", {"0301"}, 2027, 3, 1, {"20270301", "0301"}},
        {"29 February on the 28th of a common year", nullptr, {"0228", "0229"}, 2027, 2, 28, {"0228", "0229"}},
        {"29 February not on the 28th of a leap year", nullptr, {"0229"}, 2028, 2, 28, {}},
        {"another day's notes", "20270302", {"0302"}, 2027, 3, 1, {}},
    };
    for (const auto& c : cases) {
        // Dated files lie directly in the data folder, so clearing only the yearly folder would
        // let one case's note leak into the next.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir + "yearly");
        if (c.dated)
            WriteBytes(dataDir + c.dated + ".dat", std::string(c.dated) + ",1,1,130");
        for (const char* f : c.yearly)
            WriteBytes(YearlyFile(f), std::string(f) + ",1,1,130");
        EXPECT_EQ(ReadNotesOfDay(dataDir, c.y, c.m, c.d), c.texts) << c.name;
    }
}

}  // namespace
