/*
 * Checks how one font section of the ini file becomes a LOGFONTA plus a colour and is written
 * back, and what the setters change. Most cases go through LoadSection, which puts a section body
 * into a temporary ini and loads it. Face names are code page 932 bytes in a fixed array, so
 * cutting and termination get tests of their own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gdi.h"
#include "support/program_dir.h"
#include "settings/font_spec.h"
#include "settings/profile.h"

namespace {

std::string Face(const FontSpec& fontRecord)
{
    // strnlen stops at the array's end, so a name without a terminating zero fails the comparison
    // instead of being read past its 32 bytes.
    return std::string(fontRecord.m_logFont.lfFaceName, strnlen(fontRecord.m_logFont.lfFaceName, sizeof fontRecord.m_logFont.lfFaceName));
}

void LoadSection(FontSpec& fontRecord, const std::string& body)
{
    // The directory lasts only for this call; the record keeps the loaded values after the file is
    // gone.
    ProgramDir dir;
    dir.WriteIni("[FONT_MONTH]\r\n" + body);
    CProfile profile;
    fontRecord.Load(profile, "FONT_MONTH");
}

TEST(FontSpecLoad, WeightComesFromWeightWhateverWidthSays)
{
    struct Case {
        const char* body;
        int weight;
    } cases[] = {
        {"WIDTH=700\r\n", 400},
        {"WIDTH=0\r\nWEIGHT=700\r\n", 700},
        {"WEIGHT=700\r\nWIDTH=100\r\n", 700},  // the order in the file does not matter
    };
    for (const Case& c : cases) {
        FontSpec fontRecord;
        LoadSection(fontRecord, c.body);
        EXPECT_EQ(fontRecord.m_logFont.lfWeight, c.weight) << c.body;
        EXPECT_EQ(fontRecord.m_logFont.lfWidth, 0) << c.body;
    }
}

TEST(FontSpecLoad, MissingKeysGiveTheirDefaultsAndColourBlack)
{
    FontSpec fontRecord;
    fontRecord.m_logFont.lfWidth = 5;  // not stored: Load leaves it alone
    LoadSection(fontRecord, "COLOR=-1\r\n");
    const LOGFONTA defaults = FontSpec::DefaultLogFont();
    LOGFONTA expected = defaults;
    expected.lfWidth = 5;
    EXPECT_EQ(std::memcmp(&fontRecord.m_logFont, &expected, sizeof expected), 0);
    EXPECT_EQ(fontRecord.m_color, 0u);
    EXPECT_EQ(Face(fontRecord), "ＭＳ　ゴシック");
    // The same seven characters spelled out as code page 932 bytes, so the test also fails if the
    // literals are compiled in another encoding.
    EXPECT_EQ(Face(fontRecord), "\x82\x6C\x82\x72\x81\x40\x83\x53\x83\x56\x83\x62\x83\x4E");
}

TEST(FontSpecSave, WritesTheWeightUnderBothKeysAndQualityAsStored)
{
    for (const std::uint8_t quality : {kQualityNonAntialiased, kQualityClearType}) {
        ProgramDir dir;
        dir.WriteIni("[F]\r\nWIDTH=0\r\nWEIGHT=700\r\n");
        CProfile profile;
        FontSpec fontRecord;
        fontRecord.Load(profile, "F");
        fontRecord.m_logFont.lfQuality = quality;
        fontRecord.Save(profile, "F");
        const std::string q = std::to_string(quality);
        // WIDTH and WEIGHT come first because they were already in the file; the other keys are
        // added after them in the order Save writes them. WIDTH changes from 0 to 700 since it
        // receives the weight.
        EXPECT_EQ(dir.ReadIni(),
                  "[F]\r\nWIDTH=700\r\nWEIGHT=700\r\nHEIGHT=12\r\nESCAPEMENT=0\r\nORIENTATION=0\r\nITARIC=0\r\n"
                  "UNDERLINE=0\r\nSTRIKEOUT=0\r\nCHARSET=128\r\nOUTPRECISION=0\r\nCLIPPRECISION=0\r\nQUALITY=" + q +
                  "\r\nPITCHANDFAMILY=49\r\nFACENAME=ＭＳ　ゴシック\r\nCOLOR=0\r\n");
        FontSpec back;
        back.Load(profile, "F");
        EXPECT_EQ(back.m_logFont.lfQuality, quality);
        EXPECT_EQ(back.m_logFont.lfWeight, 700);
    }
}

TEST(FontSpecFace, LongNamesAreCutWithoutSplittingACharacter)
{
    // The array holds 31 bytes and a terminating zero. After 30 letters a two-byte character would
    // need byte 32, so it is dropped whole; after 29 it ends at byte 31 and stays.
    struct Case {
        std::string stored;
        std::string expected;
    } cases[] = {
        {std::string(40, 'A'), std::string(31, 'A')},
        {"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰ", "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯ"},  // 32 bytes: 15 characters fit
        {std::string(30, 'A') + "ゴ", std::string(30, 'A')},
        {std::string(29, 'A') + "ゴ", std::string(29, 'A') + "ゴ"},
    };
    for (const Case& c : cases) {
        FontSpec fontRecord;
        LoadSection(fontRecord, "FACENAME=" + c.stored + "\r\n");
        EXPECT_EQ(Face(fontRecord), c.expected) << c.stored;
    }
}

TEST(FontSpecSetters, ChangeTheDescriptionAndKeepTheColour)
{
    FontSpec fontRecord;
    fontRecord.SetHeight(14);
    EXPECT_EQ(fontRecord.m_logFont.lfHeight, 14);
    fontRecord.SetSmoothing(false);
    EXPECT_EQ(fontRecord.m_logFont.lfQuality, kQualityNonAntialiased);
    fontRecord.SetSmoothing(true);
    EXPECT_EQ(fontRecord.m_logFont.lfQuality, kQualityClearType);

    LOGFONTA bold = fontRecord.m_logFont;
    bold.lfWeight = kWeightBold;
    // All 32 bytes are filled, so SetLogFont has to give up the last one for the zero, which
    // leaves 31 letters.
    std::memset(bold.lfFaceName, 'A', sizeof bold.lfFaceName);  // no terminating zero from outside
    // LOGFONTA has no colour member, so replacing the description must leave this value alone.
    fontRecord.m_color = 0x123456;
    fontRecord.SetLogFont(bold);
    EXPECT_EQ(fontRecord.m_logFont.lfWeight, kWeightBold);
    EXPECT_EQ(Face(fontRecord), std::string(sizeof bold.lfFaceName - 1, 'A'));
    EXPECT_EQ(fontRecord.m_color, 0x123456u);
}

}  // namespace
