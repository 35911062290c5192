#pragma once
// Converts a scaled coordinate to an integer by truncation toward zero, the rule every scaled
// rectangle, cell and font height follows. A value outside the int range (a huge or NaN scale
// from a hand-edited settings file) is clamped instead of overflowing.

#include <cmath>
#include <limits>

inline int TruncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    if (t >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}
