#include "controls/hover_wnd.h"

#include <iterator>

const MessageEntry CHoverWnd::kEntries[] = {
    msg::MouseMove<&CHoverWnd::OnMouseMove>(),
    msg::MouseLeave<&CHoverWnd::OnMouseLeave>(),
};
const MessageTable CHoverWnd::kMessageTable = {&CButton::kMessageTable, kEntries, std::size(kEntries)};

void CHoverWnd::OnMouseMove(unsigned /*keyFlags*/, Point /*client*/)
{
    if (!m_mouseInside) {
        // One leave notice per entry: later movements inside neither re-report nor re-request.
        m_mouseInside = true;
        TrackMouseLeave(*this);
        MouseEntered();
    }
    Default();
}

void CHoverWnd::OnMouseLeave()
{
    m_mouseInside = false;
    MouseLeft();
}
