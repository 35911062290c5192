// The pre-translation step that top-level windows see before Qt delivers an event, and its
// installation on the running application.

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "platform/modal_focus.h"
#include "platform/window_internal_qt.h"
#include "platform/window_widgets_qt.h"

// Runs before Qt delivers an event: posted messages, mouse and key input bound for our windows
// pass the receiving top-level window's PreTranslateMessage; keys then get the dialog keys.
// True when the event is consumed.
bool PreTranslateEvent(QObject* receiver, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == PostedMessageEvent::EventType()) {
        static_cast<PostedMessageEvent*>(event)->TakeFromQueue();
        CWindow::Impl* impl = receiver->isWidgetType() ? ImplOfWidget(static_cast<QWidget*>(receiver)) : nullptr;
        if (!impl || !impl->window)
            return true;  // the window went away: the message is dropped
        CWindow::Impl* top = TopLevelImpl(impl);
        if (top && top->window) {
            ImplRef keep(top);
            if (top->window->PreTranslateMessage(static_cast<PostedMessageEvent*>(event)->message())) {
                NoteRealWork();
                return true;
            }
        }
        return false;
    }
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
        break;
    default:
        return false;
    }
    if (!receiver->isWidgetType())
        return false;
    if (type == QEvent::MouseMove) {
        static QPoint lastMove(-100000, -100000);
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (global != lastMove)
            NoteRealWork();  // a move that does not move is no work
        lastMove = global;
    } else {
        NoteRealWork();
    }
    auto* widget = static_cast<QWidget*>(receiver);
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        // Qt makes a double click of two quick clicks at one place even when they fall on two
        // windows (the first opens a window under the pointer, the second lands in it), and then
        // delivers no press for the second. As on the classic platform, a double click needs
        // both clicks on the same control: otherwise the second is a press of its own.
        static QPointer<QWidget> lastPressed;
        if (type == QEvent::MouseButtonDblClick && lastPressed != widget) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            QMouseEvent press(QEvent::MouseButtonPress, mouse->position(), mouse->scenePosition(),
                              mouse->globalPosition(), mouse->button(), mouse->buttons(), mouse->modifiers(),
                              mouse->pointingDevice());
            lastPressed = widget;
            QCoreApplication::sendEvent(widget, &press);
            return true;
        }
        lastPressed = widget;
    }
    CWindow* window = WindowOfWidget(widget);
    CWindow::Impl* target = ImplOfWindow(window);
    CWindow::Impl* top = TopLevelImpl(target);
    if (!target || !top || !top->window)
        return false;
    ImplRef keepTarget(target);
    ImplRef keepTop(top);
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
        type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint client = ClientPointOf(target, widget, mouse->position());
        const Message message{MouseMessageOf(mouse), KeyFlagsOf(mouse), msg::LParamFromPoint({client.x(), client.y()})};
        return top->window && top->window->PreTranslateMessage(message);
    }
    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Message message{WM_KEYDOWN, VirtualKeyOf(key->key()), 0};
        if (top->window && top->window->PreTranslateMessage(message))
            return true;
        return top->window && HandleDialogKey(top, target, key);
    }
    return false;
}

// ---- The application object ---------------------------------------------------------------

namespace {

// Used when the application object is not ours (a test made its own): the same step as a filter.
class PreTranslateFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override { return PreTranslateEvent(watched, event); }
};

}  // namespace

void InstallWindowingHooks()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    StartIdleTurns();
    InstallModalFocus();        // keys typed into a modal window reach it
    InstallModalFocusReturn();  // and the keyboard does not stay in a window it blocks
    if (!IsToolkitApplication())
        QCoreApplication::instance()->installEventFilter(new PreTranslateFilter);
}
