// The Qt side of the settings-window tests: a real mouse click delivered to the widget behind a
// control. Kept apart because Qt's headers need UTF-8 literals (this file hands no text over).

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include "platform/window_impl_qt.h"
#include "settings_fixture.h"

void ClickControl(CWindow& control)
{
    QWidget* widget = NativeWidget(&control);
    ASSERT_NE(widget, nullptr);
    const QPointF local(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
    QCoreApplication::processEvents();
}
