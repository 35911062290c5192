#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <iconv.h>

#include "calendar/program_paths.h"
#include "calendar/split_fields.h"
#include "os/file_name_text.h"
#include "os/module_file.h"
#include "support/temp_dir.h"

namespace {

struct PathCase {
    const char* path;
    const char* drive;
    const char* dir;
    const char* name;
    const char* ext;
};

TEST(ProgramPaths, SplitPathIntoDriveDirectoryNameAndExtension)
{
    const PathCase cases[] = {
        {"C:\\Tools\\calendar.exe", "C:", "\\Tools\\", "calendar", ".exe"},
        {"C:\\a\\b.c.txt", "C:", "\\a\\", "b.c", ".txt"},
        {"\\\\server\\share\\cal.exe", "", "\\\\server\\share\\", "cal", ".exe"},
        {"C:\\Tools\\", "C:", "\\Tools\\", "", ""},
        {"C:\\100%\\calendar.exe", "C:", "\\100%\\", "calendar", ".exe"},
        {"/usr/local/bin/tessaly", "", "/usr/local/bin/", "tessaly", ""},
        {"/home/u/dir.d/tessaly.ini", "", "/home/u/dir.d/", "tessaly", ".ini"},
        {"mixed/dir\\name.ini", "", "mixed/dir\\", "name", ".ini"},
        {"C:name.txt", "C:", "", "name", ".txt"},
        {"calendar.exe", "", "", "calendar", ".exe"},
        {".hidden", "", "", "", ".hidden"},
        {"", "", "", "", ""},
        // The second byte of 表 is 0x5C: it is part of the character, not a separator.
        {"C:\\表\\予定表", "C:", "\\表\\", "予定表", ""},
        {"/tmp/表.txt", "", "/tmp/", "表", ".txt"},
    };
    for (const auto& c : cases) {
        std::string drive = "x", dir = "x", name = "x", ext = "x";
        SplitPath(c.path, drive, dir, name, ext);
        EXPECT_EQ(drive, c.drive) << c.path;
        EXPECT_EQ(dir, c.dir) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(ext, c.ext) << c.path;
    }
}

TEST(ProgramPaths, NameAndTitleOfAPath)
{
    struct Case { const char* path; bool hasNameExt; const char* nameExt; bool hasTitle; const char* title; };
    const Case cases[] = {
        {"C:\\a\\b.c.txt", true, "b.c.txt", true, "b.c"},
        {"calendar.exe", true, "calendar.exe", true, "calendar"},
        {"C:\\Tools\\", false, "", false, ""},
        {"C:\\Tools\\.ini", true, ".ini", false, ""},
        {"/opt/tessaly/tessaly", true, "tessaly", true, "tessaly"},
    };
    for (const auto& c : cases) {
        std::string out = "stale";
        EXPECT_EQ(GetPathNameExt(c.path, out), c.hasNameExt) << c.path;
        EXPECT_EQ(out, c.nameExt) << c.path;
        out = "stale";
        EXPECT_EQ(GetPathTitle(c.path, out), c.hasTitle) << c.path;
        EXPECT_EQ(out, c.title) << c.path;
    }
}

class ProgramPathOverride : public ::testing::Test {
protected:
    void TearDown() override { OverrideProgramPath(""); }
};

TEST_F(ProgramPathOverride, ModuleDirAndNameOfADriveLetterPath)
{
    OverrideProgramPath("C:\\Tools\\calendar.exe");
    std::string out;
    EXPECT_TRUE(GetModulePath(out));
    EXPECT_EQ(out, "C:\\Tools\\calendar.exe");
    EXPECT_TRUE(GetModuleDir(out));
    EXPECT_EQ(out, "C:\\Tools\\");
    EXPECT_TRUE(GetModuleNameExt(out));
    EXPECT_EQ(out, "calendar.exe");
    std::string title;
    EXPECT_TRUE(GetPathTitle(out, title));
    EXPECT_EQ(title, "calendar");

    OverrideProgramPath("\\\\server\\share\\calendar.exe");
    EXPECT_TRUE(GetModuleDir(out));
    EXPECT_EQ(out, "\\\\server\\share\\");
}

TEST_F(ProgramPathOverride, LongPathsAreGivenInFull)
{
    const std::string dir = "/" + std::string(300, 'd') + "/";
    OverrideProgramPath(dir + "tessaly");
    std::string out;
    EXPECT_TRUE(GetModuleDir(out));
    EXPECT_EQ(out, dir);
}

TEST_F(ProgramPathOverride, RealProgramIsTheRunningExecutable)
{
    OverrideProgramPath("/elsewhere/tool");
    OverrideProgramPath("");  // back to the real file
    std::string dir, name;
    ASSERT_TRUE(GetModuleDir(dir));
    ASSERT_TRUE(GetModuleNameExt(name));
    EXPECT_EQ(dir.back(), '/');
    EXPECT_EQ(name, "test_logic_foundation");
    EXPECT_TRUE(std::filesystem::equivalent(dir + name, "/proc/self/exe"));
    EXPECT_EQ(ResolveModule(nullptr), ProgramModule());

    // An address inside the program names the program; one inside a library names the library.
    static const int inside = 0;
    std::string path;
    ASSERT_TRUE(QueryModuleFileName(&inside, path));
    EXPECT_EQ(path, dir + name);
    ASSERT_TRUE(GetModulePath(path, reinterpret_cast<const void*>(&iconv_open)));
    EXPECT_NE(path.find("libc"), std::string::npos) << path;
}

TEST(ProgramPaths, SplitFieldsKeepsInnerEmptyFieldsAndDropsOneAtTheEnd)
{
    using Fields = std::vector<std::string>;
    struct Case { const char* text; Fields fields; };
    const Case cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,,c", {"a", "", "c"}},
        {"a,b,", {"a", "b"}},
        {",a", {"", "a"}},
        {",", {""}},
        {",,", {"", ""}},
        {"", {}},
        {"abc", {"abc"}},
        {" a , b ", {" a ", " b "}},
    };
    for (const auto& c : cases) {
        Fields fields;
        EXPECT_EQ(SplitFields(c.text, fields, ','), static_cast<int>(c.fields.size())) << c.text;
        EXPECT_EQ(fields, c.fields) << c.text;
    }
}

TEST(ProgramPaths, SplitFieldsRespectsDoubleByteCharactersAndAppends)
{
    // ソ is 0x83 0x5C: splitting at '\\' must not cut it.
    std::vector<std::string> fields = {"held"};
    EXPECT_EQ(SplitFields("ソ\\表\\x", fields, '\\'), 4);
    EXPECT_EQ(fields, (std::vector<std::string>{"held", "ソ", "表", "x"}));

    std::vector<std::string> first;
    EXPECT_EQ(SplitFields("a,b,c,d,e,f,g", first, ',', 5), 5);
    EXPECT_EQ(first, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    first.clear();
    EXPECT_EQ(SplitFields("a,b,c,d,", first, ',', 5), 4);
}

TEST(ProgramPaths, ParseLeadingIntReadsLikeAtoi)
{
    struct Case { const char* text; int value; };
    const Case cases[] = {
        {"12", 12},       {" 1", 1},        {"\t7", 7},      {"+5", 5},
        {"-3", -3},       {"12abc", 12},    {"abc", 0},      {"", 0},
        {"- 1", 0},       {"１", 0},        {"16777215", 16777215},
        {"99999999999", INT_MAX},           {"-99999999999", INT_MIN},
        {"2147483648", INT_MAX},            {"-2147483648", INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseLeadingInt(c.text), c.value) << c.text;
    }
}

}  // namespace

namespace {

TEST(FileNameForDisplay, ShowsUtf8NamesAsCodePage932TextAndWhatItCannotHoldAsQuestionMarks)
{
    struct Case { const char* name; std::string native; std::string shown; };
    const Case cases[] = {
        {"ascii", "/tmp/a b/holiday.csv", "/tmp/a b/holiday.csv"},
        {"Japanese directory", Utf8(u8"/home/u/予定/holiday.csv"), "/home/u/予定/holiday.csv"},
        {"a kanji whose code page 932 form ends in 0x5C", Utf8(u8"/表/x"), "/表/x"},
        {"Hangul", Utf8(u8"/tmp/한국/x"), "/tmp/??/x"},
        {"an emoji is one character", Utf8(u8"/tmp/\U0001F600/x"), "/tmp/?/x"},
        {"bytes that are not UTF-8", "/tmp/\xFF\xE4\xBA/x", "/tmp/???/x"},
        {"an overlong form", "/tmp/\xC0\xAF/x", "/tmp/??/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileNameForDisplay(c.native), c.shown) << c.name;
}

}  // namespace
