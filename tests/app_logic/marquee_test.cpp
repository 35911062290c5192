/*
 * Checks the running note line in two stages: PrepareMarqueeText joins lines and appends spaces,
 * then StepMarqueeText returns a growing prefix and moves the caller's position by one whole
 * character, wrapping at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gadget/marquee.h"
#include "os/cp932.h"

namespace {

std::vector<std::string> Steps(const std::string& text, int count)
{
    std::vector<std::string> shown;
    int pos = 0;
    for (int i = 0; i < count; ++i)
        shown.emplace_back(StepMarqueeText(text, pos));
    return shown;
}

TEST(Marquee, ThreeDoubleByteCharactersEnterOneCharacterPerStepAndWrap)
{
    const std::string note = "予定表";  // three double-byte characters, six bytes
    ASSERT_EQ(note.size(), 6u);
    const std::string text = PrepareMarqueeText(note, 2);
    // Six note bytes and two spaces make eight. The position runs 0, 2, 4, 6, 7 and wraps on
    // reaching 8, so the text with both spaces is never shown.
    EXPECT_EQ(Steps(text, 7), (std::vector<std::string>{"", "予", "予定", "予定表", "予定表 ", "", "予"}));
}

TEST(Marquee, NeverShowsHalfACharacterWhateverTheMixOfBytes)
{
    // A trail byte 0x5C ('\\' on its own) inside "表" must not confuse the step.
    const std::string text = PrepareMarqueeText("a表b能", 3);
    int pos = 0;
    for (int i = 0; i < 40; ++i) {
        const std::string_view shown = StepMarqueeText(text, pos);
        EXPECT_TRUE(IsCharBoundary(text, shown.size())) << "step " << i << " shows " << shown.size() << " bytes";
        EXPECT_GE(pos, 0);
        EXPECT_LT(pos, static_cast<int>(text.size()));
    }
}

TEST(Marquee, TwoLineNoteIsJoinedByOneSpace)
{
    EXPECT_EQ(PrepareMarqueeText("会議\r\n10時", 0), "会議 10時");
    // Only the pair CR LF turns into a space; a lone CR or LF stays. The second space here is the
    // requested one.
    EXPECT_EQ(PrepareMarqueeText("a\rb\nc\r\n", 1), "a\rb\nc  ");
}

TEST(Marquee, TrailingSpacesFillTheLabelWidth)
{
    EXPECT_EQ(MarqueeSpaceCount(170, 6), 28);
    EXPECT_EQ(MarqueeSpaceCount(5, 6), 0);
    EXPECT_EQ(MarqueeSpaceCount(170, 0), 0);  // a font that measures nothing adds nothing
    EXPECT_EQ(PrepareMarqueeText("x", 3), "x   ");
}

TEST(Marquee, EmptyTextStaysEmpty)
{
    int pos = 0;
    EXPECT_EQ(StepMarqueeText("", pos), "");
    EXPECT_EQ(pos, 0);
}

}  // namespace
