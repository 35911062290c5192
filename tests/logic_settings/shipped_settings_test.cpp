// The default settings file shipped in res/: exactly what the program's own settings code saves,
// and a palette in which every text reads against what lies behind it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/gdi.h"
#include "support/program_dir.h"
#include "test_data.h"
#include "settings/app_settings.h"

namespace {

std::string ShippedFile() { return ReadTestData("../../res/tessaly.ini"); }

// Relative luminance and contrast ratio of two colours 0x00BBGGRR, as the accessibility
// guidelines define them.
double Linear(unsigned channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Color c)
{
    return 0.2126 * Linear(c & 0xFF) + 0.7152 * Linear((c >> 8) & 0xFF) + 0.0722 * Linear((c >> 16) & 0xFF);
}

double Contrast(Color a, Color b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a compositor shows of a colour of the window at an opacity over the desktop behind it.
Color Over(Color window, int alpha, Color desktop)
{
    Color out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double w = (window >> shift) & 0xFF, d = (desktop >> shift) & 0xFF;
        out |= static_cast<Color>(std::lround((w * alpha + d * (255 - alpha)) / 255.0)) << shift;
    }
    return out;
}

TEST(ShippedSettings, IsCodePage932WithCrLfAndEveryKeyTheProgramSaves)
{
    const std::string file = ShippedFile();
    ASSERT_FALSE(file.empty());
    std::size_t lines = 0;
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (file[i] == '\n') {
            ASSERT_GT(i, 0u);
            EXPECT_EQ(file[i - 1], '\r') << "a line without CR at byte " << i;
            ++lines;
        }
    }
    EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
    // Nine section lines, 7 + 15 + 15 keys and six font sections of 15 keys.
    EXPECT_EQ(lines, 9u + 7u + 16u + 15u + 6u * 15u);
}

TEST(ShippedSettings, LoadingAndSavingItGivesItBackByteForByte)
{
    const std::string shipped = ShippedFile();
    AppSettings loaded;
    {
        ProgramDir dir;
        dir.WriteIni(shipped);
        loaded.Load();
    }
    ProgramDir empty;
    ASSERT_TRUE(loaded.Save());
    EXPECT_EQ(empty.ReadIni(), shipped);
    EXPECT_TRUE(loaded.m_todayMark);
    // Weeks from Sunday without numbers, as a file without the keys shows them.
    EXPECT_EQ(loaded.m_weekStart, 0);
    EXPECT_FALSE(loaded.m_weekNumbers);
    // The shipped file asks for the desktop notification of due notes.
    EXPECT_TRUE(loaded.m_notify);
}

// The six fonts name the face the program really draws them with, smoothed; the window keeps what
// the user arranges, and its stored corner lies beyond the right edge of any screen, so that the
// first start puts it into the work area's top-right corner.
TEST(ShippedSettings, NameTheFaceDrawnSmoothedAndStartTopRightKeepingTheLayout)
{
    AppSettings loaded;
    ProgramDir dir;
    dir.WriteIni(ShippedFile());
    loaded.Load();
    for (const FontSpec* font : {&loaded.m_fontTodayTime, &loaded.m_fontCpu, &loaded.m_fontTodayInfo,
                                 &loaded.m_fontTodayInfoDisp, &loaded.m_fontMonthOperator, &loaded.m_fontMonth}) {
        EXPECT_STREQ(font->m_logFont.lfFaceName, "IPAGothic");
        EXPECT_EQ(font->m_logFont.lfQuality, kQualityClearType);
    }
    EXPECT_TRUE(loaded.m_keepLayout);
    // A first start must not put the gadget under the terminal it was started from.
    EXPECT_FALSE(loaded.m_below);
    EXPECT_NE(ShippedFile().find("\r\nBELOW=0\r\n"), std::string::npos);
    EXPECT_GE(loaded.m_x, 16384);
    EXPECT_EQ(loaded.m_y, 0);
}

TEST(ShippedSettings, EveryTextReadsAgainstWhatLiesBehindIt)
{
    ProgramDir dir;
    dir.WriteIni(ShippedFile());
    AppSettings s;
    s.Load();
    const Color back = s.m_colorBack;
    // The month titles keep their label's own background; no setting colours it.
    const Color titleBack = GetSysColor(COLOR_BTNFACE);
    const struct {
        const char* text;
        Color fore, behind;
    } pairs[] = {
        {"clock line", s.m_fontTodayTime.m_color, back},
        {"processor usage", s.m_fontCpu.m_color, back},
        {"today information caption", s.m_fontTodayInfo.m_color, back},
        {"running note", s.m_fontTodayInfoDisp.m_color, back},
        {"navigation caption, mouse away", s.m_fontMonthOperator.m_color, s.m_colorCtrlLeave},
        {"navigation caption, mouse over", s.m_fontMonthOperator.m_color, s.m_colorCtrlOn},
        {"navigation caption, pressed", s.m_fontMonthOperator.m_color, s.m_colorCtrlClick},
        {"month title", s.m_fontMonth.m_color, titleBack},
        {"weekdays", s.m_colorWeekday, back},
        {"Saturdays", s.m_colorSaturday, back},
        {"Sundays", s.m_colorSunday, back},
        {"holidays", s.m_colorHoliday, back},
    };
    // At the shipped opacity over the darkest and the brightest desktop as well; the title box
    // and the navigation faces go translucent together with their text.
    const Color desktops[] = {0x000000, 0xFFFFFF, 0x808080};
    for (const auto& p : pairs) {
        EXPECT_GE(Contrast(p.fore, p.behind), 4.5) << p.text;
        for (Color desktop : desktops) {
            EXPECT_GE(Contrast(Over(p.fore, s.m_alpha, desktop), Over(p.behind, s.m_alpha, desktop)), 4.5)
                << p.text << " over the desktop colour " << desktop;
        }
    }
    // Opaque enough to read well, still letting the desktop show through a little.
    EXPECT_GE(s.m_alpha, 200);
    EXPECT_LT(s.m_alpha, 255);
}

TEST(ShippedSettings, TheSettingsWindowsFontSamplesAreReadable)
{
    ProgramDir dir;
    dir.WriteIni(ShippedFile());
    AppSettings s;
    s.Load();
    // A sample shows the face name in its own black text on the font's colour.
    const Color sampleText = GetSysColor(COLOR_WINDOWTEXT);
    const struct {
        const char* font;
        const FontSpec& record;
        double least;
    } samples[] = {
        {"FONT_TODAYTIME", s.m_fontTodayTime, 4.5},
        {"FONT_CPU", s.m_fontCpu, 4.5},
        {"FONT_TODAYINFO", s.m_fontTodayInfo, 4.5},
        {"FONT_TODAYINFODISP", s.m_fontTodayInfoDisp, 4.5},
        {"FONT_MONTHOPERATOR", s.m_fontMonthOperator, 4.5},
        // The month titles' colour must be dark enough for their light title boxes (4.5:1
        // above, also at the shipped opacity); black on a colour that dark cannot reach 4.5:1,
        // and 3.5:1 (what large text needs) is as close as both get.
        {"FONT_MONTH", s.m_fontMonth, 3.5},
    };
    for (const auto& sample : samples)
        EXPECT_GE(Contrast(sampleText, sample.record.m_color), sample.least) << sample.font;
}

}  // namespace
