/*
 * Pins down the contrast arithmetic and the choice of text colour that rests on it. ContrastRatio
 * is compared with known ratios first; the later tests then use it to measure what
 * ReadableTextColor returns. That function hands back the wanted colour or falls back to black or
 * white, and some rows sit right beside the point where it switches.
 */
#include <gtest/gtest.h>

#include "os/readable_color.h"

namespace {

constexpr Color kBlack = Rgb(0, 0, 0);
constexpr Color kWhite = Rgb(255, 255, 255);
constexpr Color kIndigo = Rgb(20, 10, 64);  // the default page background

TEST(ReadableColor, ContrastRatiosAreThoseOfTheAccessibilityGuidelines)
{
    struct Case {
        Color a, b;
        double ratio;
    };
    const Case cases[] = {
        {kBlack, kWhite, 21.0},
        {kWhite, kBlack, 21.0},                   // the order of the two does not matter
        {Rgb(118, 118, 118), kWhite, 4.54},       // the lightest grey that reads as body text on white
        {Rgb(128, 128, 128), Rgb(128, 128, 128), 1.0},
        {kBlack, kIndigo, 1.15},                  // button text on the default background
        {Rgb(224, 228, 255), kWhite, 1.26},       // a light day colour on a white note mark
        {Rgb(64, 128, 255), kIndigo, 5.01},       // the default weekday colour on its page
        {Rgb(255, 0, 0), kBlack, 5.25},
        {Rgb(0, 255, 0), kBlack, 15.30},
        {Rgb(0, 0, 255), kBlack, 2.44},
    };
    // The expected ratios are rounded to two decimals, so half a unit of the last one is allowed.
    // Black on white is (1.0 + 0.05) / (0.0 + 0.05) = 21.
    for (const Case& c : cases)
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.005) << std::hex << c.a << " on " << c.b;
    EXPECT_DOUBLE_EQ(RelativeLuminance(kBlack), 0.0);
    EXPECT_DOUBLE_EQ(RelativeLuminance(kWhite), 1.0);
}

TEST(ReadableColor, AColourKeepsItselfFromThreeToOneAndIsOtherwiseBlackOrWhite)
{
    struct Case {
        const char* what;
        Color text, behind, drawn;
    };
    // The last row is readable and so is kept, yet it must come back with its high byte cleared: a
    // kept colour is not simply the input value.
    const Case cases[] = {
        {"readable colours stay", Rgb(64, 128, 255), kIndigo, Rgb(64, 128, 255)},
        {"black on white stays", kBlack, kWhite, kBlack},
        {"a light day on a white note turns black", Rgb(224, 228, 255), kWhite, kBlack},
        {"button text on indigo turns white", kBlack, kIndigo, kWhite},
        {"black on a dark blue swatch turns white", kBlack, Rgb(32, 64, 128), kWhite},
        {"black on a light sky swatch stays", kBlack, Rgb(100, 200, 255), kBlack},
        {"the inverse of a light day on indigo turns white", Rgb(31, 27, 0), kIndigo, kWhite},
        {"the same colour as behind turns black on light", Rgb(236, 236, 254), Rgb(236, 236, 254), kBlack},
        {"the same colour as behind turns white on dark", kIndigo, kIndigo, kWhite},
        // White on grey 148 is 3.03:1, on grey 149 2.99:1.
        {"just above three to one stays", kWhite, Rgb(148, 148, 148), kWhite},
        {"just below three to one goes", kWhite, Rgb(149, 149, 149), kBlack},
        {"the high byte is no part of the colour", 0xFF000000u | kBlack, kWhite, kBlack},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadableTextColor(c.text, c.behind), c.drawn) << c.what;
        // A fallback colour must meet the limit too. It can, because a background's ratios to
        // black and to white multiply to 21, so the larger is at least 4.58.
        EXPECT_GE(ContrastRatio(ReadableTextColor(c.text, c.behind), c.behind), kReadableContrast) << c.what;
    }
}

TEST(ReadableColor, EveryGreyGetsTheBetterOfBlackAndWhite)
{
    for (int v = 0; v < 256; ++v) {
        const Color grey = Rgb(v, v, v);
        // Text equal to its background has a ratio of 1, which forces the fallback for every grey.
        const Color drawn = ReadableTextColor(grey, grey);
        const Color other = drawn == kBlack ? kWhite : kBlack;
        // The line above picks the opposite colour correctly only if drawn is one of the two, so
        // this must hold before the ratios are compared.
        ASSERT_TRUE(drawn == kBlack || drawn == kWhite) << v;
        EXPECT_GE(ContrastRatio(drawn, grey), ContrastRatio(other, grey)) << v;
    }
}

}  // namespace
