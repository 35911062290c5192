#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "os/private_profile.h"
#include "support/program_dir.h"

namespace {

// A hand-written file: a comment before any section, odd spacing, lower-case names, a key outside
// every section, an LF-only line, a section without keys, and no line end at the very end.
const std::string kHandWritten =
    "; written by hand\r\n"
    "orphan=1\r\n"
    "\r\n"
    "  [ Disp ]  \r\n"
    "  size =  1.4  \r\n"
    "; a comment\r\n"
    "Note=\"  quoted  \"\r\n"
    "empty=\r\n"
    "\r\n"
    "[other]\n"
    "size=9\r\n"
    "[DISP]\r\n"
    "SIZE=2.0\r\n"
    "[EMPTY]\r\n"
    "\r\n"
    "[LAST]\r\n"
    "K=v";

std::string Read(const std::string& path, const char* section, const char* key)
{
    std::string out;
    GetPrivateProfileString(section, key, "<default>", out, 512, path);
    return out;
}

TEST(PrivateProfileRead, FindsValuesAsTheFileFormatDefines)
{
    ProgramDir dir;
    dir.WriteIni(kHandWritten);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"DISP", "SIZE", "1.4"},          // names without regard to case, blanks trimmed
        {"disp", "Size", "1.4"},
        {"DISP", "NOTE", "  quoted  "},   // one pair of enclosing quotes removed
        {"DISP", "EMPTY", ""},            // present but empty
        {"DISP", "MISSING", "<default>"},
        {"OTHER", "SIZE", "9"},           // an LF-only line still ends its line
        {"LAST", "K", "v"},               // last line without a line end
        {"NOWHERE", "SIZE", "<default>"},
        {"DISP", "; a comment", "<default>"},  // comments hold no key
        {"DISP", "orphan", "<default>"},  // keys before the first section belong to none
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(dir.IniPath(), c.section, c.key), c.expected) << c.section << "/" << c.key;
    }
}

TEST(PrivateProfileRead, IntegersTakeTheLeadingSignAndDigits)
{
    ProgramDir dir;
    dir.WriteIni("[S]\r\nneg=-1\r\nplus=+7\r\nmixed=12abc\r\nword=abc\r\nempty=\r\nwrap=4294967295\r\nspaced=  42  \r\n");
    struct Case {
        const char* key;
        int expected;
    } cases[] = {
        {"neg", -1}, {"plus", 7}, {"mixed", 12}, {"word", 0}, {"empty", 0}, {"wrap", -1}, {"spaced", 42}, {"missing", 77},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetPrivateProfileInt("S", c.key, 77, dir.IniPath()), c.expected) << c.key;
    }
}

TEST(PrivateProfileRead, NamesFoldOnlyAsciiLettersNotTrailBytes)
{
    // "ア" is 0x83 0x41 and "ヂ" is 0x83 0x61: their trail bytes look like 'A' and 'a'.
    ProgramDir dir;
    dir.WriteIni("[セクション]\r\nア=katakana a\r\nkeyア=mixed\r\n");
    EXPECT_EQ(Read(dir.IniPath(), "セクション", "ア"), "katakana a");
    EXPECT_EQ(Read(dir.IniPath(), "セクション", "ヂ"), "<default>");
    EXPECT_EQ(Read(dir.IniPath(), "セクション", "KEYア"), "mixed");
}

TEST(PrivateProfileRead, LongValuesAreCutOnACharacterBoundary)
{
    ProgramDir dir;
    const std::string ascii(600, 'x');
    const std::string kanji = std::string(510, 'x') + "漢字";  // 漢 would take bytes 511 and 512
    dir.WriteIni("[S]\r\nascii=" + ascii + "\r\nkanji=" + kanji + "\r\n");
    std::string out;
    EXPECT_EQ(GetPrivateProfileString("S", "ascii", "", out, 512, dir.IniPath()), 511u);
    EXPECT_EQ(out, ascii.substr(0, 511));
    EXPECT_EQ(GetPrivateProfileString("S", "kanji", "", out, 512, dir.IniPath()), 510u);
    EXPECT_EQ(out, std::string(510, 'x'));
    EXPECT_EQ(GetPrivateProfileString("S", "ascii", "", out, 0, dir.IniPath()), 0u);
}

TEST(PrivateProfileWrite, ChangesOnlyWhatItWritesAndKeepsEveryOtherByte)
{
    ProgramDir dir;
    dir.WriteIni(kHandWritten);
    EXPECT_TRUE(WritePrivateProfileString("disp", "SIZE", "1.6", dir.IniPath()));   // in place, spacing kept
    EXPECT_TRUE(WritePrivateProfileString("DISP", "ALPHA", "200", dir.IniPath()));  // after the section's last key
    EXPECT_TRUE(WritePrivateProfileString("EMPTY", "A", "1", dir.IniPath()));       // right after the header
    EXPECT_TRUE(WritePrivateProfileString("LAST", "K2", "w", dir.IniPath()));       // last line gets its end
    EXPECT_TRUE(WritePrivateProfileString("NEW", "KEY", "値", dir.IniPath()));      // new section at the end
    EXPECT_EQ(dir.ReadIni(),
              "; written by hand\r\n"
              "orphan=1\r\n"
              "\r\n"
              "  [ Disp ]  \r\n"
              "  size =  1.6\r\n"
              "; a comment\r\n"
              "Note=\"  quoted  \"\r\n"
              "empty=\r\n"
              "ALPHA=200\r\n"
              "\r\n"
              "[other]\n"
              "size=9\r\n"
              "[DISP]\r\n"
              "SIZE=2.0\r\n"
              "[EMPTY]\r\n"
              "A=1\r\n"
              "\r\n"
              "[LAST]\r\n"
              "K=v\r\n"
              "K2=w\r\n"
              "[NEW]\r\n"
              "KEY=値\r\n");
}

TEST(PrivateProfileWrite, CreatesTheFileAndRemovesKeysAndSections)
{
    ProgramDir dir;
    EXPECT_TRUE(WritePrivateProfileString("A", "X", "1", dir.IniPath()));
    EXPECT_TRUE(WritePrivateProfileString("A", "Y", "2", dir.IniPath()));
    EXPECT_TRUE(WritePrivateProfileString("B", "Z", "3", dir.IniPath()));
    EXPECT_EQ(dir.ReadIni(), "[A]\r\nX=1\r\nY=2\r\n[B]\r\nZ=3\r\n");
    EXPECT_TRUE(WritePrivateProfileString("A", "X", nullptr, dir.IniPath()));
    EXPECT_TRUE(WritePrivateProfileString("B", nullptr, nullptr, dir.IniPath()));
    EXPECT_EQ(dir.ReadIni(), "[A]\r\nY=2\r\n");
}

TEST(PrivateProfileWrite, RefusesWhatWouldBreakTheFileAndLeavesItAsItWas)
{
    ProgramDir dir;
    dir.WriteIni(kHandWritten);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"DISP", "SIZE", "1\r\n[DISP]\r\nALPHA=0"},  // a value may not start new lines
        {"DISP", "SIZE", "1\n"},
        {"DISP", "A=B", "1"},
        {"DISP", "", "1"},
        {"DI]SP", "SIZE", "1"},
        {"", "SIZE", "1"},
        {nullptr, "SIZE", "1"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, dir.IniPath())) << c.key;
    }
    EXPECT_EQ(dir.ReadIni(), kHandWritten);
}

TEST(PrivateProfileWrite, AnEmptyPathGivesDefaultsAndFailsWrites)
{
    std::string out;
    EXPECT_EQ(GetPrivateProfileInt("S", "K", 5, ""), 5);
    EXPECT_EQ(GetPrivateProfileString("S", "K", "dflt", out, 512, ""), 4u);
    EXPECT_EQ(out, "dflt");
    EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", ""));
}

TEST(PrivateProfileWrite, AFileThatCannotBeReadIsNeverReplaced)
{
    // A directory where the file should be: nothing can be read, so nothing may be written over it.
    ProgramDir dir;
    ASSERT_TRUE(std::filesystem::create_directory(dir.IniPath()));
    EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", dir.IniPath()));
    EXPECT_EQ(GetPrivateProfileInt("S", "K", 3, dir.IniPath()), 3);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"tessaly.ini"});
}

}  // namespace
