// Dialog units and template windows: the template font gives the units, every control of every
// template stands at its rectangle with its text, style and picture, and binding makes a member
// object the control.

#include <gtest/gtest.h>

#include <string>

#include "platform/controls.h"
#include "os/cp932.h"
#include "platform/dialog.h"
#include "platform/draw_context.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "support.h"

namespace {

// Dialogs are created from their templates and compared with the template data, control by
// control. MapDialogRect turns dialog units into pixels and is tested first on known rectangles,
// because the template test then uses it to work out where each control should stand. ChildWindows
// returns the controls in creation order, which lets index i stand for the same control in the
// window and in the template. Template text is UTF-8 while GetWindowText gives code page 932,
// hence this conversion. The last test binds member objects during Create and checks that they are
// the controls.
std::string Cp932(const char* utf8)
{
    std::string out;
    Utf8ToCp932(utf8, out);
    return out;
}

TEST(DialogUnits, TheTemplateFontsGiveSixByTwelve)
{
    EXPECT_EQ(CDialog::DialogBaseUnits("MS UI Gothic", 9), (Size{6, 12}));
    EXPECT_EQ(CDialog::DialogBaseUnits("ＭＳ ゴシック", 9), (Size{6, 12}));
}

TEST(DialogUnits, RectanglesMapCornerByCornerWithRounding)
{
    CDialog main(102);
    // With a base of 6 by 12, one unit is 6/4 = 1.5 pixels across and 12/8 = 1.5 down. Each edge
    // is scaled by itself and halves go up: 21 gives 31.5 and becomes 32. The negative edges of
    // the last row scale to whole numbers.
    struct Case {
        Rect units, pixels;
    } const cases[] = {
        {{0, 0, 177, 211}, {0, 0, 266, 317}},  // the main window: 265.5 and 316.5 round up
        {{2, 2, 175, 10}, {3, 3, 263, 15}},
        {{26, 21, 85, 23}, {39, 32, 128, 35}},
        {{-2, -8, 0, 0}, {-3, -12, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(main.MapDialogRect(c.units), c.pixels) << c.units.left << "," << c.units.top;
}

int FrameOf(const DialogTemplate& t)
{
    // WS_CAPTION is made of two bits, one of them WS_DLGFRAME. Testing for nonzero would take a
    // plain dialog frame for a caption and return 0 for it.
    const bool caption = (t.style & WS_CAPTION) == WS_CAPTION;
    return !caption && (t.style & (DS_MODALFRAME | WS_DLGFRAME)) ? GetSystemMetrics(SM_CXDLGFRAME) : 0;
}

class TemplateWindows : public ::testing::TestWithParam<int> {};

TEST_P(TemplateWindows, HaveEveryControlAtItsRectangle)
{
    const DialogTemplate* t = FindDialogTemplate(GetParam());
    ASSERT_TRUE(t);
    CDialog dialog(t->id);
    ASSERT_TRUE(dialog.Create());

    Rect window, client;
    dialog.GetWindowRect(window);
    dialog.GetClientRect(client);
    const Rect size = dialog.MapDialogRect({0, 0, t->cx, t->cy});
    EXPECT_EQ(client, size) << "the template gives the client area";
    // The outer size is checked only without a caption; it is then the client size plus one frame
    // on each side, hence the factor 2.
    if ((t->style & WS_CAPTION) != WS_CAPTION) {
        EXPECT_EQ(window.Width(), size.Width() + 2 * FrameOf(*t));
        EXPECT_EQ(window.Height(), size.Height() + 2 * FrameOf(*t));
    }

    const std::vector<CWindow*> children = ChildWindows(dialog);
    // The loop indexes children by template position, so a missing control has to stop the test
    // here.
    ASSERT_EQ(children.size(), t->controlCount);
    for (std::size_t i = 0; i < t->controlCount; ++i) {
        const ControlTemplate& c = t->controls[i];
        CWindow* control = children[i];
        const std::string where = std::to_string(t->id) + "/" + std::to_string(c.id) + " #" + std::to_string(i);
        EXPECT_EQ(control->GetDlgCtrlID(), c.id) << where;
        // The low 16 bits hold the styles particular to the control class. Of the general window
        // styles above them, only WS_VISIBLE is compared, two lines down.
        EXPECT_EQ(control->GetStyle() & 0xFFFF, c.style & 0xFFFF) << where;
        EXPECT_EQ(control->GetWindowLong(GWL_EXSTYLE), c.exStyle) << where;
        EXPECT_EQ((control->GetStyle() & WS_VISIBLE) != 0, (c.style & WS_VISIBLE) != 0) << where;
        if (c.cls != ControlClass::Edit) {
            EXPECT_EQ(control->GetWindowText(), Cp932(c.text)) << where;
        }

        // The far corner is added up in units before mapping, so edges are rounded, not sizes.
        // From x = 1 with cx = 1 the edges become 2 and 3, a width of 1, whereas mapping the width
        // alone would give 2.
        Rect expected = dialog.MapDialogRect({c.x, c.y, c.x + c.cx, c.y + c.cy});
        const std::uint32_t type = c.style & SS_TYPEMASK;
        if (c.cls == ControlClass::Static && type == SS_BITMAP && c.imageId) {
            // A picture takes the size of its bitmap (plus its edges), keeping its corner.
            auto* picture = dynamic_cast<CStatic*>(control);
            ASSERT_TRUE(picture && picture->GetBitmap()) << where;
            const Size bitmap = BitmapSize(picture->GetBitmap());
            // The edge counts for both sides together: a bitmap of 32 by 32 with a client edge is
            // expected to be 36 by 36.
            const int edges = (c.exStyle & WS_EX_CLIENTEDGE) ? 4 : 0;
            expected.right = expected.left + bitmap.cx + edges;
            expected.bottom = expected.top + bitmap.cy + edges;
        } else if (c.cls == ControlClass::Static && type == SS_ICON && c.imageId) {
            const int icon = GetSystemMetrics(SM_CXICON);
            expected.right = expected.left + icon;
            expected.bottom = expected.top + icon;
        }
        EXPECT_EQ(ClientRectOf(*control), expected) << where;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTemplate, TemplateWindows, ::testing::Values(100, 102, 103, 104, 105));

TEST(TemplateWindows, AMissingTemplateMakesNoWindow)
{
    CDialog missing(999);
    EXPECT_FALSE(missing.Create());
    EXPECT_EQ(missing.DoModal(), -1);
}

// Binding: the member object becomes the control, with its own table and drawing.
class CBoundButton : public CButton {
public:
    void DrawItem(CDrawContext&, const Rect&, unsigned) override { ++draws; }
    int draws = 0;
};

class CBindingDialog : public CDialog {
public:
    CBindingDialog() : CDialog(102) {}
    void DoDataExchange() override
    {
        bound = BindControl(1007, m_today);
        missing = BindControl(4242, m_other);
    }
    CBoundButton m_today, m_other;
    // Both start as the opposite of what the test expects, so the checks also prove that Create
    // called DoDataExchange.
    bool bound = false, missing = true;
};

TEST(TemplateWindows, BindingMakesTheMemberTheControl)
{
    CBindingDialog dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(dialog.bound);
    EXPECT_FALSE(dialog.missing);
    EXPECT_EQ(dialog.GetDlgItem(1007), &dialog.m_today);
    EXPECT_EQ(dialog.m_today.GetWindowText(), "today");
    EXPECT_FALSE(dialog.m_other.IsWindow());
    RenderWindow(dialog);
    EXPECT_GE(dialog.m_today.draws, 1) << "an owner-drawn control draws through the member";
}

}  // namespace
