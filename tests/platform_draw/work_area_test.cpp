// The work area's arithmetic: windows kept inside it from any corner, and its rectangle in the
// logical pixels window positions use when the screen's own pixels are finer.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/work_area.h"

namespace {

// Tables of plain numbers go straight into PositionInside and LogicalFromDevicePixels, so the
// results depend on no real screen. Two tests cover placement, first for a window that fits and
// then for one that does not. The last covers the conversion of the area itself.
TEST(WorkArea, AnyCornerGivesAWindowWhollyInside)
{
    // In 64 bits kMax * 4 and kMin * 4 stay exact; in 32 bits the products would overflow before
    // the call.
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    const Rect area{0, 0, 1280, 776};
    // The furthest corner that fits is (1280 - 266, 776 - 317) = (1014, 459). An x of 2147483382
    // plus 266 is 2147483648, one past the 32-bit maximum.
    const Size window{266, 317};
    const struct {
        const char* name;
        std::int64_t x, y;
        Point expected;
    } cases[] = {
        {"inside stays", 100, 200, {100, 200}},
        {"on the far corner stays", 1014, 459, {1014, 459}},
        {"one pixel out comes back", 1015, 460, {1014, 459}},
        {"left of and above the area", -500, -30, {0, 0}},
        {"the largest y", 0, kMax, {0, 459}},
        {"an x whose right edge overflows 32 bits", 2147483382, 0, {1014, 0}},
        {"the largest corner", kMax, kMax, {1014, 459}},
        {"the smallest corner", kMin, kMin, {0, 0}},
        {"beyond 32 bits both ways", kMax * 4, kMin * 4, {1014, 0}},
    };
    for (const auto& c : cases) {
        const Point p = PositionInside(c.x, c.y, window, area);
        EXPECT_EQ(p, c.expected) << c.name;
        const Rect r = Rect::FromXywh(p.x, p.y, window.cx, window.cy);
        EXPECT_TRUE(r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom) << c.name;
    }
}

// Each axis is settled on its own: 100 by 500 in this 640 by 388 area gives x = 650 - 100 = 550,
// but y falls back to the top, 30.
TEST(WorkArea, AWindowLargerThanTheAreaLiesOnItsTopLeftCorner)
{
    const Rect area{10, 30, 650, 418};
    EXPECT_EQ(PositionInside(300, 300, {700, 500}, area), (Point{10, 30}));
    EXPECT_EQ(PositionInside(-900, -900, {700, 100}, area), (Point{10, 30}));
    EXPECT_EQ(PositionInside(900, 900, {100, 500}, area), (Point{550, 30}));
}

// Left and top round up, right and bottom round down: 1, 3, 1279, 777 at factor 2 becomes 1, 2,
// 639, 388. Only the distance from the origin is divided: 1280 + (3840 - 1280) / 2 = 2560.
TEST(WorkArea, DevicePixelsBecomeTheWholeLogicalPixelsTheyCover)
{
    const struct {
        const char* name;
        Rect device;
        Point origin;
        double factor;
        Rect expected;
    } cases[] = {
        {"scale 1 keeps the area", {0, 0, 1280, 776}, {0, 0}, 1.0, {0, 0, 1280, 776}},
        {"scale 2 halves it", {0, 0, 1280, 776}, {0, 0}, 2.0, {0, 0, 640, 388}},
        {"a 2560 x 1600 screen at 192 dpi", {0, 0, 2560, 1552}, {0, 0}, 2.0, {0, 0, 1280, 776}},
        {"odd edges shrink inwards", {1, 3, 1279, 777}, {0, 0}, 2.0, {1, 2, 639, 388}},
        {"scale 1.5 with a panel on the left", {48, 0, 1920, 1080}, {0, 0}, 1.5, {32, 0, 1280, 720}},
        {"scale 1.25 gives exact edges", {0, 0, 1280, 800}, {0, 0}, 1.25, {0, 0, 1024, 640}},
        {"a screen right of another keeps its origin", {1280, 0, 3840, 1600}, {1280, 0}, 2.0, {1280, 0, 2560, 800}},
        {"no factor is scale 1", {0, 0, 800, 600}, {0, 0}, 0.0, {0, 0, 800, 600}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogicalFromDevicePixels(c.device, c.origin, c.factor), c.expected) << c.name;
}

}  // namespace
