// The main window on the desktop (DISP/BELOW): the band it asks the platform for, its exclusion
// with the stay-on-top box 1016, and what DISP/KEEPLAYOUT writes of it.

#include <string>

#include "controls/bevel_button.h"
#include "window_fixture.h"
#include "windows/dlg_status.h"

namespace {

using BelowBandTest = MainWindowTest;

std::string StoredValue(const std::string& file, const std::string& key)
{
    const std::size_t at = file.find("\r\n" + key + "=");
    if (at == std::string::npos)
        return "(missing)";
    const std::size_t value = at + key.size() + 3;
    return file.substr(value, file.find("\r\n", value) - value);
}

}  // namespace

// The file's band is the one the window asks for from the start; a file without the key (or
// with it off) asks for no desktop band at all, as before the key existed.
TEST_F(BelowBandTest, TheWindowStartsInTheBandTheFileGives)
{
    const struct {
        const char* disp;
        bool below;
        bool topMost;
    } cases[] = {
        {"", false, false},
        {"BELOW=0\r\n", false, false},
        {"BELOW=1\r\n", true, false},
        {"FOREGROUND=1\r\n", false, true},
        {"FOREGROUND=1\r\nBELOW=1\r\n", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.disp);
        WriteSettings(std::string("[DISP]\r\n") + c.disp);
        CDlgCalendar& w = Open();
        EXPECT_EQ(w.IsBottomBand(), c.below);
        EXPECT_EQ(w.IsOnDesktop(), c.below);
        EXPECT_EQ(w.IsTopMostBand(), c.topMost);
        Idle();
        EXPECT_EQ(ItemAs<CBevelButton>(CDlgCalendar::kIdTopmost).m_isOn, c.topMost);
        CloseWindow();
    }
}

// The box 1016 keeps its meaning: it turns stay-on-top over. Turned on, it takes the window off
// the desktop; turned off again, the window is in neither band.
TEST_F(BelowBandTest, TheStayOnTopBoxTakesTheWindowOffTheDesktop)
{
    WriteSettings("[DISP]\r\nBELOW=1\r\n");
    CDlgCalendar& w = Open();
    Command(CDlgCalendar::kIdTopmost);
    EXPECT_TRUE(w.Settings().m_foreground);
    EXPECT_FALSE(w.Settings().m_below);
    EXPECT_TRUE(w.IsTopMostBand());
    EXPECT_FALSE(w.IsBottomBand());
    Idle();
    EXPECT_TRUE(ItemAs<CBevelButton>(CDlgCalendar::kIdTopmost).m_isOn);
    Command(CDlgCalendar::kIdTopmost);
    EXPECT_FALSE(w.Settings().m_foreground);
    EXPECT_FALSE(w.Settings().m_below);
    EXPECT_FALSE(w.IsTopMostBand());
    EXPECT_FALSE(w.IsBottomBand());
}

// Applying a working copy that goes to the desktop leaves the top-most band, and back.
TEST_F(BelowBandTest, ApplyMovesTheWindowBetweenTheBands)
{
    WriteSettings("[DISP]\r\nFOREGROUND=1\r\n");
    CDlgCalendar& w = Open();
    CDlgStatus& status = *w.StatusDialog();
    status.m_workSettings.CopyFrom(w.Settings());
    status.m_workSettings.SetBelow(true);
    w.ApplyFromStatusDialog();
    EXPECT_TRUE(w.IsBottomBand());
    EXPECT_FALSE(w.IsTopMostBand());
    EXPECT_FALSE(w.Settings().m_foreground);
    Idle();
    EXPECT_FALSE(ItemAs<CBevelButton>(CDlgCalendar::kIdTopmost).m_isOn);

    status.m_workSettings.SetBelow(false);
    w.ApplyFromStatusDialog();
    EXPECT_FALSE(w.IsBottomBand());
    EXPECT_FALSE(w.IsTopMostBand());
}

// With DISP/KEEPLAYOUT the band is kept as it changes, whichever way: the box 1016 writes both
// keys, and so does "適用"; without it nothing is written.
TEST_F(BelowBandTest, KeepLayoutKeepsTheBandAsItChanges)
{
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        const std::string before = std::string("[DISP]\r\nBELOW=1\r\n") + (keep ? "KEEPLAYOUT=1\r\n" : "");
        WriteSettings(before);
        CDlgCalendar& w = Open();
        Command(CDlgCalendar::kIdTopmost);
        std::string file = ReadFile("tessaly.ini");
        EXPECT_EQ(StoredValue(file, "FOREGROUND"), keep ? "1" : "(missing)");
        EXPECT_EQ(StoredValue(file, "BELOW"), keep ? "0" : "1");

        CDlgStatus& status = *w.StatusDialog();
        status.m_workSettings.CopyFrom(w.Settings());
        status.m_workSettings.SetBelow(true);
        w.ApplyFromStatusDialog();
        file = ReadFile("tessaly.ini");
        EXPECT_EQ(StoredValue(file, "FOREGROUND"), keep ? "0" : "(missing)");
        EXPECT_EQ(StoredValue(file, "BELOW"), "1");
        if (!keep) {
            EXPECT_EQ(file, before);
        }
        CloseWindow();
    }
}
