/*
 * Checks how CProfile turns stored ini text into values and back, using a real settings file.
 * Every test makes a ProgramDir first, which points the program path into a temporary directory,
 * and then a CProfile that works on the ini file there. The read cases are table rows: ReadAs
 * picks the call, and one test body runs it outside and then inside a batch. The write tests
 * compare the whole file, so key order and line endings count too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/program_dir.h"
#include "settings/profile.h"

namespace {

// One stored value (or none) and what each kind of read makes of it.
enum class Kind { GetInt, ReadInt, ReadBool, ReadIntText, ReadByteText, ReadDouble };

struct ReadCase {
    const char* name;
    Kind kind;
    const char* stored;  // nullptr: the key is missing
    double expected;
};

// Each variable starts from a value other than the default passed, so a call that leaves it
// untouched is not mistaken for one that gave the default. A double holds an int exactly, so one
// expected field serves every kind.
double ReadAs(CProfile& profile, Kind kind)
{
    // Defaults that no case stores, so a default in the result is recognisable.
    switch (kind) {
    case Kind::GetInt: { int v = 0; profile.GetInt("S", "K", v, 128); return v; }
    case Kind::ReadInt: { int v = 0; profile.ReadInt("S", "K", v, 4196884); return v; }
    case Kind::ReadBool: { bool v = false; profile.ReadBool("S", "K", v, true); return v ? 1 : 0; }
    case Kind::ReadIntText: { int v = 0; profile.ReadIntText("S", "K", v, 33); return v; }
    case Kind::ReadByteText: { std::uint8_t v = 0; profile.ReadByteText("S", "K", v, 128); return v; }
    case Kind::ReadDouble: { double v = 0; profile.ReadDouble("S", "K", v, 1.0); return v; }
    }
    return -999;
}

class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, GivesTheValueOrTheDefault)
{
    const ReadCase& c = GetParam();
    ProgramDir dir;
    // An empty stored string writes the line K= with nothing after it, while nullptr leaves the
    // key out; ReadInt and ReadBool must tell the two apart.
    dir.WriteIni(c.stored != nullptr ? std::string("[S]\r\nK=") + c.stored + "\r\n" : std::string("[S]\r\n"));
    CProfile profile;
    EXPECT_EQ(ReadAs(profile, c.kind), c.expected);
    // A batch serves the same answers from its one read of the file.
    profile.BeginBatch();
    EXPECT_EQ(ReadAs(profile, c.kind), c.expected);
    EXPECT_TRUE(profile.CommitBatch());
}

// Here -1 counts as no value for ReadInt and ReadBool, which then give the default, but GetInt
// passes it through. An empty value reads as 0, and a flag of 2 is clear.
INSTANTIATE_TEST_SUITE_P(Sentinels, ProfileRead, ::testing::Values(
    ReadCase{"ColourMinusOneIsTheDefault", Kind::ReadInt, "-1", 4196884},
    ReadCase{"ColourMissingIsTheDefault", Kind::ReadInt, nullptr, 4196884},
    ReadCase{"ColourEmptyIsZero", Kind::ReadInt, "", 0},
    ReadCase{"ColourRed", Kind::ReadInt, "255", 255},
    ReadCase{"AlphaMinusOneStaysMinusOne", Kind::GetInt, "-1", -1},
    ReadCase{"AlphaMissingIsTheDefault", Kind::GetInt, nullptr, 128},
    ReadCase{"FlagOneIsSet", Kind::ReadBool, "1", 1},
    ReadCase{"FlagTwoIsClear", Kind::ReadBool, "2", 0},
    ReadCase{"FlagEmptyIsClear", Kind::ReadBool, "", 0},
    ReadCase{"FlagMinusOneIsTheDefault", Kind::ReadBool, "-1", 1},
    ReadCase{"FlagMissingIsTheDefault", Kind::ReadBool, nullptr, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike ReadInt, these kinds give the default for empty text, and ReadIntText takes -1 as an
// ordinary number. A byte wraps at 256: 300 - 256 = 44, and -1 becomes 255.
INSTANTIATE_TEST_SUITE_P(ThroughText, ProfileRead, ::testing::Values(
    ReadCase{"XNegative", Kind::ReadIntText, "-20", -20},
    ReadCase{"XEmptyIsTheDefault", Kind::ReadIntText, "", 33},
    ReadCase{"XMissingIsTheDefault", Kind::ReadIntText, nullptr, 33},
    ReadCase{"XMinusOneIsMinusOne", Kind::ReadIntText, "-1", -1},
    ReadCase{"XNotANumberIsZero", Kind::ReadIntText, "left", 0},
    ReadCase{"ItalicKeepsTheLowEightBits", Kind::ReadByteText, "300", 44},
    ReadCase{"ItalicMinusOneIs255", Kind::ReadByteText, "-1", 255},
    ReadCase{"ByteEmptyIsTheDefault", Kind::ReadByteText, "", 128},
    ReadCase{"SizeWithDecimals", Kind::ReadDouble, "1.4", 1.4},
    ReadCase{"SizeLeadingNumber", Kind::ReadDouble, "0.5x", 0.5},
    ReadCase{"SizeNotANumberIsZero", Kind::ReadDouble, "abc", 0.0},
    ReadCase{"SizeEmptyIsTheDefault", Kind::ReadDouble, "", 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileWrite, WritesTheValueForms)
{
    ProgramDir dir;
    CProfile profile;
    double size = 1.0;
    for (int i = 0; i < 2; ++i) {
        size += 0.2;  // 1.4000000000000001: six decimals hide the error
    }
    EXPECT_TRUE(profile.WriteInt("S", "INT", -20));
    // Stored as one decimal number: 255 * 65536 + 200 * 256 + 100 = 16762980.
    EXPECT_TRUE(profile.WriteColor("S", "COLOR", 0x00FFC864));
    EXPECT_TRUE(profile.WriteByte("S", "BYTE", 255));
    EXPECT_TRUE(profile.WriteBool("S", "BOOL", true));
    EXPECT_TRUE(profile.WriteDouble("S", "D1", 1.2));
    EXPECT_TRUE(profile.WriteDouble("S", "D2", size));
    EXPECT_TRUE(profile.WriteDouble("S", "D3", -0.5));
    EXPECT_TRUE(profile.WriteString("S", "TEXT", "ＭＳ　ゴシック"));
    EXPECT_EQ(dir.ReadIni(),
              "[S]\r\nINT=-20\r\nCOLOR=16762980\r\nBYTE=255\r\nBOOL=1\r\nD1=1.200000\r\nD2=1.400000\r\nD3=-0.500000\r\n"
              "TEXT=ＭＳ　ゴシック\r\n");
}

TEST(ProfileWrite, ABatchReachesTheFileOnlyWhenCommitted)
{
    ProgramDir dir;
    dir.WriteIni("[S]\r\nK=old\r\n");
    CProfile profile;
    profile.BeginBatch();
    EXPECT_TRUE(profile.WriteInt("S", "K", 1));
    EXPECT_TRUE(profile.WriteInt("S", "L", 2));
    EXPECT_EQ(dir.ReadIni(), "[S]\r\nK=old\r\n");
    int k = 0;
    // The file still holds "old", which would read as 0 just like the default, so a 1 can only
    // come from the pending write.
    profile.ReadIntText("S", "K", k, 0);
    EXPECT_EQ(k, 1);  // the batch reads its own writes
    EXPECT_TRUE(profile.CommitBatch());
    EXPECT_EQ(dir.ReadIni(), "[S]\r\nK=1\r\nL=2\r\n");
    // Without a batch each write goes to the file at once.
    EXPECT_TRUE(profile.WriteInt("S", "K", 3));
    EXPECT_EQ(dir.ReadIni(), "[S]\r\nK=3\r\nL=2\r\n");
}

TEST(ProfilePath, IsTheProgramsBaseNameWithIni)
{
    // A final .exe is dropped before .ini is added, but another dotted ending stays, as in
    // a.b.ini.
    struct Case {
        const char* program;
        const char* ini;
    } cases[] = {{"tessaly", "tessaly.ini"}, {"a.b", "a.b.ini"}, {"calendar.exe", "calendar.ini"}};
    for (const Case& c : cases) {
        ProgramDir dir(c.program);
        CProfile profile;
        EXPECT_EQ(profile.GetPath(), dir.Dir() + c.ini) << c.program;
    }
}

}  // namespace
