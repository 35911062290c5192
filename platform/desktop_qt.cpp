// Work area and cursor position. On X11 the work area is what the window manager publishes
// (_NET_WORKAREA, the desktop minus its panels); elsewhere, and when it publishes nothing, the
// primary screen's available geometry.

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "platform/desktop.h"
#include "platform/x11_window.h"

Rect GetWorkArea()
{
    Rect area;
    if (X11ReadWorkArea(area))
        return area;
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return {};
    const QRect r = screen->availableGeometry();
    return Rect::FromXywh(r.x(), r.y(), r.width(), r.height());
}

Point GetCursorPos()
{
    if (!qGuiApp)
        return {};
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}
