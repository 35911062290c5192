#pragma once
// Inside platform/ only: a pixel drawing (a bitmap of the program's own) shown at a display
// scale. Whole multiples repeat each pixel, so the drawing stays crisp; the rest of a scale in
// between is smoothed, so a drawing at 1.4 is not made of uneven pixel columns.

#include <QImage>
#include <QSize>

// The drawing's size at scale (each side rounded; a scale within 0.001 of a whole number counts
// as that number), never below one pixel.
QSize PixelPictureSize(QSize picture, double scale);

// Without smoothing (smooth false) every pixel of the result is one of the drawing's own colours,
// as a colour-keyed window needs: a blend with the key colour would show as a fringe.
QImage ScalePixelPicture(const QImage& picture, double scale, bool smooth = true);
