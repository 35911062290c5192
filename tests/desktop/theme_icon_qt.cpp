// The program icon for the desktop's icon theme: every theme size comes from a hand-drawn picture
// scaled by a whole number, each drawn pixel a sharp square, centred when it cannot fill the size.
#include <gtest/gtest.h>

#include <QImage>

#include "packaging/theme_icon.h"

namespace {

constexpr int kProgramIcon = 128;

struct Expected {
    int size;
    int drawn;   // the hand-drawn picture it comes from
    int factor;
    int offset;
};

// 48 fills its square from the 16-pixel picture rather than leaving a wide margin around the
// 32-pixel one; where both fill a size exactly, the picture with more detail wins.
constexpr Expected kPlans[] = {
    {16, 16, 1, 0}, {22, 16, 1, 3}, {24, 16, 1, 4},  {32, 32, 1, 0},
    {48, 16, 3, 0}, {64, 32, 2, 0}, {128, 32, 4, 0}, {256, 32, 8, 0},
};

TEST(ThemeIcon, EverySizeTakesThePictureAndFactorThatFillItMost)
{
    ASSERT_EQ(std::size(kPlans), std::size(kThemeIconSizes));
    for (std::size_t i = 0; i < std::size(kPlans); ++i) {
        const Expected& e = kPlans[i];
        SCOPED_TRACE(e.size);
        EXPECT_EQ(kThemeIconSizes[i], e.size);
        const PixelIconPlan plan = PlanPixelIcon(kProgramIcon, e.size);
        ASSERT_NE(plan.picture, nullptr);
        EXPECT_EQ(plan.drawnSize, e.drawn);
        EXPECT_EQ(plan.factor, e.factor);
        EXPECT_EQ(plan.offset, e.offset);
    }
}

TEST(ThemeIcon, EachDrawnPixelBecomesASharpSquareAndTheMarginIsTransparent)
{
    for (const Expected& e : kPlans) {
        SCOPED_TRACE(e.size);
        const QImage icon = RenderPixelIcon(kProgramIcon, e.size).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(icon.size(), QSize(e.size, e.size));
        const QImage drawn =
            QImage(FindIconResourceSized(kProgramIcon, e.drawn)->xpm).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(drawn.width(), e.drawn);
        int wrong = 0;
        for (int y = 0; y < e.size; ++y) {
            for (int x = 0; x < e.size; ++x) {
                const int dx = x - e.offset, dy = y - e.offset;
                const bool inside = dx >= 0 && dy >= 0 && dx < e.drawn * e.factor && dy < e.drawn * e.factor;
                const QRgb want = inside ? drawn.pixel(dx / e.factor, dy / e.factor) : qRgba(0, 0, 0, 0);
                if (icon.pixel(x, y) != want && ++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << icon.pixel(x, y)
                                  << ", expected " << want;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(ThemeIcon, AnIconWithoutPicturesGivesNothing)
{
    EXPECT_EQ(PlanPixelIcon(127, 32).picture, nullptr);
    EXPECT_TRUE(RenderPixelIcon(127, 32).isNull());
    EXPECT_TRUE(RenderPixelIcon(kProgramIcon, 0).isNull());
}

}  // namespace
