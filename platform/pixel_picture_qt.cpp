#include "platform/pixel_picture_qt.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kWholeMargin = 0.001;  // the size steps' own margin: 1.9999999999999998 is 2

// The whole multiple the scale is, or 0 when it lies between two.
int WholeMultiple(double scale)
{
    const double nearest = std::round(scale);
    return nearest >= 1.0 && std::fabs(scale - nearest) < kWholeMargin ? static_cast<int>(nearest) : 0;
}

}  // namespace

QSize PixelPictureSize(QSize picture, double scale)
{
    if (!(scale > 0.0) || !std::isfinite(scale))
        scale = 1.0;
    if (const int whole = WholeMultiple(scale))
        return picture * whole;
    const auto side = [scale](int extent) { return std::max(1, static_cast<int>(std::lround(extent * scale))); };
    return {side(picture.width()), side(picture.height())};
}

QImage ScalePixelPicture(const QImage& picture, double scale, bool smooth)
{
    if (picture.isNull())
        return picture;
    const QSize target = PixelPictureSize(picture.size(), scale);
    if (target == picture.size())
        return picture;
    if (WholeMultiple(scale) || !smooth)
        return picture.scaled(target, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The whole part first pixel for pixel, then the fraction smoothed.
    const int whole = std::max(1, static_cast<int>(std::floor(scale)));
    const QImage stepped = whole > 1 ? picture.scaled(picture.size() * whole, Qt::IgnoreAspectRatio,
                                                      Qt::FastTransformation)
                                     : picture;
    return stepped.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
