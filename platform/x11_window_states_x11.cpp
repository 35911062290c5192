// Window-manager states through _NET_WM_STATE and _NET_WM_DESKTOP. A window that is not mapped
// yet carries its states in the properties themselves (Qt merges its own into what it finds in
// _NET_WM_STATE when it maps the window); a mapped window asks the window manager with a client
// message to the root window, which keeps the window, its position and its other states. An
// owned window carries its owner's states besides its own.

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QElapsedTimer>
#include <QVariant>
#include <QVariantList>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <string_view>
#include <vector>

#include "os/win_types.h"
#include "platform/x11_display_x11.h"
#include "platform/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr char kSkipTaskbarProperty[] = "tessalySkipTaskbar";
constexpr char kAboveProperty[] = "tessalyAbove";
constexpr char kBelowProperty[] = "tessalyBelow";
constexpr char kOwnTypeProperty[] = "tessalyOwnWindowType";  // the toolkit's _NET_WM_WINDOW_TYPE
constexpr char kDesktopTypeProperty[] = "tessalyDesktopType";  // the type written is the desktop's
constexpr char kAllWorkspacesProperty[] = "tessalyAllWorkspaces";
constexpr char kKeeperName[] = "tessalyX11States";
constexpr long kAllDesktops = 0xFFFFFFFF;
constexpr int kLongestOwnerChain = 16;  // owners are few; a loop of owners ends here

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

// The workspace the window manager gives a window in _NET_WM_DESKTOP; false when it gives none.
bool WorkspaceOf(Display* display, ::Window id, long* desktop)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, id, XInternAtom(display, "_NET_WM_DESKTOP", False), 0, 1, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) == Success &&
        data) {
        if (type == XA_CARDINAL && format == 32 && count == 1) {
            *desktop = static_cast<long>(*reinterpret_cast<const unsigned long*>(data) & 0xFFFFFFFFul);
            found = true;
        }
        XFree(data);
    }
    return found;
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

// The above state of a window: its own or an owner's, and on while an owner is below, so that a
// window opened from a gadget on the desktop is not buried under the windows the user works in.
bool AboveAsked(const QWidget* window)
{
    return Asked(window, kAboveProperty) || Asked(OwnerOf(window), kBelowProperty);
}

bool AboveOn(const QWidget* window)
{
    return Effective(window, kAboveProperty) || Effective(OwnerOf(window), kBelowProperty);
}

// A window manager may move a window that opens over its owner onto the current workspace, and
// the owners with it (mutter does so when it gives such a window the keyboard), taking windows
// that are to be on every workspace off the others. For two seconds after an owned window is
// shown, every window of its owner chain that is to be on every workspace and was put on one is
// asked back onto all of them; a window manager that leaves them alone is never asked again.
void KeepOwnersOnAllWorkspaces(QWidget* window)
{
    Display* display = XDisplay();
    if (!display)
        return;
    auto* timer = new QTimer(window);  // goes with the window, should it close before the end
    timer->setInterval(20);
    QElapsedTimer elapsed;
    elapsed.start();
    QObject::connect(timer, &QTimer::timeout, window, [window, timer, elapsed, display] {
        QWidget* member = window;
        for (int i = 0; member && i < kLongestOwnerChain; ++i, member = OwnerOf(member)) {
            long desktop = 0;
            if (Mapped(member) && Effective(member, kAllWorkspacesProperty) &&
                WorkspaceOf(display, static_cast<::Window>(member->winId()), &desktop) && desktop != kAllDesktops)
                ApplyWorkspace(member, true);
        }
        if (elapsed.elapsed() < 2000)
            return;
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
}

// Withdraws a shown window and maps it again once the window manager has let it go (its WM_STATE
// is gone or withdrawn; a window manager that takes the new map first keeps what it read before),
// or after a second at most. The keyboard stays where it is.
void MapAnew(QWidget* window)
{
    Display* display = XDisplay();
    const auto id = static_cast<::Window>(window->winId());
    window->hide();
    XSync(display, False);
    auto* timer = new QTimer(window);
    timer->setInterval(10);
    auto* elapsed = new QElapsedTimer;
    elapsed->start();
    QObject::connect(timer, &QTimer::timeout, window, [window, timer, elapsed, display, id] {
        const Atom wmState = XInternAtom(display, "WM_STATE", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        long state = 0;  // withdrawn
        if (XGetWindowProperty(display, id, wmState, 0, 2, False, wmState, &type, &format, &count, &after, &data) ==
                Success &&
            data) {
            if (format == 32 && count >= 1)
                state = *reinterpret_cast<const long*>(data);
            XFree(data);
        }
        if (state != 0 && elapsed->elapsed() < 1000)
            return;
        timer->stop();
        timer->deleteLater();
        delete elapsed;
        if (window->isVisible())
            return;  // shown meanwhile
        const bool quiet = window->testAttribute(Qt::WA_ShowWithoutActivating);
        window->setAttribute(Qt::WA_ShowWithoutActivating, true);
        window->show();
        window->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    });
    timer->start();
}

// The window type of a window below: a desktop feature. Window managers that hide every normal
// window to show the desktop (openbox) keep such a window, and keep it beneath all the others
// whatever its states. The type the toolkit gave is kept aside and written back when the window
// leaves the desktop.
void ApplyDesktopType(QWidget* window, bool below)
{
    Display* display = XDisplay();
    const auto id = display ? static_cast<::Window>(window->winId()) : 0;
    if (!id)
        return;
    const Atom typeAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    if (!window->property(kOwnTypeProperty).isValid()) {
        QVariantList own;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, id, typeAtom, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) ==
                Success &&
            data) {
            if (type == XA_ATOM && format == 32) {
                const auto* atoms = reinterpret_cast<const Atom*>(data);
                for (unsigned long i = 0; i < count; ++i)
                    own.push_back(QVariant::fromValue(static_cast<qulonglong>(atoms[i])));
            }
            XFree(data);
        }
        window->setProperty(kOwnTypeProperty, own);
    }
    std::vector<Atom> types;
    if (below) {
        types.push_back(XInternAtom(display, "_NET_WM_WINDOW_TYPE_DESKTOP", False));
    } else {
        for (const QVariant& atom : window->property(kOwnTypeProperty).toList())
            types.push_back(static_cast<Atom>(atom.toULongLong()));
    }
    const bool changed = window->property(kDesktopTypeProperty).toBool() != below;
    window->setProperty(kDesktopTypeProperty, below);
    if (types.empty())
        XDeleteProperty(display, id, typeAtom);
    else
        XChangeProperty(display, id, typeAtom, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(types.data()), static_cast<int>(types.size()));
    XFlush(display);
    // Window managers read the type when they take a window on: a shown window changing it is
    // mapped again (its states go with it, written before the map), without taking the keyboard.
    if (changed && Mapped(window))
        MapAnew(window);
}

// The below state is the window's own; owned windows never take it. With it the window leaves
// the pager as it has left the taskbar: it belongs to the desktop, not to the windows one
// switches between. The state stays besides the type, for window managers that stack by states.
void ApplyBelow(QWidget* window)
{
    if (!window->property(kBelowProperty).isValid())
        return;
    const bool below = Remembered(window, kBelowProperty);
    ApplyDesktopType(window, below);
    ApplyState(window, "_NET_WM_STATE_BELOW", below);
    ApplyState(window, "_NET_WM_STATE_SKIP_PAGER", below);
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
    ApplyBelow(window);
    if (AboveAsked(window))
        ApplyState(window, "_NET_WM_STATE_ABOVE", AboveOn(window));
    if (Asked(window, kAllWorkspacesProperty))
        ApplyWorkspace(window, Effective(window, kAllWorkspacesProperty));
    showing = false;
    if (owner && Effective(window, kAllWorkspacesProperty))
        KeepOwnersOnAllWorkspaces(window);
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
        if (std::string_view(property) == kAboveProperty)
            ApplyState(member, "_NET_WM_STATE_ABOVE", AboveOn(member));
        else if (std::string_view(property) == kBelowProperty && member == window)
            ApplyBelow(member);
        else if (std::string_view(property) == kBelowProperty)
            ApplyState(member, "_NET_WM_STATE_ABOVE", AboveOn(member));
        else
            ApplyWorkspace(member, Effective(member, property));
    }
}

}  // namespace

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

bool X11IsAboveProperty(const QByteArray& name)
{
    return name == kAboveProperty;
}

void X11SetBelow(QWidget* widget, bool below)
{
    QWidget* window = TopLevel(widget);
    if (!window || (!below && !window->property(kBelowProperty).isValid()))
        return;  // never below: the window manager's own choice stays
    SetFamilyState(window, kBelowProperty, below);
}

bool X11IsBelow(const QWidget* widget)
{
    return widget && Remembered(widget->window(), kBelowProperty);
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
    if (AboveAsked(window))
        ApplyState(window, "_NET_WM_STATE_ABOVE", AboveOn(window));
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
    ApplyBelow(window);
    if (AboveAsked(window))
        ApplyState(window, "_NET_WM_STATE_ABOVE", AboveOn(window));
    // The workspace is not asked again: the property written before the map holds it, and a
    // window manager may hide and show a window it is still mapping to move it to a workspace.
}

void X11RetargetOwnedWindows(QWidget* widget)
{
    QWidget* window = TopLevel(widget);
    Display* display = XDisplay();
    QWindow* handle = window ? window->windowHandle() : nullptr;
    if (!display || !handle || !handle->handle())
        return;
    const auto ownerId = static_cast<::Window>(handle->winId());
    // Qt writes WM_TRANSIENT_FOR when it maps a window; the ones shown now still name the X
    // window that was replaced.
    for (QWindow* shown : QGuiApplication::topLevelWindows()) {
        if (shown != handle && shown->transientParent() == handle && shown->handle() && shown->isVisible())
            XSetTransientForHint(display, static_cast<::Window>(shown->winId()), ownerId);
    }
    XFlush(display);
}
