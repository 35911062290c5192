// The Qt side of the settings-window tests: a mouse click delivered to a control's window the
// way the window system delivers a real one, and Qt's hit test at a control's centre. Kept apart because Qt's headers need UTF-8 literals (this file hands no text over).

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "platform/window_impl_qt.h"
#include "settings_fixture.h"

void ClickControl(CWindow& control)
{
    QWidget* widget = NativeWidget(&control);
    ASSERT_NE(widget, nullptr);
    QWidget* top = widget->window();
    ASSERT_TRUE(top->isVisible() && top->windowHandle()) << "the control's window is not shown";
    // The click goes to the window, not to the control: Qt's own delivery finds the widget at
    // the point, as it does for a real pointer, so whatever lies above the control gets it.
    const QPoint at = widget->mapTo(top, QPoint(widget->width() / 2, widget->height() / 2));
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
}

bool HitAtCentre(CWindow& control)
{
    QWidget* widget = NativeWidget(&control);
    if (!widget)
        return false;
    QWidget* top = widget->window();
    const QPoint at = widget->mapTo(top, QPoint(widget->width() / 2, widget->height() / 2));
    for (QWidget* hit = top->childAt(at); hit; hit = hit->parentWidget()) {
        if (hit == widget)
            return true;
    }
    return false;
}
