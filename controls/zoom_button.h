#pragma once
// A zoom button: a bar with its lower right third cut away. It never draws its caption.

#include <array>

#include "controls/color_state_button.h"

class CZoomButton : public CColorStateButton {
public:
    // (l, t), (l, B), (x23, B), (x23, mid), (R, mid), (R, t) with R and B the last column and
    // row, x23 = l + 2 * ((R - l) / 3) and mid = B - (B - t) / 2.
    static std::array<Point, 6> FacePolygon(const Rect& r);

    void DrawFace(CDrawContext& dc, const Rect& r, Color face) override;
    void DrawCaption(CDrawContext& dc, const Rect& r, bool enabled) override;
};
