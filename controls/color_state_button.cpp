/*
 * Maps the hover, pressed and normal states to one DrawFace call that differs only in its colour;
 * the caption colour is the same in every state.
 */
#include "controls/color_state_button.h"

void CColorStateButton::DrawHover(CDrawContext& dc, const Rect& r) { DrawFace(dc, r, m_colorOn); }
void CColorStateButton::DrawPressed(CDrawContext& dc, const Rect& r) { DrawFace(dc, r, m_colorClick); }
void CColorStateButton::DrawNormal(CDrawContext& dc, const Rect& r) { DrawFace(dc, r, m_colorLeave); }

void CColorStateButton::DrawCaption(CDrawContext& dc, const Rect& r, bool enabled)
{
    DrawCenteredText(dc, r, enabled, m_colorText);
}
