/*
 * Checks the arithmetic that turns a display size into font heights and rectangles, and the
 * placement of the two side windows. Sizes are doubles reached by repeated steps, while pixels are
 * whole numbers cut toward zero, so many expectations hang on the last bit of a sum or on which
 * value is cut first. The placement tests pass the main window, the side window and the work area,
 * and expect the side window's size to come back unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "gadget/layout_math.h"

namespace {

TEST(DisplayScale, FiveStepsUpGiveTheFontHeightsOfTheirSizes)
{
    double size = 1.0;
    EXPECT_EQ(FontHeightForScale(size), 12);
    std::vector<int> heights;
    // Each height is 12 times the size, cut to a whole number: 1.2 gives 14.4 and so 14, 1.8 gives
    // 21.6 and so 21.
    while (CanGrow(size)) {
        size += kSizeStep;
        heights.push_back(FontHeightForScale(size));
    }
    EXPECT_EQ(heights, (std::vector<int>{14, 16, 19, 21, 23}));
    EXPECT_DOUBLE_EQ(size, 1.9999999999999998);
    // EXPECT_DOUBLE_EQ above allows a few units in the last place; this comparison is exact. Five
    // additions of 0.2 end just below 2.0, which is why the last height is 23 and not 24.
    EXPECT_EQ(size, 1.0 + 0.2 + 0.2 + 0.2 + 0.2 + 0.2);
    // Growth has to end here although the size is still a hair under 2.0; otherwise the loop would
    // go on to about 2.2 and add a sixth height.
    EXPECT_FALSE(CanGrow(size));

    int down = 0;
    while (CanShrink(size)) {
        size -= kSizeStep;
        ++down;
    }
    EXPECT_EQ(down, 5);
    // The subtractions round in their own way, so the way back is compared with a tolerance.
    EXPECT_NEAR(size, 1.0, 1e-9);
    EXPECT_FALSE(CanShrink(size));
}

TEST(DisplayScale, AStoredTwoGivesTwentyFourAndDoubleSize)
{
    EXPECT_EQ(FontHeightForScale(2.0), 24);
    const Rect base{0, 0, 266, 317};
    // The corner (10, 20) stays where it is and just the extents are scaled: 266 becomes 532 and
    // 317 becomes 634. Default cuts shorten nothing.
    const Rect r = ScaledWindowRect({10, 20, 276, 337}, base.Width(), base.Height(), 2.0, ZoomCuts{});
    EXPECT_EQ(r, (Rect{10, 20, 10 + 532, 20 + 634}));
}

TEST(DisplayScale, ValuesOutsideTheRangeStepBackButNotFurther)
{
    EXPECT_FALSE(CanGrow(2.5));
    EXPECT_TRUE(CanShrink(2.5));
    EXPECT_TRUE(CanGrow(0.5));
    EXPECT_FALSE(CanShrink(0.5));
}

// The window is 266 x 316 at scale 1.0; a 1280 x 800 work area holds it up to 800 / 316.
TEST(DisplayScale, ASizeTooLargeForTheWorkAreaComesDownToTheLargestThatFits)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The smaller of the two quotients wins: for 1280 x 800 the width would allow about 4.81 but
    // the height just 2.53. On 640 x 400 the height would allow about 1.27, yet 3.0 comes down no
    // further than 2.0.
    const struct {
        double size;
        Size work;
        double expected;
    } cases[] = {
        {50.0, {1280, 800}, 800.0 / 316},          // the height decides
        {50.0, {600, 2000}, 600.0 / 266},          // the width decides
        {2.4, {1280, 800}, 2.4},                   // fits: kept
        {1.9999999999999998, {640, 400}, 1.9999999999999998},  // the steps' range is never cut
        {3.0, {640, 400}, 2.0},                    // beyond it, down to the largest step at most
        {0.5, {100, 100}, 0.5},
        {-1.0, {1280, 800}, -1.0},
    };
    for (const auto& c : cases) {
        const double got = ScaleThatFits(c.size, 266, 316, c.work);
        EXPECT_EQ(got, c.expected) << c.size << " on " << c.work.cx << " x " << c.work.cy;
        // A result within the steps' range may be larger than the work area, as 2.0 is on 640 x
        // 400 with a height of 632, so the fit is checked for larger results alone.
        if (c.size > kSizeMax && c.expected > kSizeMax) {
            EXPECT_LE(TruncToInt(266 * got), c.work.cx);
            EXPECT_LE(TruncToInt(316 * got), c.work.cy);
        }
    }
    // NaN is unequal to itself, so this case cannot go into the table.
    EXPECT_TRUE(std::isnan(ScaleThatFits(nan, 266, 316, {1280, 800})));
}

TEST(LayoutRect, TruncatesTheCornerAndEachExtentAddedToIt)
{
    // x = trunc(1.2 * 3) = 3, y = trunc(1.2 * 129) = 154, right = trunc(1.2 * 24 + 3) = 31.
    EXPECT_EQ(ScaleLayoutRect({3, 129, 27, 153}, 1.2), (Rect{3, 154, 31, 182}));
    EXPECT_EQ(ScaleLayoutRect({3, 129, 27, 153}, 1.0), (Rect{3, 129, 27, 153}));
    // 5 times this size is just under 8 and is cut to 7; the right edge is then 1.6 + 7, cut to 8.
    EXPECT_EQ(ScaleLayoutRect({5, 7, 6, 8}, 1.5999999999999999), (Rect{7, 11, 8, 12}));
}

TEST(LayoutRect, HugeScalesClampInsteadOfOverflowing)
{
    // Converting a double beyond the range of int is undefined in C++, so the value has to be
    // limited before the conversion.
    const Rect r = ScaleLayoutRect({100, 100, 200, 200}, 1e300);
    EXPECT_EQ(r.left, std::numeric_limits<int>::max());
    EXPECT_EQ(TruncToInt(std::nan("")), 0);
    // Cutting goes toward zero; rounding down would give -3.
    EXPECT_EQ(TruncToInt(-2.7), -2);
}

struct CutCase {
    const char* name;
    bool top, bottom, right;
    Rect expected;
};

class ZoomCut : public testing::TestWithParam<CutCase> {};

TEST_P(ZoomCut, EndsTheWindowAtTheMarks)
{
    const CutCase& c = GetParam();
    // The marks are positions on the screen, not extents: with the right flag off the window ends
    // at x = 150, not at 10 + 150.
    ZoomCuts cuts{c.top, c.bottom, c.right, 100, 300, 150};
    EXPECT_EQ(ScaledWindowRect({10, 20, 276, 337}, 266, 317, 1.0, cuts), c.expected);
}

const CutCase kCutCases[] = {
    {"AllOnKeepsTheFullSize", true, true, true, {10, 20, 276, 337}},
    {"TopOffEndsAtTheTopMark", false, true, true, {10, 20, 276, 100}},
    {"TopOffWinsOverBottomOff", false, false, true, {10, 20, 276, 100}},
    {"BottomOffEndsAtTheBottomMark", true, false, true, {10, 20, 276, 300}},
    {"RightOffCutsTheWidthToo", false, true, false, {10, 20, 150, 100}},
    {"RightOffAlone", true, true, false, {10, 20, 150, 337}},
};

INSTANTIATE_TEST_SUITE_P(Flags, ZoomCut, testing::ValuesIn(kCutCases),
                         [](const testing::TestParamInfo<CutCase>& info) { return info.param.name; });

TEST(MonthArea, CellsAreASeventhOfTheArea)
{
    // 125 / 7 is 17.86 and is cut to 17; 133 / 7 is exactly 19.
    EXPECT_EQ(MonthCellSize(Rect::FromXywh(3, 129, 125, 133)), (Size{17, 19}));
}

TEST(ProcessorBar, SitsUnderItsLabelAtItsOwnHeight)
{
    // The bar takes the label's left and right edges, starts at its bottom edge 31 and is 3 high.
    EXPECT_EQ(BarRectBelow({39, 19, 127, 31}, 3), (Rect{39, 31, 127, 34}));
}

TEST(InputWindowPlacement, GoesLeftOfTheMainWindowAndIsOnlyPulledOntoTheTopLeft)
{
    // The position (500, 500) must not show in any result; the size alone counts.
    const Rect input = Rect::FromXywh(500, 500, 160, 150);
    const Rect work{0, 0, 1280, 800};
    EXPECT_EQ(PlaceInputWindow(Rect::FromXywh(400, 50, 266, 317), input, work), Rect::FromXywh(240, 50, 160, 150));
    // Near the left and top edges it overlaps the main window at (0, 0).
    EXPECT_EQ(PlaceInputWindow(Rect::FromXywh(30, -40, 266, 317), input, work), Rect::FromXywh(0, 0, 160, 150));
    // Panels on the left and at the top: it stays out from under them.
    EXPECT_EQ(PlaceInputWindow(Rect::FromXywh(80, 10, 266, 317), input, {50, 30, 1280, 800}), Rect::FromXywh(50, 30, 160, 150));
    // Never pushed back right of or below anything: far right and down it stays beside.
    EXPECT_EQ(PlaceInputWindow(Rect::FromXywh(5000, 5000, 266, 317), input, work), Rect::FromXywh(4840, 5000, 160, 150));
}

TEST(SettingsWindowPlacement, StaysInsideTheWorkAreaOnAllFourSides)
{
    const Rect settings = Rect::FromXywh(0, 0, 300, 400);
    const Rect screen{0, 0, 1280, 800};
    const Rect belowTopPanel{0, 30, 1280, 800};
    // The wanted place is the main window's left edge less the settings width: 2000 - 300 = 1700
    // is pulled back to 1280 - 300 = 980. With a height of 504 in an area of 388 the bottom limit
    // alone would give a top of -116, so the top limit has to win over it.
    const struct {
        const char* name;
        Rect main, work, settings, expected;
    } cases[] = {
        {"left of the main window", Rect::FromXywh(600, 100, 266, 317), screen, settings, Rect::FromXywh(300, 100, 300, 400)},
        {"pulled right and down onto the corner", Rect::FromXywh(100, -50, 266, 317), screen, settings, Rect::FromXywh(0, 0, 300, 400)},
        {"pulled left and up", Rect::FromXywh(2000, 600, 266, 317), screen, settings, Rect::FromXywh(980, 400, 300, 400)},
        {"kept below a panel at the top", Rect::FromXywh(600, 10, 266, 317), belowTopPanel, settings, Rect::FromXywh(300, 30, 300, 400)},
        {"taller than the work area: its top stays visible", Rect::FromXywh(600, 100, 266, 317), Rect{0, 0, 640, 388},
         Rect::FromXywh(0, 0, 333, 504), Rect::FromXywh(267, 0, 333, 504)},
        {"a main window near the integer limit", Rect{2147483000, 0, 2147483266, 317}, screen, settings, Rect::FromXywh(980, 0, 300, 400)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceSettingsWindow(c.main, c.settings, c.work), c.expected) << c.name;
}

}  // namespace
