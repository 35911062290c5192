#pragma once
// The arithmetic of the work area on the plain types: windows kept inside it and its rectangle
// in logical pixels.

#include <cstdint>

#include "os/win_types.h"

// The top-left corner that puts a window of the given size inside area, moved as little as
// possible; a window wider or taller than the area lies on its left or top edge. Computed in 64
// bits, so that any corner, also one near the integer limits, gives a window inside.
Point PositionInside(std::int64_t left, std::int64_t top, Size size, const Rect& area);

// A rectangle in the screen's own pixels in the coarser pixels window positions are given in, at
// a scale factor of the screen whose top-left corner is origin (the same in both kinds of pixel):
// the part of the rectangle that whole coarse pixels cover.
Rect LogicalFromDevicePixels(const Rect& device, Point origin, double factor);
