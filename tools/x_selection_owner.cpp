// Tells whether an X selection has an owner on the current display, as the end-to-end tests ask
// of _NET_WM_CM_S0 (a compositing manager runs) before they trust a composited session.
// Usage: tessaly_xselection NAME; prints the owner's window id. Exit status 0 when owned, 1 when
// not, 2 when the display cannot be opened.

#include <X11/Xlib.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SELECTION\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    const Window owner = XGetSelectionOwner(display, XInternAtom(display, argv[1], False));
    if (owner != None)
        std::printf("0x%lx\n", owner);
    XCloseDisplay(display);
    return owner != None ? 0 : 1;
}
