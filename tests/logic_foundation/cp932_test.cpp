#include <gtest/gtest.h>

#include <string>

#include "platform/cp932.h"
#include "temp_dir.h"

namespace {

// Narrow literals here are code page 932 bytes: "表" is 0x95 0x5C and "ァ" is 0x83 0x40, whose
// second bytes are '\\' and '@'.
static_assert(sizeof("表") == 3);

TEST(Cp932, ConvertsBothWaysIncludingVendorCharacters)
{
    struct Case { const char* name; std::string cp932; std::string utf8; };
    const Case cases[] = {
        {"ascii", "abc", "abc"},
        {"backslash stays a backslash", "\\", "\\"},
        {"kanji with a 0x5C second byte", "\x95\x5C", Utf8(u8"表")},
        {"NEC circled digit", "\x87\x40", Utf8(u8"①")},
        {"IBM small roman numeral", "\xFA\x40", Utf8(u8"ⅰ")},
        {"fullwidth tilde", "\x81\x60", Utf8(u8"～")},
        {"half-width katakana", "\xB1", Utf8(u8"ｱ")},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_TRUE(Cp932ToUtf8(c.cp932, out)) << c.name;
        EXPECT_EQ(out, c.utf8) << c.name;
        EXPECT_TRUE(Utf8ToCp932(c.utf8, out)) << c.name;
        EXPECT_EQ(out, c.cp932) << c.name;
    }
}

TEST(Cp932, ConversionFailsOnWhatTheOtherSideCannotHold)
{
    const std::string badUtf8[] = {Utf8(u8"é"), Utf8(u8"a😀"), "\xFF", "\xE3\x81"};
    for (const auto& s : badUtf8) {
        std::string out = "old";
        EXPECT_FALSE(Utf8ToCp932(s, out)) << s;
        EXPECT_TRUE(out.empty());
        EXPECT_FALSE(CanEncodeCp932(s)) << s;
    }
    const std::string badCp932[] = {"\x81", "a\xA0", "\x80", "\xFD"};
    for (const auto& s : badCp932) {
        std::string out = "old";
        EXPECT_FALSE(Cp932ToUtf8(s, out)) << s;
        EXPECT_TRUE(out.empty());
    }
    // A failure leaves nothing behind for the next conversion.
    std::string out;
    EXPECT_TRUE(Utf8ToCp932(Utf8(u8"日本"), out));
    EXPECT_EQ(out, "日本");
}

TEST(Cp932, LongTextConvertsWhole)
{
    std::string utf8;
    for (int i = 0; i < 20000; ++i) {
        utf8 += Utf8(u8"予定a");
    }
    std::string cp932, back;
    ASSERT_TRUE(Utf8ToCp932(utf8, cp932));
    EXPECT_EQ(cp932.size(), 20000u * 5);
    ASSERT_TRUE(Cp932ToUtf8(cp932, back));
    EXPECT_EQ(back, utf8);
}

TEST(Cp932, CanEncodeSingleCharacters)
{
    EXPECT_TRUE(CanEncodeCp932Char(U'A'));
    EXPECT_TRUE(CanEncodeCp932Char(U'あ'));
    EXPECT_TRUE(CanEncodeCp932Char(U'①'));
    EXPECT_TRUE(CanEncodeCp932Char(U'\u301C'));  // wave dash, stored as the fullwidth tilde
    EXPECT_FALSE(CanEncodeCp932Char(0xE9));
    EXPECT_FALSE(CanEncodeCp932Char(0x1F600));
    EXPECT_FALSE(CanEncodeCp932Char(0xD800));
    EXPECT_FALSE(CanEncodeCp932Char(0x110000));
}

TEST(Cp932, LeadBytesAreFoundByReadingFromTheStart)
{
    struct Case { std::string text; std::string leads; };  // 'L' marks a lead byte
    const Case cases[] = {
        {"a表\\b", ".L..."},
        {"表表", "L.L."},
        {"\x81\x81\x81", "L.."},       // 0x81 is also a valid second byte
        {"\x81", "."},                  // a lead byte at the end stands alone
        {"\x81,a", "..."},              // and so does one before a byte that cannot follow it
        {"ｱ表", ".L."},                 // half-width katakana are single bytes
    };
    for (const auto& c : cases) {
        std::string got;
        for (std::size_t i = 0; i < c.text.size(); ++i) {
            got += IsLeadByteAt(c.text, i) ? 'L' : '.';
        }
        EXPECT_EQ(got, c.leads) << c.text;
        EXPECT_FALSE(IsLeadByteAt(c.text, c.text.size()));
    }
}

TEST(Cp932, FindNeverMatchesASecondByte)
{
    struct Case { std::string haystack; std::string needle; std::size_t from; std::size_t at; };
    const std::size_t npos = std::string::npos;
    const Case cases[] = {
        {"表\\", "\\", 0, 2},
        {"表", "\\", 0, npos},
        {"ァ@", "@", 0, 2},
        {"ァ@@", "@@", 0, 2},
        {"a,b,c", ",", 2, 3},
        {"a,b,c", ",", 4, npos},
        {"abc", "", 0, npos},
        {"ab", "abc", 0, npos},
        {"表表", "\x5C\x95", 0, npos},  // would straddle two characters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindCp932(c.haystack, c.needle, c.from), c.at) << c.haystack << " / " << c.needle;
    }
}

TEST(Cp932, ReplaceAllWorksLeftToRightWithoutOverlap)
{
    struct Case { std::string text; std::string from; std::string to; std::string result; int count; };
    const Case cases[] = {
        {"表\\表\\", "\\", "/", "表/表/", 2},
        {"aaaa", "aa", "b", "bb", 2},
        {"aaa", "aa", "x", "xa", 1},
        {",a,", ",", ",,", ",,a,,", 2},  // the replacement is not scanned again
        {"ァ@@x", "@@", "-", "ァ-x", 1},
        {"abc", "", "x", "abc", 0},
        {"abc", "z", "x", "abc", 0},
        {"", ",", "x", "", 0},
    };
    for (const auto& c : cases) {
        std::string s = c.text;
        EXPECT_EQ(ReplaceAllCp932(s, c.from, c.to), c.count) << c.text;
        EXPECT_EQ(s, c.result) << c.text;
    }
}

}  // namespace
