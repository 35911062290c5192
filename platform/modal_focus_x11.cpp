// Keeps the toolkit's focus window in step with the X server's for the topmost modal window. A
// key event from the X server names the window that has the X focus; when that is the topmost
// modal window but the toolkit's focus window is another one (which the modal window blocks, so
// the key would be dropped), the key is held back, the modal window is told it has the focus
// (a FocusIn sent to it, which the toolkit handles as a real one) and the key is sent again
// behind it, so that it arrives once the toolkit's focus is right. Keys sent this way are never
// held back again, so nothing loops. A button press on a window the modal window blocks gives
// the keyboard back to the modal window (ReturnKeyboardAfterPressOn).

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include "platform/modal_focus.h"
#include "platform/x11_display_x11.h"

#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace {

// The topmost modal window when the X focus window xWindow is it and the toolkit's focus window
// is not: the case in which the toolkit would send the key elsewhere.
QWindow* ModalWindowOutOfStep(xcb_window_t xWindow)
{
    QWindow* modal = QGuiApplication::modalWindow();
    if (!modal || !modal->isVisible() || modal->winId() != xWindow)
        return nullptr;
    return QGuiApplication::focusWindow() == modal ? nullptr : modal;
}

void SendFocusIn(Display* display, ::Window window)
{
    XEvent event{};
    event.xfocus.type = FocusIn;
    event.xfocus.display = display;
    event.xfocus.window = window;
    event.xfocus.mode = NotifyNormal;
    event.xfocus.detail = NotifyNonlinear;
    XSendEvent(display, window, False, FocusChangeMask, &event);
}

void SendKeyAgain(Display* display, const xcb_key_press_event_t& key, bool press)
{
    XEvent event{};
    XKeyEvent& k = event.xkey;
    k.type = press ? KeyPress : KeyRelease;
    k.display = display;
    k.window = key.event;
    k.root = key.root;
    k.subwindow = key.child;
    k.time = key.time;
    k.x = key.event_x;
    k.y = key.event_y;
    k.x_root = key.root_x;
    k.y_root = key.root_y;
    k.state = key.state;
    k.keycode = key.detail;
    k.same_screen = key.same_screen;
    XSendEvent(display, key.event, False, press ? KeyPressMask : KeyReleaseMask, &event);
}

class ModalFocusFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override
    {
        if (eventType != "xcb_generic_event_t" || !message)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (event->response_type & 0x80)
            return false;  // sent by a client (this one, below): delivered as it comes
        const int type = event->response_type & 0x7F;
        if (type == XCB_BUTTON_PRESS) {
            ReturnKeyboardAfterPressOn(static_cast<const xcb_button_press_event_t*>(message)->event);
            return false;  // the toolkit handles the press as ever (it ignores it in a blocked window)
        }
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        const auto* key = static_cast<const xcb_key_press_event_t*>(message);
        QWindow* modal = ModalWindowOutOfStep(key->event);
        Display* display = XDisplay();
        if (!modal || !display)
            return false;
        SendFocusIn(display, key->event);
        SendKeyAgain(display, *key, type == XCB_KEY_PRESS);
        XFlush(display);
        return true;
    }
};

}  // namespace

std::uintptr_t X11FocusWindow()
{
    Display* display = XDisplay();
    if (!display)
        return 0;
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus;
}

void X11ActivateAsUser(std::uintptr_t nativeId)
{
    Display* display = XDisplay();
    if (!display || !nativeId)
        return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<::Window>(nativeId);
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // source: a direct user action
    event.xclient.data.l[1] = CurrentTime;
    event.xclient.data.l[2] = static_cast<long>(X11FocusWindow());
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

void InstallModalFocus()
{
    if (!XDisplay())
        return;
    static ModalFocusFilter filter;
    QCoreApplication::instance()->installNativeEventFilter(&filter);
}
