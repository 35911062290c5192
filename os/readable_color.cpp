/*
 * Turns sRGB colours into luminances, compares them as a contrast ratio, and replaces a text
 * colour that falls short with black or white.
 */
#include "os/readable_color.h"

#include <cmath>

namespace {

double LinearChannel(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(Color color)
{
    return 0.2126 * LinearChannel(RedOf(color)) + 0.7152 * LinearChannel(GreenOf(color)) +
           0.0722 * LinearChannel(BlueOf(color));
}

double ContrastRatio(Color a, Color b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

Color ReadableTextColor(Color color, Color behind)
{
    color &= 0xFFFFFF;
    if (ContrastRatio(color, behind) >= kReadableContrast)
        return color;
    const Color black = Rgb(0, 0, 0), white = Rgb(255, 255, 255);
    // Black wins once the luminance L behind reaches about 0.179, where (L + 0.05) squared equals
    // 1.05 * 0.05.
    return ContrastRatio(black, behind) >= ContrastRatio(white, behind) ? black : white;
}
