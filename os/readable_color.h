#pragma once
// How well a text colour reads on the colour behind it, and the colour a text is drawn in so
// that it does: the relative luminance and contrast ratio of the accessibility guidelines (sRGB,
// 1:1 to 21:1), and the choice between a text's own colour and black or white.

#include "os/win_types.h"

// The least contrast at which a text keeps its own colour.
constexpr double kReadableContrast = 3.0;

// 0 for black to 1 for white.
double RelativeLuminance(Color color);
// (lighter + 0.05) / (darker + 0.05): 1 for equal luminances, 21 for black on white.
double ContrastRatio(Color a, Color b);
// color itself where it reaches kReadableContrast against behind; otherwise black or white,
// whichever contrasts more with behind (black when both do equally).
Color ReadableTextColor(Color color, Color behind);
