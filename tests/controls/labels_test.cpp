// Colour labels, font labels, icon cells and the bar gauge on a window.
#include <gtest/gtest.h>

#include "controls/font_label.h"
#include "controls/icon_cell.h"
#include "controls/panel_static.h"
#include "platform/gdi.h"
#include "settings/font_spec.h"
#include "tests/controls/host.h"

namespace {

// Colours hold red in the lowest byte, so 0x000000FF is pure red and 0x00E8FFFF has red and green
// full and blue at E8.
constexpr Color kLabelBack = 0x00E8FFFF, kLabelText = 0x000000FF;  // red on light yellow: 3.9:1
constexpr Rect kLabelRect{10, 10, 110, 40};

struct Ink {
    int text = 0;    // pixels of the text colour
    int back = 0;    // pixels of the label's background
    int other = 0;   // anything else
    int rows = 0;    // rows with text in them
};

// Renders the host and sorts the pixels of kLabelRect, 100 by 30, by exact colour, right and
// bottom edges excluded. Exact matching only works with smoothing off, since blended edge pixels
// would land in other. The text colour is tested first, so passing the same colour twice would
// count the whole label as text.
Ink InkOf(CTestHost& host, Color text, Color back)
{
    // Pending repaints have to run first, or the image could still show the label as it was before
    // the last setter.
    PumpEvents();
    auto image = host.Render();
    Ink ink;
    for (int y = kLabelRect.top; y < kLabelRect.bottom; ++y) {
        int inRow = 0;
        for (int x = kLabelRect.left; x < kLabelRect.right; ++x) {
            const Color c = host.PixelAt(*image, x, y);
            c == text ? ++inRow : c == back ? ++ink.back : ++ink.other;
        }
        ink.text += inRow;
        ink.rows += inRow > 0;
    }
    return ink;
}

// The members are destroyed in reverse order: the label goes first, while the record it is bound
// to and the host that is its parent still exist. Keep the label declared last.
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

    // A text colour that does not read on the brush gives way to black or white, whichever
    // reads better: the text keeps its space and stays visible.
    label.SetForeColor(kLabelBack);
    // SetForeColor shows without another ApplyFont. Black is expected because the light yellow
    // brush is far from it, and with the same font the glyphs cover exactly as many pixels as the
    // red ones did.
    const Ink same = InkOf(host, Rgb(0, 0, 0), kLabelBack);
    EXPECT_EQ(same.text, ink.text);
    EXPECT_EQ(same.other, 0);
}

// The swatches of the settings window: their labels are drawn in the window-text colour (black)
// unless that does not read on the swatch's colour. Labels in other colours follow the same rule.
TEST(ColorLabel, TextGivesWayToBlackOrWhiteWhereItsColourDoesNotReadOnTheSwatch)
{
    struct Case {
        const char* what;
        Color text, back, drawn;
    };
    // Counted like the 3.9:1 above, black on the dark blue swatch is about 2.1:1 and gives way,
    // while the fixture's red at 3.9:1 is kept. A change to the readability limit has to stay
    // between these two or the expected colours here change.
    const Case cases[] = {
        {"black on the indigo background swatch turns white", Rgb(0, 0, 0), Rgb(20, 10, 64), Rgb(255, 255, 255)},
        {"black on the dark blue Mouse Leave swatch turns white", Rgb(0, 0, 0), Rgb(32, 64, 128), Rgb(255, 255, 255)},
        {"black on the light sky Mouse On swatch stays", Rgb(0, 0, 0), Rgb(100, 200, 255), Rgb(0, 0, 0)},
        {"a light font colour on the dialog grey turns black", Rgb(236, 236, 254), Rgb(239, 239, 239), Rgb(0, 0, 0)},
        {"a readable colour stays", Rgb(255, 255, 0), Rgb(20, 10, 64), Rgb(255, 255, 0)},
    };
    CTestHost host;
    ASSERT_TRUE(host.Open());
    FontSpec fontRecord;
    fontRecord.SetSmoothing(false);
    fontRecord.SetHeight(14);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFontLabel label;
        ASSERT_TRUE(label.CreateControl("STATIC", "Mouse Leave", WS_CHILD | WS_VISIBLE | SS_CENTER, kLabelRect, &host, 1054));
        fontRecord.m_color = c.text;
        label.BindFont(fontRecord);
        label.ApplyFont();
        // Here the background comes after ApplyFont, in the fixture before it. The drawn colour
        // must suit the current brush in either order.
        label.SetBackColor(c.back);
        const Ink ink = InkOf(host, c.drawn, c.back);
        EXPECT_GT(ink.text, 20) << "the label is drawn in the readable colour";
        EXPECT_EQ(ink.other, 0) << "and in nothing else";
        // The next case puts a new label in the same rectangle with the same id, so this one has
        // to leave the host first.
        label.DestroyWindow();
    }
}

// SetFontHeight only notes the wish: the rows on screen and LogFont both stay at height 12 until
// ApplyFont builds the font.
TEST_F(FontLabel, NewHeightShowsOnlyAfterApplyFont)
{
    const int before = InkOf(host, kLabelText, kLabelBack).rows;
    label.SetFontHeight(24);
    EXPECT_EQ(InkOf(host, kLabelText, kLabelBack).rows, before);
    EXPECT_EQ(label.LogFont().lfHeight, 12);

    // The record is changed directly, without telling the label. That ForeColor follows after
    // ApplyFont shows that the label reads the bound record again rather than a colour kept from
    // BindFont.
    fontRecord.m_color = 0x00FF0000;
    label.ApplyFont();
    EXPECT_EQ(label.LogFont().lfHeight, 24);
    EXPECT_GT(InkOf(host, 0x00FF0000, kLabelBack).rows, before);
    EXPECT_EQ(label.ForeColor(), Color{0x00FF0000});
}

TEST(ColorLabel, ReplacingTheBackgroundKeepsOneBrush)
{
    // The count is shared by the whole process, so the test compares with the value at its start
    // instead of with zero.
    const int before = CBrush::LiveCount();
    {
        CColorLabel label;
        // A new label already owns a brush before any colour is set. The two replacements below
        // must each release the one before, otherwise the count would reach before + 3.
        EXPECT_EQ(CBrush::LiveCount(), before + 1);
        label.SetBackColor(0x00112233);
        label.SetBackColor(0x00445566);
        EXPECT_EQ(CBrush::LiveCount(), before + 1);
        EXPECT_EQ(BrushColor(label.BackBrush()), Color{0x00445566});
    }
    EXPECT_EQ(CBrush::LiveCount(), before);
}

// Stands in for the picker window and remembers the last cell reported. It stays null until a
// click arrives, so a lost click fails the comparison.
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
    ASSERT_TRUE(area.CreateControl("STATIC", "", WS_CHILD | WS_VISIBLE | SS_WHITERECT, {5, 5, 200, 60}, &picker, 1037));
    CIconCell cell;
    cell.SetIcon(NoteIcon(134));
    ASSERT_TRUE(cell.CreateCell(5, 5, 32, 32, &area));
    const void* first = NativeIdentity(cell);
    // A second CreateCell on a live cell succeeds but keeps the native window, even with another
    // position. The identity and the child count together rule out both a replacement and a second
    // widget.
    ASSERT_TRUE(cell.CreateCell(40, 5, 32, 32, &area));
    EXPECT_EQ(NativeIdentity(cell), first);
    EXPECT_EQ(NativeChildCount(area), 1);
    EXPECT_EQ(BitmapResourceId(cell.GetBitmap()), 134);
    EXPECT_EQ(cell.GetDlgCtrlID(), 0xFFFF);

    // The cell's parent is the static area, not the picker, and the test never hands the picker to
    // the cell. The report still has to reach the window one level further up.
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
    // The bar is width * value / 100 cut down to a whole pixel: 88 * 37 / 100 is 32.56 and gives
    // 32, where rounding would give 33. Values are clamped to 0..100 when stored, so -5 draws
    // nothing and 250 fills all 88 pixels.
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
        // One row through the middle of the panel, which spans y 5 to 15, is enough. Any third
        // colour, such as a border or blended edge, stops the test at its column.
        for (int x = 5; x < 5 + c.width; ++x) {
            const Color p = host.PixelAt(*image, x, 10);
            ASSERT_TRUE(p == bar || p == back) << x;
            barPixels += p == bar;
        }
        EXPECT_EQ(barPixels, c.barPixels) << c.width << " at " << c.value;
        if (c.barPixels > 0) {
            EXPECT_EQ(host.PixelAt(*image, 5, 10), bar) << "the bar starts at the left edge";
        }
    }
}

}  // namespace
