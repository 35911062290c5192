// The drawing pieces our controls share: system colours, the colour request to the parent, the
// rings of 3D edges and the edges around a control's client area.

#include "platform/control_painting_qt.h"

#include <QPainter>

#include "platform/draw_context_qt.h"
#include "platform/gdi_qt.h"
#include "platform/window_widgets_qt.h"

// Painting a control begins with the background: a WM_CTLCOLOR message goes to the parent, or back
// to the control itself, and the brush in the answer gives the fill colour, with a system colour
// as the fallback. Edges are rings of one-pixel filled rectangles, nested from the outside in
// according to the control's style bits.
QColor SysColor(int index) { return QColorOf(GetSysColor(index)); }

QColor RequestBackground(CWindow::Impl* impl, CDrawContext& dc, unsigned kind, int fallbackColorIndex)
{
    CtlColorRequest request{impl->window, kind};
    LResult brush = 0;
    // A parent gets a pointer to the request, which lives only until this function returns; the
    // control itself gets the bare kind as lParam.
    if (CWindow::Impl* parent = ParentImpl(impl))
        brush = SendToImpl(parent, WM_CTLCOLOR, reinterpret_cast<WParam>(&dc), reinterpret_cast<LParam>(&request));
    else
        brush = SendToImpl(impl, kMsgReflectBase + WM_CTLCOLOR, reinterpret_cast<WParam>(&dc), kind);
    if (brush == 0)
        return SysColor(fallbackColorIndex);
    return QBrushColorOf(reinterpret_cast<BrushHandle>(brush));
}

void HLine(QPainter& p, int x0, int x1, int y, const QColor& c) { p.fillRect(QRect(x0, y, x1 - x0, 1), c); }
void VLine(QPainter& p, int x, int y0, int y1, const QColor& c) { p.fillRect(QRect(x, y0, 1, y1 - y0), c); }

void EdgeRing(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    const int l = r.left(), t = r.top(), rr = r.left() + r.width(), b = r.top() + r.height();
    // Line ends are exclusive. For a 10 by 10 rectangle at 0,0 the top line covers x 0 to 8 and
    // the bottom one 0 to 9, so the top right and bottom left corners take bottomRight.
    HLine(p, l, rr - 1, t, topLeft);
    VLine(p, l, t, b - 1, topLeft);
    HLine(p, l, rr, b - 1, bottomRight);
    VLine(p, rr - 1, t, b, bottomRight);
}

// Qt sets this attribute only on a widget disabled explicitly, not on one disabled through its
// ancestors.
bool IsOwnEnabled(const CWindow::Impl* impl) { return !impl->widget->testAttribute(Qt::WA_ForceDisabled); }

// The borders and edges around a child control's client area, in the ring outside it.
void PaintControlEdges(QPainter& p, const CWindow::Impl* impl, const QSize& outer)
{
    QRect r(0, 0, outer.width(), outer.height());
    if (impl->style & WS_BORDER) {
        EdgeRing(p, r, QColor(0, 0, 0), QColor(0, 0, 0));
        // The next edge goes inside the border, not over it.
        r.adjust(1, 1, -1, -1);
    }
    if (impl->exStyle & WS_EX_CLIENTEDGE) {
        EdgeRing(p, r, SysColor(COLOR_BTNSHADOW), SysColor(COLOR_BTNHIGHLIGHT));
        r.adjust(1, 1, -1, -1);
        EdgeRing(p, r, QColor(0x40, 0x40, 0x40), SysColor(COLOR_BTNFACE));
    } else if ((impl->exStyle & WS_EX_STATICEDGE) ||
               (impl->kind == WindowKind::Static && (impl->style & SS_SUNKEN))) {
        EdgeRing(p, r, SysColor(COLOR_BTNSHADOW), SysColor(COLOR_BTNHIGHLIGHT));
    }
}
