// The kept pixels of a colour-keyed window and their changes: applying each change to the shape
// before it must give exactly the non-key pixels after it, with rectangles the X server can take
// unsorted, and an unchanged repaint must give no change at all.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <vector>

#include "platform/color_key_shape_qt.h"

namespace {

constexpr QRgb kKey = 0xFF140A40;  // the default background, R 20 G 10 B 64

QRegion RegionOf(const std::vector<QRect>& rects)
{
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

// The pixels of image that are not the key colour, pixel by pixel.
QRegion NonKey(const QImage& image)
{
    QRegion region;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != (kKey & 0xFFFFFF))
                region += QRect(x, y, 1, 1);
        }
    }
    return region;
}

// Sorted by top and then left, one top and height per band, bands apart: what YXBanded means.
bool YxBanded(const std::vector<QRect>& rects)
{
    for (std::size_t i = 1; i < rects.size(); ++i) {
        const QRect& a = rects[i - 1];
        const QRect& b = rects[i];
        const bool sameBand = a.top() == b.top() && a.height() == b.height() && b.left() > a.right() + 1;
        const bool belowBand = b.top() > a.bottom();
        if (!sameBand && !belowBand)
            return false;
    }
    return true;
}

QImage Background(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kKey);
    return image;
}

void Text(QImage& image, const QString& text, QPoint at)
{
    QPainter painter(&image);
    QFont font = painter.font();
    font.setStyleStrategy(QFont::NoAntialias);
    font.setPixelSize(14);
    painter.setFont(font);
    painter.fillRect(QRect(at, QSize(120, 18)), QColor::fromRgb(kKey));
    painter.setPen(Qt::white);
    painter.drawText(QRect(at, QSize(120, 18)), Qt::AlignLeft | Qt::AlignVCenter, text);
}

TEST(ColorKeyShape, EachChangeTurnsTheShapeBeforeIntoExactlyTheKeptPixelsAfter)
{
    QImage image = Background(160, 60);
    ColorKeyShape shape;
    shape.Reset(image.size());
    ColorKeyShape::Change first = shape.Update(image, image.rect(), kKey);
    EXPECT_TRUE(first.Empty()) << "all key colour: nothing kept, nothing changed";
    QRegion kept;

    struct Step {
        const char* what;
        QString text;
        QRect area;  // what is read again
    };
    const QRect label(10, 10, 120, 18);
    const Step steps[] = {{"a clock appears", QStringLiteral("2026/12/24 21:46:15"), label},
                          {"the seconds change", QStringLiteral("2026/12/24 21:46:16"), label},
                          {"a shorter text", QStringLiteral("21:47"), label},
                          {"the whole window is read", QStringLiteral("21:47"), image.rect()},
                          {"the text is gone", QString(), label}};
    for (const Step& step : steps) {
        Text(image, step.text, label.topLeft());
        const ColorKeyShape::Change change = shape.Update(image, step.area, kKey);
        EXPECT_TRUE(YxBanded(change.removed) && YxBanded(change.added)) << step.what;
        const QRegion removed = RegionOf(change.removed), added = RegionOf(change.added);
        EXPECT_TRUE((removed & kept) == removed) << step.what << ": only kept pixels are removed";
        EXPECT_TRUE((added & kept).isEmpty()) << step.what << ": only new pixels are added";
        kept = (kept - removed) | added;
        EXPECT_EQ(kept, NonKey(image)) << step.what;
        EXPECT_EQ(RegionOf(shape.Rects()), kept) << step.what;
        EXPECT_TRUE(YxBanded(shape.Rects())) << step.what;
    }
}

TEST(ColorKeyShape, ARepaintWithTheSamePixelsOrOutsideTheAreaChangesNothing)
{
    QImage image = Background(160, 60);
    Text(image, QStringLiteral("CPU 3%"), QPoint(10, 10));
    ColorKeyShape shape;
    shape.Reset(image.size());
    EXPECT_FALSE(shape.Update(image, image.rect(), kKey).Empty());
    EXPECT_TRUE(shape.Update(image, image.rect(), kKey).Empty()) << "same pixels again";

    QImage other = image;
    other.setPixel(150, 50, 0xFFFFFFFF);
    EXPECT_TRUE(shape.Update(other, QRect(0, 0, 140, 40), kKey).Empty()) << "the change lies outside the area read";
    const ColorKeyShape::Change change = shape.Update(other, QRect(140, 40, 20, 20), kKey);
    EXPECT_TRUE(change.removed.empty());
    ASSERT_EQ(change.added.size(), 1u);
    EXPECT_EQ(change.added[0], QRect(150, 50, 1, 1));

    QImage recoloured = other;  // another colour that is not the key keeps the same pixels
    for (int y = 0; y < recoloured.height(); ++y)
        for (int x = 0; x < recoloured.width(); ++x)
            if (recoloured.pixel(x, y) != kKey)
                recoloured.setPixel(x, y, 0xFF00FF00);
    EXPECT_TRUE(shape.Update(recoloured, recoloured.rect(), kKey).Empty());
}

TEST(ColorKeyShape, BlocksBecomeOneRectangleAndFinerPixelsKeepTheirWholeLogicalPixel)
{
    QImage image = Background(40, 20);
    QPainter(&image).fillRect(QRect(5, 3, 10, 8), Qt::red);
    ColorKeyShape shape;
    shape.Reset(image.size());
    const ColorKeyShape::Change change = shape.Update(image, image.rect(), kKey);
    ASSERT_EQ(change.added.size(), 1u) << "equal rows extend one band";
    EXPECT_EQ(change.added[0], QRect(5, 3, 10, 8));

    // An image at twice the resolution read into a shape of logical pixels: a single fine pixel
    // keeps the logical pixel it lies in.
    QImage fine = Background(80, 40);
    fine.setPixel(11, 7, 0xFFFFFFFF);
    ColorKeyShape logical;
    logical.Reset(QSize(40, 20));
    const ColorKeyShape::Change coarse = logical.Update(fine, QRect(0, 0, 40, 20), kKey, 2.0);
    ASSERT_EQ(coarse.added.size(), 1u);
    EXPECT_EQ(coarse.added[0], QRect(5, 3, 1, 1));
}

// Where the key colour was painted transparent, a pixel is kept by its alpha alone: opaque black
// (a key of black would read the same colour) and a half-transparent edge stay, only the fully
// transparent pixels go.
TEST(ColorKeyShape, ByAlphaOnlyFullyTransparentPixelsAreCutAway)
{
    QImage image(20, 6, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setPixel(2, 1, 0xFF000000);
    image.setPixel(3, 1, 0xFF000000);
    image.setPixel(9, 4, 0x80400000);
    ColorKeyShape shape;
    shape.Reset(image.size());
    const ColorKeyShape::Change change = shape.Update(image, image.rect(), 0, 1.0, 0xFF000000u);
    EXPECT_TRUE(change.removed.empty());
    EXPECT_EQ(RegionOf(change.added), QRegion(2, 1, 2, 1) | QRegion(9, 4, 1, 1));
}

}  // namespace
