/*
 * Saves, loads and removes the note of one day and compares both the exact bytes on disk and the
 * values read back. A day file holds four comma-separated fields: text, colour, icon kind, and a
 * bitmap id or icon path. The fixture redirects the program path into a temporary directory, from
 * which the data directory follows, so the redirection must come first and be reset after each
 * test. Further tests force saves to fail and check what remains on disk. The closing tests cover
 * icon switching and field escaping without any files.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "os/module_file.h"
#include "os/text_file.h"
#include "platform/gdi.h"
#include "schedule/day_schedule.h"
#include "support/temp_dir.h"
#include "windows/note_icon_bitmap.h"

namespace {

// Stands for a comma inside a field, so that the commas left in a day file are separators. It is
// 22 bytes long.
const std::string kEscape = "@@@<<[COMMA CHAR]>>@@@";

// A program directory of its own for every test: the program file is pretended to lie in it.
class DayScheduleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must precede EnsureDataDir, which derives the directory from the program path and
        // creates it.
        OverrideProgramPath(tmp / "tessaly");
        dataDir = EnsureDataDir();
        note.SetDate(2006, 2, 18);
    }
    // The override lives outside the fixture, so without this reset it would carry over into later
    // tests.
    void TearDown() override { OverrideProgramPath(""); }

    // Matches the date set in SetUp; dataDir already ends in a slash.
    std::string DayFile() const { return dataDir + "20060218.dat"; }

    TempDir tmp;
    std::string dataDir;
    DaySchedule note;
};

TEST_F(DayScheduleTest, DataDirectoryLiesBesideTheProgram)
{
    EXPECT_EQ(dataDir, tmp.Dir() + "data/");
    EXPECT_TRUE(std::filesystem::is_directory(dataDir));
    EXPECT_EQ(GetDataDir(), dataDir);
    EXPECT_EQ(EnsureDataDir(), dataDir);  // already there: nothing changes

    TempDir other;
    OverrideProgramPath(other / "tessaly");
    // The directory follows the new override at once, so it is worked out at each call and not
    // remembered from SetUp.
    EXPECT_EQ(GetDataDir(), other.Dir() + "data/");
    EXPECT_FALSE(FileExists(GetDataDir()));  // asking creates nothing
}

TEST_F(DayScheduleTest, FileNamesHaveFixedWidthDates)
{
    struct Case { int y, m, d; const char* name; };
    // Years are padded to four digits, months and days to two: 5-10-9 becomes 00051009.
    const Case cases[] = {
        {2006, 2, 18, "20060218.dat"},
        {999, 1, 1, "09990101.dat"},
        {2024, 12, 31, "20241231.dat"},
        {5, 10, 9, "00051009.dat"},
    };
    for (const auto& c : cases) {
        DaySchedule s;
        s.SetDate(c.y, c.m, c.d);
        // The directory is put in front as given, so the caller supplies the closing slash.
        EXPECT_EQ(s.FilePath("dir/"), std::string("dir/") + c.name);
    }
}

TEST_F(DayScheduleTest, WorkedExampleIsStoredByteForByte)
{
    note.text = "a,b\r\nc";
    note.color = 255;
    note.iconBitmapId = 134;
    ASSERT_TRUE(note.Save(dataDir));
    const std::string bytes = ReadBytes(DayFile());
    EXPECT_EQ(bytes, "a" + kEscape + "b\r\nc,255,1,134");
    // The text takes 1 + 22 + 1 + 2 + 1 = 27 bytes, and ",255,1,134" adds 10.
    EXPECT_EQ(bytes.size(), 37u);
    EXPECT_EQ(note.text, "a,b\r\nc");  // saving leaves the record as it was

    // A fresh record, so the values compared below can only have come from the file.
    DaySchedule back;
    back.SetDate(2006, 2, 18);
    back.Load(dataDir);
    EXPECT_EQ(back.text, "a,b\r\nc");
    EXPECT_EQ(back.color, 255u);
    EXPECT_TRUE(back.iconBuiltIn);
    EXPECT_EQ(back.iconBitmapId, 134);
}

TEST_F(DayScheduleTest, NotesRoundTripThroughTheFile)
{
    struct Case { const char* name; std::string text; Color color; };
    // In code page 932 the second byte of ァ is 0x40, the code of '@', and that of 表 is 0x5C, the
    // code of a backslash. A search going byte by byte could match in the middle of such a
    // character.
    const Case cases[] = {
        {"commas and lines", "会議,10時\r\n,資料,\r\n\r\n持参", 0x00FF00},
        {"empty note", "", 0xFFFFFF},
        {"lone CR", "a\rb", 0},
        {"second bytes '@' and '\\'", "ァ@@表\\予定", 0x123456},
        {"trailing line break", "end\r\n", 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        note.text = c.text;
        note.color = c.color;
        note.iconBitmapId = 140;
        ASSERT_TRUE(note.Save(dataDir)) << c.name;
        DaySchedule back;
        back.SetDate(2006, 2, 18);
        back.Load(dataDir);
        EXPECT_EQ(back.text, c.text) << c.name;
        EXPECT_EQ(back.color, c.color) << c.name;
        EXPECT_EQ(back.iconBitmapId, 140) << c.name;
    }
}

TEST_F(DayScheduleTest, OnDiskEveryLineBreakIsCrLfAndCommasAreEscaped)
{
    note.text = "x,y\r\nz\r\n,";
    ASSERT_TRUE(note.Save(dataDir));
    // The tail holds the defaults: colour 0xFFFFFF in decimal, kind 1 for a built-in icon, and
    // bitmap 129.
    EXPECT_EQ(ReadBytes(DayFile()), "x" + kEscape + "y\r\nz\r\n" + kEscape + ",16777215,1,129");
}

TEST_F(DayScheduleTest, EmptyNoteStillMarksTheDay)
{
    // The file's presence marks the day, so Save has to write one even when every field is at its
    // default.
    ASSERT_TRUE(note.Save(dataDir));
    EXPECT_EQ(ReadBytes(DayFile()), ",16777215,1,129");
    EXPECT_TRUE(note.Exists(dataDir));
}

TEST_F(DayScheduleTest, DayFilesAreReadLeniently)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
        Color color;
        bool builtIn;
        int bitmapId;
        std::string iconPath;
    };
    // With fewer than four fields the whole record falls back to defaults, so "abc,255,1" loses
    // its text and colour too. An empty field at the very end does not count, which makes
    // "abc,255,1," equally short. The kind is compared as text, so " 1" means a path, whereas the
    // numbers skip leading blanks and stop at the first non-digit. A colour of -1 wraps to
    // 0xFFFFFFFF.
    const Case cases[] = {
        {"three fields", "abc,255,1", "", 0xFFFFFF, true, 129, ""},
        {"comma after the third field", "abc,255,1,", "", 0xFFFFFF, true, 129, ""},
        {"empty file", "", "", 0xFFFFFF, true, 129, ""},
        {"no commas", "just text", "", 0xFFFFFF, true, 129, ""},
        {"fifth field ignored", "t,1,1,130,junk", "t", 1, true, 130, ""},
        {"numbers read like atoi", "t, 12abc,1,+7x", "t", 12, true, 7, ""},
        {"non-numeric colour", "t,red,1,135", "t", 0, true, 135, ""},
        {"negative colour", "t,-1,1,135", "t", 0xFFFFFFFF, true, 135, ""},
        {"kind 0 is a path", "t,0,0,C:\\icons\\a.ico", "t", 0, false, 129, "C:\\icons\\a.ico"},
        {"any kind but 1 is a path", "t,0,2,p", "t", 0, false, 129, "p"},
        {"kind ' 1' is a path", "t,0, 1,p", "t", 0, false, 129, "p"},
        {"LF only line ends", "a\nb,0,1,134", "a\r\nb", 0, true, 134, ""},
        {"trailing line end dropped", "a,0,1,134\r\n", "a", 0, true, 134, ""},
        {"literal escape reads as comma", "a" + kEscape + "b,0,1,134", "a,b", 0, true, 134, ""},
    };
    for (const auto& c : cases) {
        WriteBytes(DayFile(), c.bytes);
        DaySchedule s;
        s.SetDate(2006, 2, 18);
        // Shows that Load replaces old contents even where the file yields only defaults.
        s.text = "stale";
        s.Load(dataDir);
        EXPECT_TRUE(s.Exists(dataDir)) << c.name;
        EXPECT_EQ(s.text, c.text) << c.name;
        EXPECT_EQ(s.color, c.color) << c.name;
        EXPECT_EQ(s.iconBuiltIn, c.builtIn) << c.name;
        EXPECT_EQ(s.iconBitmapId, c.bitmapId) << c.name;
        EXPECT_EQ(s.iconPath, c.iconPath) << c.name;
        // The date is the key to the file and not part of its contents, so Load must leave it
        // alone.
        EXPECT_EQ(s.year, 2006) << c.name;
    }
}

TEST_F(DayScheduleTest, MissingOrUnreadableFileLoadsDefaults)
{
    note.text = "stale";
    note.Load(dataDir);
    EXPECT_FALSE(note.Exists(dataDir));
    EXPECT_EQ(note.text, "");

    std::filesystem::create_directory(DayFile());  // something under the name, not a file
    note.text = "stale";
    note.Load(dataDir);
    // Exists asks only whether the name is taken, so it can be true while Load finds nothing to
    // read.
    EXPECT_TRUE(note.Exists(dataDir));
    EXPECT_EQ(note.text, "");
    EXPECT_EQ(note.iconBitmapId, 129);
}

TEST_F(DayScheduleTest, PathIconIsWrittenBackUnchanged)
{
    // The escape applies to the path field as well: it loads as a comma and must be escaped again
    // on saving.
    const std::string original = "memo,65280,0,C:\\icons\\a" + kEscape + "b.ico";
    WriteBytes(DayFile(), original);
    note.Load(dataDir);
    EXPECT_FALSE(note.iconBuiltIn);
    EXPECT_EQ(note.iconPath, "C:\\icons\\a,b.ico");
    // The fourth field held a path, so the bitmap id stays at its default.
    EXPECT_EQ(note.iconBitmapId, 129);
    ASSERT_TRUE(note.Save(dataDir));
    EXPECT_EQ(ReadBytes(DayFile()), original);

    WriteBytes(DayFile(), "memo,1,7,p");  // any other kind is written back as 0
    note.Load(dataDir);
    ASSERT_TRUE(note.Save(dataDir));
    EXPECT_EQ(ReadBytes(DayFile()), "memo,1,0,p");
}

TEST_F(DayScheduleTest, PathIconWithoutAUsableFourthFieldDoesNotLoseTheNote)
{
    // Written as "memo,1,0," or with the path's line break last, the reader would see three
    // fields, or lose the line break, the next time.
    for (const std::string path : {"", "p\r\n"}) {
        note.text = "memo";
        note.iconPath = path;
        note.iconBuiltIn = false;
        // Only the round trip is checked; the bytes chosen for these two paths are left open.
        ASSERT_TRUE(note.Save(dataDir));
        DaySchedule back;
        back.SetDate(2006, 2, 18);
        back.Load(dataDir);
        EXPECT_EQ(back.text, "memo") << path;
        EXPECT_FALSE(back.iconBuiltIn) << path;
        EXPECT_EQ(back.iconPath, path);
    }
}

TEST_F(DayScheduleTest, FailedSaveKeepsThePreviousNote)
{
    const std::string previous = "previous note,255,1,134";
    WriteBytes(DayFile(), previous);
    // Far above the 4096-byte limit set below, so the write cannot complete.
    note.text = std::string(100'000, 'x');

    // A child process whose file size limit is too small for the new note: the write fails part
    // way, as on a full disk.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Passing the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored the write returns an error instead, and Save gets the chance to report it.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        // Set in the child only, since the limit would otherwise hold for the rest of the test
        // run.
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit skips destructors and exit handlers, so the child does not clean up the fixture it
        // shares with the parent. Status 0 means that Save failed, as wanted.
        _exit(note.Save(dataDir) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status to judge, so that case stops the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save reported success";
    EXPECT_EQ(ReadBytes(DayFile()), previous);
    EXPECT_EQ(CountEntries(dataDir), 1) << "a temporary file was left behind";
}

TEST_F(DayScheduleTest, SaveFailsWhenTheDataDirectoryIsUnusable)
{
    WriteBytes(tmp / "notadir", "x");
    // A regular file stands where the directory should be, so nothing can be created beneath it.
    EXPECT_FALSE(note.Save(tmp / "notadir/"));
    EXPECT_EQ(ReadBytes(tmp / "notadir"), "x");

    std::filesystem::create_directory(DayFile());
    EXPECT_FALSE(note.Save(dataDir));
    EXPECT_TRUE(std::filesystem::is_directory(DayFile()));
    // The one entry is the directory made above; the failed save added no other.
    EXPECT_EQ(CountEntries(dataDir), 1);
}

TEST_F(DayScheduleTest, RemoveDeletesTheFileAndClearsTheRecord)
{
    struct Case { const char* name; bool withFile; };
    // Removing a day that has no file also counts as success and clears the record in the same
    // way.
    for (const Case c : {Case{"day with a file", true}, Case{"day without a file", false}}) {
        note.text = "note";
        note.color = 1;
        note.iconBuiltIn = false;
        note.iconPath = "p";
        note.iconBitmapId = 140;
        if (c.withFile) {
            ASSERT_TRUE(note.Save(dataDir));
        }
        EXPECT_TRUE(note.Remove(dataDir)) << c.name;
        EXPECT_FALSE(note.Exists(dataDir)) << c.name;
        EXPECT_EQ(note.text, "") << c.name;
        EXPECT_EQ(note.iconPath, "") << c.name;
        EXPECT_EQ(note.color, 0xFFFFFFu) << c.name;
        EXPECT_EQ(note.iconBitmapId, 129) << c.name;
        EXPECT_TRUE(note.iconBuiltIn) << c.name;
        EXPECT_EQ(note.day, 18) << c.name;  // the date stays
        // The data directory itself remains, but empty.
        EXPECT_EQ(CountEntries(dataDir), 0) << c.name;
    }
}

TEST_F(DayScheduleTest, IconBitmapIsReplacedOnlyForBuiltInIcons)
{
    CBitmap holder;
    note.iconBitmapId = 134;
    LoadNoteIconBitmap(note, holder);
    EXPECT_EQ(holder.ResourceId(), 134);

    note.iconBuiltIn = false;  // a path icon leaves whatever the holder shows
    note.iconBitmapId = 140;
    // Bitmap 140 would appear here if the id were used without looking at the icon kind.
    LoadNoteIconBitmap(note, holder);
    EXPECT_EQ(holder.ResourceId(), 134);

    note.iconBuiltIn = true;
    note.iconBitmapId = 9999;  // no such bitmap: the holder ends up empty
    LoadNoteIconBitmap(note, holder);
    EXPECT_EQ(holder.GetSafeHandle(), nullptr);
}

TEST(NoteIcon, KeepsTheOtherFieldWhenSwitchingKind)
{
    NoteIcon icon(134);
    EXPECT_TRUE(icon.builtIn);
    EXPECT_EQ(icon.bitmapId, 134);
    EXPECT_EQ(icon.path, "");
    // Each setter changes the kind and its own field only, so 134 survives the switch to a path
    // and "a.ico" survives the switch back.
    icon.SetPath("a.ico");
    EXPECT_FALSE(icon.builtIn);
    EXPECT_EQ(icon.bitmapId, 134);
    icon.SetBuiltIn(140);
    EXPECT_TRUE(icon.builtIn);
    EXPECT_EQ(icon.path, "a.ico");
    EXPECT_EQ(icon.bitmapId, 140);
}

TEST(EscapeField, MatchesOnlyAtCharacterBoundaries)
{
    struct Case { const char* name; std::string plain; std::string escaped; };
    // Escaping also shortens CR LF to a bare LF, while a CR without LF stays.
    const Case cases[] = {
        {"comma and line break", "a,b\r\nc", "a" + kEscape + "b\nc"},
        {"lone CR and LF", "a\rb\nc", "a\rb\nc"},
    };
    for (const auto& c : cases) {
        std::string s = c.plain;
        EscapeField(s);
        EXPECT_EQ(s, c.escaped) << c.name;
    }
    // Text that only looks like the escape when read from a second byte stays as it is.
    std::string s = "ァ@@<<[COMMA CHAR]>>@@@";
    // ァ is 0x83 0x40, so the bytes contain three '@' codes in a row, but the first belongs to the
    // character. Only two real ones remain and nothing matches; the next string has three and
    // gives a comma.
    UnescapeField(s);
    EXPECT_EQ(s, "ァ@@<<[COMMA CHAR]>>@@@");
    s = "ァ@@@<<[COMMA CHAR]>>@@@";
    UnescapeField(s);
    EXPECT_EQ(s, "ァ,");
}

}  // namespace
