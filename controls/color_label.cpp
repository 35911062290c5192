/*
 * Holds a static control's text colour, brush and font and supplies them when its reflected colour
 * request arrives. The setters change this state and redraw; OnCtlColor then applies it to the
 * drawing context.
 */
#include "controls/color_label.h"

#include <iterator>

#include "os/readable_color.h"
#include "platform/draw_context.h"

const MessageEntry CColorLabel::kEntries[] = {
    msg::ReflectCtlColor<&CColorLabel::OnCtlColor>(),
};
const MessageTable CColorLabel::kMessageTable = {&CStatic::kMessageTable, kEntries, std::size(kEntries)};

CColorLabel::CColorLabel()
{
    GetDefaultGuiFont(m_logFont);
    m_colorText = GetSysColor(COLOR_WINDOWTEXT);
    m_backBrush.CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    m_font = CreateFontIndirect(m_logFont);
}

CColorLabel::~CColorLabel()
{
    if (m_font)
        DeleteFontObject(m_font);
}

bool CColorLabel::SetForeColor(Color color)
{
    m_colorText = color;
    return RedrawWindow();
}

bool CColorLabel::SetBackColor(Color color)
{
    m_backBrush.DeleteObject();
    m_backBrush.CreateSolidBrush(color);
    return RedrawWindow();
}

bool CColorLabel::RecreateFont()
{
    // Handles taken earlier from LabelFont end here: the label owns one font and deletes it before
    // making the next.
    if (m_font)
        DeleteFontObject(m_font);
    m_font = CreateFontIndirect(m_logFont);
    return RedrawWindow();
}

BrushHandle CColorLabel::OnCtlColor(CDrawContext& dc, unsigned kind)
{
    // Other request kinds still get the brush, but the context stays untouched.
    if (kind == CTLCOLOR_STATIC) {
        dc.SelectFont(m_font);
        dc.SetBkMode(TRANSPARENT);
        // The label's own background lies behind all of its text.
        dc.SetTextColor(ReadableTextColor(m_colorText, BrushColor(m_backBrush.GetSafeHandle())));
    }
    return m_backBrush.GetSafeHandle();
}
