// Icons come from the picture drawn for the size asked, and only sizes nobody drew are scaled.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "platform/gdi.h"
#include "platform/gdi_qt.h"
#include "platform/pixel_icon_qt.h"
#include "res/icon_sizes.h"

namespace {

TEST(Icons, EachSizeUsesThePictureDrawnForItAndOthersAreScaledFromTheNearestBelow)
{
    struct Case {
        int size;
        int drawn;  // the hand-drawn picture it comes from
    };
    const Case cases[] = {{16, 16}, {32, 32}, {24, 16}, {48, 32}};
    for (const Case& c : cases) {
        IconHandle icon = LoadIconResource(128, c.size, c.size);
        ASSERT_NE(icon, nullptr) << c.size;
        const QImage image = QPixmapOfIcon(icon).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(image.size(), QSize(c.size, c.size));
        const QImage drawn = QImage(FindIconResourceSized(128, c.drawn)->xpm).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(drawn.size(), QSize(c.drawn, c.drawn));
        const QImage expected = drawn.scaled(c.size, c.size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        EXPECT_EQ(image, expected) << c.size << " from the " << c.drawn << "-pixel picture";
        DestroyIconHandle(icon);
    }
}

// The notification area and the window manager ask for sizes of their own, at the screen's scale:
// the QIcon of a program icon gives each of them a whole multiple of a drawn picture, never a
// blurred one, whatever the size of the handle it was made from.
TEST(Icons, TheQIconOfAnIconIsCrispAtEverySizeAndScale)
{
    IconHandle icon = LoadIconResource(128, 16, 16);
    ASSERT_NE(icon, nullptr);
    const QIcon qicon = QIconOf(icon);
    DestroyIconHandle(icon);  // the QIcon does not depend on the handle
    struct Case {
        int logical;
        qreal scale;
    };
    const Case cases[] = {{16, 1}, {22, 1}, {24, 1}, {11, 2}, {12, 2}, {22, 2}, {24, 2}, {16, 1.5}};
    for (const Case& c : cases) {
        const int device = static_cast<int>(c.logical * c.scale);
        SCOPED_TRACE(testing::Message() << c.logical << " at " << c.scale);
        const QImage expected = RenderPixelIcon(128, device).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage fromPixmap = qicon.pixmap(QSize(c.logical, c.logical), c.scale)
                                      .toImage()
                                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(fromPixmap, expected) << "the pixmap asked for";

        QImage painted(device, device, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        painted.setDevicePixelRatio(c.scale);
        {
            QPainter painter(&painted);
            qicon.paint(&painter, QRect(0, 0, c.logical, c.logical));
        }
        painted.setDevicePixelRatio(1.0);
        EXPECT_EQ(painted, expected) << "painted into a slot of the notification area";
    }
}

}  // namespace
