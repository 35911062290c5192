// The arithmetic of the work area: windows kept inside it and its rectangle in logical pixels.

#include <algorithm>
#include <cmath>

#include "os/work_area_math.h"

Point PositionInside(std::int64_t left, std::int64_t top, Size size, const Rect& area)
{
    // Right and bottom first, so that a window larger than the area ends on its left or top edge.
    const auto inside = [](std::int64_t pos, std::int32_t extent, std::int32_t low, std::int32_t high) {
        pos = std::min(pos, std::int64_t{high} - extent);
        return static_cast<std::int32_t>(std::max(pos, std::int64_t{low}));
    };
    return {inside(left, size.cx, area.left, area.right), inside(top, size.cy, area.top, area.bottom)};
}

Rect LogicalFromDevicePixels(const Rect& device, Point origin, double factor)
{
    if (!(factor > 0.0))
        factor = 1.0;
    // Kept within what a screen can be: an unreasonable rectangle must not overflow the result.
    static constexpr double kLimit = 1 << 30;
    const auto convert = [factor](std::int32_t value, std::int32_t base, bool up) {
        const double scaled = (static_cast<double>(value) - base) / factor;
        // A little slack, so that 1280 / 1.25 is 1024 and not 1023 through rounding.
        const double whole = up ? std::ceil(scaled - 1e-9) : std::floor(scaled + 1e-9);
        return static_cast<std::int32_t>(std::clamp(whole + base, -kLimit, kLimit));
    };
    Rect r{convert(device.left, origin.x, true), convert(device.top, origin.y, true),
           convert(device.right, origin.x, false), convert(device.bottom, origin.y, false)};
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}
