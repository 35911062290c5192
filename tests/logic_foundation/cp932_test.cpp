#include <gtest/gtest.h>

#include <string>

#include "os/cp932.h"
#include "support/temp_dir.h"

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

namespace {

std::string Carried(unsigned char byte)
{
    const char32_t c = kCarriedByteBase + byte;
    std::string utf8;
    utf8 += static_cast<char>(0xE0 | (c >> 12));
    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
    return utf8;
}

TEST(Cp932EditText, CarriesBytesWithoutACharacterAndLoneCrsAndGivesThemBack)
{
    struct Case { const char* name; std::string cp932; std::string edit; };
    const Case cases[] = {
        {"plain text, CR LF as the field's line break", "表\r\nx", Utf8(u8"表\nx")},
        {"unassigned pair", "A\x85\x40" "B", "A" + Carried(0x85) + Carried(0x40) + "B"},
        {"lead byte before a space", "\x81 ", Carried(0x81) + " "},
        {"lead byte at the end", "a\x81", "a" + Carried(0x81)},
        {"bytes no character starts with", "\x80\xA0\xFD\xFE\xFF",
         Carried(0x80) + Carried(0xA0) + Carried(0xFD) + Carried(0xFE) + Carried(0xFF)},
        {"lone CR, and a CR before a CR LF", "a\rb\r\r\n", "a" + Carried('\r') + "b" + Carried('\r') + "\n"},
        {"user-defined character", "\xF0\x40", Utf8(u8"\uE000")},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp932ToEditText(c.cp932), c.edit) << c.name;
        EXPECT_EQ(EditTextToCp932(c.edit), c.cp932) << c.name;
    }
    // The field's own line break is LF; a lone LF given to it comes back as CR LF.
    EXPECT_EQ(EditTextToCp932(Cp932ToEditText("a\nb")), "a\r\nb");
    // What code page 932 cannot hold (other than a carried byte) is left out.
    EXPECT_EQ(EditTextToCp932(Utf8(u8"a\uD55Cb\U0001F600c\u00E9")), "abc");
    EXPECT_FALSE(CanEncodeCp932(Carried(0x85)));
}

TEST(Cp932EditText, RandomBytesComeBackExactly)
{
    // Every byte value, in random strings; lead bytes of the rows whose characters have a second
    // byte form (0x87, 0xED, 0xEE, 0xFA-0xFC) are left out, since a character comes back in its
    // one standard form.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 24;
    };
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        const int length = static_cast<int>(next() % 12);
        while (static_cast<int>(bytes.size()) < length) {
            const unsigned b = next();
            if (b == 0x87 || b == 0xED || b == 0xEE || b >= 0xFA)
                continue;
            bytes += static_cast<char>(b);
        }
        // A lone LF is the one byte sequence the field turns into another (CR LF).
        bool loneLf = false;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            loneLf = loneLf || (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'));
        if (loneLf)
            continue;
        EXPECT_EQ(EditTextToCp932(Cp932ToEditText(bytes)), bytes) << ::testing::PrintToString(bytes);
    }
}

TEST(Cp932Ellipsize, CutsOnACharacterBoundaryWithAnEllipsis)
{
    struct Case { const char* name; std::string text; std::size_t max; std::string expected; };
    const Case cases[] = {
        {"fits", "abc", 5, "abc"},
        {"exactly fits", "abcde", 5, "abcde"},
        {"single bytes", "abcdef", 5, "abc…"},
        {"double-byte characters", "あいう", 5, "あ…"},
        {"mixed, full room used", "aあいう", 5, "aあ…"},
        {"no room beside the ellipsis", "あいう", 2, "…"},
        {"a lone lead byte never meets the ellipsis", "ab\x81 cdef", 5, "ab…"},
        {"a kanji with a 0x5C second byte stays whole", "表表表", 5, "表…"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EllipsizeCp932(c.text, c.max), c.expected) << c.name;

    std::string huge;
    for (int i = 0; i < 5'000'000; ++i)
        huge += "あ";
    const std::string cut = EllipsizeCp932(huge, 128);
    EXPECT_LE(cut.size(), 128u);
    EXPECT_TRUE(cut.ends_with("…"));
    EXPECT_TRUE(IsCharBoundary(huge, cut.size() - 2));
}

}  // namespace
