// DISP/BELOW, the window kept on the desktop: read and written as a flag after KEEPLAYOUT, off
// when missing, exclusive with FOREGROUND, and written by itself when only the window's state is
// kept.

#include <gtest/gtest.h>

#include <string>

#include "settings/app_settings.h"
#include "support/program_dir.h"

namespace {

// A file written by hand around the key: a remark, lower-case names, a key of nobody, a bare LF,
// a section of somebody else's and no line end at the end.
std::string HandWritten(const std::string& belowLine)
{
    return "; my desk\r\n[disp]\r\nUnknown=keep me\r\nx = 12\r\n" + belowLine +
           "TODAYMARK=1\n\r\n[MINE]\r\nBELOW=7\r\n[COLOR]\r\nBACK=255";
}

TEST(BelowSetting, IsReadAsAFlagThatIsOffWhenMissingAndGivesWayToTheTopMostBand)
{
    const struct {
        const char* file;
        bool below;
        bool foreground;
    } cases[] = {
        {"", false, false},
        {"[DISP]\r\nBELOW=1\r\n", true, false},
        {"[DISP]\r\nBELOW=0\r\n", false, false},
        {"[DISP]\r\nBELOW=2\r\n", false, false},  // as every flag: only 1 is on
        {"[DISP]\r\nBELOW=\r\n", false, false},
        {"[DISP]\r\nBELOW=x\r\n", false, false},
        {"[MINE]\r\nBELOW=1\r\n", false, false},  // another section's key
        {"[DISP]\r\nFOREGROUND=1\r\n", false, true},
        // Both by hand: the window stays in the band it had before the key existed.
        {"[DISP]\r\nBELOW=1\r\nFOREGROUND=1\r\n", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ProgramDir dir;
        dir.WriteIni(c.file);
        AppSettings loaded;
        loaded.Load();
        EXPECT_EQ(loaded.m_below, c.below);
        EXPECT_EQ(loaded.m_foreground, c.foreground);
    }
}

TEST(BelowSetting, SettingOneBandClearsTheOtherAndClearingOneLeavesTheOther)
{
    AppSettings s;
    s.SetForeground(true);
    s.SetBelow(true);
    EXPECT_TRUE(s.m_below);
    EXPECT_FALSE(s.m_foreground);
    s.SetForeground(true);
    EXPECT_TRUE(s.m_foreground);
    EXPECT_FALSE(s.m_below);
    s.SetBelow(false);
    EXPECT_TRUE(s.m_foreground);
    s.SetBelow(true);
    s.SetForeground(false);
    EXPECT_TRUE(s.m_below);

    AppSettings copy;
    copy.CopyFrom(s);
    EXPECT_TRUE(copy.m_below);
    EXPECT_FALSE(copy.m_foreground);
}

// Loading and saving a file changes only what the record owns: the stored line of BELOW keeps its
// place, the other lines stay byte for byte, and a file without the key gets it after KEEPLAYOUT.
TEST(BelowSetting, ASaveRewritesOnlyItsOwnLine)
{
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        ProgramDir dir;
        dir.WriteIni(HandWritten(on ? "BELOW=1\r\n" : "BELOW=0\r\n"));
        AppSettings loaded;
        loaded.Load();
        ASSERT_EQ(loaded.m_below, on);
        ASSERT_TRUE(loaded.Save());
        const std::string saved = dir.ReadIni();
        const std::string once = saved;
        // A second round gives the same bytes.
        AppSettings again;
        again.Load();
        ASSERT_TRUE(again.Save());
        EXPECT_EQ(dir.ReadIni(), once);
        EXPECT_NE(saved.find(on ? "x = 12\r\nBELOW=1\r\nTODAYMARK=1\n" : "x = 12\r\nBELOW=0\r\nTODAYMARK=1\n"),
                  std::string::npos)
            << saved;
        EXPECT_NE(saved.find("[MINE]\r\nBELOW=7\r\n"), std::string::npos) << saved;
        EXPECT_EQ(saved.rfind("; my desk\r\n[disp]\r\nUnknown=keep me\r\n", 0), 0u) << saved;
    }

    ProgramDir dir;
    dir.WriteIni("[DISP]\r\nKEEPLAYOUT=1\r\nALPHA=9\r\n");
    AppSettings loaded;
    loaded.Load();
    loaded.SetBelow(true);
    ASSERT_TRUE(loaded.Save());
    EXPECT_NE(dir.ReadIni().find("KEEPLAYOUT=1\r\nALPHA=9\r\n"), std::string::npos);
    EXPECT_NE(dir.ReadIni().find("BELOW=1\r\n"), std::string::npos);
}

// The window's own state writes BELOW when it changed and leaves every other byte alone.
TEST(BelowSetting, TheKeptWindowStateWritesItWhenItChanged)
{
    ProgramDir dir;
    const std::string before = HandWritten("FOREGROUND=1\r\n");
    dir.WriteIni(before);
    AppSettings settings;
    settings.Load();
    const AppSettings::WindowState stored = settings.GetWindowState();
    settings.SetBelow(true);
    ASSERT_TRUE(AppSettings::SaveWindowState(settings.GetWindowState(), &stored));
    EXPECT_EQ(dir.ReadIni(), "; my desk\r\n[disp]\r\nUnknown=keep me\r\nx = 12\r\nFOREGROUND=0\r\n"
                             "TODAYMARK=1\nBELOW=1\r\n\r\n[MINE]\r\nBELOW=7\r\n[COLOR]\r\nBACK=255");

    // Unchanged, nothing is written: the hand-made file stays as it is.
    dir.WriteIni(before);
    settings.Load();
    const AppSettings::WindowState same = settings.GetWindowState();
    ASSERT_TRUE(AppSettings::SaveWindowState(same, &same));
    EXPECT_EQ(dir.ReadIni(), before);
}

}  // namespace
