// The pictures as the platform layer decodes them: every number the program asks for is there,
// each XPM is well formed (header, palette, rows of the stated size using only palette keys), and
// sizes and colour depth are what the windows lay out for.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "res/icon_sizes.h"

namespace {

// The numbers are filled from the header before it is judged, so they mean something only while
// error is empty.
struct XpmShape {
    int width = 0, height = 0, colours = 0;
    bool transparent = false;  // a palette entry is "None"
    std::string error;         // empty when the data is well formed
};

// Walks the array in the order of the format: xpm[0] is the header, then come the palette lines,
// then the rows. With 16 colours the first row is xpm[17]. The array carries no length, so the
// header's counts alone bound the walk, and it must hold 1 + colours + height strings. The first
// fault ends the parse.
XpmShape ParseXpm(const char* const* xpm)
{
    XpmShape s;
    int perPixel = 0;
    if (xpm == nullptr || xpm[0] == nullptr ||
        std::sscanf(xpm[0], "%d %d %d %d", &s.width, &s.height, &s.colours, &perPixel) != 4) {
        s.error = "no header";
        return s;
    }
    // One character per pixel is what lets a row's length equal the width and a palette key be a
    // single char.
    if (perPixel != 1 || s.width <= 0 || s.height <= 0 || s.colours <= 0) {
        s.error = "bad header";
        return s;
    }
    std::set<char> keys;
    for (int i = 0; i < s.colours; ++i) {
        const char* line = xpm[1 + i];
        // A palette line is the key, " c " and the colour, so five characters is the least that
        // leaves a colour. In ". c None" the colour starts at offset 4.
        if (std::strlen(line) < 5 || std::strncmp(line + 1, " c ", 3) != 0) {
            s.error = "bad palette line " + std::to_string(i);
            return s;
        }
        if (!keys.insert(line[0]).second) {
            s.error = "palette key used twice";
            return s;
        }
        s.transparent = s.transparent || std::strcmp(line + 4, "None") == 0;
    }
    std::set<char> used;
    for (int y = 0; y < s.height; ++y) {
        const char* row = xpm[1 + s.colours + y];
        if (std::strlen(row) != static_cast<std::size_t>(s.width)) {
            s.error = "row " + std::to_string(y) + " has the wrong width";
            return s;
        }
        for (const char* p = row; *p; ++p) {
            if (!keys.count(*p)) {
                s.error = "row " + std::to_string(y) + " uses a key outside the palette";
                return s;
            }
            used.insert(*p);
        }
    }
    // Each character in used has passed the key check, so used is a subset of keys and equal sizes
    // mean equal sets.
    if (used.size() != keys.size())
        s.error = "palette has unused entries";
    return s;
}

struct BitmapCase {
    int id;
    int size;
    int maxColours;
};

// The note picture and the fifteen note icons are full-colour 32 x 32 pictures; the three glyphs
// of the bottom strip are 13 x 13 in at most 16 colours.
const BitmapCase kBitmaps[] = {
    {129, 32, 1},   {130, 13, 16},  {131, 13, 16},  {133, 13, 16},  {134, 32, 256}, {135, 32, 256},
    {136, 32, 256}, {137, 32, 256}, {138, 32, 256}, {139, 32, 256}, {140, 32, 256}, {141, 32, 256},
    {142, 32, 256}, {143, 32, 256}, {144, 32, 256}, {145, 32, 256}, {146, 32, 256}, {147, 32, 256},
    {148, 32, 256},
};

// The error is asserted first, because the sizes of a badly formed picture say nothing. maxColours
// is an upper limit; for 129 it is 1, and as ParseXpm refuses 0 colours, that picture has exactly
// one.
TEST(Bitmaps, EveryNumberHasAWellFormedOpaquePictureOfItsSize)
{
    for (const BitmapCase& c : kBitmaps) {
        SCOPED_TRACE(c.id);
        const ImageResource* image = FindBitmapResource(c.id);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->id, c.id);
        const XpmShape s = ParseXpm(image->xpm);
        ASSERT_EQ(s.error, "");
        EXPECT_EQ(s.width, c.size);
        EXPECT_EQ(s.height, c.size);
        EXPECT_LE(s.colours, c.maxColours);
        EXPECT_FALSE(s.transparent) << "bitmaps are drawn opaque";
    }
}

TEST(Bitmaps, TheEmptyNotePictureIsPlainBlack)
{
    const ImageResource* image = FindBitmapResource(129);
    ASSERT_NE(image, nullptr);
    // The + 1 skips the palette key, so any character may stand for black.
    EXPECT_STREQ(image->xpm[1] + 1, " c #000000");
}

// Tells pictures apart by the address of their XPM array: insert refuses an address it already
// holds, so a number that shares another's array fails.
TEST(Bitmaps, NoteIconsAreDistinctPictures)
{
    std::set<const char* const*> seen;
    for (int id = 134; id <= 148; ++id)
        EXPECT_TRUE(seen.insert(FindBitmapResource(id)->xpm).second) << id;
}

TEST(Bitmaps, NumbersWithoutAPictureGiveNone)
{
    // Both neighbours of the table's range, and 132, the gap inside it. 128 is an icon's number,
    // which the bitmap lookup must not find.
    for (int id : {0, 128, 132, 149, 150})
        EXPECT_EQ(FindBitmapResource(id), nullptr) << id;
}

// The icon must not be null; callers assert that first. A failed EXPECT does not end the function,
// so a width is returned in any case.
int IconSize(const ImageResource* icon)
{
    const XpmShape s = ParseXpm(icon->xpm);
    EXPECT_EQ(s.error, "");
    EXPECT_EQ(s.width, s.height);
    return s.width;
}

TEST(ProgramIcon, StandardLookupGivesTheLargeIcon)
{
    const ImageResource* icon = FindIconResource(128);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->id, 128);
    EXPECT_EQ(IconSize(icon), 32);
    EXPECT_EQ(FindIconResource(129), nullptr);
}

// The largest drawn size not above the one asked for wins: 31 gives 16 and 48 gives 32. Below 16
// there is nothing smaller, so 1 gives 16 too.
TEST(ProgramIcon, SizedLookupGivesTheDrawnSizeNearestBelow)
{
    const struct {
        int asked, drawn;
    } cases[] = {{1, 16}, {15, 16}, {16, 16}, {22, 16}, {31, 16}, {32, 32}, {48, 32}, {256, 32}};
    for (auto c : cases) {
        const ImageResource* icon = FindIconResourceSized(128, c.asked);
        ASSERT_NE(icon, nullptr) << c.asked;
        EXPECT_EQ(IconSize(icon), c.drawn) << c.asked;
    }
    EXPECT_EQ(FindIconResourceSized(127, 32), nullptr);
}

}  // namespace
