#include "gadget/marquee.h"

#include <cstddef>

#include "os/cp932.h"

int MarqueeSpaceCount(int labelWidth, int spaceWidth)
{
    if (spaceWidth <= 0 || labelWidth <= 0)
        return 0;
    return labelWidth / spaceWidth;
}

std::string PrepareMarqueeText(std::string_view noteText, int spaceCount)
{
    std::string text(noteText);
    if (spaceCount > 0)
        text.append(static_cast<std::size_t>(spaceCount), ' ');
    ReplaceAllCp932(text, "\r\n", " ");
    return text;
}

std::string_view StepMarqueeText(std::string_view text, int& pos)
{
    const int length = static_cast<int>(text.size());
    if (pos < 0)
        pos = 0;
    // A prefix that would end on a lead byte takes its trail byte as well.
    if (pos >= 1 && pos - 1 < length && IsLeadByteAt(text, static_cast<std::size_t>(pos - 1)))
        ++pos;
    const int shown = pos;
    // The next position, wrapped once it reaches the end (written so that no position, however
    // large, overflows).
    pos = shown >= length - 1 ? 0 : shown + 1;
    return text.substr(0, static_cast<std::size_t>(shown < length ? shown : length));
}
