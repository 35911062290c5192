#include "controls/navi_button.h"

#include "os/readable_color.h"
#include "platform/draw_context.h"

std::array<Point, 5> CNaviButton::FacePolygon(const Rect& r)
{
    const int l = r.left, t = r.top, R = r.right - 1, B = r.bottom - 1;
    // For (0, 0, 31, 21), R = 30, B = 20 and w3 = 10, so the cut runs from (30, 10) to (20, 0).
    const int w3 = (R - l) / 3;
    const int mid = B - (B - t) / 2;
    return {{{l, t}, {l, B}, {R, B}, {R, mid}, {R - w3, t}}};
}

void CNaviButton::DrawFace(CDrawContext& dc, const Rect& r, Color face)
{
    dc.FillSolidRect(r, m_colorBack);
    const auto points = FacePolygon(r);
    dc.Polygon(points.data(), static_cast<int>(points.size()), m_colorFrame, face);
    // The caption pass before the face was covered by it. The caption reads on the face, and on
    // the background where it reaches into the cut corner.
    const Color onFace = ReadableTextColor(m_colorText, face);
    const Color onBack = ReadableTextColor(m_colorText, m_colorBack);
    if (onFace == onBack) {
        DrawCenteredText(dc, r, true, onFace);
        return;
    }
    const int count = static_cast<int>(points.size());
    dc.ClipPolygon(points.data(), count, true);
    DrawCenteredText(dc, r, true, onFace);
    dc.RestoreClip();
    dc.ClipPolygon(points.data(), count, false);
    DrawCenteredText(dc, r, true, onBack);
    dc.RestoreClip();
}
