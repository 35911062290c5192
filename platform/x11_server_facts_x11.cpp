// Facts of the X server and its desktop: whether the application runs on X11, the window
// manager's work area, and whether a compositing manager runs.

#include <string>
#include <vector>

#include "os/win_types.h"
#include "platform/x11_display_x11.h"
#include "platform/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

// Answers questions about the X server, asking anew on every call since nothing is cached. Without
// a display each answer is false. The work area is put together from two root window properties,
// both read through RootCardinals, which returns an empty list when a property is missing or has
// another type.
bool X11Active()
{
    return XDisplay() != nullptr;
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
    // True means the atom is not created: a name the server does not know cannot be a property.
    const Atom property = XInternAtom(display, name, True);
    if (property == None)
        return values;
    // The length counts 32-bit units, so at most 4096 items are read, four for each desktop.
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
    // Desktop 2 uses items 8 to 11 and needs 12; if the list holds only 4, the first desktop's
    // area is taken.
    if ((desktop + 1) * 4 > areas.size())
        desktop = 0;
    const long x = areas[desktop * 4], y = areas[desktop * 4 + 1];
    const long w = areas[desktop * 4 + 2], h = areas[desktop * 4 + 3];
    // Checked while still long, so that the casts below lose nothing; area is written only after
    // this.
    if (w <= 0 || h <= 0 || w > 1000000 || h > 1000000 || x < -1000000 || y < -1000000 || x > 1000000 || y > 1000000)
        return false;
    area = Rect::FromXywh(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), static_cast<std::int32_t>(w),
                          static_cast<std::int32_t>(h));
    return true;
}

bool X11HasCompositor()
{
    Display* display = XDisplay();
    if (!display)
        return false;
    // Each screen has its own selection: screen 0 gives _NET_WM_CM_S0.
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    const Atom selection = XInternAtom(display, name.c_str(), False);
    return XGetSelectionOwner(display, selection) != None;
}
