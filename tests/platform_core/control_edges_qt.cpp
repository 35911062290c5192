// The edges around a control's client area are drawn in the ring outside it, on all four
// sides: a border is black, a sunken static or a static edge is shadow above and left and
// highlight below and right, a client edge adds a dark inner ring above and left and a face
// ring below and right.

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <ostream>
#include <string>

#include "platform/dialog.h"
#include "platform/gdi.h"
#include "support.h"

namespace {

struct EdgeCase {
    const char* name;
    int dialogId;
    int controlId;
    int ring;                 // 0: the outermost ring of pixels
    Color topLeft;            // 0xFF000000 | index: a system colour
    Color bottomRight;
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

constexpr Color kSystem = 0xFF000000;

Color Resolve(Color c) { return (c & kSystem) ? GetSysColor(static_cast<int>(c & 0xFF)) : c; }

std::string PixelHex(QRgb rgb)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02X%02X%02X", qRed(rgb), qGreen(rgb), qBlue(rgb));
    return text;
}

std::string ColorHex(Color c) { return PixelHex(qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF)); }

class ControlEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(ControlEdges, AreDrawnOnEverySideOfTheRing)
{
    const EdgeCase& c = GetParam();
    CDialog dialog(c.dialogId);
    ASSERT_TRUE(dialog.Create());
    CWindow* control = dialog.GetDlgItem(c.controlId);
    ASSERT_TRUE(control);
    QWidget* widget = NativeWidget(control);
    ASSERT_TRUE(widget);
    const QImage image = widget->grab().toImage();
    const int w = image.width(), h = image.height(), k = c.ring;
    ASSERT_GT(w, 2 * k + 2);
    ASSERT_GT(h, 2 * k + 2);

    const std::string topLeft = ColorHex(Resolve(c.topLeft));
    const std::string bottomRight = ColorHex(Resolve(c.bottomRight));
    EXPECT_EQ(PixelHex(image.pixel(w / 2, k)), topLeft) << "top";
    EXPECT_EQ(PixelHex(image.pixel(k, h / 2)), topLeft) << "left";
    EXPECT_EQ(PixelHex(image.pixel(w / 2, h - 1 - k)), bottomRight) << "bottom";
    EXPECT_EQ(PixelHex(image.pixel(w - 1 - k, h / 2)), bottomRight) << "right";
    dialog.DestroyWindow();
}

// Controls of the program's own templates: the settings window's colour swatch (sunken), and
// the input window's picture (client edge), its small bordered static and a push button (static
// edge).
INSTANTIATE_TEST_SUITE_P(
    Templates, ControlEdges,
    ::testing::Values(EdgeCase{"SunkenStatic", 105, 1049, 0, kSystem | COLOR_BTNSHADOW, kSystem | COLOR_BTNHIGHLIGHT},
                      EdgeCase{"Border", 103, 1039, 0, 0x000000, 0x000000},
                      EdgeCase{"ClientEdgeOuter", 103, 1022, 0, kSystem | COLOR_BTNSHADOW, kSystem | COLOR_BTNHIGHLIGHT},
                      EdgeCase{"ClientEdgeInner", 103, 1022, 1, 0x404040, kSystem | COLOR_BTNFACE},
                      EdgeCase{"StaticEdgeButton", 103, 1032, 0, kSystem | COLOR_BTNSHADOW, kSystem | COLOR_BTNHIGHLIGHT}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

}  // namespace
