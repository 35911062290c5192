// The position of the mouse cursor, as Qt reports it.

#include <QCursor>
#include <QGuiApplication>

#include "platform/cursor.h"

Point GetCursorPos()
{
    if (!qGuiApp)
        return {};
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}
