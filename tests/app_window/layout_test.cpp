/*
 * Drives the calendar's main window through settings text, button commands and timer messages,
 * then compares the rectangles, fonts, enabled states and rendered pixels that result. A test that
 * needs a certain start state writes the settings before it calls Open, and the checks read the
 * live controls rather than cached values. Window and control rectangles share screen coordinates,
 * so they can be compared directly. Expected sizes come from the window's scale-1.0 rectangle
 * times the scale held in its settings. Where an idle turn may update a control, the test runs
 * Idle first or leaves it out on purpose.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "controls/font_label.h"
#include "controls/panel_static.h"
#include "gadget/layout_math.h"
#include "platform/draw_context.h"
#include "platform/gdi.h"
#include "platform/work_area.h"
#include "window_fixture.h"

namespace {

// One row of the cut test. The scale stays text so that it goes into the settings exactly as
// written, and a true flag means that area is kept. The name becomes part of the test's name, so
// it must be unique and hold no spaces or punctuation.
struct CutCase {
    const char* name;
    const char* size;
    bool top, bottom, right;
};

class ZoomCutTest : public MainWindowTest, public testing::WithParamInterface<CutCase> {};

TEST_P(ZoomCutTest, WindowEndsAtTheCutMarksOfItsScale)
{
    const CutCase& c = GetParam();
    WriteSettings(std::string("[DISP]\nSIZE=") + c.size + "\nZOOMTOP=" + (c.top ? "1" : "0") +
                  "\nZOOMBTM=" + (c.bottom ? "1" : "0") + "\nZOOMRIGHT=" + (c.right ? "1" : "0") + "\n");
    CDlgCalendar& w = Open();
    // The scale is read back from the window, so the expected edges follow the number it really
    // uses and not the text in the row.
    const double scale = w.Settings().m_size;
    const Rect window = WindowRect();
    const Rect base = w.BaseRect();

    // With nothing cut the height is the scaled template height with the fraction dropped: 201 at
    // 1.4 gives 281.4 and so 281. Rounding up instead would be one pixel off in other cases.
    int bottom = window.top + TruncToInt(base.Height() * scale);
    // The top flag is tested first, so it wins when both vertical flags are off: the window then
    // ends at the upper mark and the bottom flag has no effect. The marks are read after Open, so
    // they already lie where the current scale puts them.
    if (!c.top)
        bottom = ScreenRect(CDlgCalendar::kIdCutTop).top;
    else if (!c.bottom)
        bottom = ScreenRect(CDlgCalendar::kIdCutBottom).top;
    // The right edge depends on its own flag alone, whatever was cut below.
    const int right = c.right ? window.left + TruncToInt(base.Width() * scale) : ScreenRect(CDlgCalendar::kIdCutRight).left;
    EXPECT_EQ(window.bottom, bottom);
    EXPECT_EQ(window.right, right);
    if (!c.top)  // only the top area is left: the first month's title lies below the window
        EXPECT_GE(ScreenRect(CDlgCalendar::kIdLeftTitle).top, window.bottom);
}

// The rows cover no cut, the two vertical cuts, the right cut, a cut in both directions, and the
// row where both vertical flags are off. Scales other than 1.0 show that the marks move with the
// layout.
const CutCase kCutCases[] = {
    {"FullWindow", "1.0", true, true, true},
    {"TopAreaOnly", "1.0", false, true, true},
    {"TopAreaOnlyWhateverTheBottomFlag", "1.4", false, false, true},
    {"WithoutBottomStrip", "1.4", true, false, true},
    {"OneMonth", "1.0", true, true, false},
    {"TopAreaOfOneMonthAtDoubleSize", "2.0", false, true, false},
};

INSTANTIATE_TEST_SUITE_P(Flags, ZoomCutTest, testing::ValuesIn(kCutCases),
                         [](const testing::TestParamInfo<CutCase>& info) { return info.param.name; });

using LayoutTest = MainWindowTest;

TEST_F(LayoutTest, ZoomButtonsToggleTheCutsBackAndForth)
{
    CDlgCalendar& w = Open();
    const Rect full = WindowRect();
    // The same command switches the cut on and off, so the second send below has to undo this one
    // before the right side is tried.
    Command(CDlgCalendar::kIdZoomTop);
    EXPECT_FALSE(w.Settings().m_zoomTop);
    EXPECT_EQ(WindowRect().bottom, ScreenRect(CDlgCalendar::kIdCutTop).top);
    Command(CDlgCalendar::kIdZoomTop);
    Command(CDlgCalendar::kIdZoomRight);
    EXPECT_EQ(WindowRect().right, ScreenRect(CDlgCalendar::kIdCutRight).left);
    // The old bottom edge shows that the second top command restored the height and that the right
    // cut left it alone.
    EXPECT_EQ(WindowRect().bottom, full.bottom);
    Command(CDlgCalendar::kIdZoomRight);
    // The whole rectangle is compared, so a window that regained its size but moved would fail as
    // well.
    EXPECT_EQ(WindowRect(), full);
}

TEST_F(LayoutTest, StoredDoubleSizeGivesTwentyFourPixelFontsAndTwiceTheTemplate)
{
    WriteSettings("[DISP]\nSIZE=2.0\n");
    CDlgCalendar& w = Open();
    EXPECT_EQ(WindowRect().Width(), 2 * w.BaseRect().Width());
    EXPECT_EQ(WindowRect().Height(), 2 * w.BaseRect().Height());
    for (int id : {CDlgCalendar::kIdClock, CDlgCalendar::kIdCpu, CDlgCalendar::kIdTodayCaption,
                   CDlgCalendar::kIdTodayMarquee, CDlgCalendar::kIdLeftTitle, CDlgCalendar::kIdRightTitle})
        EXPECT_EQ(ItemAs<CFontLabel>(id).LogFont().lfHeight, 24) << id;
    EXPECT_EQ(w.Settings().m_fontMonth.m_logFont.lfHeight, 24);
    EXPECT_EQ(w.Settings().m_fontMonthOperator.m_logFont.lfHeight, 24);
    // The ▲ ▽ captions: the window's own font, twice as high.
    const LOGFONTA* dialogFont = FontLogFont(w.GetFont());
    // Both checks guard the comparison below: a null font could not be read, and a height of 0
    // would let 0 equal twice 0 and prove nothing.
    ASSERT_NE(dialogFont, nullptr);
    ASSERT_NE(dialogFont->lfHeight, 0);
    for (int id : {CDlgCalendar::kIdSizeUp, CDlgCalendar::kIdSizeDown}) {
        const LOGFONTA* caption = FontLogFont(Item(id).GetFont());
        ASSERT_NE(caption, nullptr) << id;
        // The product keeps the sign of the dialog font's height, since a LOGFONT height may be
        // negative.
        EXPECT_EQ(caption->lfHeight, 2 * dialogFont->lfHeight) << id;
    }
}

TEST_F(LayoutTest, SizeButtonsStepToTheLimitsAndDisableThere)
{
    CDlgCalendar& w = Open();
    const Rect base = w.BaseRect();
    // These fit 12 times the scale with the fraction dropped: 12 * 1.2 = 14.4 gives 14 and 12 *
    // 1.4 = 16.8 gives 16. The last is 23 and not 24 because five steps end just below 2.0, unlike
    // a stored 2.0.
    const std::vector<int> heights{14, 16, 19, 21, 23};
    for (int step = 0; step < 5; ++step) {
        Command(CDlgCalendar::kIdSizeUp);
        EXPECT_EQ(ItemAs<CFontLabel>(CDlgCalendar::kIdClock).LogFont().lfHeight, heights[step]);
        EXPECT_EQ(ItemAs<CFontLabel>(CDlgCalendar::kIdLeftTitle).LogFont().lfHeight, heights[step]);
    }
    // The comparison is exact on purpose: steps of 0.2 added to 1.0 in binary floating point end
    // at this value, not at 2.0. Changing how the steps are summed changes this number and the
    // last font height above.
    EXPECT_EQ(w.Settings().m_size, 1.9999999999999998);
    Idle();
    EXPECT_FALSE(Item(CDlgCalendar::kIdSizeUp).IsWindowEnabled());
    EXPECT_TRUE(Item(CDlgCalendar::kIdSizeDown).IsWindowEnabled());
    Command(CDlgCalendar::kIdSizeUp);  // refused at the limit
    EXPECT_EQ(w.Settings().m_size, 1.9999999999999998);

    for (int step = 0; step < 5; ++step)
        Command(CDlgCalendar::kIdSizeDown);
    // A tolerance is used here because subtracting the steps again need not land on exactly 1.0.
    EXPECT_NEAR(w.Settings().m_size, 1.0, 1e-9);
    Idle();
    EXPECT_FALSE(Item(CDlgCalendar::kIdSizeDown).IsWindowEnabled());
    EXPECT_TRUE(Item(CDlgCalendar::kIdSizeUp).IsWindowEnabled());
    // Every layout starts from the scale-1.0 rectangles, so going up and down leaves no drift.
    EXPECT_EQ(WindowRect().Width(), base.Width());
    EXPECT_EQ(WindowRect().Height(), base.Height());
}

// A click that follows a step at once must find the controls in the state the step left: no idle
// turn comes between the two here.
TEST_F(LayoutTest, AStepOrAToggleShowsTheControlsItDecidesAtOnce)
{
    CDlgCalendar& w = Open();
    // This idle turn settles the start state. From here on the test calls no Idle, or it could not
    // tell an update made by the command from one made later.
    Idle();
    ASSERT_FALSE(Item(CDlgCalendar::kIdSizeDown).IsWindowEnabled());
    Command(CDlgCalendar::kIdSizeUp);
    EXPECT_TRUE(Item(CDlgCalendar::kIdSizeDown).IsWindowEnabled());
    Command(CDlgCalendar::kIdSizeDown);
    EXPECT_NEAR(w.Settings().m_size, 1.0, 1e-9);
    EXPECT_FALSE(Item(CDlgCalendar::kIdSizeDown).IsWindowEnabled());
    // Five steps lead from 1.0 to the upper limit, where the button has to be disabled by the last
    // step itself.
    for (int step = 0; step < 5; ++step)
        Command(CDlgCalendar::kIdSizeUp);
    EXPECT_FALSE(Item(CDlgCalendar::kIdSizeUp).IsWindowEnabled());

    // The slider must start enabled, or the disabled state after the toggle would say nothing
    // about the toggle.
    ASSERT_TRUE(Item(CDlgCalendar::kIdAlpha).IsWindowEnabled());
    Command(CDlgCalendar::kIdBackTransparent);
    EXPECT_FALSE(Item(CDlgCalendar::kIdAlpha).IsWindowEnabled());
    Command(CDlgCalendar::kIdBackTransparent);
    EXPECT_TRUE(Item(CDlgCalendar::kIdAlpha).IsWindowEnabled());
}

TEST_F(LayoutTest, ProcessorBarSitsUnderItsLabelAtEverySize)
{
    CDlgCalendar& w = Open();
    // The height is taken once at the starting size and expected unchanged at the larger ones: the
    // bar takes its width and place from the label, but its height does not scale.
    const int barHeight = ScreenRect(CDlgCalendar::kIdCpuBar).Height();
    ASSERT_GT(barHeight, 0);
    // Six passes check the starting size and the five larger ones. The command at the end of the
    // last pass is sent at the limit and nothing is checked after it.
    for (int step = 0; step <= 5; ++step) {
        const Rect label = ScreenRect(CDlgCalendar::kIdCpu);
        const Rect bar = ScreenRect(CDlgCalendar::kIdCpuBar);
        // The bar shares the label's left and right edges and starts at its bottom edge. The
        // parentheses around the braced Rect keep the macro from reading its commas as argument
        // separators.
        EXPECT_EQ(bar, (Rect{label.left, label.bottom, label.right, label.bottom + barHeight})) << w.Settings().m_size;
        Command(CDlgCalendar::kIdSizeUp);
    }
}

TEST_F(LayoutTest, ProcessorTickShowsTheTruncatedSampleAndFillsTheBar)
{
    Open();
    // SendMessage returns after the handler has run, so the label can be read straight away with
    // no waiting for the real timer.
    Window().SendMessage(WM_TIMER, 2);
    const std::string text = Item(CDlgCalendar::kIdCpu).GetWindowText();
    // Searching backwards from position 0 tests for a prefix. It must stop the test on failure,
    // because the code below relies on at least four characters being there.
    ASSERT_EQ(text.rfind("CPU ", 0), 0u) << text;
    // This compares the last two bytes, so it counts on the full-width sign taking two bytes in
    // the narrow character set, as it does in CP932.
    EXPECT_EQ(text.substr(text.size() - 2), "％");
    // Skips the four characters of the prefix. atoi passes over padding spaces and stops at the
    // percent sign, so "CPU  37" followed by the sign gives 37.
    const int shown = std::atoi(text.c_str() + 4);
    EXPECT_EQ(ItemAs<CPanelStatic>(CDlgCalendar::kIdCpuBar).Value(), shown);
}

// The first flag is what the probe reports about the desktop, the second is the enabled state
// expected from a window that starts fixed.
struct FixedCase {
    const char* name;
    bool notificationArea;
    bool windowEnabled;
};

class FixedTest : public MainWindowTest, public testing::WithParamInterface<FixedCase> {};

TEST_P(FixedTest, HidesTheNineButtonsAndTakesNoInputWhileTheTrayCanUndoIt)
{
    const FixedCase& c = GetParam();
    // The unary plus turns both lambdas into plain function pointers; without it the two branches
    // would have different types. The probe is set before Open so that the window starts with the
    // answer of this case.
    CDlgCalendar::SetNotificationAreaProbe(c.notificationArea ? +[] { return true; } : +[] { return false; });
    WriteSettings("[DISP]\nFIX=1\n");
    CDlgCalendar& w = Open();
    // By their tooltips these are the two area buttons, the month-count button, the five
    // navigation buttons and the button that hides the window. The kept ones set topmost,
    // transparency, size and opacity.
    const int hidden[] = {1004, 1014, 1027, 1007, 1008, 1009, 1010, 1011, 1012};
    const int kept[] = {1016, 1018, 1021, 1023, 1030};
    for (int id : hidden)
        EXPECT_FALSE(Item(id).IsWindowVisible()) << id;
    for (int id : kept)
        EXPECT_TRUE(Item(id).IsWindowVisible()) << id;
    EXPECT_EQ(w.IsWindowEnabled(), c.windowEnabled);

    // The command is the way back out of the fixed state, so it has to work while the window
    // itself is disabled.
    Command(CDlgCalendar::kCmdFix);
    EXPECT_FALSE(w.Settings().m_fixed);
    EXPECT_TRUE(w.IsWindowEnabled());
    for (int id : hidden)
        EXPECT_TRUE(Item(id).IsWindowVisible()) << id;
}

// Fixing hides the buttons in both rows. The window is disabled only when a notification area
// exists, because without one there would be no tray menu to undo the setting.
const FixedCase kFixedCases[] = {
    {"WithNotificationArea", true, false},
    {"WithoutNotificationAreaStaysReachable", false, true},
};

INSTANTIATE_TEST_SUITE_P(Desktops, FixedTest, testing::ValuesIn(kFixedCases),
                         [](const testing::TestParamInfo<FixedCase>& info) { return info.param.name; });

TEST_F(LayoutTest, EveryToolHasItsText)
{
    // The ids are written as numbers, so renumbering a control shows up here. 1004 and 1014 share
    // one text because both change the displayed area.
    const struct {
        int id;
        const char* text;
    } tools[] = {
        {1016, "常に前面に表示"},
        {1018, "背景を透過"},
        {1021, "サイズを大きくします"},
        {1023, "サイズを小さくします"},
        {1027, "表示する月の数を変更"},
        {1004, "表示する領域の変更"},
        {1014, "表示する領域の変更"},
        {1007, "カレンダー表示を本日の日付の月に移動します"},
        {1010, "カレンダー表示を一月先に移動します"},
        {1011, "カレンダー表示を一年先に移動します"},
        {1008, "カレンダー表示を一年前に移動します"},
        {1009, "カレンダー表示を一月前に移動します"},
        {1012, "一時的に表示を隠します"},
        {1030, "全体の透過率を変更"},
    };
    CDlgCalendar& w = Open();
    for (const auto& tool : tools)
        EXPECT_EQ(w.ToolTip().ToolText(&Item(tool.id)), tool.text) << tool.id;
    Command(CDlgCalendar::kIdSizeUp);  // the tooltip control is made again with every layout
    // A layout that made the new control without adding the tools again would fail here, even
    // though the texts were right after the start.
    EXPECT_EQ(w.ToolTip().ToolText(&Item(1004)), "表示する領域の変更");
}

TEST_F(LayoutTest, BackgroundTransparencyTurnsTheFontsToTwoColoursAndDisablesTheSlider)
{
    CDlgCalendar& w = Open();
    Idle();
    EXPECT_TRUE(Item(CDlgCalendar::kIdAlpha).IsWindowEnabled());
    // Taken before the toggle as the value to compare with, since this font is expected to keep
    // its quality while the month font changes.
    const std::uint8_t operatorQuality = w.Settings().m_fontMonthOperator.m_logFont.lfQuality;
    Command(CDlgCalendar::kIdBackTransparent);
    Idle();
    EXPECT_TRUE(w.Settings().m_backTransparent);
    EXPECT_FALSE(Item(CDlgCalendar::kIdAlpha).IsWindowEnabled());
    for (int id : {1000, 1001, 1002, 1003, 1006, 1029})
        EXPECT_EQ(ItemAs<CFontLabel>(id).LogFont().lfQuality, kQualityNonAntialiased) << id;
    EXPECT_EQ(w.Settings().m_fontMonth.m_logFont.lfQuality, kQualityNonAntialiased);
    EXPECT_EQ(w.Settings().m_fontMonthOperator.m_logFont.lfQuality, operatorQuality);
    Command(CDlgCalendar::kIdBackTransparent);
    // The second toggle has to bring the smoothing back, not just clear the setting.
    EXPECT_EQ(ItemAs<CFontLabel>(1000).LogFont().lfQuality, kQualityClearType);
}

TEST_F(LayoutTest, AnyStoredPositionOpensTheWholeWindowInsideTheWorkArea)
{
    // Where the window ends up: on the work area's left ('L') or right ('R') edge, its top ('T')
    // or bottom ('B') edge; one taller than the work area lies on its top edge.
    const struct {
        const char* x;
        const char* y;
        const char* size;
        char column, row;
    } cases[] = {
        {"-500", "-30", "1", 'L', 'T'},
        {"2147483647", "2147483647", "1", 'R', 'B'},
        {"0", "2147483647", "1", 'L', 'B'},
        {"2147483382", "0", "1", 'R', 'T'},
        {"-2147483648", "-2147483648", "1", 'L', 'T'},
        {"5000", "-5000", "1.4", 'R', 'T'},
        {"2147483382", "2147483382", "2", 'R', 'B'},
    };
    for (const auto& c : cases) {
        WriteSettings(std::string("[DISP]\nX=") + c.x + "\nY=" + c.y + "\nSIZE=" + c.size + "\n");
        CDlgCalendar& w = Open();
        const Rect work = GetWorkArea();
        const Rect r = WindowRect();
        const std::string name = std::string(c.x) + ", " + c.y + " at " + c.size;
        // The window keeps its size: the scale-1.0 size times the scale.
        EXPECT_EQ(r.Width(), static_cast<int>(w.BaseRect().Width() * w.Settings().m_size)) << name;
        EXPECT_EQ(r.Height(), static_cast<int>(w.BaseRect().Height() * w.Settings().m_size)) << name;
        EXPECT_EQ(r.left, c.column == 'L' ? work.left : work.right - r.Width()) << name;
        // A window taller than the work area cannot touch both edges, so the expected row 'B'
        // gives way to the top edge and the title area stays reachable.
        const bool taller = r.Height() > work.Height();
        // The condition reads as (row is 'T' or taller). Otherwise the top is the bottom edge less
        // the height: with a work area from 0 to 1040 and a window 600 high, 440.
        EXPECT_EQ(r.top, c.row == 'T' || taller ? work.top : work.bottom - r.Height()) << name;
    }
}

}  // namespace

namespace {

// Pairs the control that shows a picture with the bitmap resource it is expected to show.
struct PictureCase {
    int id;
    int bitmapId;
};

// The note picture (no note today: bitmap 129), the two toggle pictures and the opacity picture.
constexpr PictureCase kPictures[] = {
    {CDlgCalendar::kIdNoteIcon, 129},
    {CDlgCalendar::kIdSheetsGlyph, 130},
    {CDlgCalendar::kIdStripesGlyph, 131},
    {CDlgCalendar::kIdCheckerGlyph, 133},
};

}  // namespace

// At a whole scale each picture is its bitmap with every pixel repeated, filling its box; at a
// scale in between it is as large as the scale says, smoothed, but under the colour key made of
// the bitmap's own colours only (a blend with the key colour would be a fringe); no box shows the
// grey of a dialog around its picture.
TEST_F(LayoutTest, PicturesGrowWithTheSizeAndStandOnTheWindowsBackground)
{
    // The text goes into the settings, while scale is what the pictures should be drawn at. The
    // two differ in the row just below 2.0, which must give the same doubled pixels as 2.0 itself.
    // whole turns on the exact pixel comparison, keyed the transparent background.
    const struct {
        const char* size;
        double scale;
        bool whole;
        bool keyed;
    } sizes[] = {{"1.000000", 1.0, true, false}, {"1.4", 1.4, false, false}, {"2.0", 2.0, true, false},
                 {"1.9999999999999998", 2.0, true, false}, {"1.4", 1.4, false, true}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.size << (s.keyed ? " keyed" : ""));
        WriteSettings(std::string("[DISP]\r\nSIZE=") + s.size + "\r\nBACKTRPRCY=" + (s.keyed ? "1" : "0") + "\r\n");
        CDlgCalendar& w = Open();
        w.SendMessage(WM_TIMER, 1);  // the first tick puts today's picture in
        const auto image = RenderWindow(w);
        ASSERT_NE(image, nullptr);
        const Rect window = WindowRect();
        for (const PictureCase& p : kPictures) {
            SCOPED_TRACE(p.id);
            CBitmap bitmap;
            ASSERT_TRUE(bitmap.LoadBitmap(p.bitmapId));
            const Size natural = BitmapSize(bitmap.GetSafeHandle());
            CImageContext original(natural.cx, natural.cy);
            // Drawn at its natural size, the bitmap serves as the reference for single pixels and
            // as the source of the permitted colours.
            original.DrawBitmap(0, 0, bitmap.GetSafeHandle());
            std::set<Color> own;
            for (int y = 0; y < natural.cy; ++y)
                for (int x = 0; x < natural.cx; ++x)
                    own.insert(original.PixelAt(x, y));
            const Rect box = ScreenRect(p.id);
            // Picture sizes are rounded, unlike the window's: 12 pixels at 1.4 are 16.8 and so 17,
            // where dropping the fraction would give 16.
            const int expectedWidth = static_cast<int>(std::lround(natural.cx * s.scale));
            const int expectedHeight = static_cast<int>(std::lround(natural.cy * s.scale));
            EXPECT_EQ(box.Width(), expectedWidth);
            EXPECT_EQ(box.Height(), expectedHeight);
            int grey = 0, unlike = 0, foreign = 0;
            for (int y = 0; y < box.Height(); ++y) {
                for (int x = 0; x < box.Width(); ++x) {
                    // The rendered image starts at the window's corner, so the window's screen
                    // position is taken off the box's.
                    const Color c = image->PixelAt(box.left - window.left + x, box.top - window.top + y);
                    // Each comparison adds 0 or 1. The later check for zero holds only while none
                    // of the bitmaps contains this grey itself.
                    grey += c == Rgb(240, 240, 240);
                    foreign += own.count(c) == 0;
                    // Maps a drawn pixel back to its source: at 2.0 the columns 2 and 3 both come
                    // from column 1. The clamp below keeps the lookup inside the bitmap if the box
                    // is wider or higher than expected, since those checks do not stop the test.
                    const int ox = static_cast<int>(x / s.scale), oy = static_cast<int>(y / s.scale);
                    if (s.whole && c != original.PixelAt(std::min(ox, natural.cx - 1), std::min(oy, natural.cy - 1)))
                        ++unlike;
                }
            }
            // The totals are checked once per picture, so a wrong picture gives one failure and
            // not one for each pixel.
            EXPECT_EQ(grey, 0);
            EXPECT_EQ(unlike, 0);
            // Without the key, smoothing at 1.4 may blend colours, so the foreign count is checked
            // for the keyed row alone.
            if (s.keyed)
                EXPECT_EQ(foreign, 0) << "pixels of colours the picture does not have";
        }
        CloseWindow();
    }
}
