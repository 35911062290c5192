// Desktop changes on X11: the root window's properties and size and RandR's screen changes, read
// through the display connection the toolkit uses.

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include "os/win_types.h"
#include "platform/x11_display_x11.h"
#include "platform/x11_desktop.h"

#include <X11/Xlib.h>
#include <X11/extensions/randr.h>
#include <xcb/xproto.h>

namespace {

// Tells whether an X event may have changed the work area, and reads the root window's size.
// X11FollowDesktopChanges selects property and structure events on the root window, and
// X11IsDesktopChange then picks the relevant ones out of the event stream; RandR's events are
// recognised here but not selected. Both share the numbers that Atoms keeps for the current
// connection.
struct DesktopAtoms {
    Atom workArea = None;
    Atom currentDesktop = None;
    int randrEvents = -1;  // the first event number of RandR; -1 without it
};

const DesktopAtoms& Atoms(Display* display)
{
    static Display* known = nullptr;
    static DesktopAtoms atoms;
    // The server is asked only when the connection differs from the last one, so testing an event
    // normally costs a few comparisons.
    if (known != display) {
        known = display;
        atoms.workArea = XInternAtom(display, "_NET_WORKAREA", False);
        atoms.currentDesktop = XInternAtom(display, "_NET_CURRENT_DESKTOP", False);
        int opcode = 0, event = 0, error = 0;
        atoms.randrEvents = XQueryExtension(display, "RANDR", &opcode, &event, &error) ? event : -1;
    }
    return atoms;
}

}  // namespace

bool X11ReadRootSize(Size& size)
{
    Display* display = XDisplay();
    if (!display)
        return false;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    // On failure or an empty size the caller's size stays untouched.
    if (!XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &width, &height, &border, &depth) ||
        width == 0 || height == 0)
        return false;
    size = {static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
    return true;
}

void X11FollowDesktopChanges()
{
    Display* display = XDisplay();
    if (!display)
        return;
    Atoms(display);
    const ::Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, root, &attributes))
        return;
    const long wanted = PropertyChangeMask | StructureNotifyMask;
    // XSelectInput replaces this client's whole mask for the window, so the bits already selected
    // must be passed along or their events would stop.
    if ((attributes.your_event_mask & wanted) != wanted)
        XSelectInput(display, root, attributes.your_event_mask | wanted);
    XFlush(display);
}

bool X11IsDesktopChange(const void* xcbEvent)
{
    // Every event of the connection passes here: the common ones are turned away first.
    if (!xcbEvent)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    // The top bit marks events sent by another client; without it 0x9C becomes 28, PropertyNotify.
    const int type = event->response_type & 0x7F;
    if (type == XCB_MOTION_NOTIFY || type == XCB_EXPOSE || type == XCB_BUTTON_PRESS || type == XCB_BUTTON_RELEASE)
        return false;
    Display* display = XDisplay();
    if (!display)
        return false;
    const DesktopAtoms& atoms = Atoms(display);
    const ::Window root = DefaultRootWindow(display);
    if (type == XCB_PROPERTY_NOTIFY) {
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(xcbEvent);
        return notify->window == root && (notify->atom == atoms.workArea || notify->atom == atoms.currentDesktop);
    }
    if (type == XCB_CONFIGURE_NOTIFY)
        return static_cast<const xcb_configure_notify_event_t*>(xcbEvent)->window == root;
    // The server assigns RandR's first event number: with 89, the types accepted are 89 and 90.
    return atoms.randrEvents >= 0 &&
           (type == atoms.randrEvents + RRScreenChangeNotify || type == atoms.randrEvents + RRNotify);
}
