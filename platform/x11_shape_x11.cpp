// The shape of top-level windows through the shape extension, in the screen's own pixels: the
// bounding shape (what shows) and the input shape (what takes the pointer).
//
// The shape requests go out on Qt's xcb connection, not through Xlib. Qt reads the connection's
// events itself; Xlib, which then owns no event queue, keeps a record of every request it sends,
// so as to pick up an error for it later, and lets the records go only when it next waits for a
// reply of its own. The colour key sends a shape request at nearly every repaint and never waits
// for a reply, so those records would pile up for as long as the program runs. An xcb request
// sent unchecked leaves nothing behind: an error for it comes as an event, which Qt reads and
// frees.

#include <QRect>
#include <QWidget>
#include <QWindow>

#include <QtMath>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <sys/uio.h>

#include "platform/x11_display_x11.h"
#include "platform/x11_window.h"

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace {

::Window ShapeTarget(Display* display, QWidget*& window)
{
    window = window ? window->window() : nullptr;
    if (!display || !window || !window->windowHandle())
        return 0;
    return static_cast<::Window>(window->winId());
}

xcb_extension_t g_shapeExtension = {"SHAPE", 0};

// The shape extension's requests as they go over the wire (the extension's major opcode, the
// request's own number and the length are filled in by xcb).
constexpr std::uint8_t kShapeRectanglesRequest = 1;
constexpr std::uint8_t kShapeMaskRequest = 2;

struct ShapeRectanglesRequest {
    std::uint8_t majorOpcode = 0;
    std::uint8_t minorOpcode = 0;
    std::uint16_t length = 0;
    std::uint8_t operation = 0;
    std::uint8_t kind = 0;
    std::uint8_t ordering = 0;
    std::uint8_t pad = 0;
    std::uint32_t window = 0;
    std::int16_t xOffset = 0;
    std::int16_t yOffset = 0;
};
static_assert(sizeof(ShapeRectanglesRequest) == 16);

struct ShapeMaskRequest {
    std::uint8_t majorOpcode = 0;
    std::uint8_t minorOpcode = 0;
    std::uint16_t length = 0;
    std::uint8_t operation = 0;
    std::uint8_t kind = 0;
    std::uint8_t pad[2] = {0, 0};
    std::uint32_t window = 0;
    std::int16_t xOffset = 0;
    std::int16_t yOffset = 0;
    std::uint32_t sourcePixmap = 0;
};
static_assert(sizeof(ShapeMaskRequest) == 20);

bool ShapeAvailable(xcb_connection_t* connection)
{
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection, &g_shapeExtension);
    return shape && shape->present;
}

// Sends a ShapeRectangles request, unchecked (an error comes back as an event Qt reads).
void SendRectangles(xcb_connection_t* connection, xcb_window_t window, std::uint8_t operation, std::uint8_t kind,
                    const std::vector<xcb_rectangle_t>& rects)
{
    if (!ShapeAvailable(connection))
        return;
    ShapeRectanglesRequest request;
    request.operation = operation;
    request.kind = kind;
    request.ordering = YXBanded;
    request.window = window;
    static const xcb_protocol_request_t protocol = {2, &g_shapeExtension, kShapeRectanglesRequest, 1};
    // xcb_send_request needs two slots before the request's own parts for its use.
    iovec parts[4] = {};
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    parts[3].iov_base = const_cast<xcb_rectangle_t*>(rects.data());
    parts[3].iov_len = rects.size() * sizeof(xcb_rectangle_t);
    xcb_send_request(connection, 0, parts + 2, &protocol);
}

// A ShapeMask request without a mask: the shape of that kind is removed.
void SendNoMask(xcb_connection_t* connection, xcb_window_t window, std::uint8_t kind)
{
    if (!ShapeAvailable(connection))
        return;
    ShapeMaskRequest request;
    request.operation = ShapeSet;
    request.kind = kind;
    request.window = window;
    request.sourcePixmap = XCB_NONE;
    static const xcb_protocol_request_t protocol = {1, &g_shapeExtension, kShapeMaskRequest, 1};
    iovec parts[3] = {};
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    xcb_send_request(connection, 0, parts + 2, &protocol);
}

}  // namespace

bool X11CombineShape(QWidget* window, X11ShapeOp op, const std::vector<QRect>& bandedRects, X11ShapeKind kind)
{
    Display* display = XDisplay();
    xcb_connection_t* connection = XcbConnection();
    const ::Window id = ShapeTarget(display, window);
    if (!id || !connection)
        return false;
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(bandedRects.size());
    for (const QRect& r : bandedRects) {
        // X rectangles hold 16-bit numbers; a window's pixels always fit.
        if (r.isEmpty() || r.left() < -32768 || r.top() < -32768 || r.right() > 32767 || r.bottom() > 32767)
            continue;
        rects.push_back({static_cast<std::int16_t>(r.left()), static_cast<std::int16_t>(r.top()),
                         static_cast<std::uint16_t>(r.width()), static_cast<std::uint16_t>(r.height())});
    }
    const int mode = op == X11ShapeOp::Set ? ShapeSet : op == X11ShapeOp::Union ? ShapeUnion : ShapeSubtract;
    if (rects.empty() && op != X11ShapeOp::Set)
        return true;  // nothing to add or cut away
    SendRectangles(connection, static_cast<xcb_window_t>(id), static_cast<std::uint8_t>(mode),
                   kind == X11ShapeKind::Input ? ShapeInput : ShapeBounding, rects);
    return true;
}

bool X11RemoveShape(QWidget* window, X11ShapeKind kind)
{
    Display* display = XDisplay();
    xcb_connection_t* connection = XcbConnection();
    const ::Window id = ShapeTarget(display, window);
    if (!id || !connection)
        return false;
    if (kind == X11ShapeKind::Input) {
        // A window manager that copies the input shape onto its frame copies the default one as
        // the window's size at that moment, and keeps it when the window grows later: the new
        // area would let clicks through. A rectangle larger than any window is the whole window
        // at every size.
        SendRectangles(connection, static_cast<xcb_window_t>(id), ShapeSet, ShapeInput, {{0, 0, 32767, 32767}});
        return true;
    }
    SendNoMask(connection, static_cast<xcb_window_t>(id), ShapeBounding);
    return true;
}

bool X11HasAlphaVisual(QWidget* window)
{
    Display* display = XDisplay();
    const ::Window id = ShapeTarget(display, window);
    XWindowAttributes attributes{};
    return id && XGetWindowAttributes(display, id, &attributes) && attributes.depth == 32;
}

unsigned X11AskPointer(QWidget* window)
{
    xcb_connection_t* connection = XcbConnection();
    const ::Window id = ShapeTarget(XDisplay(), window);
    if (!id || !connection)
        return 0;
    return xcb_query_pointer(connection, static_cast<xcb_window_t>(id)).sequence;
}

// The answer is read off the connection by Qt's reader thread; taking it never waits.
X11PointerAnswer X11TakePointerAnswer(QWidget* window, unsigned question, int margin)
{
    xcb_connection_t* connection = XcbConnection();
    if (!connection || !question)
        return X11PointerAnswer::Away;
    void* answer = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (!xcb_poll_for_reply(connection, question, &answer, &error))
        return X11PointerAnswer::Pending;
    std::free(error);
    auto* reply = static_cast<xcb_query_pointer_reply_t*>(answer);
    if (!reply)
        return X11PointerAnswer::Near;  // no answer to rely on: the shape goes out at once
    window = window ? window->window() : nullptr;
    bool near = false;
    if (window) {
        const qreal ratio = window->devicePixelRatioF();
        const int w = qCeil(window->width() * ratio), h = qCeil(window->height() * ratio);
        near = reply->same_screen && reply->win_x >= -margin && reply->win_y >= -margin &&
               reply->win_x < w + margin && reply->win_y < h + margin;
    }
    std::free(reply);
    return near ? X11PointerAnswer::Near : X11PointerAnswer::Away;
}

void X11ForgetPointerQuestion(unsigned question)
{
    if (xcb_connection_t* connection = XcbConnection(); connection && question)
        xcb_discard_reply(connection, question);
}

// xcb's flush also writes out what Xlib has buffered (it takes the connection back from Xlib
// first), without handing the connection to Xlib again, as XFlush would.
void X11Flush()
{
    if (xcb_connection_t* connection = XcbConnection())
        xcb_flush(connection);
}


bool X11HasShapeExtension()
{
    Display* display = XDisplay();
    int opcode = 0, event = 0, error = 0;
    return display && XQueryExtension(display, "SHAPE", &opcode, &event, &error);
}

