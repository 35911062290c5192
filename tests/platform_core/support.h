#pragma once
// (Included by *_qt.cpp tests only: Qt headers need UTF-8 literals.)
// Small helpers of the windowing tests: synthetic mouse and key input for our widgets, running
// the event loop for a while, and the template controls of a dialog in creation order.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/window.h"
#include "platform/window_impl_qt.h"

inline void ProcessEventsFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (timer.elapsed() < ms);
}

inline void ProcessPending() { QCoreApplication::processEvents(); }

// A mouse event for the widget of window at a point of its widget; the screen point is given too.
inline bool SendMouse(QWidget* widget, QEvent::Type type, QPoint local, QPoint screen,
                      Qt::MouseButton button = Qt::LeftButton, Qt::MouseButtons buttons = Qt::LeftButton)
{
    QMouseEvent event(type, QPointF(local), QPointF(local), QPointF(screen), button, buttons, Qt::NoModifier);
    return QCoreApplication::sendEvent(widget, &event);
}

inline void SendKey(QWidget* widget, int key, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(widget, &release);
}

// The child windows of a window's client area, in creation order.
inline std::vector<CWindow*> ChildWindows(CWindow& window)
{
    std::vector<CWindow*> children;
    for (QObject* object : ClientWidget(&window)->children()) {
        if (!object->isWidgetType())
            continue;
        CWindow* child = WindowOfWidget(static_cast<QWidget*>(object));
        if (child && child != &window)
            children.push_back(child);
    }
    return children;
}

inline Rect ClientRectOf(const CWindow& child)
{
    Rect r;
    child.GetWindowRect(r);
    child.GetParent()->ScreenToClient(r);
    return r;
}
