#pragma once
// An owner-drawn hover button that draws itself in one of four states (disabled, pressed, mouse
// over, mouse away) over its parent's background. Derived buttons change the look by overriding
// the drawing operations; the state choice and the caption pass stay here.

#include "controls/hover_wnd.h"
#include "platform/gdi.h"

class CHoverButton : public CHoverWnd {
public:
    void DrawItem(CDrawContext& dc, const Rect& item, unsigned state) override;
    void MouseEntered() override;
    void MouseLeft() override;

    virtual void DrawHover(CDrawContext& dc, const Rect& r);     // raised frame
    virtual void DrawPressed(CDrawContext& dc, const Rect& r);   // sunken frame
    virtual void DrawNormal(CDrawContext& dc, const Rect& r);    // nothing
    virtual void DrawDisabled(CDrawContext& dc, const Rect& r);  // nothing
    // The window text in the system's button-text colour, or in black or white where that does
    // not read on m_colorBehind.
    virtual void DrawCaption(CDrawContext& dc, const Rect& r, bool enabled);
    // The caption, then exactly one state drawing: disabled beats pressed beats hover.
    virtual void DrawButton(CDrawContext& dc, const Rect& r, unsigned state);

    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }

    // The colour the parent paints behind the button; written by the owner. The system's button
    // face until then, on which the button text reads.
    Color m_colorBehind = GetSysColor(COLOR_BTNFACE);

protected:
    bool OnEraseBackground(CDrawContext& dc);

    // The window text centred in r (integer halves, so a caption wider than r starts left of
    // it), transparent background, "&" marking the access key, embossed when not enabled.
    void DrawCenteredText(CDrawContext& dc, const Rect& r, bool enabled, Color color);
};
