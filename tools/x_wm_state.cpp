// Asks the window manager to change a window's states, as a pager or a window menu does: a
// _NET_WM_STATE client message to the root window. The end-to-end tests ask it to maximize the
// gadget. Usage: tessaly_xwmstate WINDOW add|remove STATE [STATE]; STATE is an atom name such as
// _NET_WM_STATE_MAXIMIZED_VERT. Exit status 0 when sent, 2 on a bad call or no display.

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5 || (std::strcmp(argv[2], "add") != 0 && std::strcmp(argv[2], "remove") != 0)) {
        std::fprintf(stderr, "usage: %s WINDOW add|remove STATE [STATE]\n", argv[0]);
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    Display* display = XOpenDisplay(nullptr);
    if (!display || window == 0)
        return 2;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = std::strcmp(argv[2], "add") == 0 ? 1 : 0;
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, argv[3], False));
    event.xclient.data.l[2] = argc == 5 ? static_cast<long>(XInternAtom(display, argv[4], False)) : 0;
    event.xclient.data.l[3] = 2;  // from a pager or a tool of the user's
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
