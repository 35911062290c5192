// Opacity through setWindowOpacity (the window manager's opacity property, shown by a
// compositor) and the colour key through the shape of the platform window (the X bounding shape,
// which also lets clicks through the cut-out pixels; QWindow::setMask where there is no X11).
//
// On X11 the shape is set through the shape extension in the screen's own pixels, so that at a
// scale factor above 1 it hugs the finer text exactly (a QWindow mask only has logical pixels),
// and so that a change can be sent as a difference.
//
// The shape goes on the QWindow, not on the QWidget: a widget mask also clips Qt's own painting,
// so a cut-out area would never be painted, and never reported as painted, again; text that moves
// into the key-coloured background would stay invisible. With the shape outside Qt's painting
// every change shows up as a paint event.
//
// The shape is kept true as the window repaints: a keeper object watches the paint, move and
// show events of the window and its children and collects what changed. When the window's
// repaint has been flushed (a zero-time timer that its paint starts fires after the update
// request, or the synchronous repaint, that painted and flushed it), it reads just that part of what Qt
// painted (the backing store, at the screen's resolution; a render of its own only where the
// store is not known to hold the whole window yet), compares it with the pixels it keeps, and
// sends nothing when no pixel changed between key colour and not. Each change costs the X server
// (and the window manager, which copies the shape onto its frame) a recomputation of the whole
// shape's clip lists, so it goes out as one request: the difference where pixels were only added
// or only removed, the whole shape in Y-X bands (which the server takes without sorting)
// otherwise. Nothing is recomputed while the window paints nothing, and the recomputation posts
// no events and paints nothing, so it cannot feed an idle loop.
//
// Where a compositing manager runs, the window is instead made a 32-bit (ARGB) window when the
// key is switched on, each paint of it turns the key colour's pixels fully transparent in the
// backing store before Qt flushes them, and only the input shape follows the kept pixels, so that
// clicks still go through the cut-out ones. The bounding shape stays the whole window: changing
// the input shape costs the server no recomputation of clip lists, and the window manager does
// not copy it onto its frame's bounding shape. The window becomes 32-bit only once the key is
// on (the opaque window stays as it was): a window not shown yet gets a new platform window, a
// shown one is hidden, made anew and shown again in place. Whether a compositor runs is asked
// when the key is switched on and at every show, and followed while the key is on (a compositor
// that quits or starts); without one the 32-bit window takes the shape path, with the key colour
// painted as it is.
//
// Without a compositor, a window that does not stay on top (not _NET_WM_STATE_ABOVE) on a
// desktop that publishes its background picture shows that picture in its key-coloured pixels
// instead: each paint fills them from the part of the picture behind the window before Qt
// flushes the store, the window has no bounding shape, and only its input shape follows the kept
// pixels. The picture is read again as the window moves and when the root window's picture
// properties change; one that cannot be read sends the window back to the bounding shape.
//
// The keeper lives in layered_keeper_qt.h and the files it names; here are the functions the
// rest of the platform calls.

#include <QWidget>

#include "platform/layered.h"
#include "platform/layered_keeper_qt.h"
#include "platform/layered_qt.h"
#include "platform/window.h"
#include "platform/window_impl_qt.h"
#include "platform/x11_window.h"

namespace {

bool ApplyThroughWindow(CWindow* window, Color key, std::uint8_t alpha, std::uint32_t flags)
{
    // Only windows with the layered style take layered attributes.
    if (!window || !window->IsWindow() || !(window->GetWindowLong(GWL_EXSTYLE) & WS_EX_LAYERED))
        return false;
    window->ApplyLayeredAttributes(key, alpha, flags);
    return true;
}

}  // namespace

bool ApplyLayeredToWidget(QWidget* widget, Color key, std::uint8_t alpha, std::uint32_t flags)
{
    QWidget* window = widget ? widget->window() : nullptr;
    if (!window)
        return false;
    LayeredKeeper* keeper = LayeredKeeperOf(window);
    if (!keeper) {
        if (flags == 0)
            return true;  // nothing was applied and nothing is asked for
        keeper = new LayeredKeeper(window);
    }
    keeper->state = {flags & (LWA_COLORKEY | LWA_ALPHA), key & 0xFFFFFF, alpha};
    window->setWindowOpacity((flags & LWA_ALPHA) ? alpha / 255.0 : 1.0);
    if (flags & LWA_COLORKEY)
        keeper->StartKey(key & 0xFFFFFF);
    else
        keeper->StopKey();
    X11Flush();  // changes made from a timer would otherwise wait for other traffic
    return true;
}

LayeredState LayeredStateOf(const QWidget* widget)
{
    const LayeredKeeper* keeper = widget ? LayeredKeeperOf(widget->window()) : nullptr;
    return keeper ? keeper->state : LayeredState{};
}

int ColorKeyRefreshCount(const QWidget* widget)
{
    const LayeredKeeper* keeper = widget ? LayeredKeeperOf(widget->window()) : nullptr;
    return keeper ? keeper->refreshes : 0;
}

LayeredAttributesFn LookupLayeredAttributes()
{
    // Without X11 (the offscreen platform of the tests) the attributes are still recorded.
    if (X11Active() && !X11HasShapeExtension() && !X11HasCompositor())
        return nullptr;
    return &ApplyThroughWindow;
}
