// What the owner-drawn controls put into an image: each control draws straight into an image
// context, and the test reads the pixels at the corners and along the edges of its shapes.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/bevel_button.h"
#include "controls/day_button.h"
#include "controls/hover_button.h"
#include "controls/navi_button.h"
#include "controls/zoom_button.h"
#include "controls/zoom_side_button.h"
#include "platform/draw_context.h"
#include "platform/gdi.h"

namespace {

constexpr Color kPaper = 0x00123456;  // what the image holds where nothing was drawn

struct PixelCase {
    int x, y;
    Color expected;
};

// Reports each wrong pixel with its place and goes on, so that one run shows the whole pattern of
// a wrong shape.
void ExpectPixels(const CImageContext& image, const std::vector<PixelCase>& cases, const std::string& what)
{
    for (const auto& c : cases)
        EXPECT_EQ(image.PixelAt(c.x, c.y), c.expected) << what << " at (" << c.x << ", " << c.y << ")";
}

TEST(BevelButtonDrawing, LightTopLeftDarkBottomRightAndTheFaceByState)
{
    CBevelButton button;
    const BevelColors colors = CBevelButton::ColorsFor(button.m_color, true);
    for (bool on : {true, false}) {
        button.m_isOn = on;
        CImageContext image(12, 12, kPaper);
        button.DrawItem(image, {0, 0, 10, 10}, ODS_SELECTED);  // pressing changes nothing
        // When off, the face takes the shadow colour, so it cannot be told from the dark edges;
        // the light edges stay in both states.
        const Color face = on ? button.m_color : colors.shadow;
        // The rectangle is 10 wide, so 9 is its last column and 10 must still be paper. The light
        // lines own the corners (9, 0) and (0, 9), the dark ones only (9, 9).
        ExpectPixels(image, {{0, 0, colors.highlight}, {9, 0, colors.highlight}, {0, 9, colors.highlight},
                             {9, 9, colors.shadow}, {9, 5, colors.shadow}, {5, 9, colors.shadow},
                             {1, 1, face}, {8, 8, face}, {10, 10, kPaper}},
                     on ? "on" : "off");
    }
}

TEST(BevelButtonDrawing, TinyButtonsShowOnlyTheEdgesThatFit)
{
    CBevelButton button;
    const BevelColors colors = CBevelButton::ColorsFor(button.m_color, true);
    {
        CImageContext image(4, 4, kPaper);
        button.DrawItem(image, {0, 0, 1, 1}, 0);
        // With a single pixel the light edge wins over the dark edge and the face, and nothing
        // spills outside.
        ExpectPixels(image, {{0, 0, colors.highlight}, {1, 0, kPaper}, {0, 1, kPaper}, {1, 1, kPaper}}, "1 x 1");
    }
    {
        CImageContext image(4, 4, kPaper);
        button.DrawItem(image, {0, 0, 2, 2}, 0);
        // At 2 x 2 the edges take up all four pixels and no face is left.
        ExpectPixels(image, {{0, 0, colors.highlight}, {1, 0, colors.highlight}, {0, 1, colors.highlight},
                             {1, 1, colors.shadow}, {2, 2, kPaper}},
                     "2 x 2");
    }
    {
        CImageContext image(4, 8, kPaper);
        button.DrawItem(image, {0, 0, 1, 6}, 0);
        // One column is both the left and the right edge. It stays light down to its last pixel at
        // y = 5, where a wider button would be dark.
        ExpectPixels(image, {{0, 0, colors.highlight}, {0, 5, colors.highlight}, {1, 3, kPaper}, {0, 6, kPaper}},
                     "1 x 6");
    }
}

// Records which drawing the state choice made; draws nothing.
class CRecordingButton : public CHoverButton {
public:
    // Stands in for real mouse movement by setting the flag that DrawItem consults.
    void SetMouseInside(bool inside) { m_mouseInside = inside; }
    void DrawHover(CDrawContext&, const Rect&) override { calls += "hover "; }
    void DrawPressed(CDrawContext&, const Rect&) override { calls += "pressed "; }
    void DrawNormal(CDrawContext&, const Rect&) override { calls += "normal "; }
    void DrawDisabled(CDrawContext&, const Rect&) override { calls += "disabled "; }
    void DrawCaption(CDrawContext&, const Rect&, bool enabled) override { calls += enabled ? "caption " : "grey-caption "; }
    std::string calls;
};

TEST(HoverButtonDrawing, CaptionFirstThenOneStateDisabledBeatsPressedBeatsHover)
{
    struct Case {
        unsigned state;
        bool inside;
        const char* expected;
    };
    // Each state is paired with a mouse position that could mislead the choice, such as pressed
    // with the mouse outside, or disabled and pressed at once.
    const Case cases[] = {
        {0, false, "caption normal "},
        {0, true, "caption hover "},
        {ODS_SELECTED, true, "caption pressed "},
        {ODS_SELECTED, false, "caption pressed "},  // dragged off while still held
        {ODS_DISABLED, true, "grey-caption disabled "},
        {ODS_DISABLED | ODS_SELECTED, true, "grey-caption disabled "},
    };
    for (const auto& c : cases) {
        CRecordingButton button;
        button.SetMouseInside(c.inside);
        CImageContext image(8, 8);
        button.DrawItem(image, {0, 0, 8, 8}, c.state);
        EXPECT_EQ(button.calls, c.expected) << "state " << c.state << " inside " << c.inside;
        // Clearing the record and painting again shows that DrawItem does not use up or alter the
        // state it chose from.
        button.calls.clear();
        button.DrawItem(image, {0, 0, 8, 8}, c.state);
        EXPECT_EQ(button.calls, c.expected) << "a second paint draws the same, once";
    }
}

TEST(HoverButtonDrawing, HoverIsRaisedAndPressedIsSunken)
{
    const Color light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW),
                face = GetSysColor(COLOR_BTNFACE);
    // If the system colours were equal, raised and sunken edges would look the same and the checks
    // below would prove nothing.
    ASSERT_NE(light, dark);
    CHoverButton button;
    CImageContext raised(12, 12, kPaper), sunken(12, 12, kPaper);
    button.DrawHover(raised, {0, 0, 10, 10});
    button.DrawPressed(sunken, {0, 0, 10, 10});
    // The face is a ring just inside the edges, at 1 and at 8, and the middle stays paper. That
    // matters because the caption is drawn before the state, and a filled middle would cover it.
    ExpectPixels(raised, {{0, 0, light}, {9, 0, light}, {0, 9, light}, {9, 5, dark}, {5, 9, dark},
                          {1, 1, face}, {8, 5, face}, {5, 5, kPaper}},
                 "raised");
    // The same shape with light and dark exchanged; the corner (9, 0) belongs to the top line in
    // both.
    ExpectPixels(sunken, {{0, 0, dark}, {9, 0, dark}, {9, 5, light}, {5, 9, light}, {1, 1, face}, {5, 5, kPaper}},
                 "sunken");
}

class DayCellDrawing : public testing::Test {
protected:
    static constexpr Color kDay = 0x00FF8040, kBack = 0x00FFFFFF, kNote = 0x000000C0;
    // Each test starts with a note set, so one that wants an unmarked cell has to take it away.
    void SetUp() override
    {
        cell.m_colorDay = kDay;
        cell.m_colorBack = kBack;
        cell.SetNote(true, kNote);
    }
    CDayButton cell;
    // The image is exactly as large as the cell, so its last pixel is (29, 20).
    CImageContext image{30, 21, kPaper};
    const Rect rect{0, 0, 30, 21};
};

TEST_F(DayCellDrawing, NoteMarkCoversTheUpperHalfAndTheWedge)
{
    cell.DrawNormal(image, rect);
    // Of 21 rows the mark fills 0 to 10, and row 11 at the left is background again. At the right
    // it reaches lower: (28, 12) is still marked, while (21, 15) is not.
    ExpectPixels(image, {{0, 0, kNote}, {29, 0, kNote}, {0, 10, kNote}, {15, 5, kNote}, {28, 12, kNote},
                         {0, 11, kBack}, {21, 15, kBack}, {5, 19, kBack}, {0, 20, kBack}},
                 "away");
}

TEST_F(DayCellDrawing, TabIsTheDayColourWhenHoveredAndItsInverseWhenPressed)
{
    struct Case {
        const char* name;
        // A member pointer lets the same pixel checks run on both drawing methods.
        void (CDayButton::*draw)(CDrawContext&, const Rect&);
        Color tab;
    };
    // The inverse is taken for each colour byte: FF, 80 and 40 subtracted from FF give 00, 7F and
    // BF, hence 0x00007FBF.
    const Case cases[] = {{"hover", &CDayButton::DrawHover, kDay}, {"pressed", &CDayButton::DrawPressed, 0x00007FBF}};
    for (const auto& c : cases) {
        CImageContext img(30, 21, kPaper);
        (cell.*c.draw)(img, rect);
        // The tab starts at row 11 and runs along the bottom to both corners. The note mark above
        // it, with its lower part at (28, 12), must not be painted over.
        ExpectPixels(img, {{0, 11, c.tab}, {0, 20, c.tab}, {29, 20, c.tab}, {19, 11, c.tab}, {5, 15, c.tab},
                           {25, 19, c.tab}, {1, 1, kNote}, {28, 12, kNote}},
                     c.name);
    }
}

TEST_F(DayCellDrawing, NoMarkWithoutANote)
{
    // Leaves out the colour, so the one given in SetUp has to survive.
    cell.SetNote(false);
    cell.DrawNormal(image, rect);
    // Checks all 630 pixels, as a stray piece of the mark could be anywhere; the assertion stops
    // at the first wrong one.
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(image.PixelAt(x, y), kBack) << x << ", " << y;
    EXPECT_EQ(cell.NoteColor(), kNote) << "the colour stays for the next note";
}

// Colour buttons: background red, frame blue, face green.
template <typename Button>
std::unique_ptr<CImageContext> DrawFaceOf(int width, int height, int imageWidth, int imageHeight)
{
    // The button is never created as a window; DrawFace needs only its colours and a rectangle.
    Button button;
    button.m_colorBack = 0x000000FF;
    button.m_colorFrame = 0x00FF0000;
    // Callers ask for an image a little larger than the shape, so that drawing beyond the
    // rectangle shows up as lost paper.
    auto image = std::make_unique<CImageContext>(imageWidth, imageHeight, kPaper);
    button.DrawFace(*image, {0, 0, width, height}, 0x0000FF00);
    return image;
}

TEST(ColorButtonDrawing, ShapesFillInsideTheirFramesOverTheBackground)
{
    // These must equal the colours set in DrawFaceOf, since the expected pixels below are written
    // in terms of them.
    constexpr Color back = 0x000000FF, frame = 0x00FF0000, face = 0x0000FF00;
    struct Case {
        const char* name;
        std::unique_ptr<CImageContext> image;
        std::vector<PixelCase> pixels;
    };
    // A plain array builds its elements in place. They hold a unique_ptr and could not be copied
    // out of the initializer list that a vector would take.
    Case cases[] = {
        {"navigation 30 x 18", DrawFaceOf<CNaviButton>(30, 18, 32, 20),
         {{0, 0, frame}, {29, 17, frame}, {0, 10, frame}, {15, 17, frame}, {29, 12, frame}, {20, 0, frame},
          {5, 5, face}, {15, 1, face}, {28, 1, back}, {29, 0, back}, {30, 5, kPaper}}},
        {"zoom 22 x 9", DrawFaceOf<CZoomButton>(22, 9, 24, 11),
         {{0, 0, frame}, {14, 6, frame}, {21, 2, frame}, {18, 4, frame}, {5, 5, face}, {18, 2, face},
          {18, 7, back}, {21, 8, back}, {22, 2, kPaper}}},
        {"side zoom 9 x 15", DrawFaceOf<CZoomSideButton>(9, 15, 11, 17),
         {{0, 0, frame}, {4, 3, frame}, {6, 6, frame}, {8, 10, frame}, {2, 3, face}, {6, 10, face},
          {6, 3, back}, {8, 0, back}, {9, 5, kPaper}}},
        {"navigation 1 pixel wide", DrawFaceOf<CNaviButton>(1, 18, 4, 20),
         {{0, 0, frame}, {0, 9, frame}, {0, 17, frame}, {1, 9, kPaper}, {0, 18, kPaper}}},
    };
    // Taken by reference, because a case that owns its image cannot be copied.
    for (const auto& c : cases)
        ExpectPixels(*c.image, c.pixels, c.name);
}

}  // namespace
