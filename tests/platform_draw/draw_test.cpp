// Pixels drawn by the drawing context into an image of its own: fills, outlines and polygons in
// the program's pixel convention, text colours and backgrounds, disabled text, bitmaps.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/draw_context.h"
#include "platform/gdi.h"

namespace {

// A new image is filled with white unless another colour is given, so this is what the tests
// expect wherever nothing was drawn.
constexpr Color kWhite = 0xFFFFFF;
constexpr Color kRed = Rgb(255, 0, 0);
constexpr Color kBlue = Rgb(0, 0, 255);
constexpr Color kGreen = Rgb(0, 128, 0);

struct PixelCase {
    int x, y;
    Color expected;
};

// EXPECT lets the loop go on after a wrong pixel, so one run lists them all and shows the shape of
// the mistake.
void ExpectPixels(const CImageContext& image, const std::vector<PixelCase>& cases, const char* what)
{
    for (const PixelCase& c : cases)
        EXPECT_EQ(image.PixelAt(c.x, c.y), c.expected) << what << " at (" << c.x << ", " << c.y << ")";
}

// A quality-3 font draws text in exactly two colours, so text pixels can be compared exactly.
LOGFONTA CrispFont(int height = -12)
{
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = kWeightNormal;
    lf.lfCharSet = 128;
    lf.lfQuality = kQualityNonAntialiased;
    std::strcpy(lf.lfFaceName, "ＭＳ ゴシック");
    return lf;
}

// The set of all colours in the image lets a test say that nothing else was drawn, which single
// probes cannot show.
std::set<Color> ColorsIn(const CImageContext& image)
{
    std::set<Color> colors;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            colors.insert(image.PixelAt(x, y));
    return colors;
}

// The comparison adds 1 or 0 for each pixel. The match is exact, so smoothed edges would not
// count.
int CountPixels(const CImageContext& image, Color color)
{
    int n = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            n += image.PixelAt(x, y) == color;
    return n;
}

// The loops run over the size of the first image, so both must have the same size, as those
// compared below do with 80 x 18.
bool SamePixels(const CImageContext& a, const CImageContext& b)
{
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.PixelAt(x, y) != b.PixelAt(x, y))
                return false;
    return true;
}

TEST(DrawContext, RectanglesCoverLeftAndTopButNotRightAndBottom)
{
    CImageContext image(12, 12);
    // Left, top, right, bottom: this covers x 2 to 5 and y 3 to 6, so (5, 6) is the last red pixel
    // and (6, 6) and (5, 7) stay white.
    image.FillSolidRect({2, 3, 6, 7}, kRed);
    // The frame follows the same rule, with its last column at 10 and its last row at 4. It is one
    // pixel thick, so (8, 2) is already white again.
    image.FrameRect({7, 1, 11, 5}, kBlue);
    image.FillSolidRect({5, 9, 3, 11}, kRed);   // inverted: nothing
    image.FrameRect({1, 10, 1, 12}, kBlue);     // empty: nothing
    ExpectPixels(image,
                 {{2, 3, kRed}, {5, 6, kRed}, {6, 6, kWhite}, {5, 7, kWhite}, {1, 3, kWhite}, {2, 2, kWhite},
                  {7, 1, kBlue}, {10, 1, kBlue}, {10, 4, kBlue}, {7, 4, kBlue}, {11, 1, kWhite}, {7, 5, kWhite},
                  {8, 2, kWhite}, {9, 3, kWhite}, {4, 9, kWhite}, {1, 10, kWhite}},
                 "rectangles");
    CBrush brush(kGreen);
    image.FillRect({0, 0, 2, 2}, brush.GetSafeHandle());
    ExpectPixels(image, {{0, 0, kGreen}, {1, 1, kGreen}, {2, 1, kWhite}}, "brush fill");
}

// Polygons differ from rectangles in that their right and bottom edges are drawn: the square from
// (1, 1) to (5, 4) has red pixels at x 5 and y 4.
TEST(DrawContext, PolygonsCoverTheirInteriorAndEveryOutlinePixelThroughTheVertices)
{
    struct Case {
        const char* name;
        std::vector<Point> points;
        std::vector<PixelCase> pixels;
    };
    // In the triangle the long side is x + y = 8, so (4, 4) is outline, (1, 5) is inside and (5,
    // 5) outside. In the note mark the slanted edge passes x 23.6 at y 14, so (25, 14) is filled.
    // The tag has no interior, and its outline must still appear in full.
    const std::vector<Case> cases = {
        {"square", {{1, 1}, {5, 1}, {5, 4}, {1, 4}},
         {{1, 1, kRed}, {5, 1, kRed}, {5, 4, kRed}, {1, 4, kRed}, {3, 1, kRed}, {5, 2, kRed}, {3, 2, kBlue},
          {4, 3, kBlue}, {6, 2, kWhite}, {3, 5, kWhite}, {0, 0, kWhite}}},
        {"right triangle", {{0, 0}, {8, 0}, {0, 8}},
         {{0, 0, kRed}, {8, 0, kRed}, {0, 8, kRed}, {4, 4, kRed}, {2, 2, kBlue}, {1, 5, kBlue}, {5, 5, kWhite},
          {9, 0, kWhite}, {0, 9, kWhite}}},
        {"note mark of a 30 x 21 cell",
         {{0, 0}, {0, 10}, {20, 10}, {30, 21}, {30, 0}},
         {{30, 21, kRed}, {30, 0, kRed}, {0, 10, kRed}, {20, 10, kRed}, {10, 10, kRed}, {25, 5, kBlue},
          {25, 14, kBlue}, {10, 12, kWhite}, {31, 10, kWhite}, {30, 22, kWhite}}},
        {"tag one pixel wide", {{5, 0}, {5, 17}, {5, 17}, {5, 9}, {5, 0}},
         {{5, 0, kRed}, {5, 9, kRed}, {5, 17, kRed}, {4, 9, kWhite}, {6, 9, kWhite}, {5, 18, kWhite}}},
    };
    for (const Case& c : cases) {
        // Larger than the biggest shape, which ends at (30, 21), so that the pixels just beyond
        // its edges exist and can be probed.
        CImageContext image(34, 24);
        image.Polygon(c.points.data(), static_cast<int>(c.points.size()), kRed, kBlue);
        ExpectPixels(image, c.pixels, c.name);
    }
}

TEST(DrawContext, TextDrawsInItsColourAndOnlyAnOpaqueBackgroundCoversWhatLiesBehind)
{
    FontHandle font = CreateFontIndirect(CrispFont());
    ASSERT_NE(font, nullptr);
    // Both modes draw the same text on green. White can then come only from the text's own
    // background, whose default colour it is.
    for (int mode : {TRANSPARENT, OPAQUE}) {
        CImageContext image(60, 16, kGreen);
        image.SelectFont(font);
        image.SetTextColor(kRed);
        // SetBkMode returns the mode that was set before, which reveals the default without a
        // separate query.
        EXPECT_EQ(image.SetBkMode(mode), OPAQUE) << "a fresh context draws text opaque";
        image.TextOut(2, 1, "Ab日");
        const std::set<Color> colors = ColorsIn(image);
        if (mode == TRANSPARENT)
            EXPECT_EQ(colors, (std::set<Color>{kGreen, kRed}));
        else
            EXPECT_EQ(colors, (std::set<Color>{kGreen, kRed, kWhite}));
        EXPECT_EQ(image.PixelAt(0, 0), kGreen) << "nothing left of the text";
    }
    // The images lived inside the loop, so none still has the font selected when it is deleted.
    DeleteFontObject(font);
}

TEST(DrawContext, TextExtentGrowsWithTheTextAndHasTheFontsHeight)
{
    FontHandle font = CreateFontIndirect(CrispFont(-12));
    // Measuring needs a context but no room to draw, so one pixel is enough.
    CImageContext image(1, 1);
    image.SelectFont(font);
    const Size empty = image.GetTextExtent("");
    const Size one = image.GetTextExtent("A");
    const Size two = image.GetTextExtent("AA");
    const Size wide = image.GetTextExtent("日");
    EXPECT_EQ(empty.cx, 0);
    EXPECT_GT(one.cx, 0);
    // Holds for a face in which all half-width cells are equally wide; a proportional face put in
    // its place would break this and the next check.
    EXPECT_EQ(two.cx, 2 * one.cx) << "a fixed-pitch face";
    EXPECT_EQ(wide.cx, 2 * one.cx) << "a full-width character is two half-width cells";
    EXPECT_GE(one.cy, 12);
    EXPECT_EQ(one.cy, wide.cy);
    // The context outlives the font, so it has to let go of it before the font is deleted.
    image.SelectFont(nullptr);
    DeleteFontObject(font);
}

// Widths are remembered between measurements: a remembered one must belong to the font it is
// asked for, whichever fonts and texts were measured in between.
TEST(DrawContext, TheSameTextMeasuresByTheFontSelectedNow)
{
    FontHandle small = CreateFontIndirect(CrispFont(-12));
    FontHandle large = CreateFontIndirect(CrispFont(-24));
    CImageContext image(1, 1);
    // Selects before it measures, so each call is complete in itself and the fonts can be mixed in
    // any order.
    auto width = [&image](FontHandle font, std::string_view text) {
        image.SelectFont(font);
        return image.GetTextExtent(text).cx;
    };
    const int smallWidth = width(small, "AAAA");
    const int largeWidth = width(large, "AAAA");
    EXPECT_GT(largeWidth, smallWidth);
    struct Case {
        FontHandle font;
        int expected;
    };
    // The order goes back and forth, so a width remembered by text alone would give the answer of
    // the other font.
    const Case cases[] = {{small, smallWidth}, {large, largeWidth}, {small, smallWidth}, {large, largeWidth}};
    for (const Case& c : cases) {
        EXPECT_EQ(width(c.font, "AAAA"), c.expected);
        // Many other texts in between, more than are remembered.
        for (int i = 0; i < 40; ++i)
            width(i % 2 ? small : large, std::string(static_cast<std::size_t>(i % 7 + 1), 'B'));
        // The loop between ran through 14 pairs of font and text, seven lengths in two fonts, and
        // ended on the small font. The width must be right again, whether it was still remembered
        // or had to be measured anew.
        EXPECT_EQ(width(c.font, "AAAA"), c.expected);
    }
    image.SelectFont(nullptr);
    DeleteFontObject(small);
    DeleteFontObject(large);
}

TEST(DrawContext, BrokenCodePage932TextStillDrawsItsGoodCharacters)
{
    FontHandle font = CreateFontIndirect(CrispFont());
    CImageContext good(60, 16), broken(60, 16);
    // Both images get the same font and mode, so any difference between them comes from the text.
    for (CImageContext* image : {&good, &broken}) {
        image->SelectFont(font);
        image->SetBkMode(TRANSPARENT);
    }
    good.TextOut(0, 0, "AB");
    broken.TextOut(0, 0, "AB\x82");  // a lead byte without its second byte
    // Text is black unless a colour is set, so black pixels show that the broken string was not
    // dropped as a whole.
    EXPECT_GT(CountPixels(broken, 0), 0);
    // How wide the stray byte is drawn is left open; it must not make the text narrower.
    EXPECT_GE(broken.GetTextExtent("AB\x82").cx, good.GetTextExtent("AB").cx);
    // Compares the columns of the two good characters and stops there, since whatever is drawn for
    // the stray byte comes after them.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < good.GetTextExtent("AB").cx; ++x)
            EXPECT_EQ(broken.PixelAt(x, y), good.PixelAt(x, y)) << x << ", " << y;
    DeleteFontObject(font);
}

TEST(DrawContext, StateTextTurnsPrefixesIntoUnderlinesAndDisabledTextIsEmbossed)
{
    FontHandle font = CreateFontIndirect(CrispFont());
    // Draws one string on a new image, either through DrawStateText or, for comparison, through
    // TextOut, which takes an ampersand literally. The start point is the same, so equal text must
    // give equal pixels.
    auto draw = [font](const char* text, bool disabled, bool viaTextOut = false) {
        auto image = std::make_unique<CImageContext>(80, 18);
        image->SelectFont(font);
        image->SetTextColor(kRed);
        image->SetBkMode(TRANSPARENT);
        if (viaTextOut)
            image->TextOut(2, 1, text);
        else
            image->DrawStateText(2, 1, 76, 16, text, disabled);
        return image;
    };
    EXPECT_TRUE(SamePixels(*draw("a&&b", false), *draw("a&b", false, true))) << "&& is one ampersand";
    EXPECT_TRUE(SamePixels(*draw("ab", false), *draw("ab", false, true)));
    // Both strings show the same letters, so the additional red pixels can only be the line under
    // the prefixed one.
    EXPECT_GT(CountPixels(*draw("&ab", false), kRed), CountPixels(*draw("ab", false), kRed)) << "the underline";

    const auto disabled = draw("設定", true);
    EXPECT_EQ(CountPixels(*disabled, kRed), 0) << "disabled text ignores the text colour";
    EXPECT_GT(CountPixels(*disabled, GetSysColor(COLOR_BTNSHADOW)), 0);
    // The highlight copy is as white as the image, so it cannot be told from the background: of
    // the 80 x 18 = 1440 pixels, all that are not shadow must count as highlight.
    EXPECT_EQ(CountPixels(*disabled, GetSysColor(COLOR_BTNHIGHLIGHT)), 80 * 18 - CountPixels(*disabled, GetSysColor(COLOR_BTNSHADOW)))
        << "highlight on white: only the shadow copy shows";

    auto clipped = std::make_unique<CImageContext>(80, 18);
    clipped->SelectFont(font);
    // The box starts at x 2 and is 6 wide, so columns 2 to 7 may be drawn on and 8 is the first
    // that must stay white. Four wide letters need more room than that.
    clipped->DrawStateText(2, 1, 6, 16, "WWWW", false);
    for (int y = 0; y < 18; ++y)
        for (int x = 8; x < 80; ++x)
            EXPECT_EQ(clipped->PixelAt(x, y), kWhite) << "clipped to its width at " << x << ", " << y;
    DeleteFontObject(font);
}

TEST(GdiObjects, ResourceBitmapsHaveTheirSizesAndDrawTheirPixels)
{
    struct Case {
        int id;
        Size size;
    };
    std::vector<Case> cases = {{129, {32, 32}}, {130, {13, 13}}, {131, {13, 13}}, {133, {13, 13}}};
    // The loop adds the fifteen bitmaps from 134 to 148, which share one size.
    for (int id = 134; id <= 148; ++id)
        cases.push_back({id, {32, 32}});
    for (const Case& c : cases) {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(c.id)) << c.id;
        EXPECT_EQ(BitmapSize(bitmap.GetSafeHandle()), c.size) << c.id;
        // The number is asked of the holder and of the bare handle, because code that has just the
        // handle must get the same answer.
        EXPECT_EQ(bitmap.ResourceId(), c.id);
        EXPECT_EQ(BitmapResourceId(bitmap.GetSafeHandle()), c.id);
    }

    CBitmap black;
    ASSERT_TRUE(black.LoadBitmap(129));
    CImageContext image(40, 40);
    // 32 x 32 pixels from (4, 5) reach to (35, 36). The probes take the first and last pixel and
    // one just beyond each side.
    image.DrawBitmap(4, 5, black.GetSafeHandle());
    ExpectPixels(image, {{4, 5, 0}, {35, 36, 0}, {36, 36, kWhite}, {3, 5, kWhite}}, "bitmap 129 at (4, 5)");

    // A failed load does not keep the old bitmap: the holder is empty afterwards, with a null
    // handle and the number 0.
    EXPECT_FALSE(black.LoadBitmap(999)) << "no such bitmap";
    EXPECT_EQ(black.GetSafeHandle(), nullptr) << "the holder gave up its old bitmap";
    EXPECT_EQ(black.ResourceId(), 0);
    EXPECT_EQ(BitmapSize(nullptr), (Size{0, 0}));
}

TEST(GdiObjects, BrushesAreCountedWhileTheyLiveAndAHolderKeepsOnlyOne)
{
    // Brushes made elsewhere in the process may still be alive, so the checks compare with this
    // starting count and not with zero.
    const int before = CBrush::LiveCount();
    {
        CBrush a(kRed);
        CBrush b;
        EXPECT_EQ(CBrush::LiveCount(), before + 1);
        EXPECT_TRUE(b.CreateSolidBrush(kBlue));
        // The refused call must neither replace the blue brush nor leak the green one; the colour
        // and the count after it check both.
        EXPECT_FALSE(b.CreateSolidBrush(kGreen)) << "a holder with a brush refuses a second";
        EXPECT_EQ(BrushColor(b.GetSafeHandle()), kBlue);
        EXPECT_EQ(CBrush::LiveCount(), before + 2);
        a.DeleteObject();
        // The second call meets an empty holder and does nothing. If it counted down again, the
        // next check would be one short.
        a.DeleteObject();
        EXPECT_EQ(CBrush::LiveCount(), before + 1);
    }
    // The end of the block destroys b with its brush and a without one, so the count falls by one
    // more and not by two.
    EXPECT_EQ(CBrush::LiveCount(), before);
}

TEST(GdiObjects, IconsLoadAtTheAskedSize)
{
    IconHandle own = LoadIconResource(128);
    IconHandle small = LoadIconResource(128, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
    ASSERT_NE(own, nullptr);
    ASSERT_NE(small, nullptr);
    // An unusual colour, so that black or white parts of the icon are not mistaken for background.
    constexpr Color kBack = Rgb(1, 2, 3);
    CImageContext image(40, 40, kBack);
    image.DrawIcon(0, 0, small);
    int inside = 0, outside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            (x < 16 && y < 16 ? inside : outside) += image.PixelAt(x, y) != kBack;
    // Transparent parts of the icon leave the background as it is, so not all 256 pixels need to
    // change; more than 64 must.
    EXPECT_GT(inside, 16 * 16 / 4) << "the icon draws inside 16 x 16";
    EXPECT_EQ(outside, 0) << "and nothing outside";
    EXPECT_EQ(LoadIconResource(999), nullptr);
    DestroyIconHandle(own);
    DestroyIconHandle(small);
    // A null handle is accepted, so a caller can release the result of a failed load without
    // testing it.
    DestroyIconHandle(nullptr);
}

}  // namespace
