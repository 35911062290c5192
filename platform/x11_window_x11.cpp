// Window-manager states through _NET_WM_STATE and _NET_WM_DESKTOP. A window that is not mapped
// yet carries its states in the properties themselves (Qt merges its own into what it finds in
// _NET_WM_STATE when it maps the window); a mapped window asks the window manager with a client
// message to the root window, which keeps the window, its position and its other states. An
// owned window carries its owner's states besides its own.

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QVariant>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "os/win_types.h"
#include "platform/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

namespace {

constexpr char kSkipTaskbarProperty[] = "tessalySkipTaskbar";
constexpr char kAboveProperty[] = "tessalyAbove";
constexpr char kAllWorkspacesProperty[] = "tessalyAllWorkspaces";
constexpr char kKeeperName[] = "tessalyX11States";
constexpr long kAllDesktops = 0xFFFFFFFF;
constexpr int kLongestOwnerChain = 16;  // owners are few; a loop of owners ends here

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

void SendRootMessage(Display* display, ::Window window, Atom type, long l0, long l1, long l2)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = 1;  // the request comes from an application
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
}

void SendStateMessage(Display* display, ::Window window, Atom stateAtom, Atom state, bool on)
{
    // _NET_WM_STATE_ADD / _NET_WM_STATE_REMOVE
    SendRootMessage(display, window, stateAtom, on ? 1 : 0, static_cast<long>(state), 0);
}

class StateKeeper;
const StateKeeper* KeeperOf(const QWidget* window);
bool Mapped(const QWidget* window);

long CurrentDesktop(Display* display)
{
    long desktop = 0;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, "_NET_CURRENT_DESKTOP", False);
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        if (type == XA_CARDINAL && format == 32 && count == 1)
            desktop = *reinterpret_cast<const long*>(data);
        XFree(data);
    }
    return desktop;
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
    if (Mapped(window))
        SendStateMessage(display, id, stateAtom, state, on);
    else
        SetStateInProperty(display, id, stateAtom, state, on);
    XFlush(display);
}

// The workspace of a window: all of them, or (when that is given up) the current one. Window
// managers read the property when they map a window and take requests while it is mapped.
void ApplyWorkspace(QWidget* window, bool all)
{
    Display* display = XDisplay();
    if (!display || !window)
        return;
    const auto id = static_cast<::Window>(window->winId());
    if (!id)
        return;
    const Atom desktopAtom = XInternAtom(display, "_NET_WM_DESKTOP", False);
    const long desktop = all ? kAllDesktops : CurrentDesktop(display);
    if (Mapped(window)) {
        SendRootMessage(display, id, desktopAtom, desktop, 1, 0);
    } else if (all) {
        const unsigned long value = static_cast<unsigned long>(desktop);
        XChangeProperty(display, id, desktopAtom, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&value), 1);
    } else {
        XDeleteProperty(display, id, desktopAtom);
    }
    XFlush(display);
    ApplyState(window, "_NET_WM_STATE_STICKY", all);
}

bool Remembered(const QWidget* window, const char* property)
{
    return window && window->property(property).toBool();
}

// Remembers a window's owner, and writes the remembered states back before every map: a window
// manager drops a window's states when it is hidden, and Qt maps it again on the next show with
// what it finds in the properties. The Show event comes just before that map, so the window is
// never mapped without them.
class StateKeeper : public QObject {
public:
    explicit StateKeeper(QWidget* window) : QObject(window)
    {
        setObjectName(QLatin1String(kKeeperName));
        window->installEventFilter(this);
    }
    QPointer<QWidget> owner;
    bool showing = false;  // inside the Show event: shown, but not mapped yet

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

StateKeeper* MutableKeeperOf(const QWidget* window)
{
    return window ? window->findChild<StateKeeper*>(QLatin1String(kKeeperName), Qt::FindDirectChildrenOnly) : nullptr;
}

const StateKeeper* KeeperOf(const QWidget* window) { return MutableKeeperOf(window); }

// Whether the window manager has the window now. While the Show event is handled the widget
// already counts as visible, but the window is mapped only afterwards.
bool Mapped(const QWidget* window)
{
    const StateKeeper* keeper = KeeperOf(window);
    return window->isVisible() && !(keeper && keeper->showing);
}

StateKeeper* EnsureStateKeeper(QWidget* window)
{
    StateKeeper* keeper = MutableKeeperOf(window);
    return keeper ? keeper : new StateKeeper(window);
}

QWidget* OwnerOf(const QWidget* window)
{
    const StateKeeper* keeper = KeeperOf(window);
    return keeper ? keeper->owner.data() : nullptr;
}

// Whether a state was asked for the window or one of its owners, and whether it is on.
bool Asked(const QWidget* window, const char* property)
{
    for (int i = 0; window && i < kLongestOwnerChain; ++i, window = OwnerOf(window)) {
        if (window->property(property).isValid())
            return true;
    }
    return false;
}

bool Effective(const QWidget* window, const char* property)
{
    for (int i = 0; window && i < kLongestOwnerChain; ++i, window = OwnerOf(window)) {
        if (Remembered(window, property))
            return true;
    }
    return false;
}

bool StateKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show || watched != parent())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    Display* display = XDisplay();
    if (!display)
        return false;
    showing = true;
    if (window->property(kSkipTaskbarProperty).isValid())
        ApplyState(window, "_NET_WM_STATE_SKIP_TASKBAR", Remembered(window, kSkipTaskbarProperty));
    if (Asked(window, kAboveProperty))
        ApplyState(window, "_NET_WM_STATE_ABOVE", Effective(window, kAboveProperty));
    if (Asked(window, kAllWorkspacesProperty))
        ApplyWorkspace(window, Effective(window, kAllWorkspacesProperty));
    showing = false;
    return false;
}

// The windows that window owns, directly or through others.
std::vector<QWidget*> OwnedWindows(const QWidget* window)
{
    std::vector<QWidget*> owned;
    if (!qApp)
        return owned;
    const QWidgetList all = QApplication::topLevelWidgets();
    std::vector<const QWidget*> owners{window};
    for (std::size_t i = 0; i < owners.size() && owners.size() < 64; ++i) {
        for (QWidget* candidate : all) {
            if (candidate != window && OwnerOf(candidate) == owners[i] &&
                std::find(owned.begin(), owned.end(), candidate) == owned.end()) {
                owned.push_back(candidate);
                owners.push_back(candidate);
            }
        }
    }
    return owned;
}

// Applies one state as window and its owned windows now have it; hidden windows get it when
// they are shown.
void ApplyToFamily(QWidget* window, const char* property)
{
    std::vector<QWidget*> family{window};
    for (QWidget* owned : OwnedWindows(window))
        family.push_back(owned);
    for (QWidget* member : family) {
        if (member != window && !member->isVisible())
            continue;
        const bool on = Effective(member, property);
        if (std::string_view(property) == kAboveProperty)
            ApplyState(member, "_NET_WM_STATE_ABOVE", on);
        else
            ApplyWorkspace(member, on);
    }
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

namespace {

// Remembers a state that owned windows share with their owner and applies it to the window and
// every window it owns.
void SetFamilyState(QWidget* widget, const char* property, bool on)
{
    QWidget* window = TopLevel(widget);
    if (!window)
        return;
    window->setProperty(property, on);
    EnsureStateKeeper(window);
    ApplyToFamily(window, property);
}

}  // namespace

void X11SetAbove(QWidget* widget, bool above)
{
    SetFamilyState(widget, kAboveProperty, above);
}

bool X11IsAbove(const QWidget* widget)
{
    return widget && Remembered(widget->window(), kAboveProperty);
}

void X11SetAllWorkspaces(QWidget* widget, bool all)
{
    SetFamilyState(widget, kAllWorkspacesProperty, all);
}

bool X11OnAllWorkspaces(const QWidget* widget)
{
    return widget && Effective(widget->window(), kAllWorkspacesProperty);
}

void X11SetOwner(QWidget* widget, QWidget* owner)
{
    QWidget* window = TopLevel(widget);
    if (!window)
        return;
    EnsureStateKeeper(window)->owner = TopLevel(owner);
    if (!window->isVisible())
        return;  // the states are written when it is shown
    if (Asked(window, kAboveProperty))
        ApplyState(window, "_NET_WM_STATE_ABOVE", Effective(window, kAboveProperty));
    // The workspace is not asked again: the property written before the map holds it, and a
    // window manager may hide and show a window it is still mapping to move it to a workspace.
}

void X11ReapplyStates(QWidget* widget)
{
    QWidget* window = TopLevel(widget);
    if (!window || !X11Active())
        return;
    // Only what was asked for is sent: a window nobody made a tool window, top-most or sticky
    // keeps whatever the window manager gives it.
    if (window->property(kSkipTaskbarProperty).isValid())
        ApplyState(window, "_NET_WM_STATE_SKIP_TASKBAR", Remembered(window, kSkipTaskbarProperty));
    if (Asked(window, kAboveProperty))
        ApplyState(window, "_NET_WM_STATE_ABOVE", Effective(window, kAboveProperty));
    // The workspace is not asked again: the property written before the map holds it, and a
    // window manager may hide and show a window it is still mapping to move it to a workspace.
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
