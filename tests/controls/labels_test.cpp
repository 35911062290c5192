// Colour labels, font labels, icon cells and the bar gauge on a window.
#include <gtest/gtest.h>

#include "controls/font_label.h"
#include "controls/icon_cell.h"
#include "controls/panel_static.h"
#include "platform/gdi.h"
#include "settings/font_spec.h"
#include "tests/controls/host.h"

namespace {

constexpr Color kLabelBack = 0x0000C000, kLabelText = 0x000000FF;
constexpr Rect kLabelRect{10, 10, 110, 40};

struct Ink {
    int text = 0;    // pixels of the text colour
    int back = 0;    // pixels of the label's background
    int other = 0;   // anything else
    int rows = 0;    // rows with text in them
};

// Sorts each pixel of the label's rectangle into one of three counts, which add up to 100 * 30 =
// 3000. Pending paints run first, so that the picture shows the latest settings.
Ink InkOf(CTestHost& host, Color text, Color back)
{
    PumpEvents();
    auto image = host.Render();
    Ink ink;
    for (int y = kLabelRect.top; y < kLabelRect.bottom; ++y) {
        int inRow = 0;
        for (int x = kLabelRect.left; x < kLabelRect.right; ++x) {
            const Color c = host.PixelAt(*image, x, y);
            // The text colour is tested first; if both colours were the same, the whole label
            // would count as text.
            c == text ? ++inRow : c == back ? ++ink.back : ++ink.other;
        }
        ink.text += inRow;
        ink.rows += inRow > 0;
    }
    return ink;
}

// The label goes on reading the bound record at each ApplyFont, so the record must outlive it.
// Declaring the record first ensures that, as members are destroyed in reverse order.
class FontLabel : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Open());
        ASSERT_TRUE(label.CreateControl("STATIC", "Tessaly 12", WS_CHILD | WS_VISIBLE | SS_LEFT, kLabelRect, &host, 1100));
        fontRecord.SetSmoothing(false);  // two-colour text, so every pixel is text or background
        fontRecord.SetHeight(12);
        fontRecord.m_color = kLabelText;
        label.BindFont(fontRecord);
        label.SetBackColor(kLabelBack);
        label.ApplyFont();
    }
    CTestHost host;
    FontSpec fontRecord;
    CFontLabel label;
};

TEST_F(FontLabel, TextInItsColourOnItsBrushWithoutAnOpaqueTextBackground)
{
    const Ink ink = InkOf(host, kLabelText, kLabelBack);
    EXPECT_GT(ink.text, 0);
    EXPECT_EQ(ink.other, 0) << "no text background of its own";

    // With the text drawn in the background's colour, the glyphs should vanish into the background
    // count. A box of another colour behind the text would show up under other.
    label.SetForeColor(kLabelBack);
    const Ink hidden = InkOf(host, kLabelText, kLabelBack);
    EXPECT_EQ(hidden.text, 0);
    EXPECT_EQ(hidden.other, 0);
}

// The number of rows with text stands in for the height of the drawn font. Setting the height
// alone changes neither the picture nor LogFont.
TEST_F(FontLabel, NewHeightShowsOnlyAfterApplyFont)
{
    const int before = InkOf(host, kLabelText, kLabelBack).rows;
    label.SetFontHeight(24);
    EXPECT_EQ(InkOf(host, kLabelText, kLabelBack).rows, before);
    EXPECT_EQ(label.LogFont().lfHeight, 12);

    // The colour is changed in the record and not through the label, so one ApplyFont has to pick
    // up both the waiting height and the new colour. The rows are then counted in that new colour.
    fontRecord.m_color = 0x00FF0000;
    label.ApplyFont();
    EXPECT_EQ(label.LogFont().lfHeight, 24);
    EXPECT_GT(InkOf(host, 0x00FF0000, kLabelBack).rows, before);
    EXPECT_EQ(label.ForeColor(), Color{0x00FF0000});
}

// Live brushes are counted relative to the start, since others may exist. The label owns one from
// construction, each replacement releases the previous one, and the inner scope ends the label so
// that its last brush goes too.
TEST(ColorLabel, ReplacingTheBackgroundKeepsOneBrush)
{
    const int before = CBrush::LiveCount();
    {
        CColorLabel label;
        EXPECT_EQ(CBrush::LiveCount(), before + 1);
        label.SetBackColor(0x00112233);
        label.SetBackColor(0x00445566);
        EXPECT_EQ(CBrush::LiveCount(), before + 1);
        EXPECT_EQ(BrushColor(label.BackBrush()), Color{0x00445566});
    }
    EXPECT_EQ(CBrush::LiveCount(), before);
}

// Plays the picker: it is both the window above the icon area and the receiver of the clicked
// cell.
class CPickerHost : public CTestHost, public CIconPickerLink {
public:
    void OnIconClicked(CIconCell* cell) override { chosen = cell; }
    CIconCell* chosen = nullptr;
};

TEST(IconCell, CreatedOnceShowsItsBitmapAndReportsItsClickToThePicker)
{
    CPickerHost picker;
    ASSERT_TRUE(picker.Open());
    CStatic area;
    // Open hides the template's own control 1037, so this visible one takes its place as the
    // parent of the cell.
    ASSERT_TRUE(area.CreateControl("STATIC", "", WS_CHILD | WS_VISIBLE | SS_WHITERECT, {5, 5, 200, 60}, &picker, 1037));
    CIconCell cell;
    cell.SetIcon(NoteIcon(134));
    ASSERT_TRUE(cell.CreateCell(5, 5, 32, 32, &area));
    const void* first = NativeIdentity(cell);
    // A second CreateCell succeeds but changes nothing about the widget: the identity stays the
    // same and the area still has one child.
    ASSERT_TRUE(cell.CreateCell(40, 5, 32, 32, &area));
    EXPECT_EQ(NativeIdentity(cell), first);
    EXPECT_EQ(NativeChildCount(area), 1);
    EXPECT_EQ(BitmapResourceId(cell.GetBitmap()), 134);
    EXPECT_EQ(cell.GetDlgCtrlID(), 0xFFFF);

    // The cell is handed only the area as its parent, so its report has to get past the area to
    // the picker. Pumping delivers anything the click has posted.
    Click(cell, 10, 10);
    PumpEvents();
    EXPECT_EQ(picker.chosen, &cell);

    cell.DestroyCell();
    EXPECT_FALSE(cell.IsWindow());
    EXPECT_TRUE(cell.CreateCell(5, 5, 32, 32, &area)) << "a destroyed cell can be created again";
}

TEST(PanelStatic, BarCoversTheTruncatedShareOfTheWidth)
{
    constexpr Color back = 0x00400000, bar = 0x0000FFFF;
    struct Case {
        int width, value, stored, barPixels;
    };
    // Values outside 0 to 100 are stored at the nearer limit, so -5 draws like 0 and 250 fills all
    // 88 pixels.
    const Case cases[] = {{88, 37, 37, 32}, {88, 100, 100, 88}, {88, 0, 0, 0}, {200, 37, 37, 74},
                          {88, -5, 0, 0}, {88, 250, 100, 88}};
    for (const auto& c : cases) {
        CTestHost host;
        ASSERT_TRUE(host.Open(220, 40));
        CPanelStatic panel;
        ASSERT_TRUE(panel.CreateControl("STATIC", "", WS_CHILD | WS_VISIBLE, {5, 5, 5 + c.width, 15}, &host, 1024));
        panel.SetBackColor(back);
        panel.SetBarColor(bar);
        panel.SetValue(c.value);
        EXPECT_EQ(panel.Value(), c.stored) << c.value;
        PumpEvents();
        auto image = host.Render();
        int barPixels = 0;
        for (int x = 5; x < 5 + c.width; ++x) {
            // One row halfway down the panel, which spans y = 5 to 15, is enough to measure the
            // bar's length.
            const Color p = host.PixelAt(*image, x, 10);
            ASSERT_TRUE(p == bar || p == back) << x;
            barPixels += p == bar;
        }
        EXPECT_EQ(barPixels, c.barPixels) << c.width << " at " << c.value;
        // The count does not tell where the bar lies, so its left end is checked separately; a bar
        // of length 0 has no such pixel.
        if (c.barPixels > 0) {
            EXPECT_EQ(host.PixelAt(*image, 5, 10), bar) << "the bar starts at the left edge";
        }
    }
}

}  // namespace
