#pragma once
// A hover button whose states fill one shape in a colour of its own set: "Mouse Leave",
// "Mouse On" and "Mouse Click" faces, a frame, a background and a caption colour. Derived
// buttons supply the shape in DrawFace. A disabled colour button shows only its caption.

#include "controls/hover_button.h"

class CColorStateButton : public CHoverButton {
public:
    void DrawHover(CDrawContext& dc, const Rect& r) override;
    void DrawPressed(CDrawContext& dc, const Rect& r) override;
    void DrawNormal(CDrawContext& dc, const Rect& r) override;
    void DrawCaption(CDrawContext& dc, const Rect& r, bool enabled) override;
    virtual void DrawFace(CDrawContext& dc, const Rect& r, Color face) = 0;

    Color m_colorOn = 0;
    Color m_colorClick = 0;
    Color m_colorLeave = 0;
    Color m_colorBack = 0;
    Color m_colorText = 0;
    Color m_colorFrame = 0;
};
