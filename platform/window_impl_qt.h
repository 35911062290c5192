#pragma once
// The Qt widgets behind CWindow objects, for the drawing, desktop and menu code of this layer and
// for the Qt-side parts of the tests (files named *_qt.cpp), which find, click and read widgets.
// No program code above platform/ includes this header.

#include "platform/window.h"

class QPainter;
class QWidget;

// The outermost widget of window: a top-level window's own widget, or the widget of a control.
// Null when the window has no native window.
QWidget* NativeWidget(const CWindow* window);

// The widget that holds window's client area, where its children live and where it paints. For a
// top-level window whose frame this layer draws, it is an inner widget inset by the frame;
// otherwise it is NativeWidget(window).
QWidget* ClientWidget(const CWindow* window);

// The window a widget belongs to: the window of the widget itself or of its nearest ancestor that
// has one (the inner parts of a control, the client widget inside a frame). Null for widgets
// that are not ours (Qt's own dialogs and menus).
CWindow* WindowOfWidget(QWidget* widget);

// While window handles WM_ERASEBKGND or WM_PAINT sent from its paint event: the painter open on
// its client area (origin at the client's top-left). Null at any other time. CPaintContext draws
// through it.
QPainter* ActivePainter(const CWindow* window);
