/*
 * Paints the back colour, then the notched upright bar over it; the empty DrawCaption is inherited
 * from CZoomButton.
 */
#include "controls/zoom_side_button.h"

#include "platform/draw_context.h"

std::array<Point, 6> CZoomSideButton::FacePolygon(const Rect& r)
{
    const int l = r.left, t = r.top, R = r.right - 1, B = r.bottom - 1;
    // With t = 0 and B = 32, y23 is 32 - 20 = 12, so the bar has its full width from row 12 down.
    const int y23 = B - 2 * ((B - t) / 3);
    const int midx = R - (R - l) / 2;
    return {{{l, t}, {l, B}, {R, B}, {R, y23}, {midx, y23}, {midx, t}}};
}

void CZoomSideButton::DrawFace(CDrawContext& dc, const Rect& r, Color face)
{
    dc.FillSolidRect(r, m_colorBack);
    const auto points = FacePolygon(r);
    dc.Polygon(points.data(), static_cast<int>(points.size()), m_colorFrame, face);
}
