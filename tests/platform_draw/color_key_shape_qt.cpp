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

// At twice the resolution, reading a part of the window away from its origin finds the fine
// pixels of that part in their own logical pixels, up to its edges, and nothing outside it.
TEST(ColorKeyShape, APartReadAtAFinerResolutionKeepsItsOwnPixelsOnly)
{
    QImage fine = Background(80, 40);
    const QRect part(10, 5, 8, 6);  // logical; image pixels (20, 10) to (35, 21)
    struct Pixel {
        QPoint at;       // in the image
        QPoint logical;  // the logical pixel it keeps
        bool inside;
    };
    // Those just outside lie beside no pixel inside, so that reading them into the part shows.
    const Pixel pixels[] = {{{20, 10}, {10, 5}, true},  {{35, 21}, {17, 10}, true}, {{27, 15}, {13, 7}, true},
                            {{19, 15}, {9, 7}, false},  {{27, 9}, {13, 4}, false},  {{36, 15}, {18, 7}, false},
                            {{27, 22}, {13, 11}, false}};
    QRegion inside, outside;
    for (const Pixel& p : pixels) {
        fine.setPixel(p.at, 0xFFFFFFFF);
        (p.inside ? inside : outside) += QRect(p.logical, QSize(1, 1));
    }
    ColorKeyShape shape;
    shape.Reset(QSize(40, 20));
    EXPECT_EQ(RegionOf(shape.Update(fine, part, kKey, 2.0).added), inside) << "the part";
    EXPECT_EQ(RegionOf(shape.Update(fine, QRect(0, 0, 40, 20), kKey, 2.0).added), outside) << "then the rest";
    EXPECT_EQ(RegionOf(shape.Rects()), inside | outside);
}

// A band grows only by the row right below it: two rows of the same runs with a row between them
// that adds (or removes) nothing of that band stay two rectangles, else the row between would be
// cut out or kept wrongly, a visible and clickable stripe. Each case paints the window before and
// after; the change must turn the shape of the one into the shape of the other.
TEST(ColorKeyShape, RowsOfTheSameRunsApartStayApartInTheShapeAndInItsChanges)
{
    const QRect top(3, 2, 6, 1), gap(3, 3, 6, 1), bottom(3, 4, 6, 1), beside(12, 3, 4, 1);
    struct Case {
        const char* what;
        std::vector<QRect> before, after;
    };
    const Case cases[] = {
        {"two rows appear with a blank row between them", {}, {top, bottom}},
        {"two rows appear above and below a row that stays kept", {gap}, {top, gap, bottom}},
        {"two rows go above and below a row that stays kept", {top, gap, bottom}, {gap}},
        {"two rows go while only the row between gains a run", {top, bottom}, {beside}},
        {"two rows appear while only the row between loses a run", {beside}, {top, bottom}},
        {"two rows go with a blank row between them", {top, bottom}, {}},
    };
    for (const Case& c : cases) {
        QImage image = Background(20, 8);
        const auto paint = [&image](const std::vector<QRect>& rects) {
            image.fill(kKey);
            QPainter painter(&image);
            for (const QRect& r : rects)
                painter.fillRect(r, Qt::white);
        };
        paint(c.before);
        ColorKeyShape shape;
        shape.Reset(image.size());
        shape.Update(image, image.rect(), kKey);
        const QRegion kept = NonKey(image);
        if (RegionOf(shape.Rects()) != kept) {
            ADD_FAILURE() << c.what << ": the shape before is not the kept pixels";
            continue;
        }

        paint(c.after);
        const ColorKeyShape::Change change = shape.Update(image, image.rect(), kKey);
        const QRegion removed = RegionOf(change.removed), added = RegionOf(change.added);
        EXPECT_TRUE((removed & kept) == removed) << c.what << ": only kept pixels are removed";
        EXPECT_TRUE((added & kept).isEmpty()) << c.what << ": only new pixels are added";
        EXPECT_EQ((kept - removed) | added, NonKey(image)) << c.what << ": the change";
        EXPECT_EQ(RegionOf(shape.Rects()), NonKey(image)) << c.what << ": the whole shape";
        EXPECT_TRUE(YxBanded(change.removed) && YxBanded(change.added) && YxBanded(shape.Rects())) << c.what;
    }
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
