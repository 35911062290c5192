// Kept apart because Qt's headers need UTF-8 literals; nothing here hands text to the program.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "platform/window_impl_qt.h"
#include "support/native_input.h"

void ProcessEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int TopLevelWindowCount()
{
    return static_cast<int>(QApplication::topLevelWidgets().size());
}

// Sends press and release straight to the target with sendEvent, so both are handled before the
// queue is run.
bool ClickAt(const CWindow* window, Point client)
{
    QWidget* area = ClientWidget(window);
    if (!area)
        return false;
    const QPoint at(client.x, client.y);
    // childAt gives null where no child lies under the point; the area itself then takes the
    // click.
    QWidget* target = area->childAt(at);
    if (!target)
        target = area;
    // Mouse events carry widget coordinates: a click at (15, 25) on a child placed at (10, 20)
    // becomes (5, 5).
    const QPointF local(target->mapFrom(area, at));
    const QPointF global = target->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
    ProcessEvents();
    return true;
}
