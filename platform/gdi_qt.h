#pragma once
// Inside platform/ only: the Qt objects behind the drawing objects of gdi.h and the conversions
// between our colour values and QColor.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "os/win_types.h"

inline QColor QColorOf(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
inline Color ColorOfQColor(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }

// The colour of a solid brush (black for null).
QColor QBrushColorOf(BrushHandle brush);

// The picture of a bitmap; null image or pixmap for a null handle. QPixmapOf needs the GUI
// toolkit to be running; QImageOf does not.
const QImage& QImageOf(BitmapHandle bitmap);
QPixmap QPixmapOf(BitmapHandle bitmap);

// A bitmap of the resources by number, decoded once and kept for the whole run (picture statics
// of templates show it without owning a handle). Null image when there is no such bitmap.
const QImage& ResourceBitmapImage(int resourceId);

// The picture and the QIcon of an icon handle (null ones for a null handle).
QPixmap QPixmapOfIcon(IconHandle icon);
QIcon QIconOf(IconHandle icon);
