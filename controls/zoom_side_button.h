#pragma once
// The zoom button beside the second month: an upright bar with the upper part of its right half
// cut away. Like every zoom button it never draws its caption.

#include <array>

#include "controls/zoom_button.h"

class CZoomSideButton : public CZoomButton {
public:
    // (l, t), (l, B), (R, B), (R, y23), (midx, y23), (midx, t) with R and B the last column and
    // row, y23 = B - 2 * ((B - t) / 3) and midx = R - (R - l) / 2.
    static std::array<Point, 6> FacePolygon(const Rect& r);

    void DrawFace(CDrawContext& dc, const Rect& r, Color face) override;
};
