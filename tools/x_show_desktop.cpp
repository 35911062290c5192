// Asks the window manager to show the desktop (or to end that), as a panel's "show desktop"
// button does: a _NET_SHOWING_DESKTOP client message to the root window. Usage:
// tessaly_xshowdesktop 1|0. Exit status 0 when sent, 2 on a bad call or no display.

#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 2 || (std::strcmp(argv[1], "1") != 0 && std::strcmp(argv[1], "0") != 0)) {
        std::fprintf(stderr, "usage: %s 1|0\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = DefaultRootWindow(display);
    event.xclient.message_type = XInternAtom(display, "_NET_SHOWING_DESKTOP", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = argv[1][0] == '1' ? 1 : 0;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XCloseDisplay(display);
    return 0;
}
