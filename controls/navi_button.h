#pragma once
// A month navigation button: a tag with its upper right corner cut off, with the caption on top,
// in the caption colour where that reads on the face (and on the background in the cut corner),
// else in black or white.

#include <array>

#include "controls/color_state_button.h"

class CNaviButton : public CColorStateButton {
public:
    // The tag for r: (l, t), (l, B), (R, B), (R, mid), (R - w3, t), where R and B are the last
    // column and row, w3 = (R - l) / 3 and mid = B - (B - t) / 2.
    static std::array<Point, 5> FacePolygon(const Rect& r);

    void DrawFace(CDrawContext& dc, const Rect& r, Color face) override;
};
