#pragma once
// Inside platform/ (and its tests): which pixels of a colour-keyed window are kept (those not of
// the key colour), remembered per pixel of the window's shape, and what changes in them when a
// part of the window is read again. Changes come as rectangles in Y-X bands (sorted by top, then
// left, with the same top and height within a band), which the X shape extension takes as they
// are, without sorting them. It reads images and knows nothing of windows.

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

class ColorKeyShape {
public:
    struct Change {
        std::vector<QRect> removed;  // kept before, the key colour now
        std::vector<QRect> added;    // the key colour before, kept now
        bool Empty() const { return removed.empty() && added.empty(); }
    };

    // Starts again at a size, in the pixels of the shape, with no pixel kept.
    void Reset(QSize size);
    QSize Size() const { return m_size; }

    // Reads area (in the pixels of the shape, clipped to the size) from image, a 32-bit image of
    // the whole window at ratio image pixels to one pixel of the shape. At a ratio above 1 a
    // pixel of the shape is kept when any of its image pixels is not the key colour, so that no
    // part of finer drawing is cut away. A pixel is the key when its bits under mask equal key
    // under mask: the colour by default, or (mask 0xFF000000, key 0) full transparency where the
    // key colour has already been painted transparent. Returns what changed.
    Change Update(const QImage& image, const QRect& area, QRgb key, double ratio = 1.0, QRgb mask = 0x00FFFFFFu);

    // Every kept pixel.
    std::vector<QRect> Rects() const;

private:
    std::vector<std::uint8_t> m_kept;  // one byte per pixel of the shape, row after row
    QSize m_size;
};
