/*
 * Builds Qt events by hand and delivers them to the widget behind a window, so the tests need no
 * real pointer. Sending runs the widget's handler before the call returns, but whatever the
 * handler posts waits until events are pumped. Input for a window without a widget is dropped
 * silently.
 */
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointF>
#include <QWidget>

#include "platform/window_impl_qt.h"
#include "tests/controls/host.h"

void PumpEvents()
{
    // Handling one event can post another or ask for a repaint, hence several passes.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void SendMouse(CWindow& window, Mouse kind, int x, int y)
{
    QWidget* widget = NativeWidget(&window);
    if (!widget)
        return;
    const QPointF local(x, y);
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons held = Qt::NoButton;
    switch (kind) {
    case Mouse::Move:
        break;
    case Mouse::DragMove:
        held = Qt::LeftButton;
        break;
    case Mouse::Press:
        type = QEvent::MouseButtonPress;
        button = Qt::LeftButton;
        held = Qt::LeftButton;
        break;
    case Mouse::Release:
        type = QEvent::MouseButtonRelease;
        button = Qt::LeftButton;
        // The held buttons stay empty here because Qt reports them as they are after the event: a
        // press includes its own button, a release does not.
        break;
    }
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void SendLeave(CWindow& window)
{
    if (QWidget* widget = NativeWidget(&window)) {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &event);
    }
    PumpEvents();  // the leave notice is posted
}

const void* NativeIdentity(const CWindow& window) { return NativeWidget(&window); }

int NativeChildCount(const CWindow& window)
{
    QWidget* widget = NativeWidget(&window);
    return widget ? static_cast<int>(widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size()) : 0;
}

LayeredState AppliedLayered(const CWindow& window) { return LayeredStateOf(NativeWidget(&window)); }
