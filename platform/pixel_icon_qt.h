#pragma once
// An icon of the resources at any size in pixels, without blurring its pixel art: every size is
// made from one of the hand-drawn pictures of the icon by whole-number nearest-neighbour scaling,
// so each drawn pixel becomes a sharp square; a picture that cannot fill the size exactly is
// centred on a transparent square. Used for the icons Qt draws at sizes of its own (the
// notification area, the window icon) and by the build's icon tool for the icon theme.

#include <QImage>
#include <QPainter>

#include <charconv>
#include <cstring>

#include "res/icon_sizes.h"

struct PixelIconPlan {
    const ImageResource* picture = nullptr;  // null: the icon has no picture
    int drawnSize = 0;                       // the picture's own size, pixels square
    int factor = 0;                          // each drawn pixel becomes factor x factor pixels
    int offset = 0;                          // left and top margin in the square
};

// The width of an XPM picture, from its first row ("<width> <height> <colours> <chars>").
inline int XpmWidth(const ImageResource* picture)
{
    if (!picture || !picture->xpm || !picture->xpm[0])
        return 0;
    const char* row = picture->xpm[0];
    int width = 0;
    const auto result = std::from_chars(row, row + std::strlen(row), width);
    return result.ec == std::errc() && width > 0 ? width : 0;
}

// The picture and whole-number factor that cover the most of a size x size square without
// exceeding it; on a tie the picture drawn larger wins, since it holds more detail. A size
// smaller than every picture takes the smallest picture at factor 1 (it is then cut to size).
inline PixelIconPlan PlanPixelIcon(int id, int size)
{
    PixelIconPlan best;
    // The drawn pictures, found through the lookup by size (the largest not above the size).
    for (int asked = 1; asked <= size; ++asked) {
        const ImageResource* picture = FindIconResourceSized(id, asked);
        const int drawn = XpmWidth(picture);
        if (drawn <= 0 || drawn > size || picture == best.picture)
            continue;
        const int factor = size / drawn;
        if (drawn * factor > best.drawnSize * best.factor ||
            (drawn * factor == best.drawnSize * best.factor && drawn > best.drawnSize))
            best = {picture, drawn, factor, 0};
    }
    if (!best.picture) {
        const ImageResource* smallest = FindIconResourceSized(id, 1);
        const int drawn = XpmWidth(smallest);
        if (drawn <= 0)
            return {};
        best = {smallest, drawn, 1, 0};
    }
    best.offset = (size - best.drawnSize * best.factor) / 2;
    return best;
}

// The icon at size x size pixels with an alpha channel; a null image for an unknown icon.
inline QImage RenderPixelIcon(int id, int size)
{
    const PixelIconPlan plan = PlanPixelIcon(id, size);
    if (!plan.picture || size <= 0)
        return {};
    const QImage drawn = QImage(plan.picture->xpm).convertToFormat(QImage::Format_ARGB32);
    if (drawn.isNull())
        return {};
    const int scaled = plan.drawnSize * plan.factor;
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPoint(plan.offset, plan.offset),
                      drawn.scaled(scaled, scaled, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    painter.end();
    return icon;
}
