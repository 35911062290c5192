// Window-manager states through _NET_WM_STATE. A window that is not mapped yet carries its
// states in the property itself (Qt merges its own into what it finds there when it maps the
// window); a mapped window asks the window manager with a client message to the root window,
// which keeps the window, its position and its other states.

#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QVariant>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <string>
#include <vector>

#include "platform/win_types.h"
#include "platform/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

namespace {

constexpr char kSkipTaskbarProperty[] = "tessalySkipTaskbar";
constexpr char kAboveProperty[] = "tessalyAbove";

Display* XDisplay()
{
    if (!qGuiApp)
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

QWidget* TopLevel(QWidget* widget)
{
    return widget ? widget->window() : nullptr;
}

// Replaces the presence of one state atom in the property of a window that is not mapped.
void SetStateInProperty(Display* display, ::Window window, Atom stateAtom, Atom state, bool on)
{
    std::vector<Atom> states;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, stateAtom, 0, 1024, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (type == XA_ATOM && format == 32) {
            const auto* atoms = reinterpret_cast<const Atom*>(data);  // Xlib hands 32-bit items as longs
            for (unsigned long i = 0; i < count; ++i) {
                if (atoms[i] != state)
                    states.push_back(atoms[i]);
            }
        }
        XFree(data);
    }
    if (on)
        states.push_back(state);
    if (states.empty()) {
        XDeleteProperty(display, window, stateAtom);
    } else {
        XChangeProperty(display, window, stateAtom, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(states.data()), static_cast<int>(states.size()));
    }
}

void SendStateMessage(Display* display, ::Window window, Atom stateAtom, Atom state, bool on)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = stateAtom;
    event.xclient.format = 32;
    event.xclient.data.l[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD / _NET_WM_STATE_REMOVE
    event.xclient.data.l[1] = static_cast<long>(state);
    event.xclient.data.l[2] = 0;
    event.xclient.data.l[3] = 1;  // the request comes from an application
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
}

void ApplyState(QWidget* window, const char* stateName, bool on)
{
    Display* display = XDisplay();
    if (!display || !window)
        return;
    const auto id = static_cast<::Window>(window->winId());
    if (!id)
        return;
    const Atom stateAtom = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom state = XInternAtom(display, stateName, False);
    if (window->isVisible())
        SendStateMessage(display, id, stateAtom, state, on);
    else
        SetStateInProperty(display, id, stateAtom, state, on);
    XFlush(display);
}

bool Remembered(const QWidget* window, const char* property)
{
    return window && window->property(property).toBool();
}

// A window manager drops a window's states when it is hidden, and Qt maps it again on the next
// show with what it finds in the property. The Show event comes just before that map, which is
// where the remembered states are written back, so that the window is never mapped without them.
class StateKeeper : public QObject {
public:
    explicit StateKeeper(QWidget* window) : QObject(window)
    {
        setObjectName(QLatin1String("tessalyX11States"));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto* window = static_cast<QWidget*>(watched);
            if (Display* display = XDisplay()) {
                const auto id = static_cast<::Window>(window->winId());
                const Atom stateAtom = XInternAtom(display, "_NET_WM_STATE", False);
                if (window->property(kSkipTaskbarProperty).isValid())
                    SetStateInProperty(display, id, stateAtom, XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False),
                                       Remembered(window, kSkipTaskbarProperty));
                if (window->property(kAboveProperty).isValid())
                    SetStateInProperty(display, id, stateAtom, XInternAtom(display, "_NET_WM_STATE_ABOVE", False),
                                       Remembered(window, kAboveProperty));
                XFlush(display);
            }
        }
        return false;
    }
};

void EnsureStateKeeper(QWidget* window)
{
    if (XDisplay() && !window->findChild<StateKeeper*>(QLatin1String("tessalyX11States"), Qt::FindDirectChildrenOnly))
        new StateKeeper(window);
}

}  // namespace

bool X11Active()
{
    return XDisplay() != nullptr;
}

void X11SetSkipTaskbar(QWidget* widget, bool skip)
{
    QWidget* window = TopLevel(widget);
    if (!window)
        return;
    window->setProperty(kSkipTaskbarProperty, skip);
    EnsureStateKeeper(window);
    ApplyState(window, "_NET_WM_STATE_SKIP_TASKBAR", skip);
}

bool X11SkipsTaskbar(const QWidget* widget)
{
    return widget && Remembered(widget->window(), kSkipTaskbarProperty);
}

void X11SetAbove(QWidget* widget, bool above)
{
    QWidget* window = TopLevel(widget);
    if (!window)
        return;
    window->setProperty(kAboveProperty, above);
    EnsureStateKeeper(window);
    ApplyState(window, "_NET_WM_STATE_ABOVE", above);
}

bool X11IsAbove(const QWidget* widget)
{
    return widget && Remembered(widget->window(), kAboveProperty);
}

void X11ReapplyStates(QWidget* widget)
{
    QWidget* window = TopLevel(widget);
    if (!window || !X11Active())
        return;
    // Only what was asked for is sent: a window nobody made a tool window or top-most keeps
    // whatever the window manager gives it.
    if (window->property(kSkipTaskbarProperty).isValid())
        ApplyState(window, "_NET_WM_STATE_SKIP_TASKBAR", Remembered(window, kSkipTaskbarProperty));
    if (window->property(kAboveProperty).isValid())
        ApplyState(window, "_NET_WM_STATE_ABOVE", Remembered(window, kAboveProperty));
}

namespace {

::Window ShapeTarget(Display* display, QWidget*& window)
{
    window = TopLevel(window);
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
    XShapeCombineMask(display, id, kind == X11ShapeKind::Input ? ShapeInput : ShapeBounding, 0, 0, None, ShapeSet);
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

namespace {

// The 32-bit items of a property of the root window (Xlib hands them as longs).
std::vector<long> RootCardinals(Display* display, const char* name)
{
    std::vector<long> values;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, name, True);
    if (property == None)
        return values;
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 4096, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
        if (type == XA_CARDINAL && format == 32) {
            const auto* items = reinterpret_cast<const long*>(data);
            values.assign(items, items + count);
        }
        XFree(data);
    }
    return values;
}

}  // namespace

bool X11ReadWorkArea(Rect& area)
{
    Display* display = XDisplay();
    if (!display)
        return false;
    const std::vector<long> areas = RootCardinals(display, "_NET_WORKAREA");
    const std::vector<long> current = RootCardinals(display, "_NET_CURRENT_DESKTOP");
    std::size_t desktop = current.empty() ? 0 : static_cast<std::size_t>(current[0]);
    if (areas.size() < 4)
        return false;
    if ((desktop + 1) * 4 > areas.size())
        desktop = 0;
    const long x = areas[desktop * 4], y = areas[desktop * 4 + 1];
    const long w = areas[desktop * 4 + 2], h = areas[desktop * 4 + 3];
    if (w <= 0 || h <= 0 || w > 1000000 || h > 1000000 || x < -1000000 || y < -1000000 || x > 1000000 || y > 1000000)
        return false;
    area = Rect::FromXywh(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), static_cast<std::int32_t>(w),
                          static_cast<std::int32_t>(h));
    return true;
}

bool X11HasShapeExtension()
{
    Display* display = XDisplay();
    int opcode = 0, event = 0, error = 0;
    return display && XQueryExtension(display, "SHAPE", &opcode, &event, &error);
}

bool X11HasCompositor()
{
    Display* display = XDisplay();
    if (!display)
        return false;
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    const Atom selection = XInternAtom(display, name.c_str(), False);
    return XGetSelectionOwner(display, selection) != None;
}
