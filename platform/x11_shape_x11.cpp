// The shape of top-level windows through the shape extension, in the screen's own pixels: the
// bounding shape (what shows) and the input shape (what takes the pointer).

#include <QRect>
#include <QWidget>
#include <QWindow>

#include <vector>

#include "platform/x11_display_x11.h"
#include "platform/x11_window.h"

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

namespace {

::Window ShapeTarget(Display* display, QWidget*& window)
{
    window = window ? window->window() : nullptr;
    if (!display || !window || !window->windowHandle())
        return 0;
    return static_cast<::Window>(window->winId());
}

}  // namespace

bool X11CombineShape(QWidget* window, X11ShapeOp op, const std::vector<QRect>& bandedRects, X11ShapeKind kind)
{
    Display* display = XDisplay();
    const ::Window id = ShapeTarget(display, window);
    if (!id)
        return false;
    std::vector<XRectangle> rects;
    rects.reserve(bandedRects.size());
    for (const QRect& r : bandedRects) {
        // X rectangles hold 16-bit numbers; a window's pixels always fit.
        if (r.isEmpty() || r.left() < -32768 || r.top() < -32768 || r.right() > 32767 || r.bottom() > 32767)
            continue;
        rects.push_back({static_cast<short>(r.left()), static_cast<short>(r.top()),
                         static_cast<unsigned short>(r.width()), static_cast<unsigned short>(r.height())});
    }
    const int mode = op == X11ShapeOp::Set ? ShapeSet : op == X11ShapeOp::Union ? ShapeUnion : ShapeSubtract;
    if (rects.empty() && op != X11ShapeOp::Set)
        return true;  // nothing to add or cut away
    XShapeCombineRectangles(display, id, kind == X11ShapeKind::Input ? ShapeInput : ShapeBounding, 0, 0, rects.data(),
                            static_cast<int>(rects.size()), mode, YXBanded);
    return true;
}

bool X11RemoveShape(QWidget* window, X11ShapeKind kind)
{
    Display* display = XDisplay();
    const ::Window id = ShapeTarget(display, window);
    if (!id)
        return false;
    if (kind == X11ShapeKind::Input) {
        // A window manager that copies the input shape onto its frame copies the default one as
        // the window's size at that moment, and keeps it when the window grows later: the new
        // area would let clicks through. A rectangle larger than any window is the whole window
        // at every size.
        XRectangle whole{0, 0, 32767, 32767};
        XShapeCombineRectangles(display, id, ShapeInput, 0, 0, &whole, 1, ShapeSet, YXBanded);
        return true;
    }
    XShapeCombineMask(display, id, ShapeBounding, 0, 0, None, ShapeSet);
    return true;
}

bool X11HasAlphaVisual(QWidget* window)
{
    Display* display = XDisplay();
    const ::Window id = ShapeTarget(display, window);
    XWindowAttributes attributes{};
    return id && XGetWindowAttributes(display, id, &attributes) && attributes.depth == 32;
}

void X11Flush()
{
    if (Display* display = XDisplay())
        XFlush(display);
}


bool X11HasShapeExtension()
{
    Display* display = XDisplay();
    int opcode = 0, event = 0, error = 0;
    return display && XQueryExtension(display, "SHAPE", &opcode, &event, &error);
}

