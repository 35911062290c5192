/*
 * Draws the indicator as up to three nested solid fills, whose colours ColorsFor derives from
 * m_color and m_isOn at every drawing.
 */
#include "controls/bevel_button.h"

#include <algorithm>

#include "platform/draw_context.h"

namespace {

Color Doubled(Color c)
{
    // The cap keeps a bright channel from overflowing: 100 becomes 200, but 192 becomes 255, not
    // 384.
    return Rgb(std::min(RedOf(c) * 2, 255), std::min(GreenOf(c) * 2, 255), std::min(BlueOf(c) * 2, 255));
}

Color Halved(Color c) { return Rgb(RedOf(c) / 2, GreenOf(c) / 2, BlueOf(c) / 2); }

// A one- or two-pixel button leaves the inner rectangles empty or inverted; those draw nothing.
void FillIfNotEmpty(CDrawContext& dc, const Rect& r, Color color)
{
    if (r.Width() > 0 && r.Height() > 0)
        dc.FillSolidRect(r, color);
}

}  // namespace

BevelColors CBevelButton::ColorsFor(Color color, bool on)
{
    const Color shadow = Halved(color);
    return {Doubled(color), shadow, on ? color : shadow};
}

void CBevelButton::DrawItem(CDrawContext& dc, const Rect& item, unsigned /*state*/)
{
    const BevelColors colors = ColorsFor(m_color, m_isOn);
    // Order matters, since each fill leaves only a strip of the one before. A 10 by 10 item keeps
    // highlight in row and column 0, shadow in row and column 9, and an 8 by 8 face.
    FillIfNotEmpty(dc, item, colors.highlight);
    FillIfNotEmpty(dc, {item.left + 1, item.top + 1, item.right, item.bottom}, colors.shadow);
    FillIfNotEmpty(dc, {item.left + 1, item.top + 1, item.right - 1, item.bottom - 1}, colors.face);
}
