// The desktop's background picture for the end-to-end tests and the benchmark, set the way
// programs that set a desktop background publish it: a pixmap of the screen's size as the root
// window's background and in its _XROOTPMAP_ID and ESETROOT_PMAP_ID properties, kept by the
// server after this program ends (the close-down mode RetainPermanent); the picture set before
// is freed (its client killed) as such programs do.
//
//   tessaly_xrootpicture set SEED        a picture whose every pixel tells its place: SEED varies it
//   tessaly_xrootpicture gone            the properties name a pixmap the server has freed already
//   tessaly_xrootpicture clear           no picture: the properties deleted, the root black
//   tessaly_xrootpicture check SEED WID SHOT.ppm
//       compares a screenshot of the whole screen (binary PPM) with the picture of SEED at the
//       pixels of window WID that lie outside its input shape (the ones a click goes through):
//       prints how many there are and how many show the picture's pixel at that place, then the
//       window's bounding shape ("bounding: none" or "bounding: N rectangles"); status 0 when
//       there are some such pixels and all of them show the picture
//   tessaly_xrootpicture catch           a window under every other one that shows the desktop's
//       picture and prints "press X Y" for every button press it gets, until it is ended
//   tessaly_xrootpicture pixel SEED X Y  prints the picture's "R G B" at (X, Y)

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

unsigned long PatternPixel(long seed, int x, int y)
{
    const unsigned r = static_cast<unsigned>(x * 3 + seed * 41) & 0xFF;
    const unsigned g = static_cast<unsigned>(y * 5 + seed * 89) & 0xFF;
    const unsigned b = static_cast<unsigned>(((x / 16) ^ (y / 16)) * 29 + seed * 13) & 0xFF;
    return (r << 16) | (g << 8) | b;
}

void KillOld(Display* display, Window root, Atom property)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, root, property, 0, 1, False, XA_PIXMAP, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        if (type == XA_PIXMAP && format == 32 && count == 1)
            XKillClient(display, *reinterpret_cast<Pixmap*>(data));
        XFree(data);
    }
}

void Publish(Display* display, Window root, Pixmap pixmap)
{
    const Atom xroot = XInternAtom(display, "_XROOTPMAP_ID", False);
    const Atom esetroot = XInternAtom(display, "ESETROOT_PMAP_ID", False);
    KillOld(display, root, esetroot);
    XChangeProperty(display, root, xroot, XA_PIXMAP, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&pixmap), 1);
    XChangeProperty(display, root, esetroot, XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pixmap), 1);
}

int Set(Display* display, long seed)
{
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int w = DisplayWidth(display, screen), h = DisplayHeight(display, screen);
    if (DefaultDepth(display, screen) != 24) {
        std::fprintf(stderr, "the screen is not 24 bits deep\n");
        return 1;
    }
    XImage* image = XCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, 0, nullptr, w, h, 32, 0);
    image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            XPutPixel(image, x, y, PatternPixel(seed, x, y));
    }
    const Pixmap pixmap = XCreatePixmap(display, root, w, h, 24);
    GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, w, h);
    XFreeGC(display, gc);
    XDestroyImage(image);
    XSetWindowBackgroundPixmap(display, root, pixmap);
    XClearWindow(display, root);
    Publish(display, root, pixmap);
    XSetCloseDownMode(display, RetainPermanent);
    XSync(display, False);
    return 0;
}

int Gone(Display* display)
{
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    // A window of this client's kept by the server holds on to the client's range of ids, so
    // that no later client is given the freed pixmap's id for a resource of its own.
    XCreateWindow(display, root, 0, 0, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent, 0, nullptr);
    XSetCloseDownMode(display, RetainPermanent);
    const Pixmap pixmap = XCreatePixmap(display, root, 8, 8, 24);
    Publish(display, root, pixmap);
    XFreePixmap(display, pixmap);
    XSetWindowBackground(display, root, BlackPixel(display, screen));
    XClearWindow(display, root);
    XSync(display, False);
    return 0;
}

int Clear(Display* display)
{
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const Atom esetroot = XInternAtom(display, "ESETROOT_PMAP_ID", False);
    KillOld(display, root, esetroot);
    XDeleteProperty(display, root, XInternAtom(display, "_XROOTPMAP_ID", False));
    XDeleteProperty(display, root, esetroot);
    XSetWindowBackground(display, root, BlackPixel(display, screen));
    XClearWindow(display, root);
    XSync(display, False);
    return 0;
}

// A binary PPM of 8-bit samples.
bool ReadPpm(const char* path, int& w, int& h, std::vector<unsigned char>& rgb)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> w >> h >> maxval;
    in.get();
    if (!in || magic != "P6" || maxval != 255 || w <= 0 || h <= 0)
        return false;
    rgb.resize(static_cast<std::size_t>(w) * h * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return static_cast<std::size_t>(in.gcount()) == rgb.size();
}

int Check(Display* display, long seed, Window window, const char* shot)
{
    int sw = 0, sh = 0;
    std::vector<unsigned char> rgb;
    if (!ReadPpm(shot, sw, sh, rgb)) {
        std::fprintf(stderr, "%s is no binary PPM\n", shot);
        return 2;
    }
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes))
        return 2;
    Window child = 0;
    int wx = 0, wy = 0;
    XTranslateCoordinates(display, window, attributes.root, 0, 0, &wx, &wy, &child);
    int count = 0, ordering = 0;
    XRectangle* input = XShapeGetRectangles(display, window, ShapeInput, &count, &ordering);
    std::vector<unsigned char> takes(static_cast<std::size_t>(attributes.width) * attributes.height, 0);
    for (int i = 0; i < count; ++i) {
        for (int y = std::max(0, int(input[i].y)); y < std::min(attributes.height, input[i].y + int(input[i].height)); ++y) {
            for (int x = std::max(0, int(input[i].x)); x < std::min(attributes.width, input[i].x + int(input[i].width)); ++x)
                takes[static_cast<std::size_t>(y) * attributes.width + x] = 1;
        }
    }
    if (input)
        XFree(input);
    long through = 0, shown = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const int sx = wx + x, sy = wy + y;
            if (takes[static_cast<std::size_t>(y) * attributes.width + x] || sx < 0 || sy < 0 || sx >= sw || sy >= sh)
                continue;
            ++through;
            const unsigned char* p = &rgb[(static_cast<std::size_t>(sy) * sw + sx) * 3];
            const unsigned long want = PatternPixel(seed, sx, sy);
            if (p[0] == ((want >> 16) & 0xFF) && p[1] == ((want >> 8) & 0xFF) && p[2] == (want & 0xFF)) {
                ++shown;
            } else if (firstX < 0) {
                firstX = sx;
                firstY = sy;
            }
        }
    }
    std::printf("through: %ld, showing the picture: %ld\n", through, shown);
    if (firstX >= 0)
        std::printf("first other pixel at %d %d\n", firstX, firstY);
    int bounding = 0;
    XRectangle* rects = XShapeGetRectangles(display, window, ShapeBounding, &bounding, &ordering);
    int shaped = 0, xb = 0, yb = 0, clipShaped = 0, xc = 0, yc = 0;
    unsigned wb = 0, hb = 0, wc = 0, hc = 0;
    XShapeQueryExtents(display, window, &shaped, &xb, &yb, &wb, &hb, &clipShaped, &xc, &yc, &wc, &hc);
    if (shaped)
        std::printf("bounding: %d rectangles\n", bounding);
    else
        std::printf("bounding: none\n");
    if (rects)
        XFree(rects);
    return through > 0 && shown == through ? 0 : 1;
}

int Catch(Display* display)
{
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixmap = ParentRelative;
    attributes.event_mask = ButtonPressMask;
    const Window window =
        XCreateWindow(display, root, 0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen), 0,
                      CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixmap | CWEventMask,
                      &attributes);
    XMapWindow(display, window);
    XLowerWindow(display, window);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ButtonPress) {
            std::printf("press %d %d\n", event.xbutton.x_root, event.xbutton.y_root);
            std::fflush(stdout);
        }
    }
}

}  // namespace

// A picture set before by another program may be gone already: its errors change nothing here.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

int main(int argc, char** argv)
{
    const std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "pixel" && argc == 5) {
        const unsigned long p = PatternPixel(std::atol(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
        std::printf("%lu %lu %lu\n", (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        return 0;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(&IgnoreError);
    int status = 2;
    if (verb == "set" && argc == 3)
        status = Set(display, std::atol(argv[2]));
    else if (verb == "gone" && argc == 2)
        status = Gone(display);
    else if (verb == "clear" && argc == 2)
        status = Clear(display);
    else if (verb == "check" && argc == 5)
        status = Check(display, std::atol(argv[2]), static_cast<Window>(std::strtoul(argv[3], nullptr, 0)), argv[4]);
    else if (verb == "catch" && argc == 2)
        status = Catch(display);  // runs until it is ended
    else
        std::fprintf(stderr, "usage: tessaly_xrootpicture set SEED | gone | clear | check SEED WID SHOT.ppm | catch | pixel SEED X Y\n");
    XCloseDisplay(display);
    return status;
}
