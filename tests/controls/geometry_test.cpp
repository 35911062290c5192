// The shapes, colours and positions the controls compute before they draw anything.
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "controls/bevel_button.h"
#include "controls/day_button.h"
#include "controls/dlg_base.h"
#include "controls/navi_button.h"
#include "controls/panel_static.h"
#include "controls/zoom_button.h"
#include "controls/zoom_side_button.h"

namespace {

// Copies a fixed-size corner array into a vector, so that shapes of four, five and six corners fit
// in one case table and are compared by length as well as by value.
template <std::size_t N>
std::vector<Point> V(const std::array<Point, N>& a) { return {a.begin(), a.end()}; }

struct PolygonCase {
    const char* name;
    std::vector<Point> actual;
    std::vector<Point> expected;
};

// Corners are compared in order, so the starting corner and the direction round the shape are
// fixed too, not just the set of points.
TEST(ControlGeometry, PolygonsHaveTheirCornersWhereTheShapesNeedThem)
{
    // The rectangles are left, top, right, bottom. The note mark runs out to the right and bottom
    // values themselves (30 and 21), while the other shapes stop one pixel short, at 29 and 20 for
    // the same cell. The cells away from the origin repeat the first two shapes shifted by (40,
    // 20), which shows that no corner forgets the rectangle's offset. The one-pixel tag keeps its
    // five points although some coincide, and its slanted corner does not go left of x = 5.
    const PolygonCase cases[] = {
        {"note mark of a 30 x 21 cell", V(CDayButton::NoteMarkPolygon({0, 0, 30, 21})),
         {{0, 0}, {0, 10}, {20, 10}, {30, 21}, {30, 0}}},
        {"tab of a 30 x 21 cell", V(CDayButton::DayTabPolygon({0, 0, 30, 21})),
         {{0, 11}, {0, 20}, {29, 20}, {19, 11}}},
        {"note mark of a cell away from the origin", V(CDayButton::NoteMarkPolygon({40, 20, 70, 41})),
         {{40, 20}, {40, 30}, {60, 30}, {70, 41}, {70, 20}}},
        {"tab of a cell away from the origin", V(CDayButton::DayTabPolygon({40, 20, 70, 41})),
         {{40, 31}, {40, 40}, {69, 40}, {59, 31}}},
        {"navigation tag of 30 x 18", V(CNaviButton::FacePolygon({0, 0, 30, 18})),
         {{0, 0}, {0, 17}, {29, 17}, {29, 9}, {20, 0}}},
        {"zoom bar of 22 x 9", V(CZoomButton::FacePolygon({0, 0, 22, 9})),
         {{0, 0}, {0, 8}, {14, 8}, {14, 4}, {21, 4}, {21, 0}}},
        {"side zoom bar of 9 x 15", V(CZoomSideButton::FacePolygon({0, 0, 9, 15})),
         {{0, 0}, {0, 14}, {8, 14}, {8, 6}, {4, 6}, {4, 0}}},
        {"navigation tag one pixel wide stays on its column", V(CNaviButton::FacePolygon({5, 0, 6, 18})),
         {{5, 0}, {5, 17}, {5, 17}, {5, 9}, {5, 0}}},
        {"navigation tag at scale 2", V(CNaviButton::FacePolygon({10, 4, 70, 40})),
         {{10, 4}, {10, 39}, {69, 39}, {69, 22}, {50, 4}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

// Channels are worked out separately, without a carry into the neighbour. For 0x00FFFF80 the low
// channel 0x80 doubles to 256 and is capped at 0xFF, and halving gives 0x7F, 0x7F and 0x40 with
// the remainder dropped. Black stays black either way.
TEST(ControlGeometry, BevelColoursDoubleAndHalveEachChannel)
{
    struct Case {
        Color color;
        bool on;
        BevelColors expected;
    };
    const Case cases[] = {
        {0x00FFFF80, true, {0x00FFFFFF, 0x007F7F40, 0x00FFFF80}},   // the default, on
        {0x00FFFF80, false, {0x00FFFFFF, 0x007F7F40, 0x007F7F40}},  // off: face is the shadow
        {0x00404040, true, {0x00808080, 0x00202020, 0x00404040}},
        {0x00000000, true, {0x00000000, 0x00000000, 0x00000000}},
        {0x00800001, true, {0x00FF0002, 0x00400000, 0x00800001}},   // 128 caps at 255, 1 halves to 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(CBevelButton::ColorsFor(c.color, c.on), c.expected) << std::hex << c.color << " on " << c.on;
}

// The share is cut, not rounded: 88 * 37 / 100 is 32.56 and gives 32, and a panel one pixel wide
// at 99 still gives 0.
TEST(ControlGeometry, BarLengthIsTheTruncatedShareOfThePanelWidth)
{
    struct Case {
        int width, value, expected;
    };
    const Case cases[] = {{88, 37, 32}, {88, 100, 88}, {88, 0, 0}, {200, 37, 74}, {1, 99, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CPanelStatic::BarRight(c.width, c.value, 0, 100), c.expected) << c.width << " at " << c.value;
    // With minimum and maximum equal there is no range to divide by, so the result has to be a
    // plain 0.
    EXPECT_EQ(CPanelStatic::BarRight(88, 50, 0, 0), 0) << "an empty range draws no bar";
}

// The result is a new top left corner; the window keeps its size. An edge snaps when its gap is
// smaller than the distance, so 4 snaps and exactly 5 does not. A window at 820 that is 200 wide
// ends at 1020, 4 short of 1024, and moves to 824. An edge beyond the area comes back however far
// out it is, even at distance 0. When the window is larger than the area, left and top win.
TEST(ControlGeometry, SnappingPullsNearbyEdgesOntoTheArea)
{
    const Rect area{0, 0, 1024, 738};
    struct Case {
        const char* name;
        Rect window;
        int distance;
        Point expected;
    };
    const Case cases[] = {
        {"left 4 snaps to 0", Rect::FromXywh(4, 300, 200, 100), 5, {0, 300}},
        {"left 5 stays", Rect::FromXywh(5, 300, 200, 100), 5, {5, 300}},
        {"left -20 comes back to 0", Rect::FromXywh(-20, 300, 200, 100), 5, {0, 300}},
        {"top 3 snaps to 0", Rect::FromXywh(300, 3, 200, 100), 5, {300, 0}},
        {"bottom 2 above the area's bottom moves down", Rect::FromXywh(300, 636, 200, 100), 5, {300, 638}},
        {"bottom beyond the area comes back", Rect::FromXywh(300, 700, 200, 100), 5, {300, 638}},
        {"right 4 short of the area's right", Rect::FromXywh(820, 300, 200, 100), 5, {824, 300}},
        {"right exactly 5 away stays", Rect::FromXywh(819, 300, 200, 100), 5, {819, 300}},
        {"corner snaps both ways", Rect::FromXywh(1, 637, 200, 100), 5, {0, 638}},
        {"far from every edge stays", Rect::FromXywh(300, 300, 200, 100), 5, {300, 300}},
        {"taller and wider than the area settles top left", Rect::FromXywh(100, 100, 1100, 800), 5, {0, 0}},
        {"distance 0 only brings back what lies beyond", Rect::FromXywh(-1, 2, 200, 100), 0, {0, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SnapToEdges(c.window, area, c.distance), c.expected) << c.name;
}

// A reference is the date written as one decimal number, year * 10000 + month * 100 + day.
TEST(ControlGeometry, DayReferencesCarryTheDateAndRejectWhatIsNotOne)
{
    EXPECT_EQ(EncodeDayRef(2024, 2, 29), WParam{20240229});
    int y = 0, m = 0, d = 0;
    ASSERT_TRUE(DecodeDayRef(EncodeDayRef(1999, 12, 31), y, m, d));
    // Putting the three parts together again checks them all in one comparison.
    EXPECT_EQ(y * 10000 + m * 100 + d, 19991231);

    // In order: nothing at all, month 13, day 0, day 32, and a year of five digits.
    for (WParam bad : {WParam{0}, WParam{20241301}, WParam{20240100}, WParam{20240132}, WParam{100000101}}) {
        // The -1 start values show whether a refused reference still writes to its outputs; the
        // year must keep its -1.
        int a = -1, b = -1, c = -1;
        EXPECT_FALSE(DecodeDayRef(bad, a, b, c)) << bad;
        EXPECT_EQ(a, -1);
    }
    // The resulting 0 is the first value refused in the loop above, so an empty cell cannot be
    // mistaken for a day.
    EXPECT_EQ(EncodeDayRef(0, 0, 0), WParam{0}) << "a header cell's empty date is no reference";
}

}  // namespace
