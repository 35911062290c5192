#pragma once
// A static text with a text colour, a background brush and a font of its own. It answers its
// own colour request: the platform paints the background with the label's brush and the text in
// its colour and font, never on an opaque text background. Where the text colour does not reach
// 3:1 against the background it is drawn in black or white instead, whichever reads better.

#include "platform/controls.h"
#include "platform/gdi.h"

class CDrawContext;

class CColorLabel : public CStatic {
public:
    CColorLabel();
    ~CColorLabel() override;

    // Each setter redraws the label at once; true when the platform's redraw succeeded.
    bool SetForeColor(Color color);
    bool SetBackColor(Color color);  // replaces the brush: the old one is deleted first
    bool RecreateFont();             // rebuilds the font from m_logFont

    Color ForeColor() const { return m_colorText; }
    BrushHandle BackBrush() const { return m_backBrush.GetSafeHandle(); }
    FontHandle LabelFont() const { return m_font; }
    const LOGFONTA& LogFont() const { return m_logFont; }

    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }

protected:
    BrushHandle OnCtlColor(CDrawContext& dc, unsigned kind);

    LOGFONTA m_logFont{};
    Color m_colorText = 0;
    CBrush m_backBrush;
    FontHandle m_font = nullptr;
};
