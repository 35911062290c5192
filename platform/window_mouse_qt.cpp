// Mouse events of our widgets as messages, with dragging a top-level window by a caption hit
// and the system menu of a right click on the caption, and the hit testing of child controls.

#include <QMouseEvent>
#include <QWidget>

#include "platform/window_internal_qt.h"

unsigned KeyFlagsOf(const QMouseEvent* event)
{
    unsigned flags = 0;
    if (event->buttons() & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (event->buttons() & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= 0x0004;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= 0x0008;
    if (event->buttons() & Qt::MiddleButton)
        flags |= 0x0010;
    return flags;
}

std::uint32_t MouseMessageOf(const QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return button == Qt::RightButton ? WM_RBUTTONDOWN : button == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    case QEvent::MouseButtonDblClick:
        return button == Qt::RightButton ? WM_RBUTTONDBLCLK : button == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDBLCLK;
    case QEvent::MouseButtonRelease:
        return button == Qt::RightButton ? WM_RBUTTONUP : button == Qt::MiddleButton ? WM_MBUTTONUP : WM_LBUTTONUP;
    default:
        return WM_MOUSEMOVE;
    }
}

QPoint ClientPointOf(const CWindow::Impl* impl, QWidget* receiver, const QPointF& local)
{
    QPoint p = local.toPoint();
    if (receiver != impl->client && impl->client && impl->client->isAncestorOf(receiver))
        p = receiver->mapTo(impl->client, p);
    const int inset = impl->IsTopLevel() ? 0 : impl->ClientInset();
    return p - QPoint(inset, inset);
}

bool TranslateMouse(CWindow::Impl* impl, QWidget* widget, QMouseEvent* event, const std::function<bool()>& qtDefault)
{
    ImplRef keep(impl);
    const QPoint screen = event->globalPosition().toPoint();
    const QPoint client = ClientPointOf(impl, widget, event->position());
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseMove)
        impl->mouseInside = widget->rect().contains(event->position().toPoint());

    if (impl->IsTopLevel()) {
        // Dragging by a caption hit: the window follows the mouse step by step, so that each
        // step is an ordinary move (WM_MOVE, snapping) of the program's own.
        if (impl->dragging) {
            if (type == QEvent::MouseMove && (event->buttons() & Qt::LeftButton)) {
                const QPoint topLeft = impl->dragStartTopLeft + (screen - impl->dragPressGlobal);
                if (impl->window && topLeft != impl->frame.topLeft())
                    impl->window->MoveWindow(topLeft.x(), topLeft.y(), impl->frame.width(), impl->frame.height(), true);
                event->accept();
                return true;
            }
            if ((type == QEvent::MouseButtonRelease && event->button() == Qt::LeftButton) ||
                !(event->buttons() & Qt::LeftButton)) {
                impl->dragging = false;
                // The window hears that the drag is over once, wherever it ended.
                if (!impl->destroyed)
                    SendToImpl(impl, WM_EXITSIZEMOVE, 0, 0);
                event->accept();
                return true;
            }
        }
        if (type == QEvent::MouseButtonRelease && event->button() == Qt::RightButton && impl->rightOnCaption) {
            impl->rightOnCaption = false;
            RunSystemMenu(impl, screen);
            event->accept();
            return true;
        }
        // The window's hit test is asked only for its own surface: a press that reached it over
        // an enabled control (one that let the press pass) was meant for that control and never
        // starts a drag.
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
            (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) &&
            !ControlAtClientPoint(impl, client)) {
            const LResult hit = SendToImpl(impl, WM_NCHITTEST, 0, msg::LParamFromPoint({screen.x(), screen.y()}));
            if (hit == HTCAPTION && !impl->destroyed) {
                if (event->button() == Qt::LeftButton) {
                    impl->dragging = true;
                    impl->dragPressGlobal = screen;
                    impl->dragStartTopLeft = impl->frame.topLeft();
                } else {
                    impl->rightOnCaption = true;
                }
                event->accept();
                return true;
            }
        }
    }

    const Message message{MouseMessageOf(event), KeyFlagsOf(event), msg::LParamFromPoint({client.x(), client.y()})};
    bool handled = true;
    const bool defaulted = SendTranslated(impl, message, [&] {
        handled = qtDefault();
        return LResult{0};
    });
    if (!defaulted) {
        event->accept();
        return true;
    }
    return handled;
}

void UpdateHitTransparency(CWindow::Impl* impl)
{
    if (!impl || !impl->widget || impl->IsTopLevel())
        return;
    bool transparent = false;
    if (impl->kind == WindowKind::Button)
        transparent = (impl->style & BS_TYPEMASK) == BS_GROUPBOX;
    else if (impl->kind == WindowKind::Static)
        transparent = !(impl->style & SS_NOTIFY) && ChildImpls(impl).empty();
    impl->widget->setAttribute(Qt::WA_TransparentForMouseEvents, transparent);
}

CWindow::Impl* ControlAtClientPoint(const CWindow::Impl* topLevel, QPoint client)
{
    if (!topLevel || !topLevel->client)
        return nullptr;
    // Qt's own hit test, which skips what is hidden or transparent to the mouse, gives the
    // innermost widget; the control is the nearest of ours above it.
    for (QWidget* w = topLevel->client->childAt(client); w && w != topLevel->client; w = w->parentWidget()) {
        CWindow::Impl* impl = ImplOfWidget(w);
        if (!impl || impl->widget != w)
            continue;
        // A disabled control gives the press to its window, as on the classic platform.
        return w->isEnabled() ? impl : nullptr;
    }
    return nullptr;
}
