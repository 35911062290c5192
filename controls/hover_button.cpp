#include "controls/hover_button.h"

#include <iterator>
#include <string>

#include "os/readable_color.h"
#include "platform/draw_context.h"
#include "platform/gdi.h"

const MessageEntry CHoverButton::kEntries[] = {
    msg::EraseBackground<&CHoverButton::OnEraseBackground>(),
};
const MessageTable CHoverButton::kMessageTable = {&CHoverWnd::kMessageTable, kEntries, std::size(kEntries)};

// Every drawing has the parent's background under the button first, then the button's state on
// top, so a state that draws little (DrawNormal draws nothing) wipes out what the previous state
// drew: the platform paints a button as a non-opaque child and has repainted the parent's
// background under it within the paint pass that calls DrawItem.
void CHoverButton::DrawItem(CDrawContext& dc, const Rect& item, unsigned state)
{
    DrawButton(dc, item, state);
}

void CHoverButton::MouseEntered() { Invalidate(true); }
void CHoverButton::MouseLeft() { Invalidate(true); }

bool CHoverButton::OnEraseBackground(CDrawContext& /*dc*/)
{
    return true;  // the parent's background shows through; the state drawings paint the rest
}

void CHoverButton::DrawButton(CDrawContext& dc, const Rect& r, unsigned state)
{
    DrawCaption(dc, r, (state & ODS_DISABLED) == 0);
    if (state & ODS_DISABLED)
        DrawDisabled(dc, r);
    else if (state & ODS_SELECTED)
        DrawPressed(dc, r);
    else if (m_mouseInside)
        DrawHover(dc, r);
    else
        DrawNormal(dc, r);
}

void CHoverButton::DrawHover(CDrawContext& dc, const Rect& r)
{
    dc.FrameRect(r, GetSysColor(COLOR_BTNHIGHLIGHT));
    dc.FrameRect({r.left + 1, r.top + 1, r.right, r.bottom}, GetSysColor(COLOR_BTNSHADOW));
    dc.FrameRect({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, GetSysColor(COLOR_BTNFACE));
}

void CHoverButton::DrawPressed(CDrawContext& dc, const Rect& r)
{
    dc.FrameRect(r, GetSysColor(COLOR_BTNSHADOW));
    dc.FrameRect({r.left + 1, r.top + 1, r.right, r.bottom}, GetSysColor(COLOR_BTNHIGHLIGHT));
    dc.FrameRect({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, GetSysColor(COLOR_BTNFACE));
}

void CHoverButton::DrawNormal(CDrawContext& /*dc*/, const Rect& /*r*/) {}
void CHoverButton::DrawDisabled(CDrawContext& /*dc*/, const Rect& /*r*/) {}

void CHoverButton::DrawCaption(CDrawContext& dc, const Rect& r, bool enabled)
{
    DrawCenteredText(dc, r, enabled, ReadableTextColor(GetSysColor(COLOR_BTNTEXT), m_colorBehind));
}

void CHoverButton::DrawCenteredText(CDrawContext& dc, const Rect& r, bool enabled, Color color)
{
    const std::string text = GetWindowText();
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const Color oldColor = dc.SetTextColor(color);
    const Size extent = dc.GetTextExtent(text);
    const int x = r.left + (r.right - r.left - extent.cx) / 2;
    const int y = r.top + (r.bottom - r.top - extent.cy) / 2;
    dc.DrawStateText(x, y, r.Width(), r.Height(), text, !enabled);
    dc.SetTextColor(oldColor);
    dc.SetBkMode(oldMode);
}
