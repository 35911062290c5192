#pragma once
// The small square on/off indicator that stands in for a check box: a one-pixel bevel around a
// face in full colour when on and darkened when off. It draws no text, focus or pressed look;
// clicks are ordinary button clicks that reach the parent as commands.

#include "platform/controls.h"

struct BevelColors {
    Color highlight;  // top and left edge
    Color shadow;     // right and bottom edge
    Color face;
    friend bool operator==(const BevelColors&, const BevelColors&) = default;
};

class CBevelButton : public CButton {
public:
    // Highlight: each channel doubled, capped at 255; shadow: each channel halved; the face is
    // the colour itself when on and the shadow when off.
    static BevelColors ColorsFor(Color color, bool on);

    void DrawItem(CDrawContext& dc, const Rect& item, unsigned state) override;

    Color m_color = 0x00FFFF80;
    bool m_isOn = false;
};
