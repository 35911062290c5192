// The keeper's event filter: what each event of the window and its children changes of the
// pixels the colour key follows. Every kind of event has one handler; only the paint of a window
// that shows its key transparent is handled here rather than passed on.

#include <QChildEvent>
#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QResizeEvent>
#include <QWidget>

#include "platform/layered_keeper_qt.h"
#include "platform/x11_window.h"

bool LayeredKeeper::eventFilter(QObject* watched, QEvent* event)
{
    // Dialogs and menus parented to the window are windows of their own: not our pixels.
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != m_window)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const bool isWindow = widget == m_window;
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            Watch(child);
        return false;
    case QEvent::Paint:
        return OnPaint(widget, event);
    case QEvent::UpdateRequest:
        if (!isWindow)
            return false;
        // The window is painted and flushed now; its shape follows in the same turn rather
        // than at one more turn of the event loop.
        static_cast<QObject*>(widget)->event(event);
        Refresh();
        return true;
    case QEvent::Enter:
    case QEvent::Leave:
        if (isWindow)
            OnPointerCrossed(event->type() == QEvent::Enter);
        return false;
    case QEvent::Show:
        if (isWindow)
            OnWindowShown();
        else
            OnChildGeometry(widget, event);
        return false;
    case QEvent::Resize:
        if (isWindow)
            OnWindowResized();
        else
            OnChildGeometry(widget, event);
        return false;
    case QEvent::Move:
        if (!isWindow)
            OnChildGeometry(widget, event);
        else if (m_picture)
            m_pictureTimer.start();  // another part of the picture lies behind it now
        return false;
    case QEvent::Hide:
        if (!isWindow)
            OnChildGeometry(widget, event);
        return false;
    case QEvent::DynamicPropertyChange:
        // The stay-on-top state is remembered as a property of the window: on top it must show
        // the windows below, so it leaves the picture; off top it may take it.
        if (isWindow && X11IsAboveProperty(static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName()))
            m_pictureTimer.start();
        return false;
    case QEvent::ChildRemoved:
        OnChildRemoved(event);
        return false;
    case QEvent::WinIdChange:
        if (isWindow && m_applied)
            ApplyShape();
        return false;
    default:
        return false;
    }
}

void LayeredKeeper::Watch(QWidget* widget)
{
    if (widget != m_window && widget->isWindow())
        return;
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (child->window() == m_window)
            child->installEventFilter(this);
    }
}

// Collects what was painted. The shape follows it once the repaint has been flushed: right
// after the update request that painted and flushed the window, or, after a synchronous repaint,
// when the zero-time timer fires. A window that shows its key transparent gets the paint first, and what
// came out as the key colour is made transparent before the store is flushed; a child painted
// later is made so after its own paint.
bool LayeredKeeper::OnPaint(QWidget* widget, QEvent* event)
{
    if (m_rendering)
        return false;
    const QPoint offset = widget == m_window ? QPoint() : widget->mapTo(m_window, QPoint());
    const QRegion painted = static_cast<QPaintEvent*>(event)->region().translated(offset);
    m_dirty += painted;
    if (!m_painted.contains(m_window->rect()))
        m_painted += painted;
    m_timer.start();
    if (!m_transparent && !m_picture)
        return false;
    static_cast<QObject*>(widget)->event(event);
    if (m_transparent)
        ClearKeyPixels(painted);
    else
        PaintKeyFromPicture(painted);
    return true;
}

// Sent before the window is mapped: it is mapped with its shape, or with nothing of it shown
// until its first paint gives the pixels of its shape.
void LayeredKeeper::OnWindowShown()
{
    ChooseTransparentKey();
    m_dirty = QRegion(m_window->rect());
    m_painted = QRegion();
    m_awaitingPaint = true;
    m_sinceInput.invalidate();  // its first shape goes out as soon as it is painted
    Refresh();
}

// The copy is replaced in the next refresh, never here: rendering a window that was not shown
// yet delivers its pending resize while the copy is painted.
void LayeredKeeper::OnWindowResized()
{
    m_dirty = QRegion(m_window->rect());
    m_painted = QRegion();
    m_sinceInput.invalidate();
    m_timer.start();
    if (m_picture)
        m_pictureTimer.start();
}

// A moved child is blitted to its new place without a paint event of its own: both its old and
// its new place change. So do those of a child shown, hidden or resized.
void LayeredKeeper::OnChildGeometry(QWidget* child, QEvent* event)
{
    const QRect now = child->geometry();
    QRect before = now;
    if (event->type() == QEvent::Move)
        before.moveTopLeft(static_cast<QMoveEvent*>(event)->oldPos());
    else if (event->type() == QEvent::Resize)
        before.setSize(static_cast<QResizeEvent*>(event)->oldSize());
    const QPoint offset = child->parentWidget() && child->parentWidget() != m_window
                              ? child->parentWidget()->mapTo(m_window, QPoint())
                              : QPoint();
    m_dirty += QRegion(now.translated(offset)) | QRegion(before.translated(offset));
    m_timer.start();
}

// Over the picture: the pointer over the kept pixels is near, and what waits goes out at once.
// Leaving them it is still near, until a new answer tells where it went.
void LayeredKeeper::OnPointerCrossed(bool entered)
{
    m_pointerInside = entered;
    if (!m_picture)
        return;
    ForgetPointer();
    if (entered && m_inputTimer.isActive())
        Refresh();
}

void LayeredKeeper::OnChildRemoved(QEvent* event)
{
    auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
    if (child && !child->isWindow()) {
        m_dirty = QRegion(m_window->rect());
        m_timer.start();
    }
}
