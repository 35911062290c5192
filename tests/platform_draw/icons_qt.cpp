// Icons come from the picture drawn for the size asked, and only sizes nobody drew are scaled.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "platform/gdi.h"
#include "platform/gdi_qt.h"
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

}  // namespace
