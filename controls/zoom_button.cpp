/*
 * Paints the back colour and then the notched bar over it, while an empty caption override keeps
 * the face free of text.
 */
#include "controls/zoom_button.h"

#include "platform/draw_context.h"

std::array<Point, 6> CZoomButton::FacePolygon(const Rect& r)
{
    const int l = r.left, t = r.top, R = r.right - 1, B = r.bottom - 1;
    // Dividing before doubling rounds down further: with l = 0 and R = 32, x23 is 20, where 64 / 3
    // would give 21.
    const int x23 = l + 2 * ((R - l) / 3);
    const int mid = B - (B - t) / 2;
    return {{{l, t}, {l, B}, {x23, B}, {x23, mid}, {R, mid}, {R, t}}};
}

void CZoomButton::DrawFace(CDrawContext& dc, const Rect& r, Color face)
{
    dc.FillSolidRect(r, m_colorBack);
    const auto points = FacePolygon(r);
    dc.Polygon(points.data(), static_cast<int>(points.size()), m_colorFrame, face);
}

void CZoomButton::DrawCaption(CDrawContext& /*dc*/, const Rect& /*r*/, bool /*enabled*/) {}
