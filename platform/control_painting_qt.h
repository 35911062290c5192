#pragma once
// Inside the windowing code of platform/ only: the drawing pieces the widgets of our controls
// share.

#include <QColor>

#include "platform/window_internal_qt.h"

class CDrawContext;
class QPainter;
class QRect;

QColor SysColor(int index);

// The colours a control paints with: the brush its parent (or, reflected, the control itself)
// answers to the colour request; the request also sets the context's font and text colour.
QColor RequestBackground(CWindow::Impl* impl, CDrawContext& dc, unsigned kind, int fallbackColorIndex);

void HLine(QPainter& p, int x0, int x1, int y, const QColor& c);
void VLine(QPainter& p, int x, int y0, int y1, const QColor& c);

// One ring of a 3D edge: topLeft colour along the top and left, bottomRight along the others.
void EdgeRing(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight);

// Whether the control itself is enabled, whatever its window is.
bool IsOwnEnabled(const CWindow::Impl* impl);
