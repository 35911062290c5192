/*
 * Turns scale-1.0 measures into whole pixels and places side windows, using only the arguments and
 * the header's constants. No state is kept, so the functions can be called in any order. Fractions
 * are dropped by TruncToInt or integer division, and edges are built on corners that are already
 * whole.
 */
#include "gadget/layout_math.h"

#include <algorithm>

#include "os/work_area_math.h"

Rect ScaleLayoutRect(const Rect& base, double scale)
{
    const int x = TruncToInt(scale * base.left);
    const int y = TruncToInt(scale * base.top);
    // The truncated x goes into the sum: a base from 3 to 10 at 1.5 gives x = 4 and right =
    // trunc(10.5 + 4) = 14, not the 15 that scaling 10 directly would give.
    const int right = TruncToInt(scale * (base.right - base.left) + x);
    const int bottom = TruncToInt(scale * (base.bottom - base.top) + y);
    return {x, y, right, bottom};
}

int FontHeightForScale(double scale)
{
    return TruncToInt(scale * 12.0);
}

bool CanGrow(double size)
{
    return kSizeMax - kSizeMargin >= size;
}

bool CanShrink(double size)
{
    return kSizeMin + kSizeMargin <= size;
}

double ScaleThatFits(double size, int baseWidth, int baseHeight, Size work)
{
    if (baseWidth <= 0 || baseHeight <= 0)
        return size;
    const double fit = std::min(static_cast<double>(work.cx) / baseWidth, static_cast<double>(work.cy) / baseHeight);
    // A 400 x 300 base on a 600 x 900 area fits at 1.5, yet the limit stays 2.0, so a size of 3.0
    // becomes 2.0.
    const double limit = std::max(fit, kSizeMax);
    return size > limit ? limit : size;
}

int WeekColumnWidth(double scale)
{
    return TruncToInt(scale * kWeekColumnBaseWidth);
}

int WeekNumberFontHeight(double scale)
{
    return TruncToInt(scale * kWeekNumberFontBase);
}

int WeekColumnsBefore(const Rect& control, const WeekColumnBand& band)
{
    if (control.top < band.top || control.top >= band.bottom)
        return 0;
    // The right page is tested first because its controls lie past the left page's edge as well.
    if (control.left >= band.rightPage)
        return 2;
    return control.left >= band.leftPage ? 1 : 0;
}

Rect ScaledWindowRect(const Rect& current, int baseWidth, int baseHeight, double scale, const ZoomCuts& cuts)
{
    int right = TruncToInt(baseWidth * scale + current.left) + cuts.extraWidth;
    int bottom = TruncToInt(baseHeight * scale + current.top);
    if (!cuts.zoomTop)
        bottom = cuts.topCut;
    else if (!cuts.zoomBottom)
        bottom = cuts.bottomCut;
    // rightCut is a finished screen edge, so it replaces extraWidth along with the scaled width.
    if (!cuts.zoomRight)
        right = cuts.rightCut;
    return {current.left, current.top, right, bottom};
}

Rect BarRectBelow(const Rect& label, int barHeight)
{
    return {label.left, label.bottom, label.right, label.bottom + barHeight};
}

Size MonthCellSize(const Rect& area)
{
    // An area 200 wide gives cells of 28, and the seven cover 196.
    return {area.Width() / 7, area.Height() / 7};
}

Rect PlaceInputWindow(const Rect& mainWindow, const Rect& inputWindow, const Rect& workArea)
{
    Rect r = inputWindow;
    r.MoveTo(mainWindow.left - inputWindow.Width(), mainWindow.top);
    if (r.left < workArea.left)
        r.Offset(workArea.left - r.left, 0);
    if (r.top < workArea.top)
        r.Offset(0, workArea.top - r.top);
    return r;
}

Rect PlaceSettingsWindow(const Rect& mainWindow, const Rect& settingsWindow, const Rect& workArea)
{
    const Size size{settingsWindow.Width(), settingsWindow.Height()};
    // Subtracting in 64 bits keeps a far-off window from overflowing int.
    const Point p = PositionInside(std::int64_t{mainWindow.left} - size.cx, mainWindow.top, size, workArea);
    return Rect::FromXywh(p.x, p.y, size.cx, size.cy);
}
