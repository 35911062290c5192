#pragma once
// The work area: the desktop area not covered by panels, and keeping windows inside it.

#include <cstdint>

#include "platform/win_types.h"

// The desktop area not covered by panels, in the screen pixels window positions are given in
// (logical pixels: at a display scale above 1 the screen's own pixels are finer). Asking for it
// also starts following it: whenever the screens or the panels change it, every top-level window
// gets WM_SETTINGCHANGE with SPI_SETWORKAREA, and then every shown owned window that the change
// left partly outside is moved inside. A window that owns no other keeps itself in place.
Rect GetWorkArea();
constexpr std::uint32_t WM_SETTINGCHANGE = 0x001A;
constexpr WParam SPI_SETWORKAREA = 0x002F;

// Tests: a work area to report instead of the desktop's (null gives the desktop's again); the
// windows are told at once, as after a real change.
void SetWorkAreaForTesting(const Rect* area);

// The top-left corner that puts a window of the given size inside area, moved as little as
// possible; a window wider or taller than the area lies on its left or top edge. Computed in 64
// bits, so that any corner, also one near the integer limits, gives a window inside.
Point PositionInside(std::int64_t left, std::int64_t top, Size size, const Rect& area);

// A rectangle in the screen's own pixels in the coarser pixels window positions are given in, at
// a scale factor of the screen whose top-left corner is origin (the same in both kinds of pixel):
// the part of the rectangle that whole coarse pixels cover.
Rect LogicalFromDevicePixels(const Rect& device, Point origin, double factor);
